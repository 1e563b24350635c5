// The recording reader takes mono 16-bit PCM at 44100/s and names the fault
// of anything else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/WavFile.h"

namespace fm {
namespace {

// Writes v little-endian into b[at] and b[at+1]; b must already be that long, because nothing is
// resized.
void poke16(std::vector<std::byte>& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::byte>(v);
    b[at + 1] = static_cast<std::byte>(v >> 8);
}

// The four-byte form, low byte first: for example, 44100 becomes 0x44, 0xAC, 0x00, 0x00.
void poke32(std::vector<std::byte>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::byte>(v >> (8 * i));
}

// A RIFF chunk: four tag bytes, a 32-bit size, then size body bytes of 0x55, plus one pad byte
// when size is odd. For example, chunk("LIST", 3) is 12 bytes long but declares size 3.
std::vector<std::byte> chunk(const char* tag, std::size_t size)
{
    std::vector<std::byte> c(8 + size + size % 2, std::byte{0x55});
    for (int i = 0; i < 4; ++i)
        c[static_cast<std::size_t>(i)] = static_cast<std::byte>(tag[i]);
    poke32(c, 4, static_cast<std::uint32_t>(size));
    return c;
}

// Zero, plus and minus one, and both 16-bit extremes check the sign and the byte order of each
// sample.
const std::vector<std::int16_t> kSamples{0, 1, -1, 32767, -32768, 1234, -4321};

// Empty when it worked, else the message.
template <typename T>
std::string errorOf(const Result<T>& result)
{
    // An empty string stands for success, so every case compares a single string.
    return result ? std::string() : result.error().message;
}

// A folder of this test's own, removed afterwards.
class ScratchDir {
public:
    // The process id in the name keeps concurrent test processes out of each other's folders.
    ScratchDir() : m_path(std::filesystem::temp_directory_path() / ("wavfile-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST(WavFile, RoundTrip)
{
    const auto bytes = encodeMonoWav(kSamples);
    // A 12-byte RIFF header, a 24-byte format chunk and an 8-byte data header make the fixed 44;
    // after them come two bytes per sample.
    EXPECT_EQ(bytes.size(), 44 + 2 * kSamples.size());
    const auto read = parseMonoWav(bytes);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, kSamples);

    const ScratchDir dir;
    const auto path = dir.path() / "round.wav";
    EXPECT_EQ(errorOf(writeMonoWav(path, kSamples)), "");
    const auto fromFile = readMonoWav(path);
    ASSERT_TRUE(fromFile) << fromFile.error().message;
    EXPECT_EQ(*fromFile, kSamples);
}

TEST(WavFile, Forms)
{
    using Edit = std::function<void(std::vector<std::byte>&)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* error; // empty: readable
    };
    // Offset 36 is where the data chunk header begins, so any chunk inserted here lies between the
    // format chunk and the data.
    const auto insertBeforeData = [](std::vector<std::byte>& b, const std::vector<std::byte>& extra) {
        b.insert(b.begin() + 36, extra.begin(), extra.end());
    };
    // In the encoded file, offset 20 holds the format tag, 22 the channel count, 24 the sample
    // rate, 34 the bits per sample and 40 the data length; each failing case alters one of these
    // or the file's extent.
    const Case cases[] = {
        {"as written", [](auto&) {}, ""},
        {"odd-sized chunk before the data is skipped with its pad byte",
         [&](auto& b) { insertBeforeData(b, chunk("LIST", 3)); }, ""},
        {"extensible header saying PCM",
         [](auto& b) {
             // A 40-byte format body: its first 16 bytes are copied from the plain format body,
             // the tag is set to 0xFFFE, and the two bytes at body offset 24 are set to 1 to say
             // PCM. It then replaces the 24 bytes of the original format chunk.
             auto ext = chunk("fmt ", 40);
             std::copy(b.begin() + 20, b.begin() + 36, ext.begin() + 8);
             poke16(ext, 8, 0xFFFE);
             poke16(ext, 8 + 24, 1);
             b.erase(b.begin() + 12, b.begin() + 36);
             b.insert(b.begin() + 12, ext.begin(), ext.end());
         },
         ""},
        {"streamed, length 0: read to the end", [](auto& b) { poke32(b, 40, 0); }, ""},
        {"streamed, length 0xFFFFFFFF: read to the end", [](auto& b) { poke32(b, 40, 0xFFFFFFFF); }, ""},
        {"stereo", [](auto& b) { poke16(b, 22, 2); }, "not mono (2 channels)"},
        {"48000/s", [](auto& b) { poke32(b, 24, 48000); }, "sample rate 48000 Hz, not 44100 Hz"},
        {"8-bit", [](auto& b) { poke16(b, 34, 8); }, "not 16-bit (8 bits per sample)"},
        {"float", [](auto& b) { poke16(b, 20, 3); }, "not PCM (format 3)"},
        {"truncated data", [](auto& b) { b.resize(b.size() - 3); }, "truncated data"},
        {"cut inside the header", [](auto& b) { b.resize(30); }, "truncated format chunk"},
        {"no data chunk", [](auto& b) { b.resize(36); }, "no data chunk"},
        {"no format chunk", [](auto& b) { b.erase(b.begin() + 12, b.begin() + 36); }, "data before the format chunk"},
        {"not RIFF", [](auto& b) { b[0] = std::byte{'X'}; }, "not a WAV file"},
        {"RIFF but not WAVE", [](auto& b) { b[8] = std::byte{'A'}; }, "not a WAV file"},
        {"empty", [](auto& b) { b.clear(); }, "not a WAV file"},
    };
    // Each case edits a fresh encoding, so edits never accumulate; any case that still reads must
    // give back the original samples.
    for (const Case& c : cases) {
        auto bytes = encodeMonoWav(kSamples);
        c.edit(bytes);
        const auto read = parseMonoWav(bytes);
        EXPECT_EQ(errorOf(read), c.error) << c.name;
        if (read) {
            EXPECT_EQ(*read, kSamples) << c.name;
        }
    }
}

TEST(WavFile, ReadFailuresSayWhy)
{
    const ScratchDir dir;
    const auto text = dir.path() / "notes.txt";
    // A text file opens without trouble, so its failure has to come from the header check.
    std::ofstream(text) << "C D E F G\n";
    const struct {
        std::filesystem::path path;
        const char* error;
    } cases[] = {
        {"/nonexistent/none.wav", "cannot open (No such file or directory)"},
        {dir.path(), "is a directory"},
        {text, "not a WAV file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(readMonoWav(c.path)), c.error) << c.path;
}

// Permissions do not stop root, so the failures come from paths nobody can
// write, and a device that is always full.
TEST(WavFile, WriteFailuresSayWhy)
{
    const ScratchDir dir;
    const auto missing = dir.path() / "no" / "such.wav";
    const struct {
        std::filesystem::path path;
        std::string error;
    } cases[] = {
        {missing, "cannot create " + missing.string() + " (No such file or directory)"},
        {dir.path(), "cannot create " + dir.path().string() + " (Is a directory)"},
        {"/dev/full", "cannot write /dev/full (No space left on device)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(writeMonoWav(c.path, kSamples)), c.error) << c.path;
    // A failed create must leave behind no parent folder.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

} // namespace
} // namespace fm
