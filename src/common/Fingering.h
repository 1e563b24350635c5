#pragma once

#include <array>
#include <string>

namespace fm {

// Nine letters, one per position: thumb hole, holes two to eight, bell; each
// "O" open, "C" closed or "H" pinched/half.
inline constexpr const char* kAllOpenFingering = "OOOOOOOOO";

// Built-in fingering of the i-th note from the lowest (index 1..28), the same
// for both recorders. Entry 0 is the all-open idle fingering.
const std::array<std::string, 29>& defaultFingering();

} // namespace fm
