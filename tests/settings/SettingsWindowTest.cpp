/*
 * Drives a PracticeWindow built on test services to check how it uses the settings file. Load
 * matches section and key names loosely and places the window from stored positions. Leaving by
 * Exit or by the close box writes position, view and layout and keeps the rest of the file. Each
 * slot gets a fresh TestServices from init. A save that cannot happen gives one warning, and the
 * program still ends.
 */
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "practice/ui/PracticeWindow.h"
#include "support/TestServices.h"

using namespace fm;

// The practice window with its settings file: read at load, position, view
// and layout written by Exit, nothing by the close box.
class SettingsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    // Built from m_env's services, so cleanup drops it before m_env.
    std::unique_ptr<PracticeWindow> m_window;

    void writeFile(const QByteArray& text) { m_env->workingDir.writeSettings(text); }
    QByteArray readFile() { return m_env->workingDir.readSettings(); }
    PracticeWindow& open()
    {
        // Load runs before show, so the stored position and view are in place when the window
        // first appears.
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, m_env->services());
        m_window->Load();
        m_window->show();
        return *m_window;
    }
    QWidget* find(const char* name) { return m_window->findChild<QWidget*>(name); }

private slots:
    // A fresh environment for each slot, so one test's settings file cannot leak into the next.
    void init() { m_env = std::make_unique<test::TestServices>(); }
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    void loadReadsTheFile()
    {
        // The file opens with marker bytes, names the section in lower case and puts blanks around
        // an equals sign. The checks below expect the recorder key, view and position to be read
        // in spite of all three.
        writeFile("\xEF\xBB\xBF; saved by hand\r\n[general]\r\nRecorder Key = F\r\nNotes=Fingering\r\n"
                  "[Location]\r\nTop Position= 300\r\nLeft Position= 450\r\n"
                  "[Accidental Preferences]\r\nF-Sharp/G-Flat=G-Flat\r\n[F-ActiveNotes]\r\nNote5=No");
        auto& w = open();
        QCOMPARE(w.windowTitle(), "Fipplemate (Alto/Treble Recorders)");
        QCOMPARE(w.session().settings().viewMode, ViewMode::Fingering);
        QVERIFY(find("ViewModeFingering")->isVisible());
        QVERIFY(!find("StaffPicture")->isVisible());
        QVERIFY(!find("Command23")->isVisible() && find("Command24")->isVisible());
        // Stored positions are divided by 15: Left 450 gives x = 30 and Top 300 gives y = 20.
        QCOMPARE(w.pos(), QPoint(450 / 15, 300 / 15));
        QCOMPARE(w.session().pool().numberChecked(), 27);
    }

    void exitWritesPositionViewAndLayout()
    {
        auto& w = open();
        QCOMPARE(readFile(), QByteArray("<none>")); // loading writes nothing
        w.move(40, 20);
        QTest::mouseClick(find("ViewModeBoth"), Qt::LeftButton); // Both -> Fingering
        QSignalSpy ended(&w, &PracticeWindow::programEnded);
        QTest::mouseClick(find("ExitProgram"), Qt::LeftButton);
        QCOMPARE(ended.count(), 1);
        // The move to (40, 20) is stored times 15: Top 20 × 15 = 300 and Left 40 × 15 = 600.
        QCOMPARE(readFile(), QByteArray("[Location]\nTop Position= 300\nLeft Position= 600\n"
                                        "[General]\nNotes=Fingering\nLayout=Horizontal\n"));
        QVERIFY(m_env->warnings.empty());
    }

    void exitKeepsTheRestOfTheFile()
    {
        const QByteArray before = "; my notes\r\n[General]\r\nRecorder Key=C\r\nLayout=Horizontal\r\n\r\n"
                                  "[Weighting-C]\r\nWeight1=3\r\nstray line\r\n";
        writeFile(before);
        auto& w = open();
        w.move(0, 0);
        QTest::mouseClick(find("ExitProgram"), Qt::LeftButton);
        // Notes=Both goes after the last General key, ahead of the blank line. The new Location
        // section goes at the end, using the file's CR LF endings.
        QCOMPARE(readFile(), QByteArray("; my notes\r\n[General]\r\nRecorder Key=C\r\nLayout=Horizontal\r\n"
                                        "Notes=Both\r\n\r\n[Weighting-C]\r\nWeight1=3\r\nstray line\r\n"
                                        "[Location]\r\nTop Position= 0\r\nLeft Position= 0\r\n"));
    }

    // The close box saves what Exit saves, the window's place included.
    void closeBoxSavesAsExitDoes()
    {
        auto& w = open();
        QSignalSpy ended(&w, &PracticeWindow::programEnded);
        w.move(40, 30);
        w.close();
        QCOMPARE(ended.count(), 1);
        const QByteArray saved = readFile();
        // The move to (40, 30) is saved as Top 30 × 15 = 450 and Left 40 × 15 = 600.
        QVERIFY2(saved.contains("Top Position= 450") && saved.contains("Left Position= 600") &&
                     saved.contains("Notes=Both") && saved.contains("Layout=Horizontal"),
                 saved.constData());
    }

    void failedSaveWarnsOnceAndGoesOn()
    {
        // A folder where the file should be: it can be neither read nor replaced.
        QVERIFY(QDir(m_env->workingDir.path()).mkdir("Fipplemate.ini"));
        auto& w = open();
        QSignalSpy ended(&w, &PracticeWindow::programEnded);
        QTest::mouseClick(find("ExitProgram"), Qt::LeftButton);
        QCOMPARE(ended.count(), 1);
        // Only the failed save warns; the failed read at load adds nothing to the warnings.
        QCOMPARE(int(m_env->warnings.size()), 1);
        QVERIFY(m_env->warnings.front().contains(m_env->workingDir.file("Fipplemate.ini")));
        // The save must not remove the folder to make room for the file.
        QVERIFY(QFileInfo(m_env->workingDir.file("Fipplemate.ini")).isDir());
    }

    void positionOutOfReachIsBroughtOnScreen()
    {
        // These values give -2000 and about 2133 after division by 15, far off any screen. Load
        // must pull the frame back so it overlaps the available area.
        writeFile("[Location]\nTop Position=-30000\nLeft Position=32000\n");
        auto& w = open();
        QVERIFY(w.screen()->availableGeometry().intersects(w.frameGeometry()));
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
