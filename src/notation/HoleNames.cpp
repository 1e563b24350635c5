/*
 * Maps positions 1..9 to spoken names: position 2 gives "Hole 1", 8 gives "Hole 7".
 */
#include "HoleNames.h"

namespace fm {

std::string holeName(int position)
{
    if (position == 1)
        return "Thumb hole";
    if (position >= 2 && position <= 8)
        return "Hole " + std::to_string(position - 1);
    if (position == 9)
        return "Bell";
    return {};
}

} // namespace fm
