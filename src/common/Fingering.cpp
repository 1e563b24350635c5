/*
 * Hands out the built-in fingering table, one nine-letter string per note index, built once and
 * shared by reference.
 */
#include "Fingering.h"

namespace fm {

const std::array<std::string, 29>& defaultFingering()
{
    // Built on the first call; the returned reference stays valid afterwards.
    static const std::array<std::string, 29> table{
        kAllOpenFingering,
        "CCCCCCCCO", "CCCCCCCHO", "CCCCCCCOO", "CCCCCCHOO", "CCCCCCOOO", "CCCCCOCCO", "CCCCOCCOO",
        "CCCCOOOOO", "CCCOCCOOO", "CCCOOOOOO", "CCOCCOOOO", "CCOOOOOOO", "COCOOOOOO", "OCCOOOOOO",
        "OOCOOOOOO", "OOCCCCCOO", "HCCCCCOOO", "HCCCCOCOO", "HCCCOCOOO", "HCCCOOOOO", "HCCOOCOOO",
        "HCCOOOOOO", "HCCOCCCOO", "HCCOCCOOO", "HCOOCCOOO", "HCOCCOCOC", "HCOCCOCOO", "HCOCOOOOO",
    };
    return table;
}

} // namespace fm
