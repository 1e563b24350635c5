/*
 * Builds the real practice window on test services and checks it control by control, looking each
 * widget up by its object name. Positions come from the design tables in twips, converted with
 * twipsToPixels and compared with widget geometry, so a moved control fails by name. Each test
 * calls open() for a fresh window. Behaviour is checked through what the widgets show, what they
 * enable and what the session reports after clicks. Setup runs a hook the test installs on the
 * stub dialogs. cleanup() destroys the window and clears that hook, so one test's settings changes
 * cannot reach the next.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

#include "common/Twips.h"
#include "notation/ui/NotationPictures.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/Random.h"
#include "support/Find.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

// One control's place in each design. Only the corner differs between the vertical and horizontal
// designs; width and height are shared.
struct Place {
    const char* name;
    int vLeft, vTop; // twips in the vertical design
    int hLeft, hTop; // twips in the horizontal design
    int width, height;
};

// Places the designs fix, in twips.
const Place kPlaces[] = {
    {"Start", 390, 540, 3600, 540, 975, 615},
    {"Pause", 1530, 540, 4740, 540, 975, 615},
    {"Stop", 2850, 540, 6060, 540, 975, 615},
    {"Reset", 4710, 540, 7920, 540, 975, 615},
    {"StaffPicture", 270, 2490, 180, 180, 2160, 2685},
    {"StaffBorder", 270, 2490, 180, 180, 2160, 2685},
    {"FingeringBorder", 2580, 2745, 2520, 420, 825, 5025},
    {"BlankUp", 2580, 2745, 2520, 420, 825, 5025},
    {"Command1", 4410, 7020, 3780, 3660, 615, 615},
    {"Command7", 4410, 2700, 8100, 3660, 615, 615},
    {"Command33", 5130, 2520, 8280, 2940, 615, 615},
    {"Command28", 5130, 5460, 5400, 2940, 615, 615},
    {"Command31", 3690, 7200, 3600, 4380, 615, 615},
    {"Command24", 3690, 2880, 7920, 4380, 615, 615},
    {"InputButtons", 300, 6720, 180, 4380, 975, 555},
    {"InputMic", 300, 6720, 180, 4380, 975, 555},
    {"ViewModeBoth", 1410, 6720, 1290, 4380, 975, 555},
    {"Setup", 300, 7380, 180, 5040, 975, 495},
    {"ExitProgram", 1410, 7380, 1290, 5040, 975, 495},
};

// Object names that both designs must hold; bothDesignsHoldEveryControl checks each exists.
const char* const kAllControls[] = {
    "Background", "NoteDriller_True", "NoteDriller_False", "FollowMe_True", "FollowMe_False", "PickaNote_True",
    "PickaNote_False", "Label10", "Label16", "Label8", "Label17", "ViewModeNotes", "ViewModeFingering",
    "ViewModeBoth", "InputButtons", "InputMic", "Setup", "ExitProgram", "Label1", "Label2", "Label3", "Label4",
    "Label5", "Label6", "Label7", "Label9", "Start", "Pause", "Stop", "Reset", "Clock", "ClockSleep",
    "ClockGrayed", "Label12", "Label13", "Label14", "Label15", "Command1", "Command2", "Command3", "Command4",
    "Command5", "Command6", "Command7", "Command23", "Command24", "Command26", "Command27", "Command28",
    "Command29", "Command30", "Command31", "Command32", "Command33", "Line1", "Line2", "Line3", "Line4",
    "ReplayUp", "ReplayDown", "Label11", "StaffPicture", "StaffBorder", "StaffBar1", "StaffBar2", "StaffBar3",
    "StaffBar4", "StaffBar5", "NoteUp", "NoteDown", "Sharp", "Flat", "A", "AFlat", "ASharp", "B", "BFlat", "C",
    "CSharp", "D", "DFlat", "DSharp", "E", "EFlat", "F", "FSharp", "G", "GFlat", "GSharp", "FingeringBorder",
    "BlankUp", "BlankDown", "NoteStringReadout", "RandomStringReadout", "FinalStringReadout", "NextNoteReadout",
    "NumAvailableReadout", "TotalWeightReadout", "NumberWeightedReadout", "NumberCheckedReadout",
};

// The darkest grey among a picture's solid pixels.
int darkestGrey(const QPixmap& pm)
{
    // Converting to ARGB32 lets qAlpha and qGray read every pixel the same way, whatever format
    // the pixmap held.
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

// Holds the stub services and the one window under test. The helpers find widgets by object name
// and return QString/bool results that QCOMPARE and QVERIFY2 can report.
class PracticeWindowTest : public QObject {
    Q_OBJECT

private:
    // Stub services: dialogs with a Setup hook and counter, the microphone, settings storage and a
    // working directory.
    test::TestServices m_env;
    std::unique_ptr<PracticeWindow> m_window;

    // Replacing m_window destroys any earlier window first. Load runs before show, so the shown
    // window already has its settings.
    PracticeWindow& open(WindowLayout layout = WindowLayout::Horizontal)
    {
        m_window = std::make_unique<PracticeWindow>(layout, m_env.services());
        m_window->Load();
        m_window->show();
        return *m_window;
    }
    template <typename T = QWidget>
    T* find(const char* name)
    {
        return test::findIn<T>(m_window.get(), QString::fromLatin1(name));
    }
    QString text(const char* name) { return find<QLabel>(name)->text(); }
    bool shown(const char* name) { return find(name)->isVisible(); }
    bool enabled(const char* name) { return find(name)->isEnabled(); }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // The one visible view-mode button.
    const char* visibleViewButton()
    {
        // Returns the strings "more than one" or "none" rather than failing here, so a QCOMPARE
        // shows what was wrong.
        const char* visible = nullptr;
        for (const char* n : {"ViewModeNotes", "ViewModeFingering", "ViewModeBoth"}) {
            if (shown(n)) {
                if (visible)
                    return "more than one";
                visible = n;
            }
        }
        return visible ? visible : "none";
    }

private slots:
    // Runs after every test function.
    void cleanup()
    {
        m_window.reset();
        // Clears the Setup hook so a later Setup click gets the dialog's plain behaviour.
        m_env.dialogs.duringSetup = {};
    }

    void bothDesignsHoldEveryControl_data()
    {
        QTest::addColumn<int>("layout");
        // The row names are the object names the two designs take, checked on the window itself
        // below.
        QTest::newRow("Form1") << static_cast<int>(WindowLayout::Vertical);
        QTest::newRow("Form8") << static_cast<int>(WindowLayout::Horizontal);
    }
    void bothDesignsHoldEveryControl()
    {
        QFETCH(int, layout);
        auto& w = open(static_cast<WindowLayout>(layout));
        QCOMPARE(w.objectName(), layout == static_cast<int>(WindowLayout::Vertical) ? "Form1" : "Form8");
        for (const char* name : kAllControls)
            QVERIFY2(w.findChild<QWidget*>(name), name);
        for (AnswerButton b : allAnswerButtons())
            QCOMPARE(w.controls().answerButtons[static_cast<std::size_t>(b)]->objectName(), answerButtonObjectName(b));
        QCOMPARE(answerButtonObjectName(AnswerButton::A), "Command1");
        QCOMPARE(answerButtonObjectName(AnswerButton::FSharp), "Command23");
        QCOMPARE(answerButtonObjectName(AnswerButton::GSharp), "Command33");
        QVERIFY(w.findChild<QTimer*>("Timer1"));
        QVERIFY(w.findChild<QTimer*>("Timer2"));
        const bool vertical = layout == static_cast<int>(WindowLayout::Vertical);
        for (const Place& p : kPlaces) {
            QWidget* c = find(p.name);
            // The expected rectangle converts each twip figure separately, the same way the window
            // must, so rounding matches.
            const QRect expected(twipsToPixels(vertical ? p.vLeft : p.hLeft), twipsToPixels(vertical ? p.vTop : p.hTop),
                                 twipsToPixels(p.width), twipsToPixels(p.height));
            QVERIFY2(c->geometry() == expected, p.name);
        }
        // Client area: outer size less frame and caption.
        const QSize client = vertical ? QSize(twipsToPixels(6165 - 120), twipsToPixels(8430 - 420))
                                      : QSize(twipsToPixels(9345 - 120), twipsToPixels(6050 - 420));
        // For example, Form8's client area is (9345 − 120) by (6050 − 420) twips, converted to
        // pixels.
        QCOMPARE(w.size(), client);
    }

    void startsInNoteDrillerWithDefaults()
    {
        auto& w = open();
        // A C recorder gives the soprano title; setupReinitialisesForAChangedKey checks the F
        // title.
        QCOMPARE(w.windowTitle(), "Fipplemate (Soprano/Descant Recorders)");
        QCOMPARE(w.session().practiceMode(), PracticeMode::NoteDriller);
        QCOMPARE(w.session().settings().viewMode, ViewMode::Both);
        QVERIFY(w.session().currentNote() >= 1 && w.session().currentNote() <= 28);
        QCOMPARE(text("Label4"), "0 (0%)");
        QCOMPARE(text("Label5"), "0 (0%)");
        QCOMPARE(text("Label6"), "0");
        QCOMPARE(text("Label14"), "5 min 0 sec");
        QCOMPARE(text("Label15"), "0 sec");
        QVERIFY(shown("NoteDriller_True") && !shown("NoteDriller_False"));
        QVERIFY(!shown("FollowMe_True") && shown("FollowMe_False"));
        QVERIFY(!shown("PickaNote_True") && shown("PickaNote_False"));
        QCOMPARE(visibleViewButton(), "ViewModeBoth");
        QVERIFY(enabled("ViewModeBoth"));
        QVERIFY(shown("ClockGrayed") && !shown("Clock") && !shown("ClockSleep"));
        QVERIFY(enabled("Start") && enabled("Reset") && !enabled("Pause") && !enabled("Stop"));
        QCOMPARE(find<QPushButton>("Pause")->text(), "Pause");
        QVERIFY(shown("InputButtons") && !shown("InputMic"));
        // Score labels start enabled and timer labels disabled, as in the session's own Note
        // Driller view.
        QVERIFY(!enabled("Label12") && !enabled("Label15") && enabled("Label4") && enabled("Label9"));
        QVERIFY(shown("StaffPicture") && shown("StaffBorder") && shown("FingeringBorder"));
        // The read-outs show a fresh pool of 28 notes at weight 1.
        QCOMPARE(text("TotalWeightReadout"), "28");
        QCOMPARE(text("NumberCheckedReadout"), "28");
        QCOMPARE(text("NumberWeightedReadout"), "0");
        QCOMPARE(text("NumAvailableReadout"), "28");
        QCOMPARE(text("NextNoteReadout"), QString::number(w.session().currentNote()));
        // The final string starts with the drawn note, two spaces before and after.
        QVERIFY(text("FinalStringReadout").startsWith("  " + QString::number(w.session().currentNote()) + "  "));
        // With no stored place the window opens 1000 twips from the top left in both directions.
        QCOMPARE(w.pos(), QPoint(twipsToPixels(1000), twipsToPixels(1000)));
    }

    // Default preferences: B-Flat, C-Sharp, E-Flat, F-Sharp, A-Flat.
    void accidentalButtonsFollowPreferences_data()
    {
        QTest::addColumn<QString>("ab");
        QTest::addColumn<QString>("ga");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // The defaults row shows B-Flat, C-Sharp, E-Flat, F-Sharp and A-Flat (Command32, 28, 27,
        // 23, 31) and hides the other spellings. Line1 to Line4 are hidden too.
        QTest::newRow("defaults") << "B-Flat" << "A-Flat"
                                  << QStringList{"Command32", "Command28", "Command27", "Command23", "Command31"}
                                  << QStringList{"Command30", "Command29", "Command26", "Command24", "Command33",
                                                 "Line1", "Line2", "Line3", "Line4"};
        QTest::newRow("sharps") << "A-Sharp" << "G-Sharp" << QStringList{"Command30", "Command33"}
                                << QStringList{"Command32", "Command31", "Line4"};
        QTest::newRow("either") << "Either" << "Either"
                                << QStringList{"Command30", "Command32", "Line4", "Command31", "Command33"}
                                << QStringList{"Line1"};
        // Matching is exact: "b-flat" differs from "B-Flat" only in case, yet it acts as Either
        // and shows both spellings.
        QTest::newRow("unknown text acts as either") << "b-flat" << "x"
                                                     << QStringList{"Command30", "Command32", "Line4", "Command31", "Command33"}
                                                     << QStringList{};
    }
    void accidentalButtonsFollowPreferences()
    {
        QFETCH(QString, ab);
        QFETCH(QString, ga);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        auto& w = open();
        w.session().settings().abAccidental = ab.toStdString();
        w.session().settings().gaAccidental = ga.toStdString();
        // Settings changed in place reach the buttons only through InitializeWindow.
        w.InitializeWindow();
        for (const QString& n : shown)
            QVERIFY2(this->shown(n.toLatin1().constData()), qPrintable(n));
        for (const QString& n : hidden)
            QVERIFY2(!this->shown(n.toLatin1().constData()), qPrintable(n));
    }

    void noteDrillerLabelActsAsReset()
    {
        auto& w = open();
        // Use up part of the pool by re-drawing through the read-outs' source.
        const QString firstPool = text("FinalStringReadout");
        // Clicking Label10 while already in Note Driller rebuilds the pool: full count, a new
        // shuffle and a zero score.
        click("Label10");
        QCOMPARE(w.session().practiceMode(), PracticeMode::NoteDriller);
        QCOMPARE(text("NumAvailableReadout"), "28");
        QVERIFY(text("FinalStringReadout") != firstPool); // a fresh shuffle
        QCOMPARE(text("Label4"), "0 (0%)");
        // Reset also rebuilds, leaving the full count with a note already drawn.
        click("Reset");
        QCOMPARE(text("NumAvailableReadout"), "28");
        QVERIFY(w.session().currentNote() >= 1);
    }

    void viewModeButtonCycles()
    {
        auto& w = open();
        QCOMPARE(visibleViewButton(), "ViewModeBoth");
        // Each click moves on one view, Both → Fingering → Notes → Both. Only the button for the
        // current view is visible, and it is the one clicked next.
        click("ViewModeBoth");
        QCOMPARE(w.session().settings().viewMode, ViewMode::Fingering);
        QCOMPARE(visibleViewButton(), "ViewModeFingering");
        QVERIFY(!shown("StaffPicture"));
        // In the Fingering view the staff is hidden and the blank chart background shows.
        QVERIFY(shown("BlankUp"));
        click("ViewModeFingering");
        QCOMPARE(w.session().settings().viewMode, ViewMode::Notes);
        QCOMPARE(visibleViewButton(), "ViewModeNotes");
        QVERIFY(shown("StaffPicture"));
        QVERIFY(!shown("BlankUp") && !shown("BlankDown"));
        click("ViewModeNotes");
        QCOMPARE(w.session().settings().viewMode, ViewMode::Both);
        QCOMPARE(visibleViewButton(), "ViewModeBoth");
        QVERIFY(shown("StaffPicture") && shown("BlankUp"));
        QCOMPARE(w.session().savedViewMode(), ViewMode::Both);
    }

    void followMeDisablesTheWindowAndTicks()
    {
        auto& w = open();
        w.session().settings().answerDelay = 25;
        click("FollowMe_False");
        QCOMPARE(w.session().practiceMode(), PracticeMode::FollowMe);
        QVERIFY(shown("FollowMe_True") && !shown("FollowMe_False") && shown("NoteDriller_False"));
        QCOMPARE(w.session().settings().viewMode, ViewMode::Both); // answer type "Both"
        // Every control that could answer, score or change settings is disabled; only Exit stays
        // enabled.
        for (const char* n : {"Start", "Pause", "Stop", "Reset", "Setup", "InputMic", "InputButtons", "Command1",
                              "Command32", "Label1", "Label7", "Label9", "Label12", "Label15", "ViewModeBoth"})
            QVERIFY2(!enabled(n), n);
        QVERIFY(enabled("ExitProgram"));
        QVERIFY(w.session().currentNote() >= 1); // drawn and shown
        QCOMPARE(text("NumAvailableReadout"), "28");
        auto* timer1 = w.findChild<QTimer*>("Timer1");
        QVERIFY(timer1->isActive());
        // An answer delay of 25 gives a 2500 ms Timer1 interval. Timer2, the drill clock, stays
        // idle.
        QCOMPARE(timer1->interval(), 2500);
        QVERIFY(!w.findChild<QTimer*>("Timer2")->isActive());

        click("Label10"); // back to Note Driller stops the tick
        QVERIFY(!timer1->isActive());
        QVERIFY(enabled("Command1") && enabled("Setup") && enabled("Label1"));
    }

    void pickaNoteShowsBothViewDisabled()
    {
        auto& w = open();
        // Label8 enters Pick-a-Note like the PickaNote_False picture. The Both view is shown but
        // cannot be changed.
        click("Label8");
        QCOMPARE(w.session().practiceMode(), PracticeMode::PickaNote);
        QVERIFY(shown("PickaNote_True") && !shown("PickaNote_False"));
        QCOMPARE(visibleViewButton(), "ViewModeBoth");
        QVERIFY(!enabled("ViewModeBoth"));
        QCOMPARE(w.session().currentNote(), 0);
        for (const char* n : {"Start", "Pause", "Stop", "Reset", "Label1", "Label4", "Label9", "Label14"})
            QVERIFY2(!enabled(n), n);
        for (const char* n : {"Command1", "Command23", "Setup", "InputButtons"})
            QVERIFY2(enabled(n), n);
        // Replay stays hidden until a note is picked.
        QVERIFY(!shown("ReplayUp") && !shown("ReplayDown"));
        QVERIFY(shown("BlankUp")); // idle chart
    }

    void forcedViewsRestoreTheLearnersOwn_data()
    {
        QTest::addColumn<bool>("throughSetup");
        QTest::newRow("mode clicks") << false;
        QTest::newRow("with Setup in Pick-a-Note") << true;
    }
    void forcedViewsRestoreTheLearnersOwn()
    {
        QFETCH(bool, throughSetup);
        auto& w = open();
        click("ViewModeBoth"); // Both -> Fingering
        QCOMPARE(w.session().settings().viewMode, ViewMode::Fingering);
        w.session().settings().answerType = AnswerType::Play;
        // Label16 enters Follow Me, which forces Notes because the answer type is Play.
        click("Label16");
        QCOMPARE(w.session().settings().viewMode, ViewMode::Notes);
        click("PickaNote_False");
        QCOMPARE(w.session().settings().viewMode, ViewMode::Both);
        if (throughSetup) {
            // Setup in Pick-a-Note must come back to Pick-a-Note with Both, not save the forced
            // view as the learner's own.
            click("Setup");
            QCOMPARE(w.session().practiceMode(), PracticeMode::PickaNote);
            QCOMPARE(w.session().settings().viewMode, ViewMode::Both);
        }
        click("NoteDriller_False");
        // Note Driller restores the learner's Fingering, with its button and hidden staff.
        QCOMPARE(w.session().settings().viewMode, ViewMode::Fingering);
        QCOMPARE(visibleViewButton(), "ViewModeFingering");
        QVERIFY(!shown("StaffPicture"));
    }

    // Every answer button lies inside the answer panel's frame, clear of
    // its edge, and the frame inside the window.
    void answerButtonsLieInTheirFrame_data() { bothDesignsHoldEveryControl_data(); }
    void answerButtonsLieInTheirFrame()
    {
        QFETCH(int, layout);
        auto& w = open(static_cast<WindowLayout>(layout));
        const QRect frame = find("AnswerFrame")->geometry();
        QVERIFY(w.rect().contains(frame));
        // A 4-pixel margin inside the frame, so a button that only touches the edge fails.
        const QRect inside = frame.adjusted(4, 4, -4, -4);
        for (const char* n : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
                              "Command23", "Command24", "Command26", "Command27", "Command28", "Command29",
                              "Command30", "Command31", "Command32", "Command33"})
            QVERIFY2(inside.contains(find(n)->geometry()), n);
    }

    void setupReinitialisesForAChangedKey()
    {
        auto& w = open();
        // One answer first, so the score is non-zero and zeroing it after Setup is visible.
        click("Command23"); // an answer, so there is a score to zero
        QCOMPARE(text("Label6"), " 1");
        // The hook edits the settings while the stub dialog is open, as a user would in Setup.
        m_env.dialogs.duringSetup = [](PracticeSettings& s) {
            s.recorderKey = "F";
            s.fgAccidental = "G-Flat";
            s.fActiveNotes.fill(false);
            s.fActiveNotes[1] = true;
            s.fActiveNotes[2] = true;
            s.fActiveNotes[3] = true;
        };
        const int setupsBefore = m_env.dialogs.setups;
        click("Setup");
        // The stub counts Setup runs, which proves the click opened the dialog once.
        QCOMPARE(m_env.dialogs.setups, setupsBefore + 1);
        QCOMPARE(w.windowTitle(), "Fipplemate (Alto/Treble Recorders)");
        // With the F key and G-Flat preferred, the F-Sharp button (Command23) hides and the G-Flat
        // button (Command24) shows.
        QVERIFY(!shown("Command23") && shown("Command24"));
        QCOMPARE(w.session().practiceMode(), PracticeMode::NoteDriller);
        // Only three notes are active, so the rebuilt pool checks three and draws among indices 1
        // to 3.
        QCOMPARE(text("NumberCheckedReadout"), "3");
        QVERIFY(w.session().currentNote() >= 1 && w.session().currentNote() <= 3);
        QCOMPARE(text("Label4"), "0 (0%)");
        QCOMPARE(text("Label5"), "0 (0%)");
        QCOMPARE(text("Label6"), "0");
    }

    // Setup stops listening before the dialog shows. Changed settings start
    // afresh with the buttons; Setup closed with nothing changed listens
    // again.
    void setupStopsListeningFirst_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("changed") << true;
        QTest::newRow("nothing changed") << false;
    }
    void setupStopsListeningFirst()
    {
        QFETCH(bool, change);
        auto& w = open();
        click("InputButtons");
        QVERIFY(m_env.microphone.isOpen());
        // Starts true, so the check below fails if the hook never runs.
        bool openDuringSetup = true;
        m_env.dialogs.duringSetup = [&](PracticeSettings& s) {
            openDuringSetup = m_env.microphone.isOpen();
            if (change)
                s.soundOnError = !s.soundOnError;
        };
        click("Setup");
        QVERIFY(!openDuringSetup);
        // Changed settings leave the microphone closed and return to button input. An unchanged
        // Setup reopens it and keeps answer buttons disabled.
        QCOMPARE(m_env.microphone.isOpen(), !change);
        QCOMPARE(w.session().inputSource(), change ? InputSource::Buttons : InputSource::Microphone);
        QCOMPARE(shown("InputButtons"), change);
        QCOMPARE(shown("InputMic"), !change);
        QCOMPARE(enabled("Command1"), change);
    }

    // The listening switches reach the detector from the settings file, and
    // again after Setup (where Microphone Setup changes them).
    void listeningSwitchesReachTheDetector()
    {
        // The settings file is written before the window opens, so Load reads these switches.
        QFile ini(m_env.workingDir.file("Fipplemate.ini"));
        const auto removed = qScopeGuard([&ini] { ini.remove(); }); // the other tests share the directory
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[WAVE]\nAuto Noise Floor=No\nTone Check=No\nJudge While Playing=No\nFollow Fast Playing=No\n");
        ini.close();
        auto& w = open();
        // All four switches off compare equal to a default-constructed Options.
        QCOMPARE(w.session().detectorOptions(), NoteDetector::Options{});
        m_env.dialogs.duringSetup = [](PracticeSettings& s) {
            s.autoNoiseFloor = true;
            s.judgeWhilePlaying = true;
            s.followFastPlaying = true;
        };
        click("Setup");
        // Three switches turn on through Setup and the one left untouched stays off.
        QCOMPARE(w.session().detectorOptions(), (NoteDetector::Options{true, false, true, true}));
        click("InputButtons");
        QVERIFY(m_env.microphone.isOpen());
        // Opening the microphone afterwards keeps the options Setup applied.
        QCOMPARE(w.session().detectorOptions(), (NoteDetector::Options{true, false, true, true}));
    }

    // Form8's read-outs lie below its normal height, Form1's right of its
    // width: the double click grows the window that way and back again.
    void label11TogglesTheDiagnosticArea_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QSize>("normal");    // outer size, twips
        QTest::addColumn<QSize>("revealing"); // outer size, twips
        // Form1 grows wider from 6165 to 12600 twips, and Form8 grows taller from 6050 to 9100.
        // The other dimension is unchanged.
        QTest::newRow("Form1") << static_cast<int>(WindowLayout::Vertical) << QSize(6165, 8430) << QSize(12600, 8430);
        QTest::newRow("Form8") << static_cast<int>(WindowLayout::Horizontal) << QSize(9345, 6050) << QSize(9345, 9100);
    }
    void label11TogglesTheDiagnosticArea()
    {
        QFETCH(int, layout);
        QFETCH(QSize, normal);
        QFETCH(QSize, revealing);
        // Same frame and caption allowance as bothDesignsHoldEveryControl: 120 twips off the width
        // and 420 off the height.
        const auto client = [](QSize outer) {
            return QSize(twipsToPixels(outer.width() - 120), twipsToPixels(outer.height() - 420));
        };
        auto& w = open(static_cast<WindowLayout>(layout));
        QStringList readouts;
        for (const char* n : {"NoteStringReadout", "RandomStringReadout", "FinalStringReadout", "NextNoteReadout",
                              "NumAvailableReadout", "TotalWeightReadout", "NumberWeightedReadout", "NumberCheckedReadout"})
            readouts << n << QString(n) + "Caption";
        const QStringList kept{"Setup", "ExitProgram", "Label11"};
        const auto inside = [&](const QString& n) { return w.rect().contains(find(qPrintable(n))->geometry()); };

        QCOMPARE(w.size(), client(normal));
        for (const QString& n : readouts)
            QVERIFY2(!w.rect().intersects(find(qPrintable(n))->geometry()), qPrintable(n)); // out of sight
        QTest::mouseDClick(find("Label11"), Qt::LeftButton);
        QCOMPARE(w.size(), client(revealing));
        // Revealed, the read-outs and the controls kept in the normal area all lie inside the
        // window.
        for (const QString& n : readouts + kept)
            QVERIFY2(inside(n), qPrintable(n));
        QTest::mouseDClick(find("Label11"), Qt::LeftButton);
        // A second double click restores the normal size, and the kept controls are still inside.
        QCOMPARE(w.size(), client(normal));
        for (const QString& n : kept)
            QVERIFY2(inside(n), qPrintable(n));
    }

    // The name pictures sit at a place of their own in each design; those
    // with a sign a little left and higher than the letters alone.
    void noteNamePicturesSitAtTheirPlaces_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("accidental");
        QTest::addColumn<QRect>("place"); // twips
        const int v = static_cast<int>(WindowLayout::Vertical);
        const int h = static_cast<int>(WindowLayout::Horizontal);
        QTest::newRow("Form1 natural") << v << false << QRect(420, 2670, 330, 330);
        QTest::newRow("Form1 accidental") << v << true << QRect(450, 2640, 375, 330);
        QTest::newRow("Form8 natural") << h << false << QRect(330, 390, 330, 330);
        QTest::newRow("Form8 accidental") << h << true << QRect(360, 360, 375, 330);
    }
    void noteNamePicturesSitAtTheirPlaces()
    {
        QFETCH(int, layout);
        QFETCH(bool, accidental);
        QFETCH(QRect, place);
        open(static_cast<WindowLayout>(layout));
        for (const char* n : {"A", "AFlat", "ASharp", "B", "BFlat", "C", "CSharp", "D", "DFlat", "DSharp", "E",
                              "EFlat", "F", "FSharp", "G", "GFlat", "GSharp"}) {
            // A name longer than one letter carries a sign, so each row checks only the pictures
            // of its kind.
            if ((n[1] != '\0') != accidental)
                continue;
            const QRect g = find(n)->geometry();
            // Multiplying pixels by 15 turns geometry back into twips, which compares exactly with
            // the design figures.
            QCOMPARE(QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15), place);
        }
    }

    // Answer buttons are disabled in a paused or stopped drill and in Follow
    // Me; the sharp and flat buttons' pictures must grey out as the letters
    // do, not merely dim to a dark grey that still reads as enabled.
    void disabledAccidentalButtonsGreyTheirPictures()
    {
        open();
        // The letter buttons' disabled text colour sets the grey the pictures must reach.
        const QColor letters = find<QPushButton>("Command1")->palette().color(QPalette::Disabled, QPalette::ButtonText);
        QVERIFY(qGray(letters.rgb()) >= 128); // a light grey, or the check below proves nothing
        const std::pair<const char*, const char*> accidentals[] = {
            {"Command23", "FSharp"}, {"Command24", "GFlat"}, {"Command26", "DSharp"}, {"Command27", "EFlat"},
            {"Command28", "CSharp"}, {"Command29", "DFlat"}, {"Command30", "ASharp"}, {"Command31", "AFlat"},
            {"Command32", "BFlat"},  {"Command33", "GSharp"}};
        for (const auto& [button, picture] : accidentals) {
            auto* b = find<QPushButton>(button);
            const QPixmap normal = b->icon().pixmap(b->iconSize(), QIcon::Normal);
            const QPixmap disabled = b->icon().pixmap(b->iconSize(), QIcon::Disabled);
            // The normal icon must be the note-name picture drawn at the button's device pixel
            // ratio.
            QVERIFY2(normal.toImage() == NotationPictures::noteName(picture, b->devicePixelRatioF()).toImage(), button);
            // The normal picture must be near black, or the disabled check could pass with no
            // change.
            QVERIFY2(darkestGrey(normal) < 40, button);
            QCOMPARE(disabled.size(), normal.size());
            // The same shape, in the letters' disabled grey.
            QVERIFY2(disabled.toImage().convertToFormat(QImage::Format_Alpha8)
                         == normal.toImage().convertToFormat(QImage::Format_Alpha8),
                     button);
            // The disabled picture's darkest pixel may be at most 8 grey levels darker than the
            // letters' disabled grey.
            QVERIFY2(darkestGrey(disabled) >= qGray(letters.rgb()) - 8, button);
        }
    }

    // The close box after Exit (the program ending closes its windows)
    // ends nothing more; KeyboardWindowTest checks the close box alone.
    void exitAndCloseBoxEndTheProgram()
    {
        auto& w = open();
        QSignalSpy ended(&w, &PracticeWindow::programEnded);
        // The position moved to in pixels is stored in twips, 15 per pixel: 200 × 15 and 100 × 15.
        w.move(200, 100);
        click("ExitProgram");
        QCOMPARE(ended.count(), 1);
        QCOMPARE(w.session().settings().windowLeft, 200 * 15);
        QCOMPARE(w.session().settings().windowTop, 100 * 15);
        // Closing after Exit must not end the program a second time.
        w.close();
        QCOMPARE(ended.count(), 1);
    }

    // A place stored on a larger screen, or edited by hand, puts the whole
    // window, frame included, on the screen.
    void storedPlaceStaysOnTheScreen_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QPoint>("stored"); // twips
        QTest::newRow("Form8 right") << static_cast<int>(WindowLayout::Horizontal) << QPoint(30000, 1500);
        QTest::newRow("Form8 below") << static_cast<int>(WindowLayout::Horizontal) << QPoint(1500, 30000);
        QTest::newRow("Form1 left and above") << static_cast<int>(WindowLayout::Vertical) << QPoint(-9000, -9000);
        QTest::newRow("Form1 in place") << static_cast<int>(WindowLayout::Vertical) << QPoint(1500, 750);
    }
    void storedPlaceStaysOnTheScreen()
    {
        QFETCH(int, layout);
        QFETCH(QPoint, stored);
        // The place is set in the settings passed to Load, so the file on disk is left unchanged.
        PracticeSettings s = m_env.settings.load();
        s.windowLeft = static_cast<std::int16_t>(stored.x());
        s.windowTop = static_cast<std::int16_t>(stored.y());
        m_window = std::make_unique<PracticeWindow>(static_cast<WindowLayout>(layout), m_env.services());
        m_window->Load(s);
        const QRect area = m_window->screen()->availableGeometry();
        const QRect outer(m_window->pos(), QSize(twipsToPixels(m_window->outerWidthTwips()),
                                                 twipsToPixels(m_window->outerHeightTwips())));
        // The whole outer rectangle, frame and caption included, must lie in the screen's
        // available area, whatever was stored.
        QVERIFY2(area.contains(outer), qPrintable(QString("%1,%2").arg(outer.x()).arg(outer.y())));
        // A place that already fits is kept exactly. For example, 1500,750 twips opens at 100,50
        // pixels; only a place off the screen is moved.
        if (area.contains(QRect(QPoint(stored.x() / 15, stored.y() / 15), outer.size())))
            QCOMPARE(m_window->pos(), QPoint(stored.x() / 15, stored.y() / 15));
    }

    void drillLengthTexts_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("initialised");
        QTest::addColumn<QString>("driller");
        QTest::newRow("300") << 300 << " 5 min  0 sec" << "5 min 0 sec";
        QTest::newRow("90") << 90 << " 1 min  30 sec" << "1 min 30 sec";
        QTest::newRow("100") << 100 << " 1 min  40 sec" << "1 min 40 sec";
        QTest::newRow("3600") << 3600 << " 60 min  0 sec" << "60 min 0 sec";
    }
    // The same lengths as the session's DrillLengthTexts, read from Label14 after each call.
    void drillLengthTexts()
    {
        QFETCH(int, seconds);
        QFETCH(QString, initialised);
        QFETCH(QString, driller);
        auto& w = open();
        w.session().settings().drillTimer = static_cast<std::int16_t>(seconds);
        w.InitializeWindow();
        QCOMPARE(text("Label14"), initialised);
        w.EnterNoteDriller();
        QCOMPARE(text("Label14"), driller);
    }
};

// Creates the application Qt Test needs and runs every private slot above, data functions first.
QTEST_MAIN(PracticeWindowTest)
#include "PracticeWindowTest.moc"
