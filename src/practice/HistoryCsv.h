#pragma once

#include "common/Result.h"
#include "practice/PracticeHistory.h"

#include <cstdint>
#include <string>
#include <string_view>

// The answer history as a CSV file (RFC 4180) for a spreadsheet: one row
// per answer of both recorders, oldest first, under a header row.
namespace fm {

// One field as written: quoted, with its quotes doubled, when it holds a
// comma, a quote, CR or LF; as it is otherwise.
std::string csvField(std::string_view text);

// A moment as ISO 8601 in UTC with milliseconds, "2026-12-14T09:30:05.123Z".
std::string isoTimeUtc(std::int64_t ms);

// Writes the whole history to `csvPath`, replacing a file there. The rows go
// to a file beside it that takes the name only once all are written, so a
// failed export leaves the folder as it was.
Status exportHistoryCsv(PracticeHistory& history, const std::string& csvPath);

} // namespace fm
