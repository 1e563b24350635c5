/*
 * Reads and writes mono 16-bit PCM WAV data at 44100 samples a second. WavReader::open walks the
 * RIFF chunks from any ByteSource and checks the format chunk before it accepts the data chunk.
 * read then pulls samples from the same source piece by piece, counting down the data length when
 * one is known. readAll, behind parseMonoWav and readMonoWav, drains a reader into one vector.
 * encodeMonoWav puts a 44-byte header in front of the samples, and writeMonoWav stores those
 * bytes.
 */
#include "audio/WavFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace fm {

namespace {

std::uint32_t le32(std::span<const std::byte> b, std::size_t at)
{
    // Little-endian: the byte at `at` is the lowest.
    return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8 |
           std::to_integer<std::uint32_t>(b[at + 2]) << 16 | std::to_integer<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(std::span<const std::byte> b, std::size_t at)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) | std::to_integer<unsigned>(b[at + 1]) << 8);
}

bool tagIs(std::span<const std::byte> b, std::size_t at, const char* tag)
{
    // Compares exactly four bytes; no terminator is involved.
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

void put32(std::vector<std::byte>& out, std::uint32_t v)
{
    // Least significant byte first, as RIFF stores numbers.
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

namespace {

// The input as the header parser sees it: exact reads, and a count of what
// has gone by.
struct Input {
    ByteSource& source;
    std::uint64_t consumed = 0;

    // False when the input ends first.
    Result<bool> take(std::span<std::byte> out)
    {
        std::size_t got = 0;
        // Loops because a source may give fewer bytes than asked; consumed counts even the bytes
        // of a read that then runs out.
        while (got < out.size()) {
            const auto n = source(out.subspan(got));
            if (!n)
                return n.error();
            if (*n == 0)
                return false;
            got += *n;
            consumed += *n;
        }
        return true;
    }

    Result<bool> skip(std::uint64_t count)
    {
        std::byte scrap[4096];
        while (count > 0) {
            // Pieces of at most 4096 bytes, so skipping a chunk of any size needs no more memory.
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof scrap));
            const auto got = take(std::span(scrap, piece));
            // A read error and the input's end both stop the skip and pass straight back.
            if (!got || !*got)
                return got;
            count -= piece;
        }
        return true;
    }
};

// Writers that stream cannot know the length when they write the header.
constexpr std::uint32_t kUnknownSizes[] = {0, 0xFFFFFFFF};

ByteSource fileSource(std::shared_ptr<std::FILE> file)
{
    return [file = std::move(file)](std::span<std::byte> out) -> Result<std::size_t> {
        // errno is cleared so that a value left by an earlier call is not reported; when fread
        // sets none, EIO is reported.
        errno = 0;
        const std::size_t got = std::fread(out.data(), 1, out.size(), file.get());
        if (got < out.size() && std::ferror(file.get())) {
            const int error = errno != 0 ? errno : EIO;
            return Error{std::string("cannot read (") + std::strerror(error) + ")"};
        }
        return got;
    };
}

} // namespace

Result<WavReader> WavReader::open(ByteSource source, std::optional<std::uint64_t> totalBytes)
{
    Input in{source};
    std::array<std::byte, 12> riff{};
    auto got = in.take(riff);
    if (!got)
        return got.error();
    // The 12 bytes are the RIFF tag, the overall size, which is not checked, and the WAVE tag.
    if (!*got || !tagIs(riff, 0, "RIFF") || !tagIs(riff, 8, "WAVE"))
        return Error{"not a WAV file"};

    bool haveFormat = false;
    // Running out of chunks names whichever required chunk was still missing.
    const auto ended = [&] { return Error{haveFormat ? "no data chunk" : "no format chunk"}; };
    for (;;) {
        std::array<std::byte, 8> head{};
        got = in.take(head);
        if (!got)
            return got.error();
        if (!*got)
            return ended();
        const std::uint32_t size = le32(head, 4);
        if (tagIs(head, 0, "fmt ")) {
            // 16 bytes hold every field read below; a shorter chunk cannot carry them.
            if (size < 16)
                return Error{"truncated format chunk"};
            // Only the first 26 bytes matter, whatever the chunk's length.
            std::array<std::byte, 26> fields{};
            // For example, a 40-byte chunk keeps 26 bytes and skips 14, while a 16-byte one keeps
            // 16 and leaves the subformat bytes zero.
            const std::size_t kept = std::min<std::size_t>(size, fields.size());
            got = in.take(std::span(fields).first(kept));
            if (got && *got)
                got = in.skip(size - kept);
            if (!got)
                return got.error();
            if (!*got)
                return Error{"truncated format chunk"};
            const std::uint16_t format = le16(fields, 0);
            const std::uint16_t channels = le16(fields, 2);
            const std::uint32_t rate = le32(fields, 4);
            // Offsets within the chunk: 0 format tag, 2 channels, 4 sample rate, 14 bits per
            // sample; byte rate and block align in between are not checked.
            const std::uint16_t bits = le16(fields, 14);
            // An extensible header still says PCM in the first two bytes of its subformat.
            const bool pcm = format == kFormatPcm ||
                             (format == kFormatExtensible && size >= 26 && le16(fields, 24) == kFormatPcm);
            if (!pcm)
                return Error{"not PCM (format " + std::to_string(format) + ")"};
            if (channels != 1)
                return Error{"not mono (" + std::to_string(channels) + " channels)"};
            if (bits != 16)
                return Error{"not 16-bit (" + std::to_string(bits) + " bits per sample)"};
            if (rate != static_cast<std::uint32_t>(kWavSampleRate))
                return Error{"sample rate " + std::to_string(rate) + " Hz, not 44100 Hz"};
            haveFormat = true;
        } else if (tagIs(head, 0, "data")) {
            // The samples cannot be checked without the format, so the order of the two chunks
            // matters.
            if (!haveFormat)
                return Error{"data before the format chunk"};
            // The source moves into the reader, which starts at the first sample because the
            // header has been read exactly.
            WavReader reader(std::move(source));
            if (std::ranges::find(kUnknownSizes, size) == std::end(kUnknownSizes)) {
                // For example, a 1000-byte input with 44 bytes consumed has 956 left, so a data
                // size of 1000 is refused; the first test keeps the subtraction from wrapping.
                const bool shortInput = totalBytes && (in.consumed > *totalBytes || size > *totalBytes - in.consumed);
                // An odd length cannot hold whole 16-bit samples.
                if (size % 2 != 0 || shortInput)
                    return Error{"truncated data"};
                reader.m_dataLeft = size;
            }
            return reader;
        } else {
            // Chunks other than format and data are skipped unread.
            got = in.skip(size);
            if (!got)
                return got.error();
            if (!*got)
                return Error{"truncated chunk"};
        }
        // Reached after a format chunk or a skipped one; the data chunk has already returned.
        if (size & 1U) { // chunks are padded to even length
            got = in.skip(1);
            if (!got)
                return got.error();
            if (!*got)
                return ended();
        }
    }
}

Result<WavReader> WavReader::open(const std::filesystem::path& path)
{
    // Reading a directory through a stream throws; stdio just fails.
    std::error_code ec;
    // If the check itself fails, ec is set and it returns false, so fopen gets to report the
    // problem.
    if (std::filesystem::is_directory(path, ec))
        return Error{"is a directory"};
    std::FILE* opened = std::fopen(path.c_str(), "rb");
    if (!opened)
        return Error{std::string("cannot open (") + std::strerror(errno) + ")"};
    // The shared pointer goes into the source's closure, so the file closes when the last copy of
    // the source, inside the reader, is gone.
    const std::shared_ptr<std::FILE> file(opened, [](std::FILE* f) { std::fclose(f); });
    // Only a plain file knows its length; a pipe or a device is read to its end.
    std::optional<std::uint64_t> total;
    struct stat info {};
    // Only for a regular file does st_size become totalBytes; otherwise total stays empty and no
    // length check is made at open.
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode))
        total = static_cast<std::uint64_t>(info.st_size);
    return open(fileSource(file), total);
}

Result<std::size_t> WavReader::read(std::span<std::int16_t> out)
{
    // Two bytes a sample. For example, a span of 4096 samples asks for 8192 bytes, but with only
    // 100 data bytes left it asks for 100, which give 50 samples.
    std::size_t want = out.size() * 2;
    if (m_dataLeft)
        want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *m_dataLeft));
    m_raw.resize(want);
    std::size_t got = 0;
    // Repeated reads, because the source may deliver fewer bytes than asked before its end.
    while (got < want) {
        const auto n = m_source(std::span(m_raw).subspan(got, want - got));
        if (!n)
            return n.error();
        if (*n == 0)
            break;
        got += *n;
    }
    if (m_dataLeft) {
        *m_dataLeft -= got;
        if (got < want)
            return Error{"truncated data"};
    }
    // An odd byte can only be the last of an input of unknown length.
    const std::size_t samples = got / 2;
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(le16(m_raw, 2 * i));
    return samples;
}

namespace {

Result<std::vector<std::int16_t>> readAll(Result<WavReader> reader)
{
    if (!reader)
        return reader.error();
    std::vector<std::int16_t> samples;
    std::size_t at = 0;
    for (;;) {
        // The vector grows by 65536 samples each pass and the reader fills the new tail; at holds
        // how many of them are real.
        samples.resize(at + 65536);
        const auto got = reader->read(std::span(samples).subspan(at));
        if (!got)
            return got.error();
        at += *got;
        if (*got == 0)
            break;
    }
    // Trims the unfilled tail left by the last pass.
    samples.resize(at);
    return samples;
}

} // namespace

Result<std::vector<std::int16_t>> parseMonoWav(std::span<const std::byte> bytes)
{
    std::size_t at = 0;
    ByteSource source = [bytes, &at](std::span<std::byte> out) -> Result<std::size_t> {
        // Never more than what is left, so the source gives 0 once the span is used up.
        const std::size_t n = std::min(out.size(), bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
        at += n;
        return n;
    };
    // The span's size is the known total, so a data chunk longer than the bytes is refused at
    // open.
    return readAll(WavReader::open(std::move(source), bytes.size()));
}

Result<std::vector<std::int16_t>> readMonoWav(const std::filesystem::path& path)
{
    return readAll(WavReader::open(path));
}

std::vector<std::byte> encodeMonoWav(std::span<const std::int16_t> samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data. For
    // example, 1000 samples give 2000 data bytes, 2036 here and a 2044-byte file.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // A plain PCM format chunk is 16 bytes: format, 1 channel, rate, byte rate (rate × 2), block
    // align 2 and 16 bits.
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
    // The first failure is the one reported: a close error is only kept when writing went through.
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
