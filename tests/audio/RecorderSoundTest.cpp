// The listening analysis hears every note of both recorders as the
// built-in synthesizer plays them (General MIDI program 74), with and
// without a noisy room, and the command-line tool prints what it heard.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <numbers>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "audio/platform/BuiltInSynth.h"
#include "audio/NoteScan.h"
#include "audio/WavFile.h"
#include "common/NoteCatalogue.h"
#include "common/Version.h"
#include "support/Spectrum.h"

namespace fm {
namespace {

constexpr int kRate = BuiltInSynth::kSampleRate;
constexpr int kNoteFrames = kRate;           // 1.0 s held
constexpr int kRestFrames = kRate * 14 / 10; // the release rings for up to 0.9 s
constexpr int kSilentPeak = 200;             // quieter than this: the font has no sound for the note

struct Font {
    const char* name;
    const char* path;
};
const Font kFonts[] = {
    {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
    {"FluidR3", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
};

using Renders = std::vector<std::vector<std::int16_t>>; // by NoteIndex - 1

// Every note of one recorder, each from its own note on (channel 2,
// program 74), rendered once per test process.
const Renders& renders(const Font& font, const std::string& key)
{
    static std::map<std::string, Renders> cache;
    const std::string id = std::string(font.name) + key;
    if (const auto found = cache.find(id); found != cache.end())
        return found->second;
    Renders notes;
    BuiltInSynth synth(font.path);
    if (synth.isLoaded()) {
        synth.handle(0xC1, 74, 0);
        for (int index = 1; index <= kNoteCount; ++index) {
            const auto note = static_cast<std::uint8_t>(midiNote(key, index));
            synth.handle(0x91, note, 127);
            auto sound = synth.render(kNoteFrames);
            synth.handle(0x81, note, 127);
            const auto rest = synth.render(kRestFrames);
            sound.insert(sound.end(), rest.begin(), rest.end());
            notes.push_back(std::move(sound));
        }
    }
    return cache.emplace(id, std::move(notes)).first->second;
}

int peak(const std::vector<std::int16_t>& sound)
{
    int most = 0;
    for (const std::int16_t s : sound)
        most = std::max(most, std::abs(int{s}));
    return most;
}

// The notes played, without the pitchOnly reports of their steady pitch.
std::vector<HeardNote> judged(const std::vector<HeardNote>& notes)
{
    std::vector<HeardNote> out;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(out), [](const HeardNote& n) { return !n.pitchOnly; });
    return out;
}

std::string describe(const std::vector<HeardNote>& notes)
{
    std::ostringstream out;
    for (const HeardNote& n : notes)
        out << " [" << n.time << " s, " << n.frequency << " Hz, index "
            << (n.noteIndex ? std::to_string(*n.noteIndex) : "-") << "]";
    return notes.empty() ? " nothing" : out.str();
}

struct FontKey {
    const Font* font;
    const char* key;
};

void PrintTo(const FontKey& p, std::ostream* out) { *out << p.font->name << " key " << p.key; }

std::string caseName(const ::testing::TestParamInfo<FontKey>& info)
{
    return std::string(info.param.font->name) + "_" + info.param.key;
}

const auto kAllFontKeys = ::testing::Values(FontKey{&kFonts[0], "C"}, FontKey{&kFonts[0], "F"},
                                            FontKey{&kFonts[1], "C"}, FontKey{&kFonts[1], "F"});

class RecorderSound : public ::testing::TestWithParam<FontKey> {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(GetParam().font->path))
            GTEST_SKIP() << GetParam().font->path << " is not installed";
        m_renders = &renders(*GetParam().font, GetParam().key);
        ASSERT_EQ(m_renders->size(), static_cast<std::size_t>(kNoteCount)) << "soundfont did not load";
    }

    bool sounds(int index) const { return peak(note(index)) >= kSilentPeak; }
    const std::vector<std::int16_t>& note(int index) const { return (*m_renders)[static_cast<std::size_t>(index - 1)]; }

    const Renders* m_renders = nullptr;
};

TEST_P(RecorderSound, EveryNoteHeardAsItself)
{
    const std::string key = GetParam().key;
    int heard = 0;
    std::string silent;
    for (int index = 1; index <= kNoteCount; ++index) {
        if (!sounds(index)) {
            silent += " " + std::to_string(index);
            continue;
        }
        ++heard;
        const auto notes = scanNotes(note(index), key);
        ASSERT_FALSE(notes.empty()) << key << index << ": nothing reported";
        EXPECT_EQ(notes.size(), 1U) << key << index << " reported" << describe(notes);
        EXPECT_EQ(notes.front().noteIndex, index) << key << index << " reported" << describe(notes);
    }
    RecordProperty("notes_sounded", heard);
    RecordProperty("silent_notes", silent);
    if (heard == 0)
        GTEST_SKIP() << "the soundfont sounds none of the notes";
}

// Gaussian noise of the given RMS, the same every run.
std::vector<std::int16_t> noise(std::size_t samples, double rms, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, rms);
    std::vector<std::int16_t> out(samples);
    for (auto& s : out)
        s = static_cast<std::int16_t>(std::clamp(std::lround(gauss(random)), -32768L, 32767L));
    return out;
}

std::vector<std::int16_t> mix(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b)
{
    std::vector<std::int16_t> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(int{a[i]} + int{b[i]}, -32768, 32767));
    return out;
}

TEST_P(RecorderSound, NoisyRoomNeedsTheSquelchAboveTheFloor)
{
    const std::string key = GetParam().key;
    // The notes' level: RMS over all held parts together.
    double power = 0;
    std::size_t count = 0;
    for (int index = 1; index <= kNoteCount; ++index) {
        if (!sounds(index))
            continue;
        for (int i = 0; i < kNoteFrames; ++i, ++count)
            power += std::pow(note(index)[static_cast<std::size_t>(i)], 2.0);
    }
    if (count == 0)
        GTEST_SKIP() << "the soundfont sounds none of the notes";
    const double noteRms = std::sqrt(power / static_cast<double>(count));
    const double noiseRms = noteRms / 10; // 20 dB below

    // The floor: the largest magnitude noise alone gives in the searched range.
    const auto room = noise(40 * kBlockSamples, noiseRms, 7);
    NoteDetector probe;
    double floor = 0;
    for (std::size_t b = 0; b < 40; ++b) {
        probe.analyze(std::span(room).subspan(b * kBlockSamples, kBlockSamples), {});
        for (int i = 113; i <= 1034; ++i)
            floor = std::max(floor, probe.magnitude()[static_cast<std::size_t>(i)]);
    }
    const NoteDetector::Thresholds raised{.squelch = static_cast<std::int32_t>(2 * floor), .peakHeight = 2500};
    RecordProperty("note_rms", static_cast<int>(noteRms));
    RecordProperty("noise_floor", static_cast<int>(floor));

    // At the default squelch the room alone holds a peak in every block:
    // the detector follows one endless note and never reports, so the
    // notes played into it go unheard.
    EXPECT_GT(floor, NoteDetector::Thresholds{}.squelch);
    NoteDetector deafened;
    int tracking = 0;
    for (std::size_t b = 0; b < 40; ++b) {
        EXPECT_FALSE(deafened.analyze(std::span(room).subspan(b * kBlockSamples, kBlockSamples), {}));
        tracking += deafened.noteActive();
    }
    EXPECT_EQ(tracking, 40);
    // Heard while it plays: the endless note is only given up at the end.
    std::size_t reportedAtDefault = 0;
    for (int index = 1; index <= kNoteCount; ++index) {
        if (sounds(index))
            reportedAtDefault +=
                NoteScanner(key)
                    .feed(mix(note(index), noise(note(index).size(), noiseRms, static_cast<unsigned>(index))))
                    .size();
    }
    EXPECT_EQ(reportedAtDefault, 0U);

    // Above the floor the room is silence again and every note is right.
    NoteDetector quiet;
    for (std::size_t b = 0; b < 40; ++b) {
        quiet.analyze(std::span(room).subspan(b * kBlockSamples, kBlockSamples), raised);
        ASSERT_EQ(quiet.peakIndex(), 0) << "block " << b;
    }
    for (int index = 1; index <= kNoteCount; ++index) {
        if (!sounds(index))
            continue;
        const auto noisy = mix(note(index), noise(note(index).size(), noiseRms, static_cast<unsigned>(index)));
        const auto notes = scanNotes(noisy, key, raised);
        ASSERT_FALSE(notes.empty()) << key << index << ": nothing reported over the noise";
        EXPECT_EQ(notes.size(), 1U) << key << index << " reported" << describe(notes);
        EXPECT_EQ(notes.front().noteIndex, index) << key << index << " reported" << describe(notes);
    }
}

// Pink noise: white through three one-pole filters (-3 dB an octave over
// the searched span), scaled to the RMS asked for.
std::vector<std::int16_t> pinkNoise(std::size_t samples, double rms, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::vector<double> x(samples);
    double b0 = 0, b1 = 0, b2 = 0, power = 0;
    for (double& v : x) {
        const double w = gauss(random);
        b0 = 0.99765 * b0 + w * 0.0990460;
        b1 = 0.96300 * b1 + w * 0.2965164;
        b2 = 0.57000 * b2 + w * 1.0526913;
        v = b0 + b1 + b2 + w * 0.1848;
        power += v * v;
    }
    const double scale = rms / std::sqrt(power / static_cast<double>(samples));
    std::vector<std::int16_t> out(samples);
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(scale * x[i]), -32768L, 32767L));
    return out;
}

// With the steps for real rooms, steady white or pink noise 20 dB below
// each note leaves every note heard once, as itself, at the default
// thresholds, the room heard for half a second before the note.
TEST_P(RecorderSound, RoomStepsHearEveryNoteOverSteadyNoise)
{
    const std::string key = GetParam().key;
    int heard = 0;
    for (int index = 1; index <= kNoteCount; ++index) {
        if (!sounds(index))
            continue;
        ++heard;
        double power = 0;
        for (int i = 0; i < kNoteFrames; ++i)
            power += std::pow(note(index)[static_cast<std::size_t>(i)], 2.0);
        const double noiseRms = std::sqrt(power / kNoteFrames) / 10;
        std::vector<std::int16_t> played(kRate / 2, 0);
        played.insert(played.end(), note(index).begin(), note(index).end());
        for (const bool pink : {false, true}) {
            const auto room = pink ? pinkNoise(played.size(), noiseRms, static_cast<unsigned>(index))
                                   : noise(played.size(), noiseRms, static_cast<unsigned>(index));
            const auto notes = judged(scanNotes(mix(played, room), key, {}, NoteDetector::Options::all()));
            const char* colour = pink ? " in pink noise" : " in white noise";
            ASSERT_FALSE(notes.empty()) << key << index << colour << ": nothing reported";
            EXPECT_EQ(notes.size(), 1U) << key << index << colour << " reported" << describe(notes);
            EXPECT_EQ(notes.front().noteIndex, index) << key << index << colour << " reported" << describe(notes);
        }
    }
    if (heard == 0)
        GTEST_SKIP() << "the soundfont sounds none of the notes";
}

INSTANTIATE_TEST_SUITE_P(Fonts, RecorderSound, kAllFontKeys, caseName);

// The pitch of a stretch of sound near `near` Hz, told apart from the
// detector's way: the peak of one long Hann-weighed transform (0.4 s, a
// third of a cent at F4), found on a fine grid, then narrowed down.
double longWindowHz(std::span<const std::int16_t> stretch, double near)
{
    const auto magnitude = [&](double hz) {
        std::complex<double> sum = 0;
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * hz / kRate);
        std::complex<double> turn = 1;
        const double n = static_cast<double>(stretch.size());
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            sum += stretch[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / n)) * turn;
            turn *= step;
        }
        return std::abs(sum);
    };
    const double bin = kRate / static_cast<double>(stretch.size());
    double best = near;
    double most = magnitude(near);
    for (double hz = near * std::exp2(-45.0 / 1200); hz <= near * std::exp2(45.0 / 1200); hz += bin / 4) {
        if (const double m = magnitude(hz); m > most) {
            best = hz;
            most = m;
        }
    }
    double low = best - bin / 4;
    double high = best + bin / 4;
    while (high - low > 1e-4) {
        const double a = low + (high - low) / 3;
        const double b = high - (high - low) / 3;
        if (magnitude(a) < magnitude(b))
            low = a;
        else
            high = b;
    }
    return (low + high) / 2;
}

// The synthesizer's recorder notes, detuned by the channel's fine tuning,
// both recorders, both fonts. A note whose held part keeps one pitch (the
// long transform over its parts agrees within 1.5 cents) has a steady
// pitch within 3 cents of the long transform's over it. Many of one font's
// notes are recordings whose pitch wanders by 10 to 20 cents as they go
// on, or jitters at the top: they have no one pitch to hold a figure to.
TEST(RecorderSoundCents, DetunedNotesWithinThreeCents)
{
    constexpr int kHeldFrames = kRate * 6 / 10;
    constexpr int kGapFrames = kRate * 3 / 10;
    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
    double worst = 0;
    std::string worstCase;
    int figures = 0;
    int sounded = 0;
    int wandering = 0;
    int wanderingFigures = 0;
    for (const Font& font : kFonts) {
        if (!std::filesystem::exists(font.path))
            continue;
        for (const std::string key : {"C", "F"}) {
            for (const double tune : {-45.0, -20.0, 0.0, 20.0, 45.0}) {
                BuiltInSynth synth(font.path);
                ASSERT_TRUE(synth.isLoaded()) << font.path;
                synth.handle(0xC1, 74, 0);
                // Registered parameter 1, fine tuning: 14 bits over +-100 cents.
                const long fine = 8192 + std::lround(tune * 8192 / 100);
                synth.handle(0xB1, 101, 0);
                synth.handle(0xB1, 100, 1);
                synth.handle(0xB1, 38, static_cast<std::uint8_t>(fine & 127));
                synth.handle(0xB1, 6, static_cast<std::uint8_t>(fine >> 7));
                for (int index = 1; index <= kNoteCount; index += (index >= 27 ? 1 : 2)) {
                    const int midi = midiNote(key, index);
                    synth.handle(0x91, static_cast<std::uint8_t>(midi), 110);
                    auto sound = synth.render(kHeldFrames);
                    synth.handle(0x81, static_cast<std::uint8_t>(midi), 0);
                    const auto rest = synth.render(kGapFrames);
                    if (peak(sound) < kSilentPeak)
                        continue;
                    ++sounded;
                    const double nominal = 440 * std::exp2((midi - 69 + tune / 100) / 12);
                    const std::span held(sound);
                    const auto centsOver = [&](double from, double to) {
                        return centsOffNearest(longWindowHz(held.subspan(at(from), at(to) - at(from)), nominal),
                                               kDefaultPitchStandard);
                    };
                    // Both wrap at the quarter tone: compared around the circle.
                    const auto apart = [](double a, double b) { return std::abs(std::remainder(a - b, 100.0)); };
                    const double whole = centsOver(0.1, 0.5);
                    const double passed[] = {centsOver(0.05, 0.2), centsOver(0.1, 0.3), centsOver(0.3, 0.5)};
                    double wander = 0; // cents the held part strays from its whole
                    for (const double p : passed)
                        wander = std::max(wander, apart(p, whole));
                    const bool steady = wander <= 1.5;
                    wandering += !steady;
                    sound.insert(sound.end(), rest.begin(), rest.end());
                    for (const auto options :
                         {NoteDetector::Options::all(), NoteDetector::Options{true, true, false, true}}) {
                        const auto notes = scanNotes(sound, key, {}, options);
                        const std::string what = std::string(font.name) + " " + key + std::to_string(index) + " " +
                                                 std::to_string(tune) + " cents" +
                                                 (options.judgeWhilePlaying ? " while playing" : " at the end");
                        const auto withFigure = std::find_if(notes.begin(), notes.end(),
                                                             [](const HeardNote& n) { return n.cents.has_value(); });
                        // No one pitch to hold its figure to.
                        if (!steady) {
                            wanderingFigures += withFigure != notes.end();
                            continue;
                        }
                        ASSERT_NE(withFigure, notes.end()) << what << ": no steady pitch," << describe(notes);
                        ++figures;
                        const double error = apart(*withFigure->cents, whole);
                        EXPECT_LE(error, 3.0) << what << ": heard " << *withFigure->cents << ", the long transform "
                                              << whole;
                        if (error > worst) {
                            worst = error;
                            worstCase = what;
                        }
                    }
                }
            }
        }
    }
    if (sounded == 0)
        GTEST_SKIP() << "no soundfont installed";
    std::cout << "rendered recorder notes: " << sounded << " notes, " << wandering << " wandering (" << wanderingFigures
              << " figures of 2 x that); " << figures << " figures of steady notes, largest error " << worst
              << " cents (" << worstCase << ")\n";
    RecordProperty("largest_error_cents", std::to_string(worst));
}

// The command-line tool, run as a user would.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class DetectTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("detect-tool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    static std::string quoted(const std::string& s) { return "'" + s + "'"; }

    ToolRun run(const std::string& args) const
    {
        const auto out = m_dir / "out.txt";
        const auto err = m_dir / "err.txt";
        const std::string command =
            quoted(FIPPLEMATE_DETECT) + " " + args + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        const int raw = std::system(command.c_str());
        const auto slurp = [](const std::filesystem::path& p) {
            std::ifstream in(p);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    std::string write(const std::string& name, const std::vector<std::byte>& bytes) const
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path m_dir;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST_F(DetectTool, PrintsTheNotesOfARecording)
{
    const Font& font = kFonts[0];
    if (!std::filesystem::exists(font.path))
        GTEST_SKIP() << font.path << " is not installed";
    // Soprano C5, C#6 and D#7 one after another: on the alto the last one
    // lies in a band but outside the instrument.
    const Renders& notes = renders(font, "C");
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(kNoteCount));
    std::vector<std::int16_t> melody;
    for (const int index : {1, 14, 28})
        melody.insert(melody.end(), notes[index - 1].begin(), notes[index - 1].end());
    const std::string wav = (m_dir / "melody.wav").string();
    const Status written = writeMonoWav(wav, melody);
    ASSERT_TRUE(written) << written.error().message;

    using Options = NoteDetector::Options;
    struct Case {
        std::string args;
        std::vector<std::string> indices;
        Options options = Options::all(); // every step unless switched off
        double a4 = 440;
    };
    const Case cases[] = {
        {quoted(wav), {"1", "14", "28"}},
        {quoted(wav) + " --key C --squelch 5000 --peak-height 2500", {"1", "14", "28"}},
        {"--key F " + quoted(wav), {"8", "21", "-"}},
        {quoted(wav) + " --squelch 100000000", {}},
        {quoted(wav) + " --plain", {"1", "14", "28"}, Options{}},
        {"--no-judge-while-playing --no-noise-floor --no-tone-check " + quoted(wav), {"1", "14", "28"},
         {.followFastPlaying = true}},
        {quoted(wav) + " --no-fast-playing", {"1", "14", "28"}, {true, true, true, false}},
        {"--no-fast-playing --no-judge-while-playing " + quoted(wav), {"1", "14", "28"}, {true, true, false, false}},
        // Named against A=415, the notes of a 440 recorder are a semitone
        // sharp: C#5 and D6, and D#7 is E7, above every band.
        {quoted(wav) + " --a4 415", {"2", "15"}, Options::all(), 415},
        {"--a4 442 --no-fast-playing " + quoted(wav), {"1", "14", "28"}, {true, true, true, false}, 442},
    };
    const std::regex row(R"((\d+\.\d{3})\t(\d+\.\d{3})\t(\d+\.\d{2})\t(\d+|-)\t(\d+|-)\t([-+]\d+\.\d|-))");
    for (const Case& c : cases) {
        // Each note once, with the steady pitch of its own report or of
        // the pitchOnly one right after it.
        NoteScanner scanner("C", {}, c.options);
        scanner.setPitchStandard(c.a4);
        auto reports = scanner.feed(melody);
        const auto last = scanner.finish();
        reports.insert(reports.end(), last.begin(), last.end());
        std::vector<HeardNote> expected;
        for (const HeardNote& n : reports) {
            if (!n.pitchOnly)
                expected.push_back(n);
            else if (!expected.empty())
                expected.back().cents = n.cents;
        }
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err, "") << c.args;
        const auto out = lines(r.out);
        ASSERT_EQ(out.size(), c.indices.size() + 1) << c.args << "\n" << r.out;
        ASSERT_GE(expected.size(), c.indices.size()) << c.args;
        EXPECT_EQ(out[0], "time_s\tposition\tfrequency_hz\tband\tnote_index\tcents");
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(out[i + 1], m, row)) << out[i + 1];
            EXPECT_NEAR(std::stod(m[1]), expected[i].time, 0.0005);
            EXPECT_NEAR(std::stod(m[2]), expected[i].position, 0.0005);
            // Printed to two places: half a hundredth, and a hair for the double.
            EXPECT_NEAR(std::stod(m[3]), expected[i].frequency, 0.00501);
            EXPECT_EQ(m[4].str(), std::to_string(*expected[i].band));
            EXPECT_EQ(m[5].str(), c.indices[i]) << c.args;
            if (expected[i].cents)
                EXPECT_NEAR(std::stod(m[6]), *expected[i].cents, 0.0501) << c.args;
            else
                EXPECT_EQ(m[6].str(), "-") << c.args;
        }
        // The follower gives the notes of this melody a steady pitch.
        if (c.options.followFastPlaying)
            EXPECT_EQ(r.out.find("\t-\n"), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(DetectTool, RefusesWhatItCannotRead)
{
    const std::vector<std::int16_t> samples(kBlockSamples * 2, 0);
    auto truncated = encodeMonoWav(samples);
    truncated.resize(truncated.size() - 100);
    const std::string files[] = {
        write("48k.wav", encodeMonoWav(samples, 48000)),
        write("truncated.wav", truncated),
        write("text.wav", std::vector<std::byte>(100, std::byte{'x'})),
        (m_dir / "missing.wav").string(),
        m_dir.string(),
    };
    for (const std::string& file : files) {
        const ToolRun r = run(quoted(file));
        EXPECT_EQ(r.status, 2) << file;
        EXPECT_EQ(r.out, "") << file;
        EXPECT_EQ(lines(r.err).size(), 1U) << file << ": " << r.err;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    }

    const std::string good = quoted(write("good.wav", encodeMonoWav(samples)));
    EXPECT_EQ(run(good).status, 0);
    const std::string usage[] = {
        "",
        "--key G " + good,
        "--key " + good,
        good + " --squelch",
        good + " --squelch abc",
        good + " --squelch -5",
        good + " --peak-height 12x",
        good + " --squelch 99999999999",
        // A4 in whole Hz from 400 to 480.
        good + " --a4 0",
        good + " --a4 999",
        good + " --a4 abc",
        good + " --a4 399",
        good + " --a4 440.5",
        good + " --a4",
        good + " --verbose",
        good + " " + good,
    };
    for (const std::string& args : usage) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.rfind("usage: fipplemate-detect", 0), 0U) << args << ": " << r.err;
        EXPECT_EQ(lines(r.err).size(), 1U) << args;
    }

    // Asked for, the help and the version go to standard output; the rest
    // of the line is not read.
    struct Asked {
        std::string args;
        std::string outStart;
    };
    const Asked asked[] = {
        {"--help", "usage: fipplemate-detect FILE.wav"},
        {"-h " + good, "usage: fipplemate-detect FILE.wav"},
        {"--version", std::string("fipplemate-detect ") + kProgramVersion + "\n"},
        {good + " --version --bogus", std::string("fipplemate-detect ") + kProgramVersion + "\n"},
    };
    for (const Asked& a : asked) {
        const ToolRun r = run(a.args);
        EXPECT_EQ(r.status, 0) << a.args;
        EXPECT_EQ(r.err, "") << a.args;
        EXPECT_EQ(r.out.rfind(a.outStart, 0), 0U) << a.args << ": " << r.out;
    }
}

// A stream whose header gives no length, from a pipe, is read to its end in
// the same memory however long it runs: its peak resident size stays well
// under the size of the stream.
TEST_F(DetectTool, ReadsAStreamToItsEndInFlatMemory)
{
    const auto out = m_dir / "out.txt";
    const auto err = m_dir / "err.txt";
    const auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    constexpr int kStreamMiB = 96;
    constexpr long kBoundKiB = 50 * 1024;
    // The lengths writers put in the header when they cannot know it.
    for (const std::uint32_t dataSize : {0U, 0xFFFFFFFFU}) {
        auto header = encodeMonoWav({});
        for (std::size_t i = 0; i < 4; ++i)
            header[40 + i] = static_cast<std::byte>(dataSize >> (8 * i));
        const std::string head = write("head.wav", header);
        const std::string command = "{ cat " + quoted(head) + " && head -c " + std::to_string(kStreamMiB) +
                                    "M /dev/zero; } | " + quoted(FIPPLEMATE_DETECT) + " /dev/stdin >" +
                                    quoted(out.string()) + " 2>" + quoted(err.string());
        // wait4 reports the peak of the shell and of everything it waited for.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dataSize << ": " << slurp(err);
        EXPECT_EQ(slurp(out), "time_s\tposition\tfrequency_hz\tband\tnote_index\tcents\n") << dataSize;
        EXPECT_LT(usage.ru_maxrss, kBoundKiB) << "peak resident KiB, length " << dataSize << ", " << kStreamMiB
                                              << " MiB streamed";
    }
}

} // namespace
} // namespace fm
