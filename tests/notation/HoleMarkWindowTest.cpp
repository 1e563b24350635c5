#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>

#include "notation/FingeringChart.h"
#include "notation/ui/HoleMark.h"
#include "notation/ui/NotationDisplay.h"
#include "support/AccessibilityEvents.h"

using namespace fm;

// The ring that marks one hole of the fingering strip during the feedback.
class HoleMarkWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_host;
    ChartPictures m_chart;

    static constexpr const char* kStems[9]{"HoleOne", "HoleTwo",   "HoleThree", "HoleFour", "HoleFive",
                                           "HoleSix", "HoleSeven", "HoleEight", "Bell"};

    QLabel* closedHole(int position, bool down)
    {
        return m_chart.holes.at(std::string(kStems[position - 1]) + "Closed" + (down ? "Down" : "Up"));
    }
    static QString accessibleName(QWidget* w)
    {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    }
    static bool isRing(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }

private slots:
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(200, 400);
        // Not at the window's place, so a mark placed from the window's
        // corner instead of the strip's would show.
        m_chart = buildChartStrip(m_host.get(), 1200, 600);
        m_host->show();
    }
    void cleanup() { m_host.reset(); }

    // Over every position in both sets, the ring's centre is the hole
    // picture's centre, no other hole's centre lies inside it, it is drawn
    // in red around the hole, and the hole itself still reads as covered.
    void marksTheHole_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("flip");
        QTest::addColumn<QString>("name");
        const char* names[9]{"Thumb hole marked", "Hole 1 marked", "Hole 2 marked", "Hole 3 marked", "Hole 4 marked",
                             "Hole 5 marked",     "Hole 6 marked", "Hole 7 marked", "Bell marked"};
        for (int flip : {0, 1})
            for (int position = 1; position <= 9; ++position)
                QTest::addRow("%s %d", flip ? "down" : "up", position) << position << flip << names[position - 1];
    }
    void marksTheHole()
    {
        QFETCH(int, position);
        QFETCH(int, flip);
        QFETCH(QString, name);
        drawChart(m_chart, showFingering("CCCCCCCCC", 1, ViewMode::Both, flip, true));
        markHole(m_chart, position, flip);

        HoleMark* mark = m_host->findChild<HoleMark*>("HoleMark");
        QVERIFY(mark && mark == m_chart.holeMark);
        QVERIFY(mark->isVisible());
        QCOMPARE(accessibleName(mark), name);
        const QLabel* hole = closedHole(position, flip != 0);
        QVERIFY(hole->isVisible());
        QCOMPARE(mark->geometry().center(), hole->geometry().center());
        for (int other = 1; other <= 9; ++other)
            if (other != position)
                QVERIFY2(!mark->geometry().contains(closedHole(other, flip != 0)->geometry().center()),
                         qPrintable(QString("covers %1").arg(other)));

        // Red above and below the hole's row: a ring around it, not a smear.
        const QImage shot = m_host->grab().toImage();
        const QRect box = mark->geometry();
        const QRect row = hole->geometry();
        const auto redIn = [&](int top, int bottom) {
            int red = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    red += isRing(shot.pixel(x, y));
            return red;
        };
        QVERIFY(redIn(box.top(), row.top() - 1) > 3);
        QVERIFY(redIn(row.bottom() + 1, box.bottom()) > 3);
        QVERIFY(redIn(box.top(), box.bottom()) > 40);
        const QPoint middle = hole->geometry().center();
        const QPoint filled = position == 9 ? QPoint(middle.x() - 7, middle.y())
                              : position >= 7 ? QPoint(middle.x() + (flip ? 6 : -6), middle.y())
                                              : middle;
        QCOMPARE(qGray(shot.pixel(filled)), 0);
    }

    // Marking another hole moves the one ring, and says so; clearing hides
    // it, as does position 0 (no hole to name).
    void movesAndClears()
    {
        test::AccessibilityEvents events;
        drawChart(m_chart, showFingering("CCCCCCCCO", 1, ViewMode::Both, 0, true));
        markHole(m_chart, 4, 0);
        HoleMark* mark = m_chart.holeMark;
        QCOMPARE(mark->position(), 4);
        events.clear();
        markHole(m_chart, 2, 1);
        QCOMPARE(m_host->findChildren<HoleMark*>().size(), 1);
        QCOMPARE(accessibleName(mark), QString("Hole 1 marked"));
        QCOMPARE(mark->geometry().center(), closedHole(2, true)->geometry().center());
        QVERIFY(mark->downSet());
        QVERIFY(events.contains(mark, QAccessible::NameChanged));

        clearHoleMark(m_chart);
        QVERIFY(!mark->isVisible());
        QCOMPARE(mark->position(), 0);

        markHole(m_chart, 9, 0);
        QVERIFY(mark->isVisible());
        markHole(m_chart, 0, 0);
        QVERIFY(!mark->isVisible());
        markHole(m_chart, 10, 1);
        QVERIFY(!mark->isVisible());
    }

    // The ring lets clicks reach what lies under it.
    void letsClicksThrough()
    {
        markHole(m_chart, 1, 0);
        const QPoint at = m_chart.holeMark->geometry().center();
        QVERIFY(m_host->childAt(at) != m_chart.holeMark);
    }
};

QTEST_MAIN(HoleMarkWindowTest)
#include "HoleMarkWindowTest.moc"
