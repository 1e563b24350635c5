#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "practice/ProgressReport.h"

class QWidget;

namespace fm {

// Makes the Progress window's plot of a report under `parent`, or says why
// there is none.
using ProgressPlotMaker = std::function<Result<QWidget*>(QWidget* parent, const ProgressReport& report)>;

// The plot from the module (ProgressPlotModule.h), looked for among
// `candidates` (empty: the program's usual places) when first asked for.
ProgressPlotMaker modulePlotMaker(std::vector<std::string> candidates = {});

} // namespace fm
