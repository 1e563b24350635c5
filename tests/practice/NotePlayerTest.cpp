#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "practice/NotePlayer.h"
#include "support/RecordingMidiOutput.h"
#include "support/RecordingWait.h"

namespace fm {
namespace {

using Log = std::vector<std::string>;

// The MIDI traffic, the waits and the discards in one log, so their order shows.
struct Player {
    test::RecordingMidiOutput output;
    MIDIFunctions midi{output};
    test::RecordingWait wait{output.log};
    std::vector<std::string> warnings;
    NotePlayer player{midi, wait,
                      {[this](const std::string& m) { warnings.push_back(m); },
                       [this] { output.log.push_back("discard"); }}};
};

TEST(NotePlayer, SoundsTheNoteThenDiscardsWhatWasHeard)
{
    SoundPrefs sound;
    sound.midiDeviceNumber = 2;
    sound.volume = 90;
    sound.instrumentNumber = 73;
    sound.noteDuration = 450;
    struct Case {
        const char* name;
        void (*play)(NotePlayer&, const SoundPrefs&);
        Log log;
    };
    const Case cases[] = {
        {"a note, as the preferences say",
         [](NotePlayer& p, const SoundPrefs& s) { p.playNote(s, 72); },
         {"open 2", "msg 193 73 0", "msg 145 72 90", "wait 450", "msg 129 72 90", "close", "discard"}},
        {"the error note, on its own instrument and length",
         [](NotePlayer& p, const SoundPrefs& s) { p.playErrorNote(s); },
         {"open 2", "msg 193 20 0", "msg 145 22 90", "wait 600", "msg 129 22 90", "close", "discard"}},
        {"any note",
         [](NotePlayer& p, const SoundPrefs& s) { p.play(s, 60, 0, 1); },
         {"open 2", "msg 193 0 0", "msg 145 60 90", "wait 1", "msg 129 60 90", "close", "discard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        c.play(p.player, sound);
        EXPECT_EQ(p.output.log, c.log);
        EXPECT_EQ(p.player.played(), 1u);
        EXPECT_TRUE(p.warnings.empty());
    }
}

// One message per failure, not per note; the note still takes its time and
// what was heard meanwhile is still thrown away.
TEST(NotePlayer, AFailedOpenIsToldOncePerFailure)
{
    Player p;
    const SoundPrefs sound;
    p.output.openError = "MIDI device -1: busy";
    p.player.playNote(sound, 72);
    p.player.playNote(sound, 72);
    EXPECT_EQ(p.output.log, (Log{"open -1 failed", "wait 1000", "discard", "open -1 failed", "wait 1000", "discard"}));
    const std::string message = "Could not open MIDI port\nMIDI device -1: busy";
    EXPECT_EQ(p.warnings, Log{message});

    p.output.openError.clear();
    p.player.playNote(sound, 72);
    EXPECT_EQ(p.warnings.size(), 1u);
    p.output.openError = "MIDI device -1: busy";
    p.player.playNote(sound, 72);
    p.player.playNote(sound, 72);
    EXPECT_EQ(p.warnings, (Log{message, message}));
    EXPECT_EQ(p.player.played(), 5u);
}

} // namespace
} // namespace fm
