#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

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

// Calls `then` once, at the learner's first key or button press anywhere in
// the program.
class FirstInput : public QObject {
public:
    explicit FirstInput(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (m_then && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin)) {
            QCoreApplication::instance()->removeEventFilter(this);
            std::exchange(m_then, nullptr)();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
};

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

    // The synthesizer stays out of the start: it loads on a worker thread
    // once the learner first touches the program, well before a wrong
    // answer can ask for a note. Loading at the note itself would hold that
    // note back by the load (about 0.3 s on a busy machine).
    fm::SystemMidiOutput midiOutput;
    FirstInput firstInput([&midiOutput] { midiOutput.prepare(); });
    app.installEventFilter(&firstInput);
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
