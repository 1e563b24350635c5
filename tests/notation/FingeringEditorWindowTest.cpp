/*
 * Drives the fingering editor dialog through Qt Test the way a user does: it clicks hole pictures
 * and the Back, Default, Forward, OK and Cancel buttons, presses keys, and reads back what is
 * visible. Each test function opens a fresh dialog, by default on the numbered() table, with
 * settings from a TestServices environment that init creates and cleanup destroys, the dialog
 * first. shownFingering turns the visible hole pictures back into a fingering string; working()
 * reads the editor's table and givenBack() the table OK returned. Layout checks convert twips to
 * pixels by dividing by 15 and rounding, and the settings tests compare the file's text and the
 * warnings raised.
 */
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "common/Fingering.h"
#include "notation/ui/FingeringEditorDialog.h"
#include "settings/Profile.h"
#include "support/Find.h"
#include "support/Fingerings.h"
#include "support/TestServices.h"
#include "support/WaysOut.h"

using namespace fm;

namespace {

using fm::test::numbered;

// Every hole picture name. visibleOf filters this list to the shown ones, and holeClicksCycle
// expects exactly nine of them to show, one per position.
const QStringList kHolePictures{
    "HoleOneOpen",  "HoleOneClosed",  "HoleOnePinched", "HoleTwoOpen",    "HoleTwoClosed",   "HoleThreeOpen",
    "HoleThreeClosed", "HoleFourOpen", "HoleFourClosed", "HoleFiveOpen",  "HoleFiveClosed",  "HoleSixOpen",
    "HoleSixClosed", "HoleSevenOpen", "HoleSevenClosed", "HoleSevenHalf", "HoleEightOpen",   "HoleEightClosed",
    "HoleEightHalf", "BellOpen",      "BellClosed"};
// Ledger bars, note heads and signs of the staff preview, in the order visibleOf keeps when a test
// compares lists.
const QStringList kStaffItems{"StaffBar1", "StaffBar2", "StaffBar3", "StaffBar4", "StaffBar5",
                              "NoteUp",    "NoteDown",  "Sharp",     "Flat"};
// Every note name picture; the preview tests expect exactly one of them to show for the current
// note.
const QStringList kNames{"A", "AFlat", "ASharp", "B", "BFlat", "C", "CSharp", "D", "DFlat", "DSharp",
                         "E", "EFlat", "F", "FSharp", "G", "GFlat", "GSharp"};

} // namespace

// The fingering editor as the Select Notes dialog drives it: hole clicks,
// moving through the notes, and what OK, Cancel and the other ways out
// give back and leave in the settings file.
class FingeringEditorWindowTest : public QObject {
    Q_OBJECT

private:
    // The test's working folder, and the settings store on its file.
    std::unique_ptr<test::TestServices> m_env;
    // Replaced by each open call, which destroys the previous dialog. cleanup resets it before the
    // environment, because the dialog was built with the environment's settings.
    std::unique_ptr<FingeringEditorDialog> m_dialog;
    // The table handed to the dialog unless a test passes its own; results are compared against
    // it.
    const NoteTable<std::string> m_handedIn = numbered();

    FingeringEditorDialog& open(const char* key, int note, const NoteTable<std::string>& table)
    {
        // The dialog gets the default fingering for its Default button and the environment's
        // settings, which OK writes to.
        m_dialog = std::make_unique<FingeringEditorDialog>(key, note, table, defaultFingering(), m_env->settings);
        // Shown so that visibility checks and mouse clicks act on a visible window.
        m_dialog->show();
        return *m_dialog;
    }
    FingeringEditorDialog& open(const char* key, int note) { return open(key, note, m_handedIn); }
    QWidget* find(const QString& name) { return test::findIn(m_dialog.get(), name); }
    bool shown(const QString& name) { return test::shownIn(m_dialog.get(), name); }
    QStringList visibleOf(const QStringList& names)
    {
        QStringList out;
        for (const QString& n : names)
            if (shown(n))
                out << n;
        return out;
    }
    // Only a picture that shows can be clicked.
    void click(const QString& name)
    {
        QWidget* w = find(name);
        // QVERIFY2 returns from this helper only. A hidden picture fails the test, but the calling
        // test function keeps running.
        QVERIFY2(w->isVisible(), qPrintable(name + " is hidden"));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // The table being edited, notes 1..28.
    NoteTable<std::string> working()
    {
        // Only entries 1 to 28 are copied, so entry 0 stays value-initialised and comparisons
        // ignore whatever the editor keeps there.
        NoteTable<std::string> t{};
        for (int i = 1; i <= kNoteCount; ++i)
            t[i] = m_dialog->editor().working()[i];
        return t;
    }
    // What OK gave back, notes 1..28; empty entries when it gave nothing.
    NoteTable<std::string> givenBack()
    {
        // result() is empty unless OK was taken; an empty table then gives empty strings for every
        // note.
        const NoteTable<std::string> back = m_dialog->result().value_or(NoteTable<std::string>{});
        NoteTable<std::string> t{};
        for (int i = 1; i <= kNoteCount; ++i)
            t[i] = back[i];
        return t;
    }
    const std::vector<QString>& warnings() const { return m_env->warnings; }
    QString file(const QString& name) const { return m_env->workingDir.file(name); }
    void writeFile(const QByteArray& text) { m_env->workingDir.writeSettings(text); }
    QByteArray readFile() { return m_env->workingDir.readSettings(); }
    // The shown note's pictures read back as a fingering string, '-' where a
    // position shows none.
    QString shownFingering()
    {
        const QStringList stems{"HoleOne", "HoleTwo", "HoleThree", "HoleFour", "HoleFive",
                                "HoleSix", "HoleSeven", "HoleEight", "Bell"};
        QString out;
        for (const QString& stem : stems) {
            // A position with no visible picture keeps '-'.
            QString letter = "-";
            for (const QString& n : visibleOf(kHolePictures))
                if (n.startsWith(stem))
                    letter = n.mid(stem.size()).startsWith("Open") ? "O" : n.endsWith("Closed") ? "C" : "H";
            out += letter;
        }
        return out;
    }

private slots:
    void init()
    {
        // A fresh environment per test function, so each one starts with its own working folder,
        // settings file and warning list.
        m_env = std::make_unique<test::TestServices>();
    }
    void cleanup()
    {
        // The dialog goes first, while the settings it was given still exist.
        m_dialog.reset();
        m_env.reset();
    }

    void designPlaces()
    {
        auto& d = open("C", 1);
        QCOMPARE(d.objectName(), "Form7");
        QCOMPARE(d.windowTitle(), "Fipplemate - Fingering");
        // The design size divided by 15: 3735/15 = 249 and 5430/15 = 362. Equal minimum and
        // maximum sizes make the dialog fixed in size.
        QCOMPARE(d.size(), QSize(249, 362)); // 3735 x 5430 twips
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(d.palette().color(QPalette::Window), QColor(224, 224, 224));
        // Design rectangles in twips, taken for note 1 of the numbered table, so several pictures
        // are checked in the state that note shows.
        const struct {
            const char* name;
            int left, top, width, height; // twips
        } places[]{
            {"Image1", 225, 180, 825, 5025},      {"HoleOneOpen", 225, 450, 825, 360},
            {"HoleOnePinched", 225, 450, 825, 360}, {"HoleTwoClosed", 225, 1245, 825, 360},
            {"HoleThreeOpen", 225, 1755, 825, 360}, {"HoleFourOpen", 225, 2265, 825, 360},
            {"HoleFiveOpen", 225, 2985, 825, 360}, {"HoleSixClosed", 225, 3480, 825, 360},
            {"HoleSevenHalf", 225, 4020, 825, 345}, {"HoleEightOpen", 225, 4440, 825, 345},
            {"BellOpen", 225, 4800, 825, 285},    {"StaffPicture", 1320, 180, 2160, 2685},
            {"Label1", 1260, 2940, 2235, 915},    {"Back", 1320, 4080, 435, 495},
            {"Default", 1860, 4080, 975, 495},    {"Forward", 2940, 4080, 435, 495},
            {"Okay", 1320, 4680, 975, 495},       {"Cancel", 2400, 4680, 975, 495},
        };
        for (const auto& p : places) {
            // Example: HoleSevenHalf's top of 4020 twips becomes 268 pixels and its 345 height
            // becomes 23.
            const QRect expected(qRound(p.left / 15.0), qRound(p.top / 15.0), qRound(p.width / 15.0),
                                 qRound(p.height / 15.0));
            QCOMPARE(find(p.name)->geometry(), expected);
        }
        // Every hole picture must be a button, which is what lets the keyboard test reach it with
        // Tab and press it with Space.
        for (const QString& hole : kHolePictures)
            QVERIFY2(qobject_cast<QAbstractButton*>(find(hole)), qPrintable(hole));
        QCOMPARE(static_cast<QLabel*>(find("Label1"))->text(),
                 "Click on the finger holes to customize fingering for this note");
        QCOMPARE(static_cast<QPushButton*>(find("Okay"))->text(), "OK");
        // Okay is the default button, so Return accepts the dialog from other buttons too.
        QVERIFY(static_cast<QPushButton*>(find("Okay"))->isDefault());
        // The name sits in the staff box's upper left part.
        const QRect staff = find("StaffPicture")->geometry();
        // Note 1 in key C shows the C name picture, found by its object name.
        const QRect name = find("C")->geometry();
        QVERIFY(staff.contains(name));
        QVERIFY(name.right() < staff.center().x() && name.bottom() < staff.center().y());
    }

    void holeClicksCycle_data()
    {
        // Each row lists the pictures of one position in click order, back to the first one.
        QTest::addColumn<QStringList>("pictures"); // shown before each click, and after the last
        QTest::newRow("thumb") << QStringList{"HoleOneOpen", "HoleOneClosed", "HoleOnePinched", "HoleOneOpen"};
        QTest::newRow("hole two") << QStringList{"HoleTwoOpen", "HoleTwoClosed", "HoleTwoOpen"};
        QTest::newRow("hole six") << QStringList{"HoleSixOpen", "HoleSixClosed", "HoleSixOpen"};
        QTest::newRow("hole seven") << QStringList{"HoleSevenOpen", "HoleSevenClosed", "HoleSevenHalf", "HoleSevenOpen"};
        QTest::newRow("hole eight") << QStringList{"HoleEightOpen", "HoleEightClosed", "HoleEightHalf", "HoleEightOpen"};
        QTest::newRow("bell") << QStringList{"BellOpen", "BellClosed", "BellOpen"};
    }
    void holeClicksCycle()
    {
        QFETCH(QStringList, pictures);
        NoteTable<std::string> open9{};
        open9.fill("OOOOOOOOO");
        // An all-open table on note 8, so each position starts on its Open picture.
        open("C", 8, open9);
        QCOMPARE(shownFingering(), "OOOOOOOOO");
        for (int i = 0; i + 1 < pictures.size(); ++i) {
            const QStringList before = visibleOf(kHolePictures);
            // Exactly one picture per position shows before each click.
            QCOMPARE(before.count(), 9);
            QVERIFY2(before.contains(pictures[i]), qPrintable(pictures[i]));
            click(pictures[i]);
            QStringList after = visibleOf(kHolePictures);
            QVERIFY2(after.contains(pictures[i + 1]), qPrintable(pictures[i + 1]));
            // Only the clicked position changed.
            after.removeOne(pictures[i + 1]);
            QStringList rest = before;
            rest.removeOne(pictures[i]);
            QCOMPARE(after, rest);
        }
        // Clicks stay with the dialog until the note is stored.
        QCOMPARE(working()[8], "OOOOOOOOO");
    }

    // Tab reaches the holes; Space presses one, and the focus stays on the
    // position when its picture changes.
    void keyboardReachesTheHoles()
    {
        NoteTable<std::string> open9{};
        open9.fill("OOOOOOOOO");
        auto& d = open("C", 8, open9);
        // Focus only lands once the window is active, so the keyboard tests wait for that.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        find("HoleOneOpen")->setFocus(Qt::TabFocusReason);
        QVERIFY(find("HoleOneOpen")->hasFocus());
        for (const char* next : {"HoleOneClosed", "HoleOnePinched", "HoleOneOpen", "HoleOneClosed"}) {
            // Space presses the focused button. After each press the new picture for the same
            // position must hold focus, so focus follows the picture swap.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY2(shown(next), next);
            QVERIFY2(find(next)->hasFocus(), next);
        }
        // Tab from the thumb goes on to hole two's picture.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(find("HoleTwoOpen")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Four presses left the thumb closed (C, H, O, C) and one press closed hole two, giving CC
        // and seven Os.
        QCOMPARE(shownFingering(), "CCOOOOOOO");
    }

    void accessibleNames()
    {
        // Note 2 in key C is C sharp 4, which the staff and note name rows expect.
        open("C", 2);
        const struct {
            const char* name;
            const char* accessible;
        } rows[]{{"HoleOneOpen", "Thumb hole: open, click to close"},
                 {"HoleOnePinched", "Thumb hole: pinched, click to open"},
                 {"HoleSevenHalf", "Hole 6: half covered, click to open"},
                 {"HoleEightClosed", "Hole 7: closed, click to half cover"},
                 {"HoleThreeClosed", "Hole 2: closed, click to open"},
                 {"BellOpen", "Bell: open, click to close"},
                 {"Back", "Previous note"},
                 {"Forward", "Next note"},
                 {"Default", "Default fingering"},
                 {"Okay", "OK"},
                 {"Cancel", "Cancel"},
                 {"StaffPicture", "Staff showing C sharp 4"},
                 {"CSharp", "Note name C sharp"}};
        for (const auto& r : rows)
            QCOMPARE(find(r.name)->accessibleName(), r.accessible);
        // Forward moves to note 3, D 4, and both the staff's name and the note head's name follow.
        click("Forward");
        QCOMPARE(find("StaffPicture")->accessibleName(), "Staff showing D 4");
        QCOMPARE(find("NoteUp")->accessibleName(), "D 4");
    }

    void backAndForwardWrapAndKeepClicks()
    {
        open("C", 1);
        QCOMPARE(shownFingering(), QString::fromStdString(m_handedIn[1]));
        click("HoleOneOpen"); // O -> C
        click("Back");
        // Back from note 1 wraps to 28, whose name in key C is E flat.
        QCOMPARE(visibleOf(kNames), QStringList{"EFlat"}); // note 28
        QCOMPARE(shownFingering(), QString::fromStdString(m_handedIn[28]));
        click("BellOpen"); // O -> C
        click("Forward");
        QCOMPARE(visibleOf(kNames), QStringList{"C"});
        // Forward wraps back to note 1 and shows the thumb click stored when Back was pressed.
        QCOMPARE(shownFingering(), "C" + QString::fromStdString(m_handedIn[1]).mid(1));
        click("Back");
        // Note 28 shows its bell click, stored when Forward was pressed.
        QCOMPARE(shownFingering(), QString::fromStdString(m_handedIn[28]).chopped(1) + "C");
        click("Forward");
        // Two Forwards end on note 2, so neither changed note is the one shown when the table is
        // read.
        click("Forward");
        QCOMPARE(visibleOf(kNames), QStringList{"CSharp"});
        const NoteTable<std::string> t = working();
        QCOMPARE(t[1], "C" + m_handedIn[1].substr(1));
        // Notes 1 and 28 hold one click each, and every other note is untouched.
        QCOMPARE(t[28], m_handedIn[28].substr(0, 8) + "C");
        for (int i = 2; i <= 27; ++i)
            QCOMPARE(t[i], m_handedIn[i]);
    }

    void defaultDropsTheClicksOfThisNote()
    {
        // Key F, note 17: the click on hole three is stored by Forward. On note 18, two clicks
        // make hole seven half before Default.
        open("F", 17);
        click("HoleThreeOpen");
        click("Forward"); // note 17 keeps its click
        click("HoleSevenOpen");
        click("HoleSevenClosed");
        click("Default");
        // Default replaced note 18 with its default entry and dropped its clicks, while note 17
        // keeps its own.
        QCOMPARE(shownFingering(), QString::fromStdString(defaultFingering()[18]));
        QCOMPARE(visibleOf(kNames), QStringList{"BFlat"});
        click("Okay");
        QVERIFY(m_dialog->result());
        const NoteTable<std::string> t = givenBack();
        QCOMPARE(t[18], defaultFingering()[18]);
        // Only the first three letters are checked as a literal, the third being the click; from
        // the fourth letter on, note 17 matches the handed-in entry.
        QCOMPARE(t[17], "OCC" + m_handedIn[17].substr(3));
        QCOMPARE(t[19], m_handedIn[19]);
    }

    // OK writes all 28 keys of the key's section, even for one changed note,
    // and leaves the rest of the file as it was.
    void okWritesTheKeysSection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("otherSection");
        QTest::newRow("soprano") << "C" << "C-Fingering" << "F-Fingering";
        QTest::newRow("alto") << "F" << "F-Fingering" << "C-Fingering";
        // Any key but "C", even lower-case "c", writes the F-Fingering section.
        QTest::newRow("any other key is the alto") << "c" << "F-Fingering" << "C-Fingering";
    }
    void okWritesTheKeysSection()
    {
        QFETCH(QString, key);
        QFETCH(QString, section);
        QFETCH(QString, otherSection);
        // Lines end in CRLF. The other key's section holds just two Hole entries, which must
        // survive as they are.
        const QByteArray other = "[" + otherSection.toLatin1() + "]\r\nHole1=CCCCCCCCC\r\nHole5=OOOOOOOOC\r\n";
        // A comment line, a foreign section, the other key's section and a General section
        // surround this key's section, which holds only a Hole3 entry.
        const QByteArray before = "; kept by hand\r\n[Foreign]\r\nKey=Value\r\n" + other + "[" + section.toLatin1() +
                                  "]\r\nHole3=HHHHHHHHH\r\n[General]\r\nRecorder Key=C\r\n";
        writeFile(before);
        auto& d = open(key.toLatin1().constData(), 3);
        // The dialog starts from the handed-in table, not from the HHHHHHHHH in the file's Hole3.
        QCOMPARE(shownFingering(), QString::fromStdString(m_handedIn[3])); // the handed-in table, not the file
        // Hole eight is the eighth letter, index 7, which the expected table sets to C.
        click("HoleEightOpen");
        click("Okay");
        // OK hides the dialog and sets the QDialog result to Accepted; the dialog's own result()
        // holds the table.
        QVERIFY(!d.isVisible());
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(warnings().empty());

        NoteTable<std::string> expected = m_handedIn;
        expected[3][7] = 'C';
        QVERIFY(d.result());
        const NoteTable<std::string> t = givenBack();
        QCOMPARE(t, expected);

        const QByteArray after = readFile();
        QVERIFY(after.startsWith("; kept by hand\r\n[Foreign]\r\nKey=Value\r\n" + other));
        QVERIFY(after.contains("[General]\r\nRecorder Key=C\r\n"));
        // 28 Hole keys in this key's section plus the 2 in the other section. The old Hole3 entry
        // was replaced, not kept beside the new one.
        QCOMPARE(after.count("Hole"), 28 + 2);
        // Parses the text back so each entry is checked by section and key; "missing" is the
        // default that would reveal an absent key.
        const Profile p = Profile::fromText(after.toStdString());
        for (int i = 1; i <= kNoteCount; ++i)
            QCOMPARE(p.readText(section.toStdString(), "Hole" + std::to_string(i), "missing"), expected[i]);
        QCOMPARE(p.readText(otherSection.toStdString(), "Hole1", "missing"), "CCCCCCCCC");
        // The other section gains no keys.
        QCOMPARE(p.readText(otherSection.toStdString(), "Hole2", "missing"), "missing");
    }

    // Every way out but OK: the table as it came, nothing written.
    void otherWaysOutForgetTheEdits_data() { test::addWaysOut(); }
    void otherWaysOutForgetTheEdits()
    {
        QFETCH(test::WayOut, way);
        // LF line endings here; the file must come back byte for byte.
        const QByteArray before = "[C-Fingering]\nHole1=OOOOOOOOO\n";
        writeFile(before);
        // Changes spread over notes 27, 1 and 28, including a Default on 28, so several notes hold
        // edits when the dialog is left.
        auto& d = open("C", 27);
        click("HoleOneOpen");
        click("Forward");
        click("Forward");
        click("HoleTwoClosed");
        click("Back");
        click("Default");
        click("Forward");
        click("HoleThreeOpen");
        // Leaves by the way out given in the data row.
        test::leave(d, way, "Cancel");
        // Nothing is given back, the working table equals the one handed in, and the file is
        // unchanged.
        QVERIFY(!d.result());
        QCOMPARE(working(), m_handedIn);
        QCOMPARE(readFile(), before);
    }

    void enterConfirms()
    {
        auto& d = open("C", 5);
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Two clicks take the thumb from O through C to H.
        click("HoleOneOpen");
        click("HoleOneClosed");
        find("HoleTwoClosed")->setFocus(Qt::TabFocusReason);
        // Return with focus on a hole button still accepts the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(d.result());
        // Note 5's thumb is H and the rest is as handed in; the file's Hole5 entry starts with H.
        QCOMPARE(givenBack()[5], "H" + m_handedIn[5].substr(1));
        QVERIFY(readFile().contains("Hole5=H"));
    }

    // Enter on the focused Cancel still confirms, as in every dialog.
    void enterOnFocusedCancelConfirms()
    {
        auto& d = open("C", 5);
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        find("Cancel")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return with focus on Cancel accepts the dialog as well.
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
    }

    // A file that can't be written is said, and the edits still go back.
    void failedWriteIsReported()
    {
        // A folder with the settings file's name makes the write fail.
        QVERIFY(QDir(m_env->workingDir.path()).mkdir("Fipplemate.ini"));
        auto& d = open("F", 1);
        click("BellOpen");
        // Logged as well as shown.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The fingerings could not be saved to .*Fipplemate.ini"));
        click("Okay");
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        // Exactly one warning, and it names the full path of the file.
        QCOMPARE(int(warnings().size()), 1);
        QVERIFY(warnings().front().startsWith("The fingerings could not be saved to"));
        QVERIFY(warnings().front().contains(file("Fipplemate.ini")));
        QVERIFY(d.result());
        // The bell click still reaches the returned table: the first eight letters are kept and
        // the ninth is C.
        QCOMPARE(givenBack()[1], m_handedIn[1].substr(0, 8) + "C");
    }

    // The staff preview: ledger lines, note and sign where the editor's
    // table puts them (twips from the staff picture's top + 20), and the
    // name in its table form.
    void staffPreview_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("note");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<int>("noteTop");
        QTest::addColumn<int>("signTop");
        QTest::addColumn<QString>("name");
        // Offsets are in twips below the staff picture's top plus 20. A signTop of -1 means the
        // note has no sign and skips the sign check.
        QTest::newRow("C sharp on the middle-C line")
            << "C" << 2 << QStringList{"StaffBar1", "NoteUp", "Sharp"} << 1655 << 1955 << "CSharp";
        QTest::newRow("alto A flat above four lines")
            << "F" << 28 << QStringList{"StaffBar2", "StaffBar3", "StaffBar4", "StaffBar5", "NoteDown", "Flat"} << 250
            << 0 << "AFlat";
        QTest::newRow("B flat, stem down") << "C" << 11 << QStringList{"NoteDown", "Flat"} << 1550 << 1300 << "BFlat";
        QTest::newRow("E flat with three lines")
            << "C" << 28 << QStringList{"StaffBar2", "StaffBar3", "StaffBar4", "NoteDown", "Flat"} << 550 << 300
            << "EFlat";
        QTest::newRow("alto F sharp 6")
            << "F" << 26 << QStringList{"StaffBar2", "StaffBar3", "StaffBar4", "NoteDown", "Sharp"} << 450 << 260
            << "FSharp";
        QTest::newRow("alto A, stem up") << "F" << 5 << QStringList{"NoteUp"} << 1150 << -1 << "A";
    }
    void staffPreview()
    {
        QFETCH(QString, key);
        QFETCH(int, note);
        QFETCH(QStringList, visible);
        QFETCH(int, noteTop);
        QFETCH(int, signTop);
        QFETCH(QString, name);
        open(key.toLatin1().constData(), note);
        QVERIFY(shown("StaffPicture"));
        QCOMPARE(visibleOf(kStaffItems), visible);
        QCOMPARE(visibleOf(kNames), QStringList{name});
        // The staff picture's top at 180 plus 20, the origin the offsets count from.
        const int t = 180 + 20;
        const QString noteName = shown("NoteUp") ? "NoteUp" : "NoteDown";
        // The note column is 1320 + 1395 twips. Example: C sharp's head top is (200 + 1655)/15 =
        // 123.67, rounded to 124.
        QCOMPARE(find(noteName)->pos(), QPoint(qRound((1320 + 1395) / 15.0), qRound((t + noteTop) / 15.0)));
        QCOMPARE(find(noteName)->height(), noteName == "NoteUp" ? 48 : 49); // 720 and 735 twips
        if (signTop >= 0) {
            const bool sharp = shown("Sharp");
            // Sharp and flat sit in different columns, 1075 and 1175 twips right of the staff's
            // left.
            QCOMPARE(find(sharp ? "Sharp" : "Flat")->pos(),
                     QPoint(qRound((1320 + (sharp ? 1075 : 1175)) / 15.0), qRound((t + signTop) / 15.0)));
        }
        // Ledger bar tops, bar 1 the lowest; their positions are checked whether they show or not.
        const int barTops[]{2220, 1030, 830, 630, 430};
        for (int b = 0; b < 5; ++b)
            QCOMPARE(find(QString("StaffBar%1").arg(b + 1))->pos(),
                     QPoint(qRound((1320 + 1290) / 15.0), qRound((t + barTops[b]) / 15.0)));
    }

    // Back and Forward redraw the preview from scratch: nothing of the last
    // note stays.
    void previewFollowsTheNote()
    {
        open("F", 1);
        click("Back"); // 28: four lines and a flat
        // Note 28 in key F shows four bars, the head and a flat: six items.
        QCOMPARE(visibleOf(kStaffItems).size(), 6);
        click("Forward");
        click("Forward"); // 2: F sharp, no lines
        // On note 2 nothing of note 28 remains: no bars and no flat.
        QCOMPARE(visibleOf(kStaffItems), (QStringList{"NoteUp", "Sharp"}));
        QCOMPARE(visibleOf(kNames), QStringList{"FSharp"});
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(FingeringEditorWindowTest)
#include "FingeringEditorWindowTest.moc"
