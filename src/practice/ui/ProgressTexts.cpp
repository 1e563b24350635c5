/*
 * Words a progress report's figures for display as note names, percentages, seconds, trend points
 * and cents. Each of these returns kNoFigure when its figure is unknown. noteSummary and the
 * recorder and period texts build these pieces into the phrases the window and printout use.
 */
#include "ProgressTexts.h"

#include <cmath>

namespace fm {

QString progressNoteName(char recorder, int note)
{
    // The recorder letter becomes a one-character key for the written-note lookups.
    const std::string key(1, recorder);
    QString name = QString::fromStdString(writtenNote(key, note));
    // When pairOf reports a second spelling, it follows a slash and is written with the extra true
    // argument.
    if (pairOf(key, note))
        name += "/" + QString::fromStdString(writtenNote(key, note, true));
    return name;
}

QString percentText(std::optional<double> fraction)
{
    // For example, 0.804 × 100 = 80.4, which rounds to "80%".
    return fraction ? QString("%1%").arg(std::lround(*fraction * 100)) : kNoFigure;
}

QString secondsText(std::optional<int> ms)
{
    // For example, 1234 ms becomes 1.234 and is shown with one decimal as "1.2 s".
    return ms ? QString("%1 s").arg(*ms / 1000.0, 0, 'f', 1) : kNoFigure;
}

QString trendText(std::optional<double> points)
{
    if (!points)
        return kNoFigure;
    const long rounded = std::lround(*points);
    // The sign is taken after rounding, so -0.4 rounds to 0 and reads "±0 pts", while -12.6 reads
    // "−13 pts".
    return QString("%1%2 pts").arg(rounded > 0 ? "+" : rounded < 0 ? "−" : "±").arg(std::labs(rounded));
}

QString centsText(std::optional<double> cents, bool signedFigure)
{
    if (!cents)
        return kNoFigure;
    const long rounded = std::lround(*cents);
    if (!signedFigure)
        return QString::number(rounded);
    // A signed zero shows as "0" with no sign. A spread is always shown unsigned.
    return QString("%1%2").arg(rounded > 0 ? "+" : rounded < 0 ? "−" : "").arg(std::labs(rounded));
}

QString noteSummary(const ProgressReport& report, int note)
{
    const NoteProgress& p = report.notes[static_cast<std::size_t>(note)];
    const QString name = progressNoteName(report.recorder, note);
    if (p.answers == 0)
        return name + ": never asked";
    QString text = QString("%1: %2 right of %3").arg(name, percentText(p.accuracy())).arg(p.answers);
    if (p.medianResponseMs)
        text += ", median " + secondsText(p.medianResponseMs);
    return text;
}

QString recorderText(char recorder)
{
    // Any letter other than 'C' reads as alto.
    return recorder == 'C' ? "soprano recorder" : "alto recorder";
}

QString periodText(ProgressPeriod period)
{
    switch (period) {
    case ProgressPeriod::Days7: return "the last 7 days";
    case ProgressPeriod::Days30: return "the last 30 days";
    case ProgressPeriod::Days90: return "the last 90 days";
    case ProgressPeriod::Everything: return "all the answers so far";
    }
    return {};
}

} // namespace fm
