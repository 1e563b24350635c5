#pragma once

#include <string>

namespace fm {

// What the learner calls a position 1..9 of a fingering string. The help
// reads the chart from the top as the thumb hole, then "the first hole" and
// on, so the finger holes (positions 2..8) are Hole 1..7; then the bell.
// Empty outside 1..9.
std::string holeName(int position);

} // namespace fm
