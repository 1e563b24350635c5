// Heard a piece at a time, from a WAV stream, a recording gives the notes
// the whole of it gives at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "audio/NoteScan.h"
#include "common/NoteCatalogue.h"
#include "audio/WavFile.h"

namespace fm {
namespace {

// A bare sine at amplitude 8000 with no ramp, so each tone starts and stops at full level exactly
// where its slice of samples does.
std::vector<std::int16_t> tone(double hz, std::size_t count)
{
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kWavSampleRate));
    return out;
}

std::vector<std::int16_t> silence(std::size_t count) { return std::vector<std::int16_t>(count, 0); }

std::vector<std::int16_t> concat(std::initializer_list<std::vector<std::int16_t>> parts)
{
    std::vector<std::int16_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The detector's block length as a size, so recordings can put notes and silences on or just off
// block edges.
constexpr auto kBlock = static_cast<std::size_t>(kBlockSamples);

// Writes `size` little-endian into bytes 40 to 43, which in a plain 44-byte header is the data
// chunk's length; the readings below use it to claim 0 or 0xFFFFFFFF bytes.
void pokeDataSize(std::vector<std::byte>& wav, std::uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        wav[40 + static_cast<std::size_t>(i)] = static_cast<std::byte>(size >> (8 * i));
}

// A source that hands over at most `piece` bytes a call, as a pipe may.
ByteSource trickle(const std::vector<std::byte>& bytes, std::size_t piece)
{
    // The lambda keeps `bytes` by reference, so the vector must outlive the reader; `at` persists
    // between calls and each call returns the smallest of the room asked for, `piece` and what is
    // left, hence 0 once all is handed over.
    return [&bytes, piece, at = std::size_t{0}](std::span<std::byte> out) mutable -> Result<std::size_t> {
        const std::size_t n = std::min({out.size(), piece, bytes.size() - at});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
        at += n;
        return n;
    };
}

// One "time@position" per note, appended to failure messages.
std::string describe(const std::vector<HeardNote>& notes)
{
    std::string out;
    for (const HeardNote& n : notes)
        out += " " + std::to_string(n.time) + "@" + std::to_string(n.position);
    return out;
}

// Each recording is scanned whole once, then decoded from WAV bytes and fed piece by piece under
// each reading; the two lists must agree exactly in time, position and note. A note lying only in
// the partial block at the end is heard by neither.
TEST(NoteScanner, StreamedHearsWhatTheWholeRecordingGives)
{
    const struct {
        const char* name;
        std::vector<std::int16_t> samples;
        std::size_t notes;
    } recordings[] = {
        {"one note, then a silent block", concat({tone(523.25, 3 * kBlock), silence(kBlock)}), 1},
        {"two notes, the second ended in a partial block, a third sounding at the end",
         concat({tone(659.26, 2 * kBlock + 100), silence(kBlock + 300), tone(880.0, 3 * kBlock), silence(2 * kBlock),
                 tone(1046.5, 5000)}),
         3},
        {"a note cut off by the end", concat({tone(587.33, 4 * kBlock + 77)}), 1},
        {"a note only in the partial block at the end", concat({silence(2 * kBlock), tone(587.33, kBlock - 1)}), 0},
    };
    const struct {
        const char* name;
        // 1 is a marker, never written: the length encodeMonoWav put there stays. 0 and 0xFFFFFFFF
        // leave the reader to read until the input ends.
        std::uint32_t dataSize; // 1: as written
        std::size_t bytePiece;
        std::size_t samplePiece;
    } readings[] = {
        {"whole blocks", 1, 1 << 20, kBlock},
        {"odd bytes at a time, small pieces", 1, 777, 1000},
        {"length 0, read to the end", 0, 4096, kBlock + 3},
        {"length 0xFFFFFFFF, read to the end", 0xFFFFFFFF, 333, 3 * kBlock},
    };
    for (const auto& rec : recordings) {
        const auto whole = scanNotes(rec.samples, "C");
        ASSERT_EQ(whole.size(), rec.notes) << rec.name << describe(whole);
        for (const auto& how : readings) {
            auto bytes = encodeMonoWav(rec.samples);
            // Only the marker value 1 leaves the header alone.
            if (how.dataSize != 1)
                pokeDataSize(bytes, how.dataSize);
            auto reader = WavReader::open(trickle(bytes, how.bytePiece));
            ASSERT_TRUE(reader) << how.name << ": " << reader.error().message;
            NoteScanner scanner("C");
            std::vector<HeardNote> streamed;
            // Sample pieces of 1000 and kBlock + 3 cross block edges, so the scanner must carry
            // partial blocks from one feed to the next.
            std::vector<std::int16_t> piece(how.samplePiece);
            std::size_t total = 0;
            for (;;) {
                const auto got = reader->read(piece);
                ASSERT_TRUE(got) << how.name << ": " << got.error().message;
                // A read of 0 samples ends the stream; any failed read fails the test first.
                if (*got == 0)
                    break;
                total += *got;
                for (const HeardNote& n : scanner.feed(std::span(piece).first(*got)))
                    streamed.push_back(n);
            }
            for (const HeardNote& n : scanner.finish())
                streamed.push_back(n);
            // Even with a bogus length in the header, every sample must come through, no more and
            // no fewer.
            EXPECT_EQ(total, rec.samples.size()) << rec.name << ", " << how.name;
            ASSERT_EQ(streamed.size(), whole.size()) << rec.name << ", " << how.name << describe(streamed);
            for (std::size_t i = 0; i < whole.size(); ++i) {
                // Times are compared exactly, not within a tolerance, so a streamed report must
                // reckon its time just as the whole scan does.
                EXPECT_EQ(streamed[i].time, whole[i].time) << rec.name << ", " << how.name;
                EXPECT_EQ(streamed[i].position, whole[i].position) << rec.name << ", " << how.name;
                EXPECT_EQ(streamed[i].noteIndex, whole[i].noteIndex) << rec.name << ", " << how.name;
            }
        }
    }
}

TEST(NoteScanner, FinishHearsTheNoteSoundingAtTheEnd)
{
    // C5 for two blocks, one silent block, then A5 for three blocks and 500 samples, still
    // sounding when the recording stops.
    const auto recording = concat({tone(523.25, 2 * kBlock), silence(kBlock), tone(880.0, 3 * kBlock + 500)});
    const double end = static_cast<double>(recording.size()) / kWavSampleRate;
    struct Case {
        const char* name;
        NoteDetector::Options options;
        std::vector<std::pair<double, NoteIndex>> fed; // time, note
        std::vector<std::pair<double, NoteIndex>> finished;
    };
    // Each time is when the report was made: the end of its block.
    const double c5Ended = 3.0 * kBlock / kWavSampleRate;
    // Plain: C5 is reported at the end of the silent block where it stopped (3 blocks), index 1,
    // and A5 only by finish, stamped at the recording's end, index 10. Judged while playing: C5 at
    // the end of block 2 and A5, which began at block 3, at the end of block 5.
    const Case cases[] = {
        {"plain: C5 when it ends, A5 at the end of the recording", {}, {{c5Ended, 1}}, {{end, 10}}},
        {"judged while playing: both in their second block, nothing at the end", {.judgeWhilePlaying = true},
         {{2.0 * kBlock / kWavSampleRate, 1}, {5.0 * kBlock / kWavSampleRate, 10}}, {}},
    };
    for (const Case& c : cases) {
        NoteScanner scanner("C", {}, c.options);
        std::vector<std::pair<double, NoteIndex>> fed, finished;
        for (const HeardNote& n : scanner.feed(recording))
            fed.emplace_back(n.time, n.noteIndex.value_or(0));
        for (const HeardNote& n : scanner.finish())
            finished.emplace_back(n.time, n.noteIndex.value_or(0));
        EXPECT_EQ(fed, c.fed) << c.name;
        EXPECT_EQ(finished, c.finished) << c.name;
        // A second finish after the first must report nothing.
        EXPECT_TRUE(scanner.finish().empty()) << c.name;
        // scanNotes is the same, in one list.
        auto whole = c.fed;
        // scanNotes must give the fed reports followed by the finished ones.
        whole.insert(whole.end(), c.finished.begin(), c.finished.end());
        std::vector<std::pair<double, NoteIndex>> scanned;
        for (const HeardNote& n : scanNotes(recording, "C", {}, c.options))
            scanned.emplace_back(n.time, n.noteIndex.value_or(0));
        EXPECT_EQ(scanned, whole) << c.name;
    }
}

// A recorder-like note at `hz`: the fundamental with two weaker overtones,
// ramped in and out over 10 ms, then a quarter second of silence.
std::vector<std::int16_t> playedNote(double hz)
{
    // Half a second of tone with a 10 ms ramp; the vector is sized a quarter second longer and
    // zero-filled, which leaves the silence.
    const std::size_t count = kWavSampleRate / 2;
    const std::size_t ramp = kWavSampleRate / 100;
    std::vector<std::int16_t> out(count + kWavSampleRate / 4, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kWavSampleRate;
        const double w = 2 * std::numbers::pi * hz * t;
        // A trapezoid: rising as i/ramp, level at 1, falling as (count - i)/ramp to 0 at the end;
        // the three partials peak at most 10800, well inside int16.
        const double envelope = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(count - i) / ramp});
        out[i] = static_cast<std::int16_t>(envelope * (8000 * std::sin(w) + 2000 * std::sin(2 * w) + 800 * std::sin(3 * w)));
    }
    return out;
}

// The notes of a recorder built for A4 = `a4` Hz, one after another.
std::vector<std::int16_t> melodyAt(double a4, const char* key, const std::vector<int>& indices)
{
    std::vector<std::int16_t> out;
    for (const int index : indices) {
        // Equal temperament from `a4`: a note whose midiNote is 69 sounds at `a4` itself, for
        // example 415 Hz at A=415.
        const auto note = playedNote(a4 * std::pow(2.0, (midiNote(key, index) - 69) / 12.0));
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

std::vector<int> heardIndices(const std::vector<std::int16_t>& samples, const char* key, NoteDetector::Options options,
                              std::optional<double> a4)
{
    NoteScanner scanner(key, {}, options);
    // Without a standard the scanner keeps its own; the tests below read that as 440.
    if (a4)
        scanner.setPitchStandard(*a4);
    auto notes = scanner.feed(samples);
    const auto last = scanner.finish();
    notes.insert(notes.end(), last.begin(), last.end());
    std::vector<int> indices;
    // Unnamed notes give index 0.
    for (const HeardNote& n : notes)
        if (!n.pitchOnly) // the settled pitch of the note before
            indices.push_back(n.noteIndex.value_or(0));
    return indices;
}

TEST(NoteScanner, NamesNotesAgainstThePitchStandard)
{
    // Each recorder's lowest and highest notes, then three between.
    const struct {
        const char* key;
        std::vector<int> ends;
        std::vector<int> between;
    } recorders[] = {{"C", {1, 28}, {9, 16, 23}}, {"F", {1, 28}, {6, 13, 20}}};
    // The default detector and the one with every option on, which is told apart below by
    // followFastPlaying.
    const NoteDetector::Options detectors[] = {{}, NoteDetector::Options::all()};
    for (const auto& r : recorders) {
        for (const NoteDetector::Options& options : detectors) {
            const std::string what = std::string(r.key) + (options.followFastPlaying ? ", followed" : ", blocks");
            // Told the standard, every note is itself, the range's ends too.
            for (const double a4 : {415.0, 442.0, 400.0, 480.0}) {
                std::vector<int> played = r.ends;
                played.insert(played.end(), r.between.begin(), r.between.end());
                EXPECT_EQ(heardIndices(melodyAt(a4, r.key, played), r.key, options, a4), played)
                    << what << " at A=" << a4;
            }
            // Named against 440, A=415's notes are each one low; A=442's
            // are themselves.
            std::vector<int> oneLow;
            // 415 is about 101 cents below 440, one index step, so each note is named one lower;
            // 442 is about 8 cents high and stays itself.
            for (const int index : r.between)
                oneLow.push_back(index - 1);
            EXPECT_EQ(heardIndices(melodyAt(415, r.key, r.between), r.key, options, std::nullopt), oneLow) << what;
            EXPECT_EQ(heardIndices(melodyAt(442, r.key, r.between), r.key, options, std::nullopt), r.between) << what;
        }
    }
}

// A data chunk longer than the input is refused: up front when the length
// of the input is known, at its end when it is not.
TEST(WavReader, ShortDataIsRefused)
{
    auto bytes = encodeMonoWav(silence(3 * kBlock));
    // Cutting 100 bytes leaves a data length that claims more than the input holds.
    bytes.resize(bytes.size() - 100);
    // Told the input's length, open sees the shortfall at once and fails.
    EXPECT_FALSE(WavReader::open(trickle(bytes, 4096), bytes.size()));

    auto reader = WavReader::open(trickle(bytes, 4096));
    ASSERT_TRUE(reader);
    std::vector<std::int16_t> piece(kBlock);
    // Starting at 0 lets the loop run; it stops on an error or on a read of 0.
    Result<std::size_t> got = std::size_t{0};
    while ((got = reader->read(piece)) && *got > 0) {
    }
    // Without a known length the reader gets through the header and reads until the bytes run out,
    // and only then fails with this message.
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "truncated data");
}

} // namespace
} // namespace fm
