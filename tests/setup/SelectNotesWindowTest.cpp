/*
 * Drives the Select Notes dialog through its widgets, found by object name, and checks what they
 * show, what screen readers are told, what result() hands back and what the settings file holds.
 * Each test fills m_in, calls open on one recorder key with a scripted fingering editor that
 * records each exchange and flips one hole, then clicks controls or calls the dialog's handlers.
 * The services, with their working folder, settings store and warning list, are rebuilt in init
 * and dropped in cleanup after the dialog. Worked weights follow the maximum rule the dialog
 * shows: the active total minus the heaviest, capped at 15.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "notation/RangeStaves.h"
#include "settings/PracticeSettings.h"
#include "settings/Profile.h"
#include "setup/ui/FingeringExchange.h"
#include "setup/ui/SelectNotesDialog.h"
#include "support/TestServices.h"
#include "support/WaysOut.h"

using namespace fm;

namespace {

// Turns a NoteIndex into the subscript a NoteTable takes; there is no range check.
std::size_t at(int note)
{
    return static_cast<std::size_t>(note);
}

// One Edit exchange as the dialog ran it.
struct Exchange {
    // The key the dialog passed to the editor, "C" or "F".
    std::string recorderKey;
    // The NoteIndex, one above the zero-based index of the Edit button clicked.
    int note;
    // The default fingering of that note, as handed to the editor.
    std::string defaultOfNote;
    std::string fingeringOfNote; // as handed to the editor
};

} // namespace

// Form3 as the Setup dialog opens it: the note choice of both recorder
// types handed in, the edited type's lists changed, its keys saved on OK.
class SelectNotesWindowTest : public QObject {
    Q_OBJECT

private:
    // The test's working folder, the settings store on its file, and the
    // warnings it and the dialog show.
    std::unique_ptr<test::TestServices> m_env;
    // Reset in cleanup before m_env, so the dialog is gone before the services it was built with.
    std::unique_ptr<SelectNotesDialog> m_dialog;
    // One entry per run of the scripted editor; cleared in init.
    std::vector<Exchange> m_exchanges;
    PracticeSettings m_in; // what the Setup dialog hands in

    // The same list the services fill, so the dialog's warnings and the store's end up together.
    std::vector<QString>& warnings() { return m_env->warnings; }
    std::function<void(const QString&)> warn()
    {
        return [this](const QString& m) { warnings().push_back(m); };
    }

    // A second call replaces the dialog, destroying the first.
    SelectNotesDialog& open(const std::string& key)
    {
        // The scripted editor closes the thumb hole of the note it is opened
        // on, and is closed with OK.
        auto edit = [this](QWidget*, SettingsStore&, const std::string& recorderKey, int note,
                           const NoteTable<std::string>& fingering, const NoteTable<std::string>& defaults) {
            // Records the exchange before answering, so tests can check what the dialog passed.
            m_exchanges.push_back({recorderKey, note, defaults[at(note)], fingering[at(note)]});
            NoteTable<std::string> edited = fingering;
            // Flips the first character: "CCCCCCOOO" becomes "OCCCCCOOO"; any other first
            // character, such as 'H', becomes 'C'.
            edited[at(note)][0] = edited[at(note)][0] == 'C' ? 'O' : 'C';
            // A returned table means the editor was closed with OK.
            return std::optional(edited);
        };
        // No parent widget is given.
        m_dialog = std::make_unique<SelectNotesDialog>(m_in.notes(), key, m_env->settings, nullptr, edit, warn());
        m_dialog->show();
        return *m_dialog;
    }
    // The notes of a type active with these weights, the rest out.
    void handIn(NoteTable<bool>& active, NoteTable<std::int16_t>& weights,
                const std::vector<std::pair<int, int>>& notes)
    {
        // Only the flags are cleared; weights of notes not listed keep what they had.
        active.fill(false);
        for (auto [note, weight] : notes) {
            active[at(note)] = true;
            weights[at(note)] = static_cast<std::int16_t>(weight);
        }
    }
    QWidget* find(const QString& name)
    {
        auto* w = m_dialog->findChild<QWidget*>(name);
        // Ends the whole run on a missing name, rather than failing later on a null pointer.
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    void click(const QString& name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Reads the "text" property, so buttons and labels are read alike.
    QString text(const QString& name) { return find(name)->property("text").toString(); }
    // Zero-based: WeightReadout_0 is the box of NoteIndex 1.
    QString box(int index) { return text(QString("WeightReadout_%1").arg(index)); }
    QString name(const QString& control) { return find(control)->accessibleName(); }

    void writeFile(const QByteArray& text) { m_env->workingDir.writeSettings(text); }
    QByteArray readFile() { return m_env->workingDir.readSettings(); }

private slots:
    void init()
    {
        m_env = std::make_unique<test::TestServices>();
        m_in = PracticeSettings{};
        // Manual weighting, so the arrows are shown unless a test turns the switch on.
        m_in.autoWeighting = false;
        m_exchanges.clear();
    }
    void cleanup()
    {
        m_dialog.reset();
        m_env.reset();
    }

    void handsBackOnlyTheEditedType_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("soprano") << "C" << "Fipplemate - Select Notes (Soprano/Descant Recorders)";
        QTest::newRow("alto") << "F" << "Fipplemate - Select Notes (Alto/Treble Recorders)";
        // A lowercase "c" is not the soprano: only "C" exactly opens the soprano type.
        QTest::newRow("anything else is the alto") << "c" << "Fipplemate - Select Notes (Alto/Treble Recorders)";
    }
    void handsBackOnlyTheEditedType()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        handIn(m_in.cActiveNotes, m_in.weightC, {{1, 2}, {2, 1}, {3, 1}, {4, 1}});
        handIn(m_in.fActiveNotes, m_in.weightF, {{10, 3}, {11, 1}, {12, 1}, {13, 1}, {14, 1}});
        const bool soprano = key == "C";
        // The other type's weight and fingerings, unlike anything the dialog gives.
        (soprano ? m_in.weightF : m_in.weightC)[6] = -7;
        (soprano ? m_in.fFingering : m_in.cFingering).fill("untouched");
        auto& d = open(key.toStdString());
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(d.objectName(), "Form3");
        // Each type has three staves; only the edited type's are visible.
        for (int staff = 1; staff <= 3; ++staff) {
            QCOMPARE(find(QString("CStaff%1").arg(staff))->isVisible(), soprano);
            QCOMPARE(find(QString("FStaff%1").arg(staff))->isVisible(), !soprano);
        }
        // The edited type's lists are what the boxes show.
        QCOMPARE(box(0), soprano ? "2" : "");
        QCOMPARE(box(9), soprano ? "" : "3");
        // Soprano {2,1,1,1}: 5 - 2 = 3; alto {3,1,1,1,1}: 7 - 3 = 4.
        QCOMPARE(text("MaxWeightReadout"), soprano ? "3" : "4");

        // Calls the handlers directly: note 6 comes in, automatic weighting turns on, then OK
        // confirms.
        d.WeightReadoutClick(5);
        d.AutoWeightingToggleClick();
        d.OKClick();
        const std::optional<NoteChoice> back = d.result();
        QVERIFY(back);
        // The nine NoteChoice members, in declaration order.
        const auto& [cActive, fActive, cWeight, fWeight, autoWeighting, reviewWeighting, cFingering, fFingering, defaults] =
            *back;
        // The other type's lists come back as they were handed in.
        QCOMPARE(soprano ? fActive : cActive, soprano ? m_in.fActiveNotes : m_in.cActiveNotes);
        QCOMPARE(soprano ? fWeight : cWeight, soprano ? m_in.weightF : m_in.weightC);
        QCOMPARE(soprano ? fFingering : cFingering, soprano ? m_in.fFingering : m_in.cFingering);
        // Index 6 of the other type is where the odd values were put; they must survive the box
        // click on note 6 of the edited type.
        QCOMPARE((soprano ? fActive : cActive)[6], false);
        QCOMPARE((soprano ? fWeight : cWeight)[6], -7);
        QCOMPARE((soprano ? fFingering : cFingering)[6], "untouched");
        // The box click brought note 6 of the edited type in.
        QCOMPARE((soprano ? cActive : fActive)[6], true);
        // Note 1 was handed in active only for the soprano.
        QCOMPARE((soprano ? cActive : fActive)[1], soprano);
        QCOMPARE((soprano ? cWeight : fWeight)[10], soprano ? 1 : 3);
        QCOMPARE((soprano ? cFingering : fFingering)[6], m_in.defaultFingering[6]);
        QCOMPARE(defaults, m_in.defaultFingering);
        // From the toggle above; review stays off.
        QCOMPARE(autoWeighting, true);
        QCOMPARE(reviewWeighting, false);
    }

    void hoverAreasNameTheirNotes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("enabled");
        // Each area name joins the note's letters and octave with "for" and the type letter; its
        // tip gives both spellings joined by a dash.
        QTest::newRow("soprano C4") << "C" << "IconC4forC" << "C" << true;
        QTest::newRow("soprano C#4") << "C" << "IconCD4forC" << "C#-Db" << true;
        QTest::newRow("soprano Bb4") << "C" << "IconAB4forC" << "A#-Bb" << true;
        QTest::newRow("soprano Eb6") << "C" << "IconDE6forC" << "D#-Eb" << true;
        QTest::newRow("alto's while soprano") << "C" << "IconGA6forF" << "G#-Ab" << false;
        QTest::newRow("alto F4") << "F" << "IconF4forF" << "F" << true;
        QTest::newRow("alto Ab6") << "F" << "IconGA6forF" << "G#-Ab" << true;
        QTest::newRow("soprano's while alto") << "F" << "IconCD4forC" << "C#-Db" << false;
    }
    void hoverAreasNameTheirNotes()
    {
        QFETCH(QString, key);
        QFETCH(QString, area);
        QFETCH(QString, tip);
        QFETCH(bool, enabled);
        open(key.toStdString());
        QWidget* w = find(area);
        QCOMPARE(w->toolTip(), tip);
        // Areas of the other type are disabled and hidden.
        QCOMPARE(w->isEnabled(), enabled);
        QCOMPARE(w->isVisible(), enabled);
    }

    void arrowsAndBoxesKeepTheLimits()
    {
        // Weights 5, 5, 1, 1, 1: the maximum is 8.
        handIn(m_in.cActiveNotes, m_in.weightC, {{1, 5}, {2, 5}, {3, 1}, {4, 1}, {5, 1}});
        // 13 - 5 = 8.
        open("C");
        QCOMPARE(text("MaxWeightReadout"), "8");
        QCOMPARE(name("MaxWeightReadout"), "Maximum weight: 8");
        QCOMPARE(name("WeightReadout_0"), "Weight of C4: 5");
        QCOMPARE(name("WeightReadout_5"), "Weight of F4: left out");
        QCOMPARE(name("WeightReadout_6"), "Weight of F\u266F4: left out");
        QCOMPARE(name("EditButton_1"), "Edit the fingering of C sharp 4");

        // Note 1 goes from 5 to 4: {4,5,1,1,1}, 12 - 5 = 7.
        click("LeftButton_0");
        QCOMPARE(box(0), "4");
        QCOMPARE(text("MaxWeightReadout"), "7");
        QCOMPARE(name("LeftButton_1"), "Lower the weight of C sharp 4");
        QCOMPARE(name("RightButton_1"), "Raise the weight of C sharp 4");
        // Note 2 goes 5, 6, 7: {4,7,1,1,1}, 14 - 7 = 7, so it sits at the maximum and its arrow
        // now offers 1.
        click("RightButton_1");
        click("RightButton_1");
        QCOMPARE(box(1), "7");
        QCOMPARE(name("RightButton_1"), "Set the weight of C sharp 4 back to 1");
        // {4,1,1,1,1}: 8 - 4 = 4, which D4's left arrow would wrap to.
        click("RightButton_1"); // above the maximum: back to 1
        QCOMPARE(box(1), "1");
        QCOMPARE(name("LeftButton_2"), "Set the weight of D4 to the maximum, 4");

        // The left arrow of a note left out brings it in at the maximum.
        QCOMPARE(text("MaxWeightReadout"), "4");
        QCOMPARE(name("LeftButton_9"), "Add A4 to the practice set with the maximum weight, 4");
        // Note 10 comes in at 4: {4,1,1,1,1,4}, 12 - 4 = 8.
        click("LeftButton_9");
        QCOMPARE(box(9), "4");
        QCOMPARE(name("WeightReadout_9"), "Weight of A4: 4");

        // 4 to 8 in four steps; each step keeps the total minus the heaviest at 8.
        for (int i = 0; i < 4; ++i)
            click("RightButton_9");
        QCOMPARE(box(9), "8");
        QCOMPARE(text("MaxWeightReadout"), "8");

        // A box click leaves the note out; the rest come down to the new maximum.
        click("WeightReadout_0");
        QCOMPARE(box(0), "");
        QCOMPARE(box(9), "4");
        QCOMPARE(text("MaxWeightReadout"), "4");
        // Four notes of 1 remain: 4 - 1 = 3.
        click("WeightReadout_9");
        QCOMPARE(box(9), "");
        QCOMPARE(text("MaxWeightReadout"), "3");
    }

    void handedInWeightsWaitForTheFirstClick()
    {
        handIn(m_in.cActiveNotes, m_in.weightC, {{1, 10}, {2, 1}, {3, 1}, {4, 1}});
        open("C");
        // 10 is shown as handed in though the maximum is 13 - 10 = 3.
        QCOMPARE(box(0), "10");
        QCOMPARE(text("MaxWeightReadout"), "3");
        // {10,2,1,1} gives 14 - 10 = 4, so the 10 drops to 4; {4,2,1,1} keeps 8 - 4 = 4.
        click("RightButton_1");
        QCOMPARE(box(0), "4");
        QCOMPARE(box(1), "2");
        QCOMPARE(text("MaxWeightReadout"), "4");
    }

    void allNoneAndReset()
    {
        handIn(m_in.cActiveNotes, m_in.weightC, {{1, 2}, {2, 1}, {3, 1}});
        open("C");
        click("All");
        for (int i = 0; i < kNoteCount; ++i)
            QCOMPARE(box(i), "1");
        QCOMPARE(text("MaxWeightReadout"), "-");
        QCOMPARE(name("MaxWeightReadout"), "No maximum weight");
        // The last note's right arrow is the first change after All, so the capped 15 appears.
        click("RightButton_27");
        QCOMPARE(text("MaxWeightReadout"), "15");
        // The readout stays at 15 because Reset does not count as coming from All.
        click("ResetWeights");
        QCOMPARE(box(27), "1");
        QCOMPARE(text("MaxWeightReadout"), "15");
        click("None");
        for (int i = 0; i < kNoteCount; ++i)
            QCOMPARE(box(i), "");
        QCOMPARE(text("MaxWeightReadout"), "-");
        auto* all = qobject_cast<QPushButton*>(find("All"));
        QCOMPARE(all->toolTip(), "Select All Notes");
        QCOMPARE(find("None")->toolTip(), "Unselect All Notes");
        QCOMPARE(name("All"), "Select all notes");
        QCOMPARE(name("None"), "Select no notes");
        QCOMPARE(name("ResetWeights"), "Reset all weights to 1");
    }

    void toggleHidesTheArrows()
    {
        handIn(m_in.cActiveNotes, m_in.weightC, {{1, 1}, {2, 1}, {3, 1}});
        open("C");
        // Each note has two arrows and two images, Image(2i+1) and Image(2i+2), shown in the
        // arrows' place when they are hidden.
        auto arrowsShown = [this](bool shown) {
            for (int i = 0; i < kNoteCount; ++i) {
                QCOMPARE(find(QString("LeftButton_%1").arg(i))->isVisible(), shown);
                QCOMPARE(find(QString("RightButton_%1").arg(i))->isVisible(), shown);
                QCOMPARE(find(QString("Image%1").arg(2 * i + 1))->isVisible(), !shown);
                QCOMPARE(find(QString("Image%1").arg(2 * i + 2))->isVisible(), !shown);
                QVERIFY(find(QString("WeightReadout_%1").arg(i))->isEnabled());
            }
            // Reset works only while the arrows are shown.
            QCOMPARE(find("ResetWeights")->isEnabled(), shown);
        };
        QCOMPARE(text("AutoWeightingToggle"), "Manual");
        QCOMPARE(name("AutoWeightingToggle"), "Automatic weighting: off");
        arrowsShown(true);
        click("AutoWeightingToggle");
        QCOMPARE(text("AutoWeightingToggle"), "Auto");
        QCOMPARE(name("AutoWeightingToggle"), "Automatic weighting: on");
        QCOMPARE(m_dialog->selection().autoWeighting(), true);
        arrowsShown(false);
        // Boxes, All and None work under automatic weighting too.
        click("WeightReadout_0");
        QCOMPARE(box(0), "");
        click("AutoWeightingToggle");
        QCOMPARE(m_dialog->selection().autoWeighting(), false);
        arrowsShown(true);
    }

    // The two switches exclude each other; both off is manual weighting.
    void reviewAndAutoExcludeEachOther()
    {
        handIn(m_in.cActiveNotes, m_in.weightC, {{1, 1}, {2, 2}, {3, 1}, {4, 1}});
        auto& d = open("C");
        // Checks the caption, the model, the check box, one arrow and Reset together for each
        // state.
        auto state = [&](const char* caption, bool automatic, bool review) {
            QCOMPARE(text("AutoWeightingToggle"), caption);
            QCOMPARE(d.selection().autoWeighting(), automatic);
            QCOMPARE(d.selection().reviewWeighting(), review);
            QCOMPARE(static_cast<QCheckBox*>(find("ReviewWeighting"))->isChecked(), review);
            QCOMPARE(find("LeftButton_1")->isVisible(), !automatic && !review);
            QCOMPARE(find("ResetWeights")->isEnabled(), !automatic && !review);
        };
        state("Manual", false, false);
        click("ReviewWeighting");
        state("Review", false, true);
        QCOMPARE(name("ReviewWeighting"), "Review weighting");
        QCOMPARE(name("AutoWeightingToggle"), "Automatic weighting: off");
        click("AutoWeightingToggle");
        state("Auto", true, false);
        // Review from automatic turns automatic off.
        click("ReviewWeighting");
        state("Review", false, true);
        // Space on the focused box works as a click.
        find("ReviewWeighting")->setFocus();
        QTest::keyClick(find("ReviewWeighting"), Qt::Key_Space);
        state("Manual", false, false);
        // The weights were kept all along.
        QCOMPARE(box(1), "2");
    }

    // What comes in, a click or none, what OK saves and hands back; both
    // switches on in the file means review.
    void reviewRoundTrip_data()
    {
        QTest::addColumn<bool>("autoIn");
        QTest::addColumn<bool>("reviewIn");
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("autoOut");
        QTest::addColumn<bool>("reviewOut");
        QTest::newRow("review kept") << false << true << "" << false << true;
        QTest::newRow("review ticked") << false << false << "ReviewWeighting" << false << true;
        QTest::newRow("review cleared") << false << true << "ReviewWeighting" << false << false;
        QTest::newRow("auto over review") << false << true << "AutoWeightingToggle" << true << false;
        QTest::newRow("both in: review wins") << true << true << "" << false << true;
        QTest::newRow("auto kept") << true << false << "" << true << false;
    }
    void reviewRoundTrip()
    {
        QFETCH(bool, autoIn);
        QFETCH(bool, reviewIn);
        QFETCH(QString, click);
        QFETCH(bool, autoOut);
        QFETCH(bool, reviewOut);
        // A settings file with CRLF line ends and both switches, loaded through the store as the
        // Setup dialog would.
        writeFile(QByteArray("[General]\r\nAuto Weighting=") + (autoIn ? "Yes" : "No") + "\r\n[Weights]\r\nReview Weighting="
                  + (reviewIn ? "Yes" : "No") + "\r\n");
        m_in = m_env->settings.load();
        QCOMPARE(m_in.reviewWeighting, reviewIn);
        // The alto type, so the switches are shown to be shared by both types.
        auto& d = open("F");
        QCOMPARE(static_cast<QCheckBox*>(find("ReviewWeighting"))->isChecked(), reviewIn);
        // An empty click column confirms without touching the switches.
        if (!click.isEmpty())
            this->click(click);
        this->click("OK");
        QVERIFY(d.result());
        QCOMPARE(d.result()->autoWeighting, autoOut);
        QCOMPARE(d.result()->reviewWeighting, reviewOut);
        const PracticeSettings back = m_env->settings.load();
        QCOMPARE(back.autoWeighting, autoOut);
        QCOMPARE(back.reviewWeighting, reviewOut);
        // The review switch is saved under [Weights], as Yes or No.
        QVERIFY(readFile().contains(QByteArray("[Weights]\r\nReview Weighting=") + (reviewOut ? "Yes" : "No")));
    }

    // One row per way out of the dialog, each leaving with "Cancel".
    void cancelGivesTheReviewSwitchBack_data() { test::addWaysOut(); }
    void cancelGivesTheReviewSwitchBack()
    {
        QFETCH(test::WayOut, way);
        m_in.autoWeighting = true;
        auto& d = open("C");
        click("ReviewWeighting");
        test::leave(d, way, "Cancel");
        // Cancel turns review off again and gives back automatic weighting as handed in.
        QCOMPARE(d.selection().autoWeighting(), true);
        QCOMPARE(d.selection().reviewWeighting(), false);
        QVERIFY(!d.result());
        QCOMPARE(readFile(), QByteArray("<none>"));
    }

    void switchNeitherYesNorNoWeighsByHand()
    {
        // As the practice pool took it: only "Yes" weighs by the misses.
        m_in.autoWeighting = ReadINI(Profile::fromText("[General]\nAuto Weighting=\n")).autoWeighting;
        open("C");
        QCOMPARE(text("AutoWeightingToggle"), "Manual");
        QVERIFY(find("LeftButton_0")->isVisible());
        QVERIFY(find("ResetWeights")->isEnabled());
    }

    void okWithOneNoteWarnsAndStaysOpen()
    {
        auto& d = open("C");
        click("None");
        click("WeightReadout_3");
        click("OK");
        // None then one box leaves a single note, so OK warns once and stays open.
        QCOMPARE(int(warnings().size()), 1);
        QCOMPARE(warnings().front(), "You must select at least two notes");
        QVERIFY(d.isVisible());
        QVERIFY(!d.result());
        QCOMPARE(readFile(), QByteArray("<none>"));
        // Cancel then restores the flags as they were handed in, and gives
        // nothing back.
        click("Cancel");
        QVERIFY(!d.isVisible());
        // Calls QDialog's result(), since the dialog's own result() returns the optional choice.
        QCOMPARE(d.QDialog::result(), int(QDialog::Rejected));
        QCOMPARE(d.selection().activeNotes(), m_in.cActiveNotes);
        QVERIFY(!d.result());
        QCOMPARE(readFile(), QByteArray("<none>"));
    }

    void okWritesTheEditedTypesKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("soprano") << "C";
        QTest::newRow("alto") << "F";
    }
    void okWritesTheEditedTypesKeys()
    {
        QFETCH(QString, key);
        const bool soprano = key == "C";
        // The other type's sections hold values this test never sets, to show OK leaves them
        // alone.
        const QByteArray other = soprano ? "[Weighting-F]\r\nWeight1=9\r\n[F-ActiveNotes]\r\nNote1=No\r\n"
                                         : "[Weighting-C]\r\nWeight1=9\r\n[C-ActiveNotes]\r\nNote1=No\r\n";
        // A comment line, a recorder key and a foreign section the dialog must keep.
        writeFile("; kept by hand\r\n[General]\r\nRecorder Key=C\r\nAuto Weighting=Yes\r\n" + other
                  + "[Elsewhere]\r\nMine=1\r\n");
        auto& d = open(key.toStdString());
        click("WeightReadout_2");       // note 3 out
        click("RightButton_0");         // note 1: 2
        click("RightButton_0");         // note 1: 3
        // Return on the dialog confirms as OK does.
        QTest::keyClick(&d, Qt::Key_Return); // Enter confirms
        QVERIFY(!d.isVisible());
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(warnings().empty());
        // The saved choice comes back.
        const std::optional<NoteChoice> back = d.result();
        QVERIFY(back);
        QCOMPARE(back->autoWeighting, false);
        QCOMPARE((soprano ? back->weightC : back->weightF)[1], 3);
        QCOMPARE((soprano ? back->cActiveNotes : back->fActiveNotes)[3], false);
        QCOMPARE(soprano ? back->fActiveNotes : back->cActiveNotes, soprano ? m_in.fActiveNotes : m_in.cActiveNotes);

        const QByteArray text = readFile();
        // Everything before the edited type's sections is kept byte for byte, but Auto Weighting
        // becomes No: the dialog saves the handed-in switch, off from init, not the file's Yes.
        QVERIFY(text.startsWith("; kept by hand\r\n[General]\r\nRecorder Key=C\r\nAuto Weighting=No\r\n" + other
                                + "[Elsewhere]\r\nMine=1\r\n"));
        const Profile p = Profile::fromText(text.toStdString());
        const std::string weighting = soprano ? "Weighting-C" : "Weighting-F";
        const std::string notes = soprano ? "C-ActiveNotes" : "F-ActiveNotes";
        // Every note gets a key in both sections, not only the changed ones.
        for (int n = 1; n <= kNoteCount; ++n) {
            const std::string i = std::to_string(n);
            QCOMPARE(p.readText(weighting, "Weight" + i, "?"), n == 1 ? "3" : "1");
            QCOMPARE(p.readText(notes, "Note" + i, "?"), n == 3 ? "No" : "Yes");
        }
        // Weights come before the active notes, each section in index order.
        const auto weightsAt = text.indexOf(QByteArray::fromStdString("[" + weighting + "]\r\nWeight1=3\r\nWeight2=1\r\n"));
        const auto notesAt =
            text.indexOf(QByteArray::fromStdString("[" + notes + "]\r\nNote1=Yes\r\nNote2=Yes\r\nNote3=No\r\n"));
        QVERIFY(weightsAt >= 0 && notesAt > weightsAt);
        // The edited type's sections come last, ending with its final active-notes key.
        QVERIFY(text.endsWith("Note28=Yes\r\n"));
    }

    void okReportsAFailedSave()
    {
        // A folder where the file should be: it can be neither read nor replaced.
        QVERIFY(QDir(m_env->workingDir.path()).mkdir("Fipplemate.ini"));
        auto& d = open("C");
        click("WeightReadout_2"); // note 3 out
        click("OK");
        QCOMPARE(int(warnings().size()), 1);
        QVERIFY(warnings().front().startsWith("The selected notes could not be saved to"));
        QVERIFY(warnings().front().contains(m_env->workingDir.file("Fipplemate.ini")));
        // A failed save still accepts the dialog.
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        // The choice still comes back for this session.
        QVERIFY(d.result());
        QCOMPARE(d.result()->cActiveNotes[3], false);
    }

    void everyWayOutButOkRestores_data() { test::addWaysOut(); }
    void everyWayOutButOkRestores()
    {
        QFETCH(test::WayOut, way);
        handIn(m_in.fActiveNotes, m_in.weightF, {{1, 3}, {2, 1}, {3, 1}, {4, 1}, {20, 2}});
        // A stored weight for a note left out, which the clicks must not lose.
        m_in.weightF[9] = 6; // stored for a note left out
        auto& d = open("F");
        click("All");
        click("RightButton_0");
        click("AutoWeightingToggle");
        // EditButton_4 runs the scripted editor on note 5, whose change is kept through Cancel.
        click("EditButton_4");
        test::leave(d, way, "Cancel");
        QCOMPARE(d.selection().activeNotes(), m_in.fActiveNotes);
        QCOMPARE(d.selection().autoWeighting(), false);
        // The editor saved its change itself: Cancel keeps it, and the rest
        // comes back as it was handed in.
        const std::optional<NoteChoice> back = d.result();
        QVERIFY(back);
        QCOMPARE(back->fActiveNotes, m_in.fActiveNotes);
        QCOMPARE(back->weightF, m_in.weightF);
        QCOMPARE(back->autoWeighting, false);
        QCOMPARE(back->fFingering[5], "OCCCCCOOO");
        QCOMPARE(back->cFingering, m_in.cFingering);
        // The scripted editor writes no file, and Cancel writes none either.
        QCOMPARE(readFile(), QByteArray("<none>"));
    }

    void editRunsTheFingeringExchange()
    {
        auto& d = open("F");
        click("EditButton_16");
        QCOMPARE(int(m_exchanges.size()), 1);
        QCOMPARE(m_exchanges.front().recorderKey, "F");
        // EditButton_16 is note 17.
        QCOMPARE(m_exchanges.front().note, 17);
        QCOMPARE(m_exchanges.front().defaultOfNote, "HCCCCCOOO");
        QCOMPARE(m_exchanges.front().fingeringOfNote, m_in.fFingering[17]);
        QVERIFY(d.result());
        // The handed-in fingering did not start with 'C', so the scripted editor made it 'C'; the
        // second edit below turns that 'C' into 'O'.
        QCOMPARE(d.result()->fFingering[17], "CCCCCCOOO");
        QCOMPARE(d.result()->fFingering[16], m_in.fFingering[16]);
        QCOMPARE(d.result()->cFingering, m_in.cFingering);
        // A second edit starts from the first one's result.
        click("EditButton_16");
        QCOMPARE(m_exchanges.back().fingeringOfNote, "CCCCCCOOO");
        QCOMPARE(d.result()->fFingering[17], "OCCCCCOOO");
    }

    // The real editor opens over the dialog; its OK saves the fingering
    // section at once, and Cancel of the Select Notes dialog keeps it.
    void editOpensTheFingeringEditor()
    {
        // The real editor, editFingeringWithDialog, instead of the scripted one.
        SelectNotesDialog d(m_in.notes(), "F", m_env->settings, nullptr, editFingeringWithDialog, warn());
        d.show();
        QString editorName;
        // Queued with a zero delay, so it runs once the editor's modal loop is turning, while the
        // click below has not yet returned.
        QTimer::singleShot(0, [&editorName] {
            QWidget* editor = QApplication::activeModalWidget();
            // With no editor open the script stops and editorName stays empty, so the check after
            // the click fails.
            if (!editor)
                return;
            editorName = editor->objectName();
            // Pinching hole one writes 'O' as the note's first character.
            if (auto* thumb = editor->findChild<QWidget*>("HoleOnePinched"))
                QTest::mouseClick(thumb, Qt::LeftButton);
            if (auto* ok = editor->findChild<QWidget*>("Okay"))
                QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseClick(d.findChild<QWidget*>("EditButton_16"), Qt::LeftButton);
        QCOMPARE(editorName, "Form7");
        QVERIFY(d.result());
        QCOMPARE(d.result()->fFingering[17], "OCCCCCOOO");
        QTest::mouseClick(d.findChild<QWidget*>("Cancel"), Qt::LeftButton);
        QVERIFY(d.result());
        QCOMPARE(d.result()->fFingering[17], "OCCCCCOOO");
        QCOMPARE(d.result()->cFingering, m_in.cFingering);
        const QByteArray file = readFile();
        // The editor saved only the alto's fingering section.
        QVERIFY2(file.contains("[F-Fingering]") && file.contains("Hole17=OCCCCCOOO"), file.constData());
        QVERIFY(!file.contains("[C-Fingering]"));
        QVERIFY(warnings().empty());
    }

    void backgroundPictureWhenThere()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // Saved in the working folder, where the dialog looks for its background.
        QVERIFY(picture.save(m_env->workingDir.file("Background.jpg")));
        auto& d = open("C");
        QVERIFY(d.autoFillBackground());
        QCOMPARE(d.palette().brush(QPalette::Window).texture().size(), QSize(8, 8));
        // (7740 - 120) / 15 = 508 wide and (6900 - 420) / 15 = 432 high.
        QCOMPARE(d.size(), QSize((7740 - 120) / 15, (6900 - 420) / 15));
    }

    void everyUsableControlHasItsOwnName_data()
    {
        QTest::addColumn<QString>("autoWeighting");
        QTest::newRow("manual") << "No";
        QTest::newRow("automatic") << "Yes";
    }
    void everyUsableControlHasItsOwnName()
    {
        QFETCH(QString, autoWeighting);
        m_in.autoWeighting = autoWeighting == "Yes";
        // Alto note 4 left out, so its right arrow reads as adding A flat 4.
        m_in.fActiveNotes[4] = false;
        open("F");
        QStringList names;
        // Hidden or disabled buttons are skipped, so automatic weighting leaves out the arrows.
        for (QAbstractButton* b : m_dialog->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled())
                continue;
            QVERIFY2(!b->accessibleName().trimmed().isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(!names.contains(b->accessibleName()), qPrintable(b->accessibleName()));
            names << b->accessibleName();
        }
        // Manual: two arrows, a box and an Edit button per note, plus 7; automatic: box and Edit
        // per note, plus 6.
        QCOMPARE(names.size(), autoWeighting == "No" ? 4 * kNoteCount + 7 : 2 * kNoteCount + 6);
        QCOMPARE(name("RightButton_3"), "Add A flat 4 to the practice set with weight 1");
    }

    void controlsSitUnderTheirNotes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("soprano") << "C";
        QTest::newRow("alto") << "F";
    }
    void controlsSitUnderTheirNotes()
    {
        QFETCH(QString, key);
        const std::string k = key.toStdString();
        open(k);
        for (int i = 0; i < kNoteCount; ++i) {
            // The bar's edges are divided by 15 and added to the staff's x to get widget
            // coordinates.
            const RangeStaves::Bar bar = RangeStaves::bar(k, i + 1);
            const QWidget* staff = find(QString("%1Staff%2").arg(key).arg(bar.staff));
            const int left = staff->x() + bar.left / 15;
            const int right = staff->x() + bar.right / 15;
            int lowest = 0;
            for (const char* control : {"LeftButton_", "WeightReadout_", "RightButton_", "EditButton_"}) {
                const QRect g = find(control + QString::number(i))->geometry();
                const QString what = QString("%1%2 of %3").arg(control).arg(i).arg(key);
                // Each of the note's four controls lies inside its bar and below its staff.
                QVERIFY2(g.left() >= left && g.right() < right, qPrintable(what + " leaves its bar"));
                QVERIFY2(g.top() >= staff->geometry().bottom(), qPrintable(what + " is not under its staff"));
                lowest = std::max(lowest, g.bottom());
            }
            const QRect box = find(QString("WeightReadout_%1").arg(i))->geometry();
            // The weight box is centred in its bar to within one pixel.
            QVERIFY(std::abs(box.center().x() - (left + right) / 2) <= 1);
            // Above the next staff, or the bottom row.
            const QWidget* below = bar.staff < 3 ? find(QString("%1Staff%2").arg(key).arg(bar.staff + 1))
                                                 : find("WeightingFrame");
            // The lowest of the four controls stays above the next staff, or above WeightingFrame
            // for the third staff.
            QVERIFY(lowest < below->y());
        }
        // The hover areas of the type lie on its staves, one to a bar.
        QList<QLabel*> areas;
        // Keeps only the edited type's areas, by the uppercase first letter of the key after
        // "for".
        for (QLabel* l : m_dialog->findChildren<QLabel*>())
            if (l->objectName().startsWith("Icon") && l->objectName().endsWith("for" + key.toUpper().left(1)))
                areas << l;
        QCOMPARE(areas.size(), kNoteCount);
        for (QLabel* a : areas) {
            bool onStaff = false;
            for (int staff = 1; staff <= 3; ++staff)
                onStaff = onStaff || find(QString("%1Staff%2").arg(key).arg(staff))->geometry().contains(a->geometry());
            QVERIFY2(onStaff, qPrintable(a->objectName()));
            for (QLabel* b : areas)
                QVERIFY(a == b || !a->geometry().intersects(b->geometry()));
        }
        // The first note's area lies inside the first bar of the first staff.
        const RangeStaves::Bar first = RangeStaves::bar(k, 1);
        const QRect firstArea = find(k == "C" ? "IconC4forC" : "IconF4forF")->geometry();
        QVERIFY(firstArea.left() >= find(key + "Staff1")->x() + first.left / 15);
        QVERIFY(firstArea.right() < find(key + "Staff1")->x() + first.right / 15);
    }
};

QTEST_MAIN(SelectNotesWindowTest)
#include "SelectNotesWindowTest.moc"
