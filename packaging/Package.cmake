# The Debian package: `cmake --build BUILD --target package` after a
# configure with -DCMAKE_INSTALL_PREFIX=/usr (tools/build-package.sh does
# both, with Debian's hardening flags).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fipplemate)
set(CPACK_PACKAGE_VENDOR "The Fipplemate developers")
set(CPACK_PACKAGE_CONTACT "The Fipplemate developers <developers@fipplemate.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "note-reading practice for the soprano and alto recorder")
set(CPACK_PACKAGE_DESCRIPTION
"Fipplemate drills note reading for the soprano (descant) recorder in C and
the alto (treble) recorder in F. A note shows on a treble staff, as a
fingering chart, or both, and the learner names it with the buttons, with
the keyboard, or by playing it on a real recorder into the microphone.

It runs scored, timed drills, brings missed notes back more often, plays
notes through a built-in synthesizer or a MIDI device, and keeps every
preference in one settings file in the folder it starts in.

The package also holds fipplemate-detect, which prints the notes the
program hears in a WAV recording.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Data the program opens by path, which no library dependency brings: the
# synthesizer's soundfont, the music font and the text font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm, lilypond-fonts, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
