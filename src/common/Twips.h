#pragma once

#include <cmath>

namespace fm {

// Window designs are measured in twips, 1440 to the inch: 15 to a pixel at
// 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Frame and caption that the outer window sizes of the designs include.
inline constexpr int kFrameWidthTwips = 120;
inline constexpr int kFrameHeightTwips = 420;

inline int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

} // namespace fm
