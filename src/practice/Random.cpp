/*
 * Seeds the generator from the wall clock's tick count since the epoch.
 */
#include "Random.h"

#include <chrono>

namespace fm {

std::uint64_t clockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace fm
