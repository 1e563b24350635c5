#pragma once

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
