/*
 * Drives the Setup dialog offscreen and checks what it shows, what values() returns and what lands
 * in the settings file. Before each test slot, init builds a fresh working folder, settings store
 * and scripted devices. open() then builds the dialog so that its note, microphone and sound
 * exchanges create real dialogs on those devices. Every modal run goes through runModal, where
 * m_script plays the user and any dialog still visible afterwards is rejected. Controls are
 * reached by object name through find, which stops the run when one is absent. cleanup destroys
 * the dialog before the environment it was built on.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "audio/ui/MicrophoneSetupDialog.h"
#include "audio/ui/SoundSetupDialog.h"
#include "setup/ui/SelectNotesDialog.h"
#include "setup/ui/SetupDialog.h"
#include "support/ScriptedSources.h"
#include "support/TestServices.h"
#include "support/UnusualSettings.h"
#include "support/WaysOut.h"

using namespace fm;

namespace {

using test::unusualSettings;

// The fields Setup hands back, compared as one.
void expectSame(const PracticeSettings& a, const PracticeSettings& b)
{
    // setup() groups Setup's own choices and is checked as one with ==, so a failure there does
    // not say which choice differs; the fields below, from the note, microphone and sound
    // exchanges, are compared one by one so a failure names the field.
    QVERIFY(a.setup() == b.setup());
    QCOMPARE(a.cActiveNotes, b.cActiveNotes);
    QCOMPARE(a.fActiveNotes, b.fActiveNotes);
    QCOMPARE(a.weightC, b.weightC);
    QCOMPARE(a.weightF, b.weightF);
    QCOMPARE(a.cFingering, b.cFingering);
    QCOMPARE(a.fFingering, b.fFingering);
    QCOMPARE(a.autoWeighting, b.autoWeighting);
    QCOMPARE(a.squelchValue, b.squelchValue);
    QCOMPARE(a.viewScale, b.viewScale);
    QCOMPARE(a.peakHeight, b.peakHeight);
    QCOMPARE(a.micVolume, b.micVolume);
    QCOMPARE(a.waveDeviceNumber, b.waveDeviceNumber);
    QCOMPARE(a.waveDeviceName, b.waveDeviceName);
    QCOMPARE(a.autoNoiseFloor, b.autoNoiseFloor);
    QCOMPARE(a.toneCheck, b.toneCheck);
    QCOMPARE(a.judgeWhilePlaying, b.judgeWhilePlaying);
    QCOMPARE(a.followFastPlaying, b.followFastPlaying);
    QCOMPARE(a.volume, b.volume);
    QCOMPARE(a.midiDeviceNumber, b.midiDeviceNumber);
    QCOMPARE(a.instrumentNumber, b.instrumentNumber);
    QCOMPARE(a.noteDuration, b.noteDuration);
}

} // namespace

// The Setup dialog offscreen, its three exchanges reaching the real dialogs
// on scripted devices; a script plays each exchanged dialog's user.
class SetupWindowTest : public QObject {
    Q_OBJECT

private:
    // The test's working folder, and the settings store on its file.
    std::unique_ptr<test::TestServices> m_env;
    // Its devices count is what midiDeviceCount reports to the dialog; init sets 3, and a test
    // sets 0 before open to take sound away.
    std::unique_ptr<test::RecordingMidiOutput> m_output;
    // Built on *m_output in init, so it is declared after it; each SoundSetupDialog gets it by
    // reference.
    std::unique_ptr<MIDIFunctions> m_midi;
    // The scripted microphone, sources and volume are handed by reference to every
    // MicrophoneSetupDialog that open creates.
    std::unique_ptr<test::ScriptedMicrophone> m_mic;
    std::unique_ptr<test::ScriptedSources> m_sources;
    std::unique_ptr<test::RecordingVolume> m_volume;
    // Declared after everything its factories refer to, so when the test object is destroyed the
    // dialog goes first; cleanup also resets it before m_env.
    std::unique_ptr<SetupDialog> m_dialog;
    // Empty by default, in which case runModal only shows the exchanged dialog and rejects it; a
    // test sets it before clicking the button that opens one.
    std::function<void(QDialog&)> m_script;
    // Compared with a whole QStringList, so the check proves both which exchanges ran and that no
    // other one did.
    QStringList m_reached; // object names of the dialogs shown

    // Each call replaces any earlier dialog; the default argument hands in unusualSettings(), so
    // the tests can tell handed-in values from defaults.
    SetupDialog& open(const PracticeSettings& s = unusualSettings())
    {
        SetupDialog::Services services(m_env->settings);
        // The note-selection factory uses the test's settings store and the real fingering editor,
        // and its message callback does nothing.
        services.selectNotes = [this](QWidget* owner, const NoteChoice& notes, const std::string& recorderKey) {
            return std::make_unique<SelectNotesDialog>(notes, recorderKey, m_env->settings, owner,
                                                       editFingeringWithDialog, [](const QString&) {});
        };
        // The message-box callback swallows every message, so no box can block the offscreen run.
        services.microphoneSetup = [this](const MicrophonePrefs& prefs, const AccidentalPreferences& accidentals,
                                          const std::string& recorderKey, QWidget* owner) {
            return std::make_unique<MicrophoneSetupDialog>(
                prefs, accidentals, recorderKey,
                MicrophoneSetupDialog::Services{*m_mic, *m_sources, *m_volume, m_env->settings,
                                                [](QMessageBox::Icon, const QString&, const QString&) {}},
                owner);
        };
        // Sound setup gets m_midi, so its device choices go through the recording output.
        services.soundSetup = [this](const SoundPrefs& prefs, const std::string& recorderKey,
                                                   QWidget* owner) {
            return std::make_unique<SoundSetupDialog>(
                prefs, recorderKey, SoundSetupDialog::Services{*m_midi, m_env->settings, [](const QString&) {}}, owner);
        };
        // Reads devices when the dialog asks, not when open runs, so a value set before open (0 in
        // the MIDI test) is the one the dialog sees.
        services.midiDeviceCount = [this] { return m_output->devices; };
        // Stands in for a blocking exec: the name is recorded first, the script runs against the
        // shown dialog, and a dialog the script left open is rejected so the exchange always ends;
        // a script that clicks OK hides it, and the reject is skipped.
        services.runModal = [this](QDialog& d) {
            m_reached << d.objectName();
            d.show();
            if (m_script)
                m_script(d);
            if (d.isVisible())
                d.reject();
        };
        // Assigning here destroys the previous dialog, which lets a test open a second time with
        // the handed-in values again.
        m_dialog = std::make_unique<SetupDialog>(s, std::move(services));
        // Shown so that visibility, geometry and focus behave as on screen, which the layout and
        // keyboard tests depend on.
        m_dialog->show();
        return *m_dialog;
    }
    // Searches children by object name and type; a missing control ends the whole run through
    // qFatal, since each later step would only fail less clearly.
    template <typename T = QWidget>
    T* find(QObject* in, const char* name)
    {
        auto* w = in->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    template <typename T = QWidget>
    T* find(const char* name) { return find<T>(m_dialog.get(), name); }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    bool checked(const char* name) { return find<QAbstractButton>(name)->isChecked(); }
    QString text(const char* name) { return find<QLabel>(name)->text(); }
    QByteArray readFile() { return m_env->workingDir.readSettings(); }
    void writeFile(const QByteArray& bytes) { m_env->workingDir.writeSettings(bytes); }
    // values() holds the handed-in values until OK, as the checks made before OK show.
    PracticeSettings readBack() { return m_dialog->values(); }

private slots:
    // Runs before every test slot, so no slot sees another's file, devices, script or recorded
    // dialogs.
    void init()
    {
        m_env = std::make_unique<test::TestServices>();
        m_output = std::make_unique<test::RecordingMidiOutput>();
        // Three MIDI outputs make sound available unless a test lowers the count.
        m_output->devices = 3;
        m_midi = std::make_unique<MIDIFunctions>(*m_output);
        m_mic = std::make_unique<test::ScriptedMicrophone>();
        m_sources = std::make_unique<test::ScriptedSources>();
        m_volume = std::make_unique<test::RecordingVolume>();
        m_script = {};
        m_reached.clear();
    }
    // The dialog goes before the environment it was built on; the devices are replaced by the next
    // init.
    void cleanup()
    {
        m_dialog.reset();
        m_env.reset();
    }

    // Checks the dialog's name, its title, an accessible name on every listed button and stepper
    // label, the note-name icons, the default button and four tooltips.
    void looksAsDesigned()
    {
        SetupDialog& d = open();
        QCOMPARE(d.objectName(), QString("Form5"));
        QCOMPARE(d.windowTitle(), QString("Fipplemate - Setup"));
        // find stops the run if any of these is absent, and QVERIFY2 reports the control's name
        // when its accessible name is empty.
        for (const char* name :
             {"KeyofC_True", "KeyofF_True", "Vertical_True", "Horizontal_True", "ThumbUp_True", "ThumbDown_True",
              "SoundonErrorYesTrue", "SoundonErrorNoTrue", "PlayaSoundYes_True", "PlayaSoundNo_True",
              "AnswerTypeFingeringTrue", "AnswerTypePlayTrue", "AnswerTypeBothTrue", "ASharpTrue", "BFlatTrue",
              "ABEitherTrue", "CSharpTrue", "DFlatTrue", "CDEitherTrue", "DSharpTrue", "EFlatTrue", "DEEitherTrue",
              "FSharpTrue", "GFlatTrue", "FGEitherTrue", "GSharpTrue", "AFlatTrue", "GAEitherTrue", "Command1",
              "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8", "Command9",
              "SetupMIDI", "SelectNotes", "Okay", "Cancel"})
            QVERIFY2(!find<QAbstractButton>(name)->accessibleName().isEmpty(), name);
        for (const char* name : {"Label13", "Label14", "Label17"})
            QVERIFY2(!find<QLabel>(name)->accessibleName().isEmpty(), name);
        // The sharp and flat choices show their note-name pictures.
        for (const char* name : {"ASharpTrue", "BFlatTrue", "CSharpTrue", "DFlatTrue", "DSharpTrue", "EFlatTrue",
                                 "FSharpTrue", "GFlatTrue", "GSharpTrue", "AFlatTrue"})
            QVERIFY2(!find<QAbstractButton>(name)->icon().isNull(), name);
        // Okay is the default button, so Return on the dialog presses it, which later tests rely
        // on.
        QVERIFY(find<QPushButton>("Okay")->isDefault());
        QCOMPARE(find<QPushButton>("SelectNotes")->toolTip(), QString("Select Notes to Include"));
        QCOMPARE(find<QPushButton>("Okay")->toolTip(), QString("Exit and Save Settings"));
        QCOMPARE(find<QPushButton>("Cancel")->toolTip(), QString("Cancel Settings"));
        QCOMPARE(find<QPushButton>("Command7")->toolTip(), QString("Show Version and Author"));
    }

    // The checked buttons are those matching unusualSettings(): key of F, vertical, thumb down,
    // sound on error, no pick-a-note sound and fingering answers.
    void handedInValuesShowAndComeBack()
    {
        const PracticeSettings in = unusualSettings();
        open(in);
        for (const char* name : {"KeyofF_True", "Vertical_True", "ThumbDown_True", "SoundonErrorYesTrue",
                                 "PlayaSoundNo_True", "AnswerTypeFingeringTrue", "ASharpTrue", "DFlatTrue",
                                 "DEEitherTrue", "GFlatTrue", "GSharpTrue"})
            QVERIFY2(checked(name), name);
        // Drill timer is held in seconds and the two answer times in tenths: 90 s shows as " 1.5
        // min", 5 as ".5 sec" and 100 as "10.0 sec".
        QCOMPARE(text("Label17"), QString(" 1.5 min"));
        QCOMPARE(text("Label13"), QString(".5 sec"));
        QCOMPARE(text("Label14"), QString("10.0 sec"));
        expectSame(readBack(), in);

        // An odd text in the file is the layout the window took it for (only
        // "Vertical" is the vertical one): it shows as that, and OK writes
        // its name.
        writeFile("[General]\nLayout=vertical\n");
        // Loading through the store lets the odd text pass through the same reading the program
        // uses.
        open(m_env->settings.load());
        QVERIFY(checked("Horizontal_True"));
        QCOMPARE(readBack().layout, WindowLayout::Horizontal);
        click("Okay");
        // On failure the message prints the whole file.
        QVERIFY2(readFile().contains("Layout=Horizontal\n"), readFile().constData());
    }

    // A mouse click, or the toggle action a screen reader offers.
    void choicesChangeTheValues_data()
    {
        // Each row runs the same choices, once by mouse and once through the accessibility toggle
        // action.
        QTest::addColumn<bool>("screenReader");
        QTest::newRow("mouse") << false;
        QTest::newRow("screen reader") << true;
    }
    void choicesChangeTheValues()
    {
        QFETCH(bool, screenReader);
        open();
        for (const char* name : {"KeyofC_True", "Horizontal_True", "ThumbUp_True", "SoundonErrorNoTrue",
                                 "PlayaSoundYes_True", "AnswerTypeBothTrue", "BFlatTrue", "CSharpTrue", "DSharpTrue",
                                 "FGEitherTrue", "AFlatTrue"}) {
            if (!screenReader) {
                click(name);
                continue;
            }
            // Goes through the button's accessible interface, which must offer a toggle action;
            // performing it has to leave the button checked, as a click would.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find(name));
            QVERIFY2(a && a->actionInterface(), name);
            QVERIFY2(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()), name);
            a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY2(checked(name), name);
        }
        // Each Command6 adds 60 s, so 90 becomes 150, shown as 2.5 min; the final checks expect
        // Command1 and Command4 to leave the delay at 5 and the duration at 100.
        click("Command6"); // 90 s: 150
        click("Command1"); // .5 sec stays
        click("Command4"); // 10.0 sec stays
        // Setup's own choices come back with OK only.
        QVERIFY(readBack().setup() == unusualSettings().setup());
        click("Okay");
        const PracticeSettings out = readBack();
        QCOMPARE(out.recorderKey, std::string("C"));
        QCOMPARE(out.layout, WindowLayout::Horizontal);
        QCOMPARE(out.flip, std::int16_t(0));
        QCOMPARE(out.soundOnError, false);
        QCOMPARE(out.pickaNoteSound, true);
        QCOMPARE(out.answerType, AnswerType::Both);
        QCOMPARE(out.abAccidental, std::string("B-Flat"));
        QCOMPARE(out.cdAccidental, std::string("C-Sharp"));
        QCOMPARE(out.deAccidental, std::string("D-Sharp"));
        QCOMPARE(out.fgAccidental, std::string("Either"));
        QCOMPARE(out.gaAccidental, std::string("A-Flat"));
        // 150 s is the 90 handed in plus one 60 s step.
        QCOMPARE(out.drillTimer, std::int16_t(150));
        QCOMPARE(text("Label17"), QString(" 2.5 min"));
        QCOMPARE(out.answerDelay, std::int16_t(5));
        QCOMPARE(out.answerDuration, std::int16_t(100));
    }

    // Each stepper's box is read with its figure and unit, through the
    // accessibility interface as a screen reader reads it, and keeps up with
    // the arrows; the arrows' descriptions carry the figure too.
    void steppersReadTheirFigures()
    {
        // Default settings: drill timer 5 min, delay 2 s and duration 1 s, read back as the
        // accessible Name.
        open(PracticeSettings{});
        const auto spoken = [this](const char* name) {
            return QAccessible::queryAccessibleInterface(find(name))->text(QAccessible::Name);
        };
        QCOMPARE(spoken("Label17"), QString("Drill timer: 5 min"));
        QCOMPARE(spoken("Label13"), QString("Answer delay: 2 s"));
        QCOMPARE(spoken("Label14"), QString("Answer duration: 1 s"));
        // Command6 adds a minute (5 to 6), Command1 takes half a second off the delay (2 to 1.5)
        // and Command3 takes half a second off the duration (1 to 0.5).
        click("Command6");
        click("Command1");
        click("Command3");
        QCOMPARE(spoken("Label17"), QString("Drill timer: 6 min"));
        QCOMPARE(spoken("Label13"), QString("Answer delay: 1.5 s"));
        QCOMPARE(spoken("Label14"), QString("Answer duration: 0.5 s"));
        // The arrow's description carries the current figure, while its name says what it does.
        QCOMPARE(find("Command6")->accessibleDescription(), QString("Drill timer: 6 min"));
        QCOMPARE(spoken("Command6"), QString("Longer drill timer"));
        // Cancel shows the handed-in values again, and says them.
        m_dialog->reject();
        QCOMPARE(spoken("Label17"), QString("Drill timer: 5 min"));
    }

    // Each accidental row's name fits its label and keeps clear of the
    // row's first button.
    void accidentalNamesKeepClearOfTheirButtons()
    {
        // Default settings give every row the same label texts whatever was handed in before.
        open(PracticeSettings{});
        // The rows' first buttons, in the order of AccidentalLabel0 to AccidentalLabel4.
        const char* sharps[] = {"ASharpTrue", "CSharpTrue", "DSharpTrue", "FSharpTrue", "GSharpTrue"};
        for (int row = 0; row < 5; ++row) {
            const QByteArray name = "AccidentalLabel" + QByteArray::number(row);
            auto* label = find<QLabel>(name.constData());
            // Right end of the drawn text: the label's x plus the text's advance width in the
            // label's font.
            const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            const QByteArray where = name + ": text to " + QByteArray::number(textRight) + ", label to " +
                                     QByteArray::number(label->geometry().right()) + ", button from " +
                                     QByteArray::number(find(sharps[row])->x());
            // QRect::right() is x + width - 1, so the +1 allows text that exactly fills the
            // label's width.
            QVERIFY2(textRight <= label->geometry().right() + 1, where.constData());
            // At least 4 pixels between the end of the text and the row's first button.
            QVERIFY2(find(sharps[row])->x() - textRight >= 4, where.constData());
        }
    }

    void okWritesExactlyTheSetupKeys()
    {
        // A comment, an unrelated section and a key Setup does not own, with CRLF line ends; all
        // of it must survive byte for byte.
        writeFile("; kept\r\n[Other]\r\nKey=1\r\n[General]\r\nNotes=Fingering\r\n");
        SetupDialog& d = open();
        click("KeyofC_True");
        // Return on the dialog presses the default Okay button.
        QTest::keyClick(&d, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        PracticeSettings chosen = unusualSettings();
        chosen.recorderKey = "C";
        expectSame(d.values(), chosen);
        // The existing lines stay as they were; Setup's keys are added to [General] and its other
        // two sections follow, with numbers written after a space and CRLF kept throughout.
        QCOMPARE(readFile(), QByteArray("; kept\r\n[Other]\r\nKey=1\r\n[General]\r\nNotes=Fingering\r\n"
                                        "Recorder Key=C\r\nOrientation= 1\r\nAnswer Type=Fingering\r\n"
                                        "Sound on Error=Yes\r\nLayout=Vertical\r\nPick-A-Note Sound=No\r\n"
                                        "Pitch Standard= 415\r\n"
                                        "[TimeValues]\r\nAnswer Delay= 5\r\nAnswer Duration= 100\r\nDrill Timer= 90\r\n"
                                        "[Accidental Preferences]\r\nA-Sharp/B-Flat=A-Sharp\r\nC-Sharp/D-Flat=D-Flat\r\n"
                                        "D-Sharp/E-Flat=Either\r\nF-Sharp/G-Flat=G-Flat\r\nG-Sharp/A-Flat=G-Sharp\r\n"));
    }

    // Enter confirms whichever button has the focus, Cancel included: a
    // keyboard user who tabbed past a button still ends with OK.
    void enterConfirmsWhicheverButtonHasTheFocus()
    {
        SetupDialog& d = open();
        // Offscreen, the window has to be active before focus and key events reach its children.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // TabFocusReason gives Cancel focus as tabbing onto it would.
        find("Cancel")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // A file that cannot be written is said so; the values still come back.
    void okThatCannotSaveSaysSo()
    {
        // A folder taking the place of the settings file makes the save on OK fail.
        QVERIFY(QDir(m_env->workingDir.path()).mkdir("Fipplemate.ini"));
        SetupDialog& d = open();
        click("KeyofC_True");
        click("Okay");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Exactly one warning, and it must name the failed save.
        const std::vector<QString>& warnings = m_env->warnings;
        QCOMPARE(int(warnings.size()), 1);
        QVERIFY2(warnings[0].startsWith("The setup could not be saved to"), qPrintable(warnings[0]));
        // The chosen key still comes back even though the file was not written.
        QCOMPARE(d.values().recorderKey, std::string("C"));
    }

    void cancelEscapeAndCloseBoxRestoreAndWriteNothing_data() { test::addWaysOut(); }
    // Each row leaves the dialog a different way from test::addWaysOut; all must restore and write
    // nothing.
    void cancelEscapeAndCloseBoxRestoreAndWriteNothing()
    {
        QFETCH(test::WayOut, way);
        const PracticeSettings in = unusualSettings();
        SetupDialog& d = open(in);
        // Changes choices and steppers before leaving, so the restore has something to undo.
        for (const char* name : {"KeyofC_True", "Horizontal_True", "ThumbUp_True", "AnswerTypePlayTrue",
                                 "ABEitherTrue", "Command6", "Command2", "Command3"})
            click(name);
        test::leave(d, way, "Cancel");
        // The file was never written.
        QCOMPARE(readFile(), QByteArray("<none>"));
        expectSame(readBack(), in);
        // The shown controls also go back to the handed-in values, not just values().
        QVERIFY(checked("KeyofF_True"));
        QCOMPARE(text("Label17"), QString(" 1.5 min"));
    }

    // The named standards and the box for any whole number stay in step;
    // OK writes the standard, Cancel and Escape put back the one handed in.
    void pitchStandardComboAndStepperStayInStep()
    {
        // Six entries in the combo and a box for 400 to 480 Hz.
        open(); // 415
        auto* combo = find<QComboBox>("PitchStandardCombo");
        auto* stepper = find<QSpinBox>("PitchStandardStepper");
        QCOMPARE(combo->count(), 6);
        QCOMPARE(combo->currentText(), QString("415 Hz (baroque)"));
        QCOMPARE(stepper->value(), 415);
        QCOMPARE(stepper->minimum(), 400);
        QCOMPARE(stepper->maximum(), 480);
        QCOMPARE(combo->accessibleName(), QString("Pitch standard, A4 in hertz"));
        QVERIFY(stepper->accessibleName().startsWith("Pitch standard, A4 in hertz"));
        auto* label = find<QLabel>("PitchStandardLabel");
        QCOMPARE(label->text(), QString("Pitch standard (A4):"));
        // The label's buddy is the combo, so its shortcut gives the combo the focus.
        QCOMPARE(label->buddy(), combo);

        // Keys on the closed list, as a keyboard user chooses.
        combo->setFocus();
        // From 415 at index 0, two Down keys pass 430 at index 1 and stop on 440.
        QTest::keyClick(combo, Qt::Key_Down); // 430
        QTest::keyClick(combo, Qt::Key_Down); // 440
        QCOMPARE(stepper->value(), 440);
        // A value between the named ones shows "Other"; a named one its name.
        stepper->setValue(437);
        QCOMPARE(combo->currentText(), QString("Other"));
        // Three Up steps from 437 reach 440, a named value, so the combo shows its name again.
        QTest::keyClick(stepper, Qt::Key_Up);
        QTest::keyClick(stepper, Qt::Key_Up);
        QTest::keyClick(stepper, Qt::Key_Up);
        QCOMPARE(stepper->value(), 440);
        QCOMPARE(combo->currentText(), QString("440 Hz (modern)"));
        stepper->setValue(441);
        // Choosing "Other" leaves the number as it is for the box.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        QCOMPARE(stepper->value(), 430);
        // Activating index 5 leaves 430 in the box, as the comment above expects of Other.
        emit combo->activated(5);
        QCOMPARE(stepper->value(), 430);
        stepper->setValue(441);
        QCOMPARE(readBack().pitchStandard, 415); // until OK
        // Return accepts through the default button, and the new value is written with a space
        // before the number.
        QTest::keyClick(m_dialog.get(), Qt::Key_Return);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(readBack().pitchStandard, 441);
        QVERIFY2(readFile().contains("\nPitch Standard= 441\n"), readFile().constData());

        // Escape puts back the handed-in standard, and shows it.
        const QByteArray saved = readFile();
        // Opens a fresh dialog handed unusualSettings() again, so 415 is what Escape must restore,
        // not the 441 just saved.
        open();
        find<QSpinBox>("PitchStandardStepper")->setValue(466);
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(readBack().pitchStandard, 415);
        QCOMPARE(find<QSpinBox>("PitchStandardStepper")->value(), 415);
        QCOMPARE(find<QComboBox>("PitchStandardCombo")->currentText(), QString("415 Hz (baroque)"));
        QCOMPARE(readFile(), saved);
    }

    // A standard from the file that makes no sense shows as 440 (and was
    // logged by the store); the file keeps it until OK.
    void nonsensePitchStandardFromTheFileShowsAs440()
    {
        // 999 lies outside the 400 to 480 range the box allows.
        writeFile("[General]\r\nPitch Standard=999\r\n");
        // Silences the store's log about the rejected value.
        m_env->settings.setLog([](const std::string&) {});
        open(m_env->settings.load());
        QCOMPARE(find<QSpinBox>("PitchStandardStepper")->value(), 440);
        QCOMPARE(find<QComboBox>("PitchStandardCombo")->currentText(), QString("440 Hz (modern)"));
        // Loading alone leaves the file as it was.
        QVERIFY(readFile().contains("Pitch Standard=999"));
        click("Okay");
        QVERIFY2(readFile().contains("Pitch Standard= 440\r\n"), readFile().constData());
    }

    void selectNotesEditsTheTypeSelectedNow()
    {
        // unusualSettings() hands in the F key; the click switches to C before the notes dialog
        // opens.
        open(); // handed in the alto
        click("KeyofC_True");
        // Selects every note, toggles auto weighting and confirms, so the C notes change while
        // fingerings should not.
        m_script = [this](QDialog& d) {
            auto& form3 = dynamic_cast<SelectNotesDialog&>(d);
            form3.AllClick();
            form3.AutoWeightingToggleClick();
            form3.OKClick();
        };
        click("SelectNotes");
        QCOMPARE(m_reached, QStringList{"Form3"});
        PracticeSettings out = readBack();
        // Notes are indexed 1 to kNoteCount; after All every C note is active, while the F notes
        // and both fingering tables keep their handed-in values.
        for (int i = 1; i <= kNoteCount; ++i) {
            QCOMPARE(out.cFingering[i], unusualSettings().cFingering[i]);
            QCOMPARE(out.fFingering[i], unusualSettings().fFingering[i]);
            QCOMPARE(out.cActiveNotes[i], true);
            QCOMPARE(out.fActiveNotes[i], unusualSettings().fActiveNotes[i]);
        }
        QCOMPARE(out.autoWeighting, true);
        // The notes dialog wrote its C section itself, before Setup's OK, and left the F section
        // out.
        const QByteArray file = readFile();
        QVERIFY(file.contains("[C-ActiveNotes]"));
        QVERIFY(!file.contains("[F-ActiveNotes]"));
        // Cancelling Setup restores the type; the notes stay chosen.
        click("Cancel");
        QCOMPARE(readBack().recorderKey, std::string("F"));
        QCOMPARE(readBack().cActiveNotes[3], true);
    }

    void microphoneSetupBringsItsValuesBack()
    {
        // An odd switch text from the file reads as off and is written back
        // as "No" with the dialog's OK.
        writeFile("[WAVE]\nTone Check=maybe\n");
        PracticeSettings in = unusualSettings();
        // Only the tone check comes from the file, so the odd text is what gets shown.
        in.toneCheck = m_env->settings.load().toneCheck;
        open(in);
        // Filled by the script while the click below runs, since runModal calls it synchronously.
        std::int16_t shownScale = 0;
        std::vector<bool> shownSwitches;
        m_script = [this, &shownScale, &shownSwitches](QDialog& d) {
            const MicrophonePrefs& shown = dynamic_cast<MicrophoneSetupDialog&>(d).editing();
            shownScale = shown.viewScale;
            shownSwitches = {shown.autoNoiseFloor, shown.toneCheck, shown.judgeWhilePlaying, shown.followFastPlaying};
            find<QAbstractButton>(&d, "CheckNoiseFloor")->click();
            find<QAbstractButton>(&d, "CheckFastPlaying")->click();
            QSlider* scale = find<QSlider>(&d, "ScaleSlider");
            // Moves the slider to whichever end it is not on, so the scale always changes when the
            // range has more than one value.
            scale->setValue(scale->value() == scale->minimum() ? scale->maximum() : scale->minimum());
            find<QAbstractButton>(&d, "OKButton")->click();
        };
        click("Command9");
        QCOMPARE(m_reached, QStringList{"Form4"});
        // The handed-in scale is shown, and the check after confirms the slider's change came
        // back.
        QCOMPARE(shownScale, std::int16_t(7));
        QVERIFY(readBack().viewScale != 7);
        QCOMPARE(readBack().squelchValue, 4321);
        QCOMPARE(readBack().peakHeight, 1234);
        // All four switches show off, the tone check because "maybe" read as off.
        QCOMPARE(shownSwitches, (std::vector<bool>{false, false, false, false}));
        QCOMPARE(readBack().autoNoiseFloor, true);
        QCOMPARE(readBack().toneCheck, false);
        QCOMPARE(readBack().judgeWhilePlaying, false);
        QCOMPARE(readBack().followFastPlaying, true);
        // Reads the written file back as a profile; "?" would show a key that is missing.
        const Profile file = Profile::fromText(readFile().toStdString());
        QCOMPARE(file.readText("WAVE", "Auto Noise Floor", "?"), "Yes");
        QCOMPARE(file.readText("WAVE", "Tone Check", "?"), "No");
        QCOMPARE(file.readText("WAVE", "Judge While Playing", "?"), "No");
        QCOMPARE(file.readText("WAVE", "Follow Fast Playing", "?"), "Yes");
    }

    void soundSetupBringsItsValuesBackAndCancelKeepsThem()
    {
        open();
        m_script = [this](QDialog& d) {
            QSlider* volume = find<QSlider>(&d, "VolumeSlider");
            // Same end-to-end move as the scale, so the volume surely changes.
            volume->setValue(volume->value() == volume->minimum() ? volume->maximum() : volume->minimum());
            find<QAbstractButton>(&d, "Okay")->click();
        };
        click("SetupMIDI");
        QCOMPARE(m_reached, QStringList{"Form12"});
        const std::int32_t chosen = readBack().volume;
        // The slider moved to an end, so the value differs from 99.
        QVERIFY(chosen != 99);
        QCOMPARE(readBack().midiDeviceNumber, 1);
        QCOMPARE(readBack().instrumentNumber, 12);
        // Cancelling Setup keeps what the sound exchange brought back, and its section was already
        // written by that dialog's OK.
        click("Cancel");
        QCOMPARE(readBack().volume, chosen);
        QVERIFY(readFile().contains("[MIDI]"));
    }

    void withoutMidiOutputTheSoundChoicesAreUnavailable()
    {
        // Set before open, since midiDeviceCount is asked when the dialog is built.
        m_output->devices = 0;
        PracticeSettings in = unusualSettings();
        // A pick-a-note sound handed in as on, though no output can play it.
        in.pickaNoteSound = true;
        SetupDialog& d = open(in);
        QVERIFY(!d.soundAvailable());
        QVERIFY(!find<QPushButton>("SetupMIDI")->isEnabled());
        QVERIFY(!find<QGroupBox>("PickANoteFrame")->isEnabled());
        for (const char* name : {"PlayaSoundYes_True", "PlayaSoundNo_True"}) {
            QVERIFY2(!find<QAbstractButton>(name)->isEnabled(), name);
            QVERIFY2(!checked(name), name);
        }
        QVERIFY(!find<QAbstractButton>("AnswerTypePlayTrue")->isEnabled());
        QVERIFY(!find<QAbstractButton>("AnswerTypeBothTrue")->isEnabled());
        QVERIFY(find<QAbstractButton>("AnswerTypeFingeringTrue")->isEnabled());
        // The disabled choice is kept rather than cleared: OK still writes Yes, and values() still
        // returns it.
        click("Okay");
        QVERIFY2(readFile().contains("Pick-A-Note Sound=Yes"), readFile().constData());
        QCOMPARE(d.values().pickaNoteSound, true);
    }
};

QTEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"
