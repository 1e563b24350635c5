// The detector's steps for real rooms on whole blocks of sound: steady
// noise below the notes, bursts of breath-like noise, notes judged while
// they sound. Every fixture is also heard with all steps off, where it must
// give what the plain detector gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "audio/NoteDetector.h"

namespace fm {
namespace {

using Samples = std::vector<std::int16_t>;
constexpr double kRate = 44100;
constexpr std::size_t kBlock = kBlockSamples;

// A sound made of layers added sample by sample, block by block.
class Sound {
public:
    explicit Sound(int blocks) : m_sum(static_cast<std::size_t>(blocks) * kBlock, 0.0) {}

    // A recorder-like tone with two weak overtones, RMS about amplitude / 2.3,
    // its phase running on across blocks [first, last].
    Sound& tone(double hz, int first, int last, double amplitude = 8000)
    {
        for (std::size_t n = first * kBlock; n < (last + 1) * kBlock; ++n) {
            const double t = static_cast<double>(n) / kRate;
            double v = 0;
            for (int h = 1; h <= 3; ++h)
                v += std::sin(2 * std::numbers::pi * hz * h * t) / h;
            m_sum[n] += amplitude * v / 1.84;
        }
        return *this;
    }
    // A glide-free change of pitch: `hz` then `next`, the phase continuous.
    Sound& slide(double hz, double next, int first, int change, int last)
    {
        double phase = 0;
        for (std::size_t n = first * kBlock; n < (last + 1) * kBlock; ++n) {
            phase += 2 * std::numbers::pi * (n < change * kBlock ? hz : next) / kRate;
            m_sum[n] += 8000 * std::sin(phase);
        }
        return *this;
    }
    enum class Colour { White, Pink, HighPassed };
    // Gaussian noise of the given RMS over blocks [first, last], faded in
    // and out over 20 ms when `fade`.
    Sound& noise(Colour colour, double rms, int first, int last, unsigned seed, bool fade = false)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> gauss(0.0, 1.0);
        const std::size_t begin = first * kBlock, end = (last + 1) * kBlock;
        std::vector<double> x(end - begin);
        double b0 = 0, b1 = 0, b2 = 0, previous = 0, high = 0;
        for (double& v : x) {
            const double w = gauss(random);
            switch (colour) {
            case Colour::White:
                v = w;
                break;
            case Colour::Pink: // -3 dB an octave, near enough over the searched span
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                v = b0 + b1 + b2 + w * 0.1848;
                break;
            case Colour::HighPassed: // first order, about 900 Hz
                high = 0.88 * (high + w - previous);
                previous = w;
                v = high;
                break;
            }
        }
        double power = 0;
        for (const double v : x)
            power += v * v;
        const double scale = rms / std::sqrt(power / static_cast<double>(x.size()));
        const std::size_t ramp = fade ? static_cast<std::size_t>(kRate / 50) : 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double edge = std::min({1.0, ramp ? static_cast<double>(i) / ramp : 1.0,
                                          ramp ? static_cast<double>(x.size() - 1 - i) / ramp : 1.0});
            m_sum[begin + i] += scale * x[i] * edge;
        }
        return *this;
    }
    Samples samples() const
    {
        Samples out(m_sum.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(std::lround(m_sum[i]), -32768L, 32767L));
        return out;
    }

private:
    std::vector<double> m_sum;
};

// The tone's RMS at the default amplitude: 8000 * sqrt((1 + 1/4 + 1/9) / 2) / 1.84.
constexpr double kToneRms = 3587;
constexpr double k20dB = kToneRms / 10;
constexpr double k10dB = kToneRms / 3.162;

// A report: the block it came with and the pitch band heard.
struct Heard {
    int block;
    std::optional<int> band;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{block " << h.block << ", band " << (h.band ? std::to_string(*h.band) : "-") << "}";
}

std::vector<Heard> hear(const Samples& samples, NoteDetector::Options options)
{
    NoteDetector detector;
    detector.setOptions(options);
    std::vector<Heard> heard;
    for (std::size_t b = 0; (b + 1) * kBlock <= samples.size(); ++b)
        if (const auto position = detector.analyze(std::span(samples).subspan(b * kBlock, kBlock), {}))
            heard.push_back({static_cast<int>(b), pitchBand(kHzPerIndex * *position)});
    return heard;
}

constexpr int kA5 = 16, kC6 = 19, kC5 = 7; // bands
using Colour = Sound::Colour;
constexpr NoteDetector::Options kFloor{.autoNoiseFloor = true};
constexpr NoteDetector::Options kTone{.toneCheck = true};
constexpr NoteDetector::Options kJudge{.judgeWhilePlaying = true};
constexpr NoteDetector::Options kAll = NoteDetector::Options::all();

struct Fixture {
    const char* name;
    Samples samples;
    std::vector<Heard> plain; // all steps off
    NoteDetector::Options options;
    std::vector<Heard> heard; // with `options`
};

// A5 in blocks 2..5 and C6 in 8..11 of 16.
Sound twoNotes() { return std::move(Sound(16).tone(880, 2, 5).tone(1046.5, 8, 11)); }

// The same notes each sounding with breath, broadband noise 10 dB below
// them, in the room's steady noise 20 dB below them.
Sound breathyNotes(Colour room, unsigned seed)
{
    return std::move(twoNotes()
                         .noise(Colour::White, k10dB, 2, 5, seed)
                         .noise(Colour::White, k10dB, 8, 11, seed + 1)
                         .noise(room, k20dB, 0, 15, seed + 2));
}

const std::vector<Fixture>& fixtures()
{
    static const std::vector<Fixture> all = {
        // Steady noise: plain, the noise's own peaks carry the first note
        // on for ever, so nothing is heard; over the floor each note ends
        // in the first block after it.
        {"white noise 20 dB below", twoNotes().noise(Colour::White, k20dB, 0, 15, 1).samples(), {}, kFloor,
         {{6, kA5}, {12, kC6}}},
        {"pink noise 20 dB below", twoNotes().noise(Colour::Pink, k20dB, 0, 15, 2).samples(), {}, kFloor,
         {{6, kA5}, {12, kC6}}},
        {"white noise 10 dB below, all steps", twoNotes().noise(Colour::White, k10dB, 0, 15, 3).samples(), {},
         kAll, {{3, kA5}, {9, kC6}}},
        {"pink noise 10 dB below, all steps", twoNotes().noise(Colour::Pink, k10dB, 0, 15, 4).samples(), {}, kAll,
         {{3, kA5}, {9, kC6}}},
        // Breath sounding with each note rises far above the room's floor:
        // its many peaks below the note's, none of them a tone, keep no note
        // from starting or sounding on.
        {"breathy notes over white noise 20 dB below, all steps", breathyNotes(Colour::White, 11).samples(), {},
         kAll, {{3, kA5}, {9, kC6}}},
        {"breathy notes over pink noise 20 dB below, all steps", breathyNotes(Colour::Pink, 14).samples(), {},
         kAll, {{3, kA5}, {9, kC6}}},
        // Bursts as loud as a note: plain, each is a note.
        {"a burst of white noise", Sound(10).noise(Colour::White, kToneRms, 2, 8, 5, true).samples(), {{-1, {}}},
         kTone, {}},
        {"a high-passed burst", Sound(10).noise(Colour::HighPassed, kToneRms, 2, 8, 6, true).samples(), {{-1, {}}},
         kTone, {}},
        {"notes with bursts between",
         Sound(20).tone(880, 1, 3).noise(Colour::Pink, kToneRms, 6, 11, 7, true).tone(1046.5, 15, 17).samples(),
         {{4, kA5}, {-1, {}}, {18, kC6}}, kTone, {{4, kA5}, {18, kC6}}},
        // Judging while playing.
        {"a held note, judged once while it sounds", Sound(11).tone(880, 1, 8).samples(), {{9, kA5}}, kJudge,
         {{2, kA5}}},
        {"a note shorter than the judging, at its end", Sound(4).tone(880, 1, 1).samples(), {{2, kA5}}, kJudge,
         {{2, kA5}}},
        {"a slide without a gap, judged once", Sound(9).slide(523.25, 587.33, 1, 4, 6).samples(), {{7, kC5}},
         kJudge, {{2, kC5}}},
        // All at once: notes in a noisy room with a burst between them.
        {"notes, noise and a burst, all steps",
         Sound(20)
             .noise(Colour::White, k20dB, 0, 19, 8)
             .tone(880, 2, 5)
             .noise(Colour::White, kToneRms, 8, 12, 9, true)
             .tone(1046.5, 14, 17)
             .samples(),
         // C6 starts in its first block, above the noise's peaks.
         {}, kAll, {{3, kA5}, {15, kC6}}},
    };
    return all;
}

// Reports whose band is not known in advance (bursts) match any band in
// the block written -1: only their number is fixed.
void expectHeard(const std::vector<Heard>& heard, const std::vector<Heard>& expected, const std::string& what)
{
    ASSERT_EQ(heard.size(), expected.size()) << what << ::testing::PrintToString(heard);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (expected[i].block >= 0) {
            EXPECT_EQ(heard[i], expected[i]) << what;
        }
    }
}

TEST(NoteDetectorRoom, AllStepsOffIsThePlainDetector)
{
    for (const Fixture& f : fixtures()) {
        const auto plain = hear(f.samples, {});
        expectHeard(plain, f.plain, f.name);
        // Block for block: the same peaks and states as a detector never
        // given any switches.
        NoteDetector untouched;
        NoteDetector switchedOff;
        switchedOff.setOptions(kAll);
        switchedOff.setOptions({});
        for (std::size_t b = 0; (b + 1) * kBlock <= f.samples.size(); ++b) {
            const auto block = std::span(f.samples).subspan(b * kBlock, kBlock);
            ASSERT_EQ(untouched.analyze(block, {}), switchedOff.analyze(block, {})) << f.name << " block " << b;
            ASSERT_EQ(untouched.peakIndex(), switchedOff.peakIndex()) << f.name << " block " << b;
            ASSERT_EQ(untouched.peakCount(), switchedOff.peakCount()) << f.name << " block " << b;
        }
    }
}

TEST(NoteDetectorRoom, StepsHearTheNotesOnly)
{
    for (const Fixture& f : fixtures()) {
        expectHeard(hear(f.samples, f.options), f.heard, f.name);
        // All steps on hear the same notes, some of them sooner.
        if (f.options == kFloor || f.options == kTone) {
            const auto heard = hear(f.samples, kAll);
            ASSERT_EQ(heard.size(), f.heard.size()) << f.name << " with all steps" << ::testing::PrintToString(heard);
            for (std::size_t i = 0; i < heard.size(); ++i) {
                EXPECT_EQ(heard[i].band, f.heard[i].band) << f.name << " with all steps";
                EXPECT_LE(heard[i].block, f.heard[i].block) << f.name << " with all steps";
            }
        }
    }
}

// Noise alone, steady or not, starts no note with all steps on.
TEST(NoteDetectorRoom, NoiseAloneIsNoNote)
{
    for (const Colour colour : {Colour::White, Colour::Pink, Colour::HighPassed}) {
        for (const double rms : {k20dB, kToneRms, 3 * kToneRms}) {
            const auto steady = Sound(12).noise(colour, rms, 0, 11, 10).samples();
            EXPECT_EQ(hear(steady, kAll), std::vector<Heard>{}) << static_cast<int>(colour) << " at " << rms;
            NoteDetector detector;
            detector.setOptions(kAll);
            for (std::size_t b = 0; b < 12; ++b)
                detector.analyze(std::span(steady).subspan(b * kBlock, kBlock), {});
            EXPECT_FALSE(detector.finish()) << static_cast<int>(colour) << " at " << rms;
        }
    }
}

} // namespace
} // namespace fm
