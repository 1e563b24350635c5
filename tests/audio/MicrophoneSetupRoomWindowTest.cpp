/*
 * Drives the Microphone Setup dialog offscreen through the fixture's scripted microphone and
 * settings file. Calibrate takes kCalibrationBlocks fed blocks, sets the squelch and peak height
 * from the loudest magnitude in the peak search's span, then puts listening back as it found it;
 * cutting it short keeps the handed-in thresholds. The listening check boxes change the edited
 * values and the scope's detector options at once, but only OK keeps them and writes them out.
 * Each slot gets a fresh environment from init() and cleanup().
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "audio/MicrophoneSetupFixture.h"
#include "support/Noise.h"

using namespace fm;
using namespace fm::test;

namespace {

// At the default zoom the divisor is 100, so a threshold t is drawn on row H - t/100: squelch 5000
// lies on row H - 50.
constexpr int H = kScopeHeight;

} // namespace

// Microphone Setup for a real room: Calibrate, which sets both thresholds
// above the room's noise, and the four switches of the detector's steps.
class MicrophoneSetupRoomWindowTest : public QObject, public MicrophoneSetupFixture {
    Q_OBJECT

private:
    // Where Tab goes from `w`.
    static QWidget* nextTabStop(QWidget* w)
    {
        // Steps at least once so `w` itself is never returned, and skips widgets without Tab
        // focus, such as labels.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    }

private slots:
    // Qt Test calls init() before each test function, so every test starts with new services,
    // sources and volume.
    void init() { setUp(); }
    // tearDown() drops the dialog first, because its Services hold references into the objects
    // reset after it.
    void cleanup() { tearDown(); }

    void calibrateSetsTheThresholdsAboveTheNoise_data()
    {
        // Calibrate must work from either state and hand back the same one afterwards.
        QTest::addColumn<bool>("testRunning");
        QTest::newRow("Test not running") << false;
        QTest::newRow("Test running") << true;
    }
    void calibrateSetsTheThresholdsAboveTheNoise()
    {
        QFETCH(bool, testRunning);
        // Defaults: scale 10 (divisor 100), squelch 5000, peak height 2500.
        auto& d = open();
        if (testRunning)
            click("StartButton");
        auto* calibrate = find<QPushButton>("CalibrateButton");
        QCOMPARE(calibrate->text(), "Calibrate");
        click("CalibrateButton");
        QVERIFY(d.calibrating());
        QVERIFY(mic().isOpen());
        // One open in both rows: when Test already listens, Calibrate uses the stream Start opened
        // instead of opening it again.
        QCOMPARE(mic().openCalls, 1);
        QVERIFY(!calibrate->isEnabled());
        QCOMPARE(calibrate->text(), QString("Listening\u2026"));
        QCOMPARE(calibrate->accessibleName(), "Listening to the room: stay quiet");
        QVERIFY(find<QLabel>("CalibrateStatus")->text().contains("stay quiet"));
        // Start and the device list are locked so the source cannot change while the room is
        // measured.
        QVERIFY(!find("StartButton")->isEnabled());
        QVERIFY(!find("DevicesBox")->isEnabled());

        // The room as the practice window hears it: the loudest over the
        // peak search's span.
        Noise noise(100);
        // A practice-window detector fed the same blocks gives the expected floor: the loudest
        // magnitude over the search span across all blocks.
        NoteDetector practice;
        double loudest = 0;
        for (int i = 0; i < kCalibrationBlocks; ++i) {
            // The thresholds stay as handed in until the last block arrives.
            QCOMPARE(d.editing().squelchValue, 5000);
            const std::vector<std::int16_t> block = noise.block();
            practice.analyze(block, {});
            for (int k = kSearchFirstIndex; k <= kSearchLastIndex; ++k)
                loudest = std::max(loudest, practice.magnitude()[static_cast<std::size_t>(k)]);
            mic().feed(block);
        }
        QVERIFY(!d.calibrating());
        // Noise of rms 100 lands between the least values and the most, so the margin and rounding
        // rule is what gets tested.
        QVERIFY2(loudest > 5000 && loudest < 10000, qPrintable(QString::number(loudest)));
        const int squelch = d.editing().squelchValue;
        const int peakHeight = d.editing().peakHeight;
        // Both round up: a loudest of 7000.2 gives squelch ceil(2 × 7000.2) = 14001 and peak
        // height 7001.
        QCOMPARE(squelch, int(std::ceil(kCalibrationMargin * loudest)));
        QCOMPARE(peakHeight, int(std::ceil(loudest)));

        // Listening is as it was; the scope shows the new lines.
        QCOMPARE(mic().isOpen(), testRunning);
        // The dialog returns to listening only if it was listening before.
        QCOMPARE(d.testing(), testRunning);
        QVERIFY(calibrate->isEnabled());
        QCOMPARE(calibrate->text(), "Calibrate");
        QCOMPARE(calibrate->accessibleName(), "Calibrate to the room's noise");
        QVERIFY(find("StartButton")->isEnabled());
        // The device list stays locked while Test runs, as before Calibrate.
        QCOMPARE(find("DevicesBox")->isEnabled(), !testRunning);
        // Column 507 is skipped because the mark stands there. Squelch 14001 gives 140.01, rounded
        // to 140, so the red row is H - 140.
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - int(std::lround(squelch / 100.0))});
        QCOMPARE(rowsOf(kBlue), QList<int>{H - int(std::lround(peakHeight / 100.0))});
        QVERIFY2(find<QLabel>("CalibrateStatus")->text().contains(QString::number(squelch)),
                 qPrintable(find<QLabel>("CalibrateStatus")->text()));
        QVERIFY(scope()->accessibleName().contains(QString("squelch %1").arg(squelch)));

        // Later blocks change nothing; OK keeps the result.
        mic().feed(Noise(1000, 7).block());
        QCOMPARE(d.editing().squelchValue, squelch);
        click("OKButton");
        // Only OK writes the settings file, with the calibrated squelch in it.
        QVERIFY(settingsFile().contains(QString("Squelch Value= %1\n").arg(squelch).toLatin1()));
        QVERIFY(d.result());
        QCOMPARE(d.result()->squelchValue, squelch);
        QCOMPARE(d.result()->peakHeight, peakHeight);
        QVERIFY(m_messages.empty());
    }

    // A room louder than the thresholds can go: both as high as they may.
    void calibrateInALoudRoom()
    {
        // Noise of rms 2000 pushes margin × floor past kMostThreshold, so the squelch is held
        // there and the peak height kThresholdGap below it.
        auto& d = open();
        click("CalibrateButton");
        Noise noise(2000);
        for (int i = 0; i < kCalibrationBlocks; ++i)
            mic().feed(noise.block());
        QCOMPARE(d.editing().squelchValue, kMostThreshold);
        QCOMPARE(d.editing().peakHeight, kMostThreshold - kThresholdGap);
        QVERIFY(find<QLabel>("CalibrateStatus")->text().contains("very loud"));
    }

    void calibrateThatCannotOpenTheMicrophone()
    {
        auto& d = open();
        // Set after open() so that only Calibrate's own open fails.
        mic().opens = false;
        click("CalibrateButton");
        QCOMPARE(m_messages,
                 (std::vector<Message>{{QMessageBox::Warning, "Fipplemate",
                                        "No audio input devices detected! Plug in a microphone or switch it on, then open Microphone Setup again."}}));
        // A failed open ends calibration at once and unlocks the controls, leaving the thresholds
        // alone.
        QVERIFY(!d.calibrating());
        QVERIFY(find("CalibrateButton")->isEnabled());
        QVERIFY(find("StartButton")->isEnabled());
    }

    // Leaving while Calibrate listens, or losing the microphone, ends it
    // without a result.
    void calibrationCutShort_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("OK") << "OK";
        QTest::newRow("microphone lost") << "microphone lost";
    }
    void calibrationCutShort()
    {
        QFETCH(QString, how);
        auto& d = open();
        click("CalibrateButton");
        Noise noise(100);
        // Half the blocks, so the meter is not done when it is interrupted.
        for (int i = 0; i < kCalibrationBlocks / 2; ++i)
            mic().feed(noise.block());
        if (how == "Cancel")
            click("CancelButton");
        else if (how == "OK")
            click("OKButton");
        else
            mic().fail("The microphone stopped delivering sound.");
        QVERIFY(!d.calibrating());
        QVERIFY(!mic().isOpen());
        // A partial measurement is dropped: the thresholds stay as handed in, even in the result
        // OK gives.
        QCOMPARE(d.editing().squelchValue, 5000);
        QCOMPARE(d.editing().peakHeight, 2500);
        if (how == "OK") {
            QVERIFY(d.result());
            QCOMPARE(d.result()->squelchValue, 5000);
        }
        QCOMPARE(find<QPushButton>("CalibrateButton")->text(), "Calibrate");
        QCOMPARE(m_messages.size(), how == "microphone lost" ? 1u : 0u);
    }

    // --- The listening switches -----------------------------------------------------------

    void switchesComeBackWithOKAndGoBackWithEveryOtherWayOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }
    void switchesComeBackWithOKAndGoBackWithEveryOtherWayOut()
    {
        QFETCH(QString, how);
        // An odd text from the file is off, and OK writes it as "No".
        const bool maybe = ReadINI(Profile::fromText("[WAVE]\nJudge While Playing=maybe\n")).judgeWhilePlaying;
        auto& d = open({.autoNoiseFloor = true, .toneCheck = false, .judgeWhilePlaying = maybe,
                        .followFastPlaying = false});
        auto* noiseFloor = find<QCheckBox>("CheckNoiseFloor");
        auto* toneCheck = find<QCheckBox>("CheckToneCheck");
        auto* judge = find<QCheckBox>("CheckJudgeWhilePlaying");
        auto* fast = find<QCheckBox>("CheckFastPlaying");
        auto* intonation = find<QCheckBox>("CheckShowIntonation");
        QVERIFY(noiseFloor->isChecked());
        QVERIFY(!toneCheck->isChecked());
        QVERIFY(!judge->isChecked()); // only "Yes" is on
        QVERIFY(!fast->isChecked());
        QVERIFY(intonation->isChecked());
        // Options are ordered noise floor, tone check, judge while playing, fast playing;
        // intonation is not a detector step.
        QCOMPARE(d.listeningOptions(), (NoteDetector::Options{true, false, false, false}));

        // On the box, not in the empty room after its caption.
        for (QCheckBox* box : {noiseFloor, toneCheck, fast, intonation})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // The scope's own listening follows at once.
        QCOMPARE(d.listeningOptions(), (NoteDetector::Options{false, true, false, true}));
        QCOMPARE(d.editing().autoNoiseFloor, false);
        QCOMPARE(d.editing().toneCheck, true);
        QCOMPARE(d.editing().judgeWhilePlaying, false); // untouched
        QCOMPARE(d.editing().followFastPlaying, true);
        QCOMPARE(d.editing().showIntonation, false);

        if (how == "OK")
            click("OKButton");
        else if (how == "Cancel")
            click("CancelButton");
        else if (how == "Escape")
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        if (how == "OK") {
            QVERIFY(d.result());
            QCOMPARE(d.result()->autoNoiseFloor, false);
            QCOMPARE(d.result()->toneCheck, true);
            QCOMPARE(d.result()->judgeWhilePlaying, false);
            QCOMPARE(d.result()->followFastPlaying, true);
            QCOMPARE(d.result()->showIntonation, false);
            // The switches follow Microphone Volume at the end of the file, each written as Yes or
            // No.
            QVERIFY2(settingsFile().endsWith("Microphone Volume= 30000\nAuto Noise Floor=No\nTone Check=Yes\n"
                                             "Judge While Playing=No\nFollow Fast Playing=Yes\nShow Intonation=No\n"),
                     settingsFile().constData());
        } else {
            // Every way out but OK restores the handed-in switches, the boxes and the detector
            // options, and writes no settings file.
            QVERIFY(!d.result());
            QCOMPARE(d.editing().autoNoiseFloor, true);
            QCOMPARE(d.editing().toneCheck, false);
            QCOMPARE(d.editing().judgeWhilePlaying, false);
            QCOMPARE(d.editing().followFastPlaying, false);
            QCOMPARE(d.editing().showIntonation, true);
            QVERIFY(!fast->isChecked());
            QVERIFY(intonation->isChecked());
            QCOMPARE(d.listeningOptions(), (NoteDetector::Options{true, false, false, false}));
            QCOMPARE(settingsFile(), QByteArray("<none>"));
        }
    }

    // A screen reader's Toggle action works each box as a click does.
    void assistiveToolsWorkTheSwitches()
    {
        struct Row {
            const char* box;
            // Member pointers let one loop check each box against its own field and detector
            // option.
            bool MicrophonePrefs::*setting;
            // Null for intonation: toggling it must leave the options at all().
            bool NoteDetector::Options::*option; // none: not the detector's
        };
        const Row rows[] = {
            {"CheckNoiseFloor", &MicrophonePrefs::autoNoiseFloor, &NoteDetector::Options::autoNoiseFloor},
            {"CheckToneCheck", &MicrophonePrefs::toneCheck, &NoteDetector::Options::toneCheck},
            {"CheckJudgeWhilePlaying", &MicrophonePrefs::judgeWhilePlaying, &NoteDetector::Options::judgeWhilePlaying},
            {"CheckFastPlaying", &MicrophonePrefs::followFastPlaying, &NoteDetector::Options::followFastPlaying},
            {"CheckShowIntonation", &MicrophonePrefs::showIntonation, nullptr},
        };
        for (const Row& r : rows) {
            // Each row opens a new dialog, replacing the last, so every box starts checked from
            // the HandedIn defaults.
            auto& d = open();
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(find(r.box));
            QVERIFY2(box && box->actionInterface(), r.box);
            // Two toggles: the first turns the switch off, the second on again, so the options
            // return to all().
            box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY2(!(d.editing().*r.setting), r.box);
            QVERIFY2(r.option ? !(d.listeningOptions().*r.option) : d.listeningOptions() == NoteDetector::Options::all(),
                     r.box);
            box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY2(d.editing().*r.setting, r.box);
            QVERIFY2(d.listeningOptions() == NoteDetector::Options::all(), r.box);
        }
    }

    // The space bar works the boxes too, and Test listens as they say.
    void keyboardWorksTheSwitches()
    {
        auto& d = open();
        auto* judge = find<QCheckBox>("CheckJudgeWhilePlaying");
        auto* fast = find<QCheckBox>("CheckFastPlaying");
        // The boxes Tab in check box order, then on to the device list.
        QCOMPARE(nextTabStop(judge), fast);
        QCOMPARE(nextTabStop(fast), find("CheckShowIntonation"));
        QCOMPARE(nextTabStop(find("CheckShowIntonation")), find("DevicesBox"));
        judge->setFocus();
        // Space toggles the box that has focus, as a click would.
        QTest::keyClick(judge, Qt::Key_Space);
        QCOMPARE(d.editing().judgeWhilePlaying, false);
        fast->setFocus();
        QTest::keyClick(fast, Qt::Key_Space);
        QCOMPARE(d.editing().followFastPlaying, false);
        click("StartButton");
        // Starting Test makes the detector listen with the current switches: the two turned off by
        // the keyboard are off.
        QCOMPARE(d.listeningOptions(), (NoteDetector::Options{true, true, false, false}));
    }
};

// Makes the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MicrophoneSetupRoomWindowTest)
#include "MicrophoneSetupRoomWindowTest.moc"
