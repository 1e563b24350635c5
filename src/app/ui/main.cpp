#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "audio/MIDIFunctions.h"
#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SoundSources.h"
#include "app/ui/StartupForm.h"
#include "audio/platform/SystemMidiOutput.h"
#include "common/Version.h"
#include "practice/ui/Pictures.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/Clock.h"
#include "practice/Random.h"
#include "practice/Wait.h"

namespace {

bool haveDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!haveDisplay()) {
        std::fprintf(stderr, "fipplemate: no display found; run it under a desktop, or as: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    app.setApplicationName("Fipplemate");
    app.setApplicationVersion(fm::kProgramVersion);
    app.setWindowIcon(fm::Pictures::applicationIcon());
    // The desktop's own font decides "small fonts", not the program's.
    const bool smallFonts = fm::applicationFontIsSmall();
    fm::useProgramFont();

    // The synthesizer loads at the first note it plays.
    fm::SystemMidiOutput midiOutput;
    fm::MIDIFunctions midi(midiOutput);
    fm::SeededRandom random(fm::clockSeed());
    fm::SleepWait wait;
    fm::SteadyClock clock;
    fm::SoundServerMicrophone microphone;
    fm::ServerCaptureSources sources;
    fm::PulseSourceVolume volume;
    fm::ModalDialogs dialogs({midi, microphone, sources, volume});
    const fm::PracticeServices services{random, wait, midi, clock, dialogs, microphone, fm::systemBeep(),
                                        fm::warningBox(nullptr), fm::sorryBox(nullptr)};
    fm::StartupQueries queries = fm::systemStartupQueries();
    queries.smallFonts = [smallFonts] { return smallFonts; };
    fm::StartupForm form(
        [&services](fm::WindowLayout layout) { return std::make_unique<fm::PracticeWindow>(layout, services); },
        queries);
    QObject::connect(&form, &fm::StartupForm::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    // The screen checks may end the program before any window shows.
    if (!form.ChangeLayout())
        return 0;
    return app.exec();
}
