#pragma once

// The plot of the Progress window is a module of its own, loaded when the
// window first opens: the chart library and the OpenGL libraries it pulls in
// then cost nothing at start. These are the module's entry points; both
// sides are built together, so they share the report's plain structs.

#include "practice/ProgressReport.h"

class QWidget;

extern "C" {

struct FmProgressPlotCalls {
    int version;
    // A plot under `parent` of accuracy and median response per day, with
    // the drills' scores marked. Both lists oldest first; either may be empty.
    QWidget* (*create)(QWidget* parent, const fm::DayProgress* days, int dayCount, const fm::DrillMark* drills,
                       int drillCount);
};

// What the module exports under kFmProgressPlotEntry.
typedef const FmProgressPlotCalls* (*FmProgressPlotEntry)();
}

inline constexpr const char* kFmProgressPlotEntry = "fipplemate_progress_plot_calls";
inline constexpr int kFmProgressPlotVersion = 1;
inline constexpr const char* kFmProgressPlotFile = "fipplemate_progress_plot.so";
