#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "app/HistoryExport.h"
#include "audio/MIDIFunctions.h"
#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SoundSources.h"
#include "app/ui/StartupForm.h"
#include "audio/platform/SystemMidiOutput.h"
#include "common/Version.h"
#include "practice/ui/Pictures.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/DialogHelp.h"
#include "app/ui/OwnerFocus.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/ui/TimerDelay.h"
#include "practice/Clock.h"
#include "practice/HistoryRecorder.h"
#include "practice/Random.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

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

constexpr int kBadUsage = 2;

// The program takes no arguments of its own beyond these.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{QStringList{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{QStringList{"v", "version"}, "Show the version and licence, and exit."};
    QCommandLineOption exportHistory{"export-history",
                                     "Write the practice history kept beside the settings file to FILE as CSV "
                                     "(comma-separated values), and exit.",
                                     "FILE"};

    CommandLine()
    {
        parser.setApplicationDescription(
            "Practise reading notes for the soprano and alto recorder: a note shows on the staff or as a\n"
            "fingering, and you answer with the buttons, the keyboard or by playing into the microphone.\n"
            "\n"
            "The settings file, Fipplemate.ini, is kept in the folder the program is started from\n"
            "(the home folder when started from the desktop's menu).");
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(exportHistory);
    }
};

void printVersion()
{
    std::printf("fipplemate %s\n"
                "Copyright (C) 2026 the Fipplemate developers\n"
                "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n",
                fm::kProgramVersion);
}

// --help and --version answer without a display; they win over anything
// else on the line.
bool answeredAtOnce(int argc, char* argv[])
{
    bool wanted = false;
    for (int a = 1; a < argc; ++a) {
        const std::string_view arg = argv[a];
        wanted = wanted || arg == "-h" || arg == "--help" || arg == "-v" || arg == "--version";
    }
    if (!wanted)
        return false;
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName("fipplemate");
    QCoreApplication::setApplicationVersion(fm::kProgramVersion);
    CommandLine line;
    line.parser.parse(core.arguments());
    bool help = false;
    for (int a = 1; a < argc && !help; ++a) {
        const std::string_view arg = argv[a];
        help = arg == "-h" || arg == "--help";
    }
    if (help)
        std::fputs(qPrintable(line.parser.helpText()), stdout);
    else
        printVersion();
    return true;
}

// What is left once Qt has taken its own options (-platform, -style, ...).
bool argumentsAreGood(const QStringList& arguments)
{
    CommandLine line;
    if (!line.parser.parse(arguments)) {
        std::fprintf(stderr, "fipplemate: %s Try 'fipplemate --help'.\n", qPrintable(line.parser.errorText()));
        return false;
    }
    if (!line.parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "fipplemate: unexpected argument '%s'. Try 'fipplemate --help'.\n",
                     qPrintable(line.parser.positionalArguments().constFirst()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (answeredAtOnce(argc, argv))
        return 0;
    // Needs no display, and no window opens.
    if (const auto exported = fm::exportHistoryFromCommandLine(argc, argv))
        return *exported;
    if (!haveDisplay()) {
        std::fprintf(stderr, "fipplemate: no display found; run it under a desktop, or as: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    if (!argumentsAreGood(QApplication::arguments()))
        return kBadUsage;
    app.setApplicationName("Fipplemate");
    app.setApplicationVersion(fm::kProgramVersion);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(fm::kDesktopId));
    app.setWindowIcon(fm::Pictures::applicationIcon());
    fm::installDialogHelp(app);
    fm::installOwnerFocus(app);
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
    fm::TimerDelay wait;
    fm::SteadyClock clock;
    fm::SoundServerMicrophone microphone;
    fm::ServerCaptureSources sources;
    fm::PulseSourceVolume volume;
    // The settings file in the folder the program starts in.
    fm::FileSettingsStore settings(fm::settingsFilePath(), [](const std::string& message) {
        fm::warningBox(QApplication::activeWindow())(QString::fromStdString(message));
    });
    fm::ModalDialogs dialogs({midi, microphone, sources, volume, settings});
    // The history beside the settings file. Its writer's messages reach the
    // practice window of the moment through the event loop.
    QPointer<fm::StartupForm> formForHistory;
    fm::HistoryRecorder::Options historyOptions;
    historyOptions.path =
        (std::filesystem::path(settings.location()).parent_path() / fm::PracticeHistory::FileName).string();
    fm::HistoryRecorder history(historyOptions, [&app, &formForHistory](std::string message) {
        QMetaObject::invokeMethod(
            &app,
            [&formForHistory, text = QString::fromStdString(message)] {
                if (formForHistory && formForHistory->practiceWindow())
                    formForHistory->practiceWindow()->historyMessage(text);
            },
            Qt::QueuedConnection);
    });
    fm::PracticeServices services{random, wait, midi, clock, dialogs, microphone, settings, fm::systemBeep(),
                                  fm::warningBox(nullptr), fm::sorryBox(nullptr)};
    services.history = &history;
    fm::StartupQueries queries = fm::systemStartupQueries();
    queries.smallFonts = [smallFonts] { return smallFonts; };
    fm::StartupForm form(
        [&services](fm::WindowLayout layout) { return std::make_unique<fm::PracticeWindow>(layout, services); },
        queries, settings);
    formForHistory = &form;
    QObject::connect(&form, &fm::StartupForm::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    // The screen checks may end the program before any window shows.
    if (!form.ChangeLayout())
        return 0;
    // The file opens on the writer once the window shows, never before it.
    QTimer::singleShot(0, &app, [&history] { history.start(); });
    return app.exec();
}
