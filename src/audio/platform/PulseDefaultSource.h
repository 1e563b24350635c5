#pragma once

#include <optional>
#include <string>

namespace fm {

// The name of the sound server's default input source, asked through
// libpulse (the server named by PULSE_SERVER, or the session's). Nothing when
// no server answers within a second or so.
std::optional<std::string> pulseDefaultSourceName();

} // namespace fm
