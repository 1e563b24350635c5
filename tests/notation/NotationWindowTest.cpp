/*
 * Opens a real PracticeWindow for each case, shows one note, and checks which staff, name and
 * fingering-chart pictures are visible by object name and where they sit. Each window is built by
 * calling Load, then writing the key and flip into the session settings, then InitializeWindow, so
 * the window is set up with those settings. Positions are read in pixels and multiplied by 15 to
 * give twips, and most checks allow one pixel of slack. Staff checks run in both the horizontal
 * and vertical layouts, and chart checks cover each view mode and thumb orientation.
 */
#include <QLabel>
#include <QTest>

#include <memory>
#include <set>

#include "practice/ui/PracticeWindow.h"
#include "practice/Random.h"
#include "support/Find.h"
#include "support/TestServices.h"

using namespace fm;

// Staff and chart pictures as the practice window shows them, by object name.
class NotationWindowTest : public QObject {
    Q_OBJECT

private:
    // Supplies the services to every window built here; it lives as long as the test object, while
    // windows come and go.
    test::TestServices m_env;
    // Holds one window at a time: open replaces it and cleanup destroys it, so no state carries
    // from one test row to the next.
    std::unique_ptr<PracticeWindow> m_window;

    // Settings are written after Load and before InitializeWindow, so that set-up sees this key
    // and flip. Calling it again destroys the previous window when the unique_ptr is reassigned.
    // The flip is narrowed to int16, so flip 2 stays 2.
    PracticeWindow& open(const char* key, int flip = 0, WindowLayout layout = WindowLayout::Horizontal)
    {
        m_window = std::make_unique<PracticeWindow>(layout, m_env.services());
        m_window->Load();
        m_window->session().settings().recorderKey = key;
        m_window->session().settings().flip = static_cast<std::int16_t>(flip);
        m_window->InitializeWindow();
        m_window->show();
        return *m_window;
    }
    QWidget* find(const QString& name) { return test::findIn(m_window.get(), name); }
    bool shown(const QString& name) { return test::shownIn(m_window.get(), name); }
    // Offset of a control's top from the staff picture's top, in twips.
    int topFromStaff(const QString& name) { return (find(name)->y() - find("StaffPicture")->y()) * 15; }
    // Every visible control among the given names.
    QStringList visibleOf(const QStringList& names)
    {
        QStringList out;
        // Output keeps the order of the given names, so expected lists compared against this must
        // be written in the same order as the names list.
        for (const QString& n : names)
            if (shown(n))
                out << n;
        return out;
    }
    // Order matters: the staffPictures rows list their expected staff items in exactly this order.
    const QStringList kStaffItems{"StaffBar1", "StaffBar2", "StaffBar3", "StaffBar4", "StaffBar5",
                                  "NoteUp", "NoteDown", "Sharp", "Flat"};
    // A shown note should leave exactly one of these name labels visible.
    const QStringList kNames{"A", "AFlat", "ASharp", "B", "BFlat", "C", "CSharp", "D", "DFlat", "DSharp",
                             "E", "EFlat", "F", "FSharp", "G", "GFlat", "GSharp"};

private slots:
    // Runs after every test row, so each row and test function starts without a window.
    void cleanup() { m_window.reset(); }

    // Which staff pictures show, and where the note and sign stand relative
    // to the staff picture's top: note top = -365 + table value (+/- 98 for
    // the other spelling), signs at fixed offsets from it. Twips, within the
    // one-pixel rounding of the screen.
    void staffPictures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("note");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<int>("noteTop");
        QTest::addColumn<int>("signTop");
        QTest::addColumn<QString>("name");
        // Worked value: key C, index 1, table spelling puts the note top at -365 + 2048 = 1683
        // twips below the staff top. A signTop of 0 means no sign is checked.
        QTest::newRow("C4") << "C" << 1 << "No" << QStringList{"StaffBar1", "NoteUp"} << -365 + 2048 << 0 << "C";
        // The sharp sits 317 below the table note top, at 2000. For Db4 the note rises 98 to 1585,
        // while the flat is measured from the table value: 1683 + 127 = 1810.
        QTest::newRow("C#4") << "C" << 2 << "No" << QStringList{"StaffBar1", "NoteUp", "Sharp"} << -365 + 2048
                             << -365 + 2048 + 317 << "CSharp";
        QTest::newRow("Db4") << "C" << 2 << "Yes" << QStringList{"NoteUp", "Flat"} << -365 + 2048 - 98
                             << -365 + 2048 + 127 << "DFlat";
        // With table spelling a flat sits 220 below the note. The other spelling moves the note
        // down 98 and puts the sharp 410 below the table value.
        QTest::newRow("Bb4") << "C" << 11 << "No" << QStringList{"NoteDown", "Flat"} << -365 + 1463
                             << -365 + 1463 + 220 << "BFlat";
        QTest::newRow("A#4 stem up") << "C" << 11 << "Yes" << QStringList{"NoteUp", "Sharp"} << -365 + 1463 + 98
                                     << -365 + 1463 + 410 << "ASharp";
        QTest::newRow("Eb6") << "C" << 28 << "No" << QStringList{"StaffBar2", "StaffBar3", "StaffBar4", "NoteDown", "Flat"}
                             << -365 + 488 << -365 + 488 + 220 << "EFlat";
        QTest::newRow("D#6") << "C" << 28 << "Yes" << QStringList{"StaffBar2", "StaffBar3", "NoteDown", "Sharp"}
                             << -365 + 488 + 98 << -365 + 488 + 410 << "DSharp";
        // Ab5 on its ledger line shows StaffBar2, while the same index spelled G#5 sits in the
        // space and shows no bar.
        QTest::newRow("Ab5 on the ledger") << "C" << 21 << "No" << QStringList{"StaffBar2", "NoteDown", "Flat"}
                                           << -365 + 878 << -365 + 878 + 220 << "AFlat";
        QTest::newRow("G#5 in the space") << "C" << 21 << "Yes" << QStringList{"NoteDown", "Sharp"} << -365 + 878 + 98
                                          << -365 + 878 + 410 << "GSharp";
        // The F key uses its own positions: index 26 gives 390 here, against 488 for index 28 in
        // key C.
        QTest::newRow("alto F#6") << "F" << 26 << "No"
                                  << QStringList{"StaffBar2", "StaffBar3", "StaffBar4", "NoteDown", "Sharp"} << -365 + 390
                                  << -365 + 390 + 317 << "FSharp";
        QTest::newRow("alto Gb6") << "F" << 26 << "Yes"
                                  << QStringList{"StaffBar2", "StaffBar3", "StaffBar4", "StaffBar5", "NoteDown", "Flat"}
                                  << -365 + 390 - 98 << -365 + 390 + 127 << "GFlat";
        QTest::newRow("alto A#4 stem up") << "F" << 6 << "Yes" << QStringList{"NoteUp", "Sharp"} << -365 + 1463 + 98
                                          << -365 + 1463 + 410 << "ASharp";
        // The key text is compared as given, so lowercase "c" does not match "C". Index 1 then
        // lands at 1755, the F-key value, and is named F.
        QTest::newRow("other key text uses alto") << "c" << 1 << "No" << QStringList{"NoteUp"} << -365 + 1755 << 0 << "F";
    }
    void staffPictures()
    {
        QFETCH(QString, key);
        QFETCH(int, note);
        QFETCH(QString, flag);
        QFETCH(QStringList, visible);
        QFETCH(int, noteTop);
        QFETCH(int, signTop);
        QFETCH(QString, name);
        // open runs again on each pass, so the vertical layout is checked on a fresh window with
        // the same key.
        for (auto layout : {WindowLayout::Horizontal, WindowLayout::Vertical}) {
            open(key.toLatin1().constData(), 0, layout);
            m_window->ShowNote(static_cast<NoteIndex>(note), flag == "Yes" ? Spelling::Other : Spelling::Table, true);
            QVERIFY(shown("StaffPicture"));
            QCOMPARE(visibleOf(kStaffItems), visible);
            const QString noteName = shown("NoteUp") ? "NoteUp" : "NoteDown";
            // Fifteen twips is one pixel, the rounding lost when twips are placed on the screen.
            QVERIFY2(std::abs(topFromStaff(noteName) - noteTop) <= 15, qPrintable(noteName));
            if (signTop) {
                const QString sign = shown("Sharp") ? "Sharp" : "Flat";
                QVERIFY2(std::abs(topFromStaff(sign) - signTop) <= 15, qPrintable(sign));
            }
            QCOMPARE(visibleOf(kNames), QStringList{name});
            // Ledger lines: StaffBar5..2 at 480, 675, 870, 1065 and StaffBar1 at 2235 below the staff top.
            QCOMPARE(topFromStaff("StaffBar1"), 2235);
            QCOMPARE(topFromStaff("StaffBar2"), 1065);
            QCOMPARE(topFromStaff("StaffBar5"), 480);
            // 1395 twips is 93 pixels right of the staff picture's left edge.
            QCOMPARE((find("NoteUp")->x() - find("StaffPicture")->x()) * 15, 1395);
        }
    }

    // Index 0 clears the staff items and the name but leaves the staff picture, and returns the
    // chart to its idle state: all holes open and no bell. Switching to the Fingering view hides
    // the staff picture but still shows the name.
    void noNoteAndFingeringView()
    {
        auto& w = open("C");
        w.ShowNote(1, Spelling::Table, true);
        QVERIFY(shown("StaffPicture"));
        w.ShowNote(0, Spelling::Table, true);
        QVERIFY(visibleOf(kStaffItems).isEmpty());
        QVERIFY(visibleOf(kNames).isEmpty());
        QVERIFY(shown("StaffPicture")); // keeps what it had
        QVERIFY(shown("BlankUp") && shown("HoleOneOpenUp") && shown("HoleEightOpenUp")); // idle chart
        QVERIFY(!shown("BellOpenUp"));

        // The view mode is changed without calling InitializeWindow again, and the next ShowNote
        // already follows it.
        w.session().settings().viewMode = ViewMode::Fingering;
        w.ShowNote(2, Spelling::Other, true);
        QVERIFY(!shown("StaffPicture"));
        QVERIFY(visibleOf(kStaffItems).isEmpty());
        QCOMPARE(visibleOf(kNames), QStringList{"DFlat"}); // the name still shows in the empty box
        QVERIFY(shown("StaffBorder"));
    }

    void chartPictures_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<int>("flip");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("visible");
        // All eight holes are closed and no bell picture shows, since the bell appears only when
        // it is closed.
        QTest::newRow("C4 thumb up") << 1 << 0 << "Both"
                                     << QStringList{"BlankUp", "HoleOneClosedUp", "HoleTwoClosedUp", "HoleThreeClosedUp",
                                                    "HoleFourClosedUp", "HoleFiveClosedUp", "HoleSixClosedUp",
                                                    "HoleSevenClosedUp", "HoleEightClosedUp"};
        QTest::newRow("C4 thumb down") << 1 << 1 << "Fingering"
                                       << QStringList{"BlankDown", "HoleOneClosedDown", "HoleTwoClosedDown",
                                                      "HoleThreeClosedDown", "HoleFourClosedDown", "HoleFiveClosedDown",
                                                      "HoleSixClosedDown", "HoleSevenClosedDown", "HoleEightClosedDown"};
        // Index 2 half-covers the eighth hole and leaves every other hole as in C4.
        QTest::newRow("half hole") << 2 << 0 << "Both"
                                   << QStringList{"BlankUp", "HoleOneClosedUp", "HoleTwoClosedUp", "HoleThreeClosedUp",
                                                  "HoleFourClosedUp", "HoleFiveClosedUp", "HoleSixClosedUp",
                                                  "HoleSevenClosedUp", "HoleEightHalfUp"};
        QTest::newRow("pinched thumb") << 17 << 0 << "Both"
                                       << QStringList{"BlankUp", "HoleOnePinchedUp", "HoleTwoClosedUp", "HoleThreeClosedUp",
                                                      "HoleFourClosedUp", "HoleFiveClosedUp", "HoleSixClosedUp",
                                                      "HoleSevenOpenUp", "HoleEightOpenUp"};
        // Flip 1 selects the Down set, and index 26 closes the bell, so BellClosedDown joins the
        // strip.
        QTest::newRow("closed bell") << 26 << 1 << "Both"
                                     << QStringList{"BlankDown", "HoleOnePinchedDown", "HoleTwoClosedDown",
                                                    "HoleThreeOpenDown", "HoleFourClosedDown", "HoleFiveClosedDown",
                                                    "HoleSixOpenDown", "HoleSevenClosedDown", "HoleEightOpenDown",
                                                    "BellClosedDown"};
        // The Notes view with a note shows no chart picture, not even a blank. With no note, the
        // idle open chart still shows, here in the Down set.
        QTest::newRow("notes view, a note") << 5 << 0 << "Notes" << QStringList{};
        QTest::newRow("notes view, no note") << 0 << 1 << "Notes"
                                             << QStringList{"BlankDown", "HoleOneOpenDown", "HoleTwoOpenDown",
                                                            "HoleThreeOpenDown", "HoleFourOpenDown", "HoleFiveOpenDown",
                                                            "HoleSixOpenDown", "HoleSevenOpenDown", "HoleEightOpenDown"};
        // Any orientation but 0 is thumb down. Index 5 is "CCCCCCOOO".
        QTest::newRow("flip neither 0 nor 1") << 5 << 2 << "Both"
                                              << QStringList{"BlankDown", "HoleOneClosedDown", "HoleTwoClosedDown",
                                                             "HoleThreeClosedDown", "HoleFourClosedDown",
                                                             "HoleFiveClosedDown", "HoleSixClosedDown",
                                                             "HoleSevenOpenDown", "HoleEightOpenDown"};
    }
    void chartPictures()
    {
        QFETCH(int, note);
        QFETCH(int, flip);
        QFETCH(QString, view);
        QFETCH(QStringList, visible);
        auto& w = open("C", flip);
        // Any view text other than Notes or Fingering maps to Both.
        w.session().settings().viewMode = view == "Notes" ? ViewMode::Notes : view == "Fingering" ? ViewMode::Fingering : ViewMode::Both;
        w.ShowNote(static_cast<NoteIndex>(note), Spelling::Table, false);
        QStringList shownNow;
        // Walks the window's own picture map rather than a fixed name list, so any unexpected
        // visible picture makes the comparison fail.
        for (const auto& [name, picture] : w.controls().chart.holes)
            if (picture->isVisible())
                shownNow << QString::fromStdString(name);
        for (const char* blank : {"BlankUp", "BlankDown"})
            if (shown(blank))
                shownNow << blank;
        // Both lists are sorted, so unlike the staff checks, the order of the expected names does
        // not matter here.
        std::sort(shownNow.begin(), shownNow.end());
        std::sort(visible.begin(), visible.end());
        QCOMPARE(shownNow, visible);
        QVERIFY(shown("FingeringBorder"));
    }

    // Hole pictures lie at their offsets from the strip's top in both sets.
    void holePlaces()
    {
        auto& w = open("C");
        // The top is converted to twips to match the offsets, while the left edge stays in pixels
        // because it is compared with hole->x() directly.
        const int stripTop = find("FingeringBorder")->y() * 15;
        const int stripLeft = find("FingeringBorder")->x();
        const struct {
            const char* name;
            int offset;
        } places[] = {{"HoleOneOpenUp", 270}, {"HoleSevenHalfUp", 3810}, {"BellClosedUp", 4650},
                      {"HoleOneOpenDown", 4395}, {"HoleEightClosedDown", 450}, {"BellClosedDown", 90}};
        // The Down set runs the other way along the strip: the thumb hole is near the bottom at
        // 4395, and the bell is at the top at 90.
        for (const auto& p : places) {
            QWidget* hole = find(p.name);
            QVERIFY2(std::abs(hole->y() * 15 - stripTop - p.offset) <= 15, p.name);
            QCOMPARE(hole->x(), stripLeft);
            QCOMPARE(hole->width(), 55);
        }
        // Both sets: three thumb, ten single, six double-hole and two bell pictures.
        QCOMPARE(static_cast<int>(w.controls().chart.holes.size()), 42);
    }

    // A key change moves the note positions: the same index lands elsewhere.
    void placementFollowsTheKey()
    {
        // Records the soprano placement of index 1 first, then changes the key and calls
        // InitializeWindow before showing the same index again.
        auto& w = open("C");
        w.ShowNote(1, Spelling::Table, false);
        const int soprano = topFromStaff("NoteUp");
        w.session().settings().recorderKey = "F";
        w.InitializeWindow();
        w.ShowNote(1, Spelling::Table, false);
        // The C-key top was 1683. After the change to F, the same index sits at 1755 and no longer
        // needs the StaffBar1 ledger line.
        QVERIFY(std::abs(soprano - (-365 + 2048)) <= 15);
        QVERIFY(std::abs(topFromStaff("NoteUp") - (-365 + 1755)) <= 15);
        QVERIFY(!shown("StaffBar1"));
    }
};

// Builds main so that it runs every private slot. The moc include is needed because this Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(NotationWindowTest)
#include "NotationWindowTest.moc"
