// Microphone Setup on the real sound server, for looking at the scope and
// for timing it: fipplemate_microphone_live [options]
//   --note MIDI     play a held recorder note into the default sink meanwhile
//                   (rendered by the built-in synthesizer, played with paplay)
//   --seconds S     how long to listen (default 5)
//   --volume V      the recording volume handed in (default 32768 of 65536)
//   --scale N       the view scale handed in, 1 (out) .. 19 (in) (default 10)
//   --idle          leave Test alone: the dialog open but not listening
//   --grab FILE     save the dialog's picture at the end
//   --import FILE   take a screenshot of the whole screen at the end
//                   (ImageMagick's import; for a real X server)
// At the end it prints the process's CPU time per second of listening and
// the blocks the scope drew. Meant to run on a private server:
// tests/audio/with-pulseaudio.sh build/tools/fipplemate_microphone_live ...
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/WavFile.h"
#include "audio/platform/BuiltInSynth.h"
#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SoundSources.h"
#include "audio/ui/MicrophoneSetupDialog.h"
#include "common/ui/DialogSupport.h"
#include "settings/SettingsStore.h"

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// A held note as a WAV file.
bool writeHeldNote(const QString& path, int midiNote, int seconds)
{
    fm::BuiltInSynth synth;
    synth.handle(0xC1, 74, 0);
    synth.handle(0x91, static_cast<std::uint8_t>(midiNote), 110);
    return fm::writeMonoWav(path.toStdString(), synth.render(fm::BuiltInSynth::kSampleRate * seconds)).ok();
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    fm::useProgramFont();
    int note = 0;
    double seconds = 5;
    bool idle = false;
    int micVolume = 32768;
    int viewScale = 10;
    QString grab, screenshot;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--note") && more)
            note = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds") && more)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--volume") && more)
            micVolume = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--scale") && more)
            viewScale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--idle"))
            idle = true;
        else if (!std::strcmp(argv[i], "--grab") && more)
            grab = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--import") && more)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--note MIDI] [--seconds S] [--volume V] [--scale N] [--idle] [--grab FILE] "
                         "[--import FILE]\n",
                         argv[0]);
            return 2;
        }
    }

    QTemporaryDir dir;
    QProcess player;
    if (note > 0) {
        const QString wav = dir.filePath("note.wav");
        if (!writeHeldNote(wav, note, static_cast<int>(seconds) + 5)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(wav));
            return 1;
        }
        player.start("paplay", {wav});
    }

    fm::SoundServerMicrophone microphone;
    fm::ServerCaptureSources sources;
    fm::PulseSourceVolume volume;
    fm::MemorySettingsStore settings; // the learner's file stays as it is
    fm::MicrophonePrefs prefs;
    prefs.viewScale = static_cast<std::int16_t>(viewScale);
    prefs.micVolume = micVolume;
    // The alto's names are the sounding pitches.
    fm::MicrophoneSetupDialog dialog(prefs, fm::accidentalPreferences(fm::SetupChoices{}), "F",
                                     {microphone, sources, volume, settings,
                                      [](QMessageBox::Icon, const QString& c, const QString& t) {
                                          std::fprintf(stderr, "%s: %s\n", qPrintable(c), qPrintable(t));
                                      }});
    dialog.show();
    int blocks = 0;
    QObject::connect(&microphone, &fm::MicrophoneInput::blockReady, [&] { ++blocks; });

    // The sound reaches the source a little after paplay starts.
    wait(500);
    if (!idle) {
        dialog.findChild<QPushButton*>("StartButton")->click();
        if (!dialog.testing()) {
            std::fprintf(stderr, "Test did not start\n");
            return 1;
        }
    }
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    wait(static_cast<int>(seconds * 1000));
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!grab.isEmpty())
        dialog.grab().save(grab);
    if (!screenshot.isEmpty())
        QProcess::execute("import", {"-window", "root", screenshot});
    std::printf("%s %.1f s, %d blocks, cpu %.3f s, %.2f ms per second\n", idle ? "idle" : "listening", wall, blocks,
                cpu, 1000 * cpu / wall);
    dialog.reject();
    player.kill();
    player.waitForFinished(2000);
    return 0;
}
