// Renders the practice window in both designs to PNG files, for looking at
// them without a desktop: fipplemate_window_shot OUTDIR
// For each design: as it starts, after three wrong answers (the name
// shows), with the diagnostic read-outs, and in a paused drill (the answer
// buttons disabled). Then the Select Notes dialog of either recorder, with
// automatic, manual and review weights, the fingering editor on notes that
// show each part of its staff preview, the Sound Setup dialog of either
// recorder, Microphone Setup with a note, the Setup dialog with and
// without a MIDI output, About, the help, and Progress on made-up answers
// of either recorder (with its plot, without it, and its printed page).
#include <algorithm>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QPixmap>
#include <QTextBrowser>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SoundSources.h"
#include "audio/ui/MicrophoneSetupDialog.h"
#include "audio/ui/SoundSetupDialog.h"
#include "common/Fingering.h"
#include "notation/ui/FingeringEditorDialog.h"
#include "notation/ui/HoleMark.h"
#include "practice/ui/AboutDialog.h"
#include "practice/ui/CountdownWindow.h"
#include "practice/ui/HelpWindow.h"
#include "practice/ui/PlayingFeedback.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/ui/ProgressWindow.h"
#include "support/ProgressReports.h"
#include "ToolServices.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ResultsWindow.h"
#include "settings/PracticeSettings.h"
#include "setup/ui/SelectNotesDialog.h"
#include "setup/ui/SetupDialog.h"

namespace {

// Microphone Setup without a sound server: two sources, a mixer that sets
// nothing, and a microphone the blocks are handed to by hand.
class ShotMicrophone final : public fm::MicrophoneInput {
public:
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void discardCaptured() override {}

protected:
    fm::Status openSource(const std::string&) override
    {
        m_open = true;
        return {};
    }

private:
    bool m_open = false;
};

class ShotSources final : public fm::CaptureSources {
public:
    std::vector<fm::CaptureSource> list() override
    {
        return {{"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
                {"alsa_input.usb-headset.mono-fallback", "USB Headset Mono"}};
    }
};

class ShotVolume final : public fm::SourceVolume {
public:
    fm::Status open() override { return {}; }
    Range range() const override { return {0, 65536}; }
    void setVolume(const std::string&, std::int32_t) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    fm::useProgramFont();
    const QDir out(QString::fromLocal8Bit(argv[1]));

    fm::tools::ToolServices tools(7);
    for (auto layout : {fm::WindowLayout::Vertical, fm::WindowLayout::Horizontal}) {
        fm::PracticeWindow window(layout, tools.services());
        window.Load();
        window.show();
        const QString name = window.objectName();
        window.grab().save(out.filePath(name + ".png"));
        // Three wrong answers to the note asked show its name.
        for (int i = 0; i < 3; ++i) {
            const fm::PracticeSession& session = window.session();
            for (fm::AnswerButton b : fm::allAnswerButtons()) {
                const auto indices = fm::buttonIndices(session.settings().recorderKey, b);
                if (std::find(indices.begin(), indices.end(), session.currentNote()) == indices.end()) {
                    window.AnswerClick(b);
                    break;
                }
            }
        }
        window.grab().save(out.filePath(name + "-three-wrong.png"));
        // A wrong played note: its pitch, the hint and the ringed hole.
        if (auto* playing = window.findChild<fm::PlayingFeedback*>("PlayingFeedback")) {
            playing->showPitch(12.4);
            playing->showSlip("Hole 3 open?");
            if (auto* mark = window.findChild<fm::HoleMark*>("HoleMark"))
                mark->mark(5, window.session().settings().flip != 0);
            window.grab().save(out.filePath(name + "-played.png"));
            playing->clearAll();
            if (auto* mark = window.findChild<fm::HoleMark*>("HoleMark"))
                mark->clear();
        }
        window.Label11DoubleClick();
        window.grab().save(out.filePath(name + "-diagnostics.png"));
        window.Label11DoubleClick();
        // The countdown takes its three seconds.
        window.StartClick();
        window.PauseClick();
        window.grab().save(out.filePath(name + "-paused.png"));
    }
    // The countdown and the results of a drill.
    {
        fm::CountdownWindow countdown(nullptr);
        countdown.show();
        countdown.grab().save(out.filePath("Form9.png"));
        fm::SystemResultsPrinter printer(nullptr);
        const std::vector<fm::PlayedPitch> played = {{14, "F#5", 31}, {14, "F#5", 27}, {3, "Bb4", -16}, {8, "C5", 2}};
        fm::ResultsWindow results(nullptr, {40, 2, 60, 42, 1240, fm::summarizePitches(played)}, printer, {}, {});
        results.show();
        results.grab().save(out.filePath("Form10.png"));
    }
    // The Select Notes dialog, some notes left out and some weighted.
    for (const char* key : {"C", "F"}) {
        for (const char* mode : {"auto", "manual", "review"}) {
            fm::PracticeSettings s;
            for (int n : {3, 9, 16, 27})
                s.cActiveNotes[static_cast<std::size_t>(n)] = s.fActiveNotes[static_cast<std::size_t>(n)] = false;
            for (auto [n, w] : {std::pair{1, 3}, std::pair{12, 15}, std::pair{28, 2}})
                s.weightC[static_cast<std::size_t>(n)] = s.weightF[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(w);
            s.autoWeighting = mode == std::string_view("auto");
            s.reviewWeighting = mode == std::string_view("review");
            fm::SelectNotesDialog dialog(s.notes(), key, tools.settings, nullptr, {}, [](const QString&) {});
            dialog.show();
            dialog.grab().save(out.filePath(QString("Form3-%1-%2.png").arg(key, mode)));
        }
    }
    // The fingering editor: a sharp on the middle-C line, a flat above four
    // ledger lines, stems down, and the flats and sharps between.
    {
        const struct {
            const char* key;
            int note;
            const char* what;
        } notes[]{{"C", 2, "C-sharp4"},  {"F", 28, "F-flat-ledger"}, {"C", 11, "C-stem-down"},
                  {"C", 21, "C-Aflat5"}, {"F", 26, "F-sharp6"},      {"C", 9, "C-Aflat4"},
                  {"C", 28, "C-Eflat6"}, {"F", 5, "F-A4"}};
        fm::NoteTable<std::string> table{};
        for (int i = 1; i <= fm::kNoteCount; ++i)
            table[i] = fm::defaultFingering()[i];
        for (const auto& n : notes) {
            fm::FingeringEditorDialog editor(n.key, n.note, table, table, tools.settings);
            editor.show();
            editor.grab().save(out.filePath(QString("Form7-%1.png").arg(n.what)));
        }
        // Reached with the keyboard, a hole shows a focus frame.
        fm::FingeringEditorDialog editor("C", 17, table, table, tools.settings);
        editor.show();
        editor.activateWindow();
        QApplication::processEvents();
        if (auto* thumb = editor.findChild<QWidget*>("HoleOnePinched"))
            thumb->setFocus(Qt::TabFocusReason);
        editor.grab().save(out.filePath("Form7-focus.png"));
    }
    // The Sound Setup dialog on the silent synthesizer: as the settings file
    // leaves it by default, and with other values on the alto.
    {
        const struct {
            const char* key;
            std::int32_t volume;
            std::int32_t instrument;
            std::int16_t duration;
            const char* what;
        } setups[]{{"C", 127, 74, 1000, "C"}, {"F", 100, 0, 1500, "F-piano"}};
        for (const auto& s : setups) {
            fm::SoundPrefs prefs;
            prefs.volume = s.volume;
            prefs.midiDeviceNumber = -1;
            prefs.instrumentNumber = s.instrument;
            prefs.noteDuration = s.duration;
            fm::SoundSetupDialog sound(prefs, s.key, {tools.midi, tools.settings, [](const QString&) {}});
            sound.show();
            sound.grab().save(out.filePath(QString("Form12-%1.png").arg(s.what)));
        }
    }
    // Microphone Setup as it opens, while a note sounds, and when it has
    // ended and is named.
    {
        ShotMicrophone microphone;
        ShotSources sources;
        ShotVolume volume;
        fm::SetupChoices choices;
        choices.fgAccidental = "Either";
        fm::MicrophoneSetupDialog dialog(
            fm::MicrophonePrefs{}, fm::accidentalPreferences(choices), "C",
            {microphone, sources, volume, tools.settings, [](QMessageBox::Icon, const QString&, const QString&) {}});
        dialog.show();
        dialog.grab().save(out.filePath("Form4.png"));
        dialog.StartButtonClick();
        // F#5 with two weaker overtones, rising about 150 px at this zoom.
        long n = 0;
        const auto block = [&n](double loudness) {
            std::vector<std::int16_t> b(fm::kBlockSamples);
            for (auto& v : b) {
                const double t = 2 * std::numbers::pi * 739.99 * static_cast<double>(n++) / 44100;
                v = static_cast<std::int16_t>(std::lround(loudness * (75 * std::sin(t) + 20 * std::sin(2 * t) + 8 * std::sin(3 * t))));
            }
            return b;
        };
        for (int i = 0; i < 3; ++i)
            emit microphone.blockReady(block(1));
        dialog.grab().save(out.filePath("Form4-held-note.png"));
        emit microphone.blockReady(block(0));
        dialog.grab().save(out.filePath("Form4-note-named.png"));
        dialog.reject();
    }
    // The Setup dialog as the settings file leaves it by default, and with
    // no MIDI output (the sound choices unavailable).
    for (const int devices : {1, 0}) {
        fm::SetupDialog::Services services(tools.settings);
        services.midiDeviceCount = [devices] { return devices; };
        fm::SetupDialog setup(fm::PracticeSettings{}, std::move(services));
        setup.show();
        setup.grab().save(out.filePath(devices ? "Form5.png" : "Form5-no-midi.png"));
    }
    // About, and the help at its contents and on the microphone page.
    {
        fm::AboutDialog about(nullptr, [](const QUrl&) {});
        about.show();
        about.grab().save(out.filePath("Form6.png"));
        fm::HelpWindow help(nullptr);
        help.show();
        help.grab().save(out.filePath("Help.png"));
        help.browser()->setSource(QUrl("qrc:/help/microphone.html"));
        help.grab().save(out.filePath("Help-microphone.png"));
    }
    // Progress on made-up answers, loaded at once, for either recorder; the
    // soprano's also without the plot module, and as its printed page.
    for (const char recorder : {'C', 'F'}) {
        fm::ProgressSources sources{
            [](char r, fm::ProgressPeriod p) { return fm::Result<fm::ProgressReport>(fm::test::richReport(r, p)); },
            {}, {}};
        fm::ProgressWindowParts parts;
        parts.background = [](std::function<void()> job) { job(); };
        fm::ProgressWindow progress(nullptr, recorder, sources, parts);
        progress.show();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        progress.grab().save(out.filePath(QString("Progress-%1.png").arg(recorder)));
        if (recorder == 'C') {
            QImage page(progress.pageSize(), QImage::Format_RGB32);
            QPainter painter(&page);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            progress.drawPage(painter, page.size());
            painter.end();
            page.save(out.filePath("Progress-page.png"));
            parts.plot = fm::modulePlotMaker({"/nonexistent/fipplemate_progress_plot.so"});
            fm::ProgressWindow missing(nullptr, recorder, sources, parts);
            missing.show();
            QApplication::sendPostedEvents();
            missing.grab().save(out.filePath("Progress-no-plot.png"));
        }
    }
    return 0;
}
