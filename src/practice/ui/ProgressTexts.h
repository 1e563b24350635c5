#pragma once

#include <QString>

#include <optional>

#include "practice/ProgressReport.h"

// How the Progress window words a report's figures, in its table, its heat
// map's descriptions and its printout alike.
namespace fm {

// "C4", or both names of a black key: "F#5/Gb5".
QString progressNoteName(char recorder, int note);
// "80%", "1.2 s", "+12 pts", "+8"; "—" for a figure that is not known.
inline const QString kNoFigure = QStringLiteral("—");
QString percentText(std::optional<double> fraction);
QString secondsText(std::optional<int> ms);
QString trendText(std::optional<double> points);
QString centsText(std::optional<double> cents, bool signedFigure);
// What the heat map says of a note: "F#5/Gb5: 80% right, median 1.2 s",
// or "C4: never asked".
QString noteSummary(const ProgressReport& report, int note);
// "soprano recorder" or "alto recorder", and "the last 30 days".
QString recorderText(char recorder);
QString periodText(ProgressPeriod period);

} // namespace fm
