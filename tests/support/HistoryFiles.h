#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// What the history's tests share: a fixed moment, reading a file back, and
// a way round root's right to write anywhere.
namespace fm::test {

// 2026-12-14 09:30 UTC: damaged and forgotten files are named for that day.
inline constexpr std::int64_t kHistoryNow = 1797240600000;

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `sql` on the file through a connection of the test's own; the first
// column of the last row, or "" when there is none.
inline std::string query(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string out;
    sqlite3_stmt* st = nullptr;
    const char* rest = sql.c_str();
    while (*rest && sqlite3_prepare_v2(db, rest, -1, &st, &rest) == SQLITE_OK && st) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Root may write any file, so cases about files the learner cannot write
// run as nobody while this lives.
class RunAsNobody {
public:
    RunAsNobody()
    {
        if (::geteuid() == 0)
            m_dropped = ::seteuid(65534) == 0;
    }
    ~RunAsNobody()
    {
        if (m_dropped)
            [[maybe_unused]] int rc = ::seteuid(0);
    }
    RunAsNobody(const RunAsNobody&) = delete;
    RunAsNobody& operator=(const RunAsNobody&) = delete;

private:
    bool m_dropped = false;
};

} // namespace fm::test
