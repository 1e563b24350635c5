#include "audio/WavFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fm {

namespace {

std::uint32_t le32(std::span<const std::byte> b, std::size_t at)
{
    return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8 |
           std::to_integer<std::uint32_t>(b[at + 2]) << 16 | std::to_integer<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(std::span<const std::byte> b, std::size_t at)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) | std::to_integer<unsigned>(b[at + 1]) << 8);
}

bool tagIs(std::span<const std::byte> b, std::size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

void put32(std::vector<std::byte>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(v >> (8 * i)));
}

void put16(std::vector<std::byte>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::byte>(v));
    out.push_back(static_cast<std::byte>(v >> 8));
}

void putTag(std::vector<std::byte>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

} // namespace

Result<std::vector<std::int16_t>> parseMonoWav(std::span<const std::byte> bytes)
{
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
        return Error{"not a WAV file"};

    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t left = bytes.size() - body;
        if (tagIs(bytes, at, "fmt ")) {
            if (size < 16 || size > left)
                return Error{"truncated format chunk"};
            const std::uint16_t format = le16(bytes, body);
            const std::uint16_t channels = le16(bytes, body + 2);
            const std::uint32_t rate = le32(bytes, body + 4);
            const std::uint16_t bits = le16(bytes, body + 14);
            // An extensible header still says PCM in the first two bytes of its subformat.
            const bool pcm = format == kFormatPcm ||
                             (format == kFormatExtensible && size >= 26 && le16(bytes, body + 24) == kFormatPcm);
            if (!pcm)
                return Error{"not PCM (format " + std::to_string(format) + ")"};
            if (channels != 1)
                return Error{"not mono (" + std::to_string(channels) + " channels)"};
            if (bits != 16)
                return Error{"not 16-bit (" + std::to_string(bits) + " bits per sample)"};
            if (rate != static_cast<std::uint32_t>(kWavSampleRate))
                return Error{"sample rate " + std::to_string(rate) + " Hz, not 44100 Hz"};
            haveFormat = true;
        } else if (tagIs(bytes, at, "data")) {
            if (!haveFormat)
                return Error{"data before the format chunk"};
            if (size > left || size % 2 != 0)
                return Error{"truncated data"};
            std::vector<std::int16_t> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(le16(bytes, body + 2 * i));
            return samples;
        }
        if (size > left)
            return Error{"truncated chunk"};
        at = body + size + (size & 1U); // chunks are padded to even length
    }
    return Error{haveFormat ? "no data chunk" : "no format chunk"};
}

Result<std::vector<std::int16_t>> readMonoWav(const std::filesystem::path& path)
{
    // Reading a directory through a stream throws; stdio just fails.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return Error{"is a directory"};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Error{std::string("cannot open (") + std::strerror(errno) + ")"};
    std::vector<std::byte> raw;
    std::byte chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        raw.insert(raw.end(), chunk, chunk + got);
    const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0)
        return Error{std::string("cannot read (") + std::strerror(error) + ")"};
    return parseMonoWav(raw);
}

std::vector<std::byte> encodeMonoWav(std::span<const std::int16_t> samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (const std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Status writeMonoWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate)
{
    // stdio rather than a stream: its failures leave errno to say why.
    const auto bytes = encodeMonoWav(samples, sampleRate);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Error{"cannot create " + path.string() + " (" + std::strerror(errno) + ")"};
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = errno;
    // Buffered bytes may only fail to reach the file when it is closed.
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Error{"cannot write " + path.string() + " (" + std::strerror(error) + ")"};
    return {};
}

} // namespace fm
