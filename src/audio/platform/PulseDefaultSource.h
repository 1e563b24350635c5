#pragma once

#include <optional>
#include <string>

namespace fm {

// The name of the sound server's default input source, asked through
// libpulse (the server named by PULSE_SERVER, or the session's). Nothing when
// no server answers within a second or so.
std::optional<std::string> pulseDefaultSourceName();

// Whether a libpulse error code means that no server answers at all (no
// daemon, nothing on its socket), not that a running server refused.
bool isNoServerError(int paError);

// Whether the sound server answers a connection (never starting one), a
// second or so at most. User-interface thread; blocks while it asks.
bool soundServerAnswers();

} // namespace fm
