// The Progress window's plot, in a module of its own (ProgressPlotModule.h):
// accuracy and median response per day, and the drills' scores.
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "practice/platform/ProgressPlotModule.h"

namespace {

// Half a day: each day's points sit this far past the day's start, and each drill's end is pulled
// back by it when the date span is found.
constexpr std::int64_t kHalfDayMs = 12LL * 60 * 60 * 1000;

// The calendar date of an epoch time in the locale's short form; QDateTime takes it in local time.
QString dayText(qint64 ms)
{
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms).date(), QLocale::ShortFormat);
}

// What a screen reader hears of the plot: the span and the ends of each line.
QString describe(const fm::DayProgress* days, int dayCount, const fm::DrillMark* drills, int drillCount)
{
    // With both lists empty, the description still says something.
    if (dayCount == 0 && drillCount == 0)
        return "No answers in this period";
    QString text;
    if (dayCount > 0) {
        const auto percent = [](const fm::DayProgress& d) {
            // A day with no answers counts as 0% instead of dividing by zero. For example, 7 right
            // of 9 gives qRound(77.8) = 78.
            return d.answers > 0 ? qRound(100.0 * d.right / d.answers) : 0;
        };
        text = QString("%1 days with answers, from %2 to %3; accuracy %4% on the first, %5% on the last")
                   .arg(dayCount)
                   .arg(dayText(days[0].dayStartMs), dayText(days[dayCount - 1].dayStartMs))
                   .arg(percent(days[0]))
                   .arg(percent(days[dayCount - 1]));
    }
    if (drillCount > 0) {
        int best = 0;
        for (int i = 0; i < drillCount; ++i)
            best = std::max(best, drills[i].score);
        // The separator is empty when no day text came first, so a description of drills only
        // starts without "; ".
        text += QString("%1%2 drills, best score %3, last score %4")
                    .arg(text.isEmpty() ? "" : "; ")
                    .arg(drillCount)
                    .arg(best)
                    .arg(drills[drillCount - 1].score);
    }
    return text;
}

// One pass over the days and drills fills the three series and finds the date span, the slowest
// median and the best score. These then size the four axes, and everything is attached and wrapped
// in a view under parent.
QWidget* create(QWidget* parent, const fm::DayProgress* days, int dayCount, const fm::DrillMark* drills,
                int drillCount)
{
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    auto* accuracy = new QLineSeries;
    accuracy->setName("Accuracy (%)");
    auto* response = new QLineSeries;
    response->setName("Median response (s)");
    auto* scores = new QScatterSeries;
    scores->setName("Drill score");
    scores->setMarkerSize(9);
    QPen accuracyPen(QColor(0x21, 0x66, 0xAC), 2);
    accuracy->setPen(accuracyPen);
    accuracy->setPointsVisible(true);
    QPen responsePen(QColor(0xB2, 0x18, 0x2B), 2, Qt::DashLine);
    response->setPen(responsePen);
    response->setPointsVisible(true);
    scores->setColor(QColor(0x1B, 0x78, 0x37));
    scores->setMarkerShape(QScatterSeries::MarkerShapeRectangle);

    // Starts from an inverted span so that the first value sets both ends; if nothing is seen,
    // first stays above last.
    std::int64_t first = INT64_MAX, last = INT64_MIN;
    double slowest = 0;
    int best = 0;
    for (int i = 0; i < dayCount; ++i) {
        const fm::DayProgress& d = days[i];
        first = std::min(first, d.dayStartMs);
        last = std::max(last, d.dayStartMs);
        // The day's points stand at its middle.
        const qreal x = qreal(d.dayStartMs + kHalfDayMs);
        // A day without answers adds no accuracy point, and one without a median adds no response
        // point, so the lines skip those days rather than dropping to zero.
        if (d.answers > 0)
            accuracy->append(x, 100.0 * d.right / d.answers);
        if (d.medianResponseMs) {
            response->append(x, *d.medianResponseMs / 1000.0);
            slowest = std::max(slowest, *d.medianResponseMs / 1000.0);
        }
    }
    for (int i = 0; i < drillCount; ++i) {
        // Drills enter the span half a day early. With the range end at last plus a day, a drill
        // at the end lies half a day inside the right edge.
        first = std::min(first, drills[i].endMs - kHalfDayMs);
        last = std::max(last, drills[i].endMs - kHalfDayMs);
        scores->append(qreal(drills[i].endMs), drills[i].score);
        best = std::max(best, drills[i].score);
    }
    // With no points at all, the axis shows the current moment instead of an inverted range.
    if (first > last)
        first = last = QDateTime::currentMSecsSinceEpoch();

    chart->addSeries(accuracy);
    chart->addSeries(response);
    chart->addSeries(scores);

    auto* dates = new QDateTimeAxis;
    // Spans longer than 300 days are labelled by month and year, shorter ones by day and month.
    dates->setFormat(last - first > 300LL * 24 * 3600 * 1000 ? "MMM yyyy" : "d MMM");
    // The right end is last plus a whole day. For example, one day starting at D gives the range D
    // to D+24h, with its point at D+12h.
    dates->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last + 2 * kHalfDayMs));
    // One tick more than the number of days, between 2 and 7: three days give 4 ticks, and twenty
    // days give 7.
    dates->setTickCount(std::clamp(dayCount + 1, 2, 7));
    dates->setTitleText("Day");
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat("%d%%");
    percent->setTitleText("Accuracy");
    percent->setTickCount(6);
    auto* seconds = new QValueAxis;
    // Leaves a fifth of headroom above the slowest median, rounded up to a whole second and at
    // least 1: a slowest of 2.4 s gives ceil(2.88) = 3 s.
    seconds->setRange(0, std::max(1.0, std::ceil(slowest * 1.2)));
    seconds->setLabelFormat("%.1f s");
    seconds->setTitleText("Median response");
    seconds->setGridLineVisible(false);
    auto* points = new QValueAxis;
    // Leaves a fifth plus one of headroom above the best score, at least 10: a best of 40 gives 40
    // + 8 + 1 = 49 before the round steps.
    points->setRange(0, std::max(10, best + best / 5 + 1));
    points->setLabelFormat("%d");
    points->setTitleText("Drill score");
    points->setGridLineVisible(false);

    // Round steps: whole seconds, scores by fives.
    seconds->applyNiceNumbers();
    points->applyNiceNumbers();
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    chart->addAxis(seconds, Qt::AlignRight);
    chart->addAxis(points, Qt::AlignRight);
    // Every series shares the date axis, then each gets the value axis its numbers are drawn
    // against.
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(accuracy), static_cast<QAbstractSeries*>(response),
                               static_cast<QAbstractSeries*>(scores)})
        s->attachAxis(dates);
    accuracy->attachAxis(percent);
    response->attachAxis(seconds);
    scores->attachAxis(points);
    // The score axis is hidden when there are no drills, while the empty scatter series stays
    // attached.
    points->setVisible(drillCount > 0);

    auto* view = new QChartView(chart, parent);
    view->setObjectName("ProgressPlot");
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setMinimumSize(360, 240);
    view->setAccessibleName("Accuracy and median response per day");
    view->setAccessibleDescription(describe(days, dayCount, drills, drillCount));
    // Tab reaches it, so that a screen reader reads its description.
    view->setFocusPolicy(Qt::TabFocus);
    return view;
}

// The table handed to the loader; its version has to equal the loader's kFmProgressPlotVersion, or
// the loader refuses it.
const FmProgressPlotCalls kCalls{kFmProgressPlotVersion, create};

} // namespace

// Exported with C linkage and default visibility so the loader can look it up by name. It returns
// the address of a static table, which needs no freeing.
extern "C" __attribute__((visibility("default"))) const FmProgressPlotCalls* fipplemate_progress_plot_calls()
{
    return &kCalls;
}
