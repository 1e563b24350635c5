// The note follower on made-up playing whose notes are known: connected
// notes, trills, tongued repeats, vibrato, attacks, overtone flips, a
// room's tail and noise. Each scenario says which notes must be heard, in
// order, and how soon after its start each must be named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "audio/NoteFollower.h"
#include "audio/NoteListener.h"

namespace fm {
namespace {

constexpr double kRate = 44100;

double hzOfMidi(double midi) { return 440.0 * std::exp2((midi - 69) / 12); }

// A recording built piece by piece; the phase runs on across pieces, so a
// change of pitch without a gap is a slur.
class Playing {
public:
    // A recorder-like tone: fundamental and two weak overtones. `cents`
    // detunes it; `vibrato` swings it +-that many cents at 5.5 Hz; a 10 ms
    // rise starts it when `attack`, and `octaveFirstMs` sounds its octave
    // alone for that long first.
    Playing& note(double midi, double ms, double level = 8000, bool attack = true, double vibrato = 0,
                  double octaveFirstMs = 0, double cents = 0)
    {
        const auto count = static_cast<std::size_t>(ms * kRate / 1000);
        const auto rise = static_cast<std::size_t>(0.010 * kRate);
        const auto octave = static_cast<std::size_t>(octaveFirstMs * kRate / 1000);
        m_onsets.push_back(static_cast<double>(m_samples.size()) / kRate);
        for (std::size_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            const double swing = vibrato * std::sin(2 * std::numbers::pi * 5.5 * t);
            const double hz = hzOfMidi(midi) * std::exp2((cents + swing) / 1200);
            m_phase += 2 * std::numbers::pi * hz / kRate;
            double v = n < octave ? 0.1 * std::sin(m_phase) + std::sin(2 * m_phase)
                                  : std::sin(m_phase) + 0.35 * std::sin(2 * m_phase) + 0.2 * std::sin(3 * m_phase);
            double gain = level;
            if (attack && n < rise)
                gain *= static_cast<double>(n) / rise;
            push(gain * v / 1.5);
        }
        return *this;
    }
    // The last note fades out over `ms` with a room's exponential tail:
    // down `dbPerSecond`.
    Playing& tail(double midi, double ms, double level, double dbPerSecond)
    {
        const auto count = static_cast<std::size_t>(ms * kRate / 1000);
        for (std::size_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            m_phase += 2 * std::numbers::pi * hzOfMidi(midi) / kRate;
            push(level * std::pow(10, -dbPerSecond * t / 20) * std::sin(m_phase) / 1.5);
        }
        return *this;
    }
    Playing& silence(double ms)
    {
        m_samples.resize(m_samples.size() + static_cast<std::size_t>(ms * kRate / 1000), 0);
        return *this;
    }
    // A drop of `db` for `ms`, then back: the level of the next note's start.
    Playing& dip(double midi, double ms, double db, double level = 8000)
    {
        return note(midi, ms, level * std::pow(10, -db / 20), false);
    }
    Playing& noise(double ms, double rms, unsigned seed)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> normal(0, rms);
        for (std::size_t n = 0; n < static_cast<std::size_t>(ms * kRate / 1000); ++n)
            push(normal(random));
        return *this;
    }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    const std::vector<double>& onsets() const { return m_onsets; }

private:
    void push(double v) { m_samples.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0))); }
    std::vector<std::int16_t> m_samples;
    std::vector<double> m_onsets;
    double m_phase = 0;
};

struct Heard {
    int midi;
    double time; // s
};

std::vector<Heard> follow(const std::vector<std::int16_t>& samples, NoteDetector::Options options,
                          std::size_t piece = 4096)
{
    NoteListener listener(options);
    std::vector<ListenedNote> notes;
    for (std::size_t at = 0; at < samples.size(); at += piece)
        listener.hear(std::span(samples).subspan(at, std::min(piece, samples.size() - at)), {}, notes);
    if (const auto last = listener.finish())
        notes.push_back(*last);
    std::vector<Heard> heard;
    for (const ListenedNote& n : notes) {
        const double hz = kHzPerIndex * n.position;
        heard.push_back({static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440))),
                         static_cast<double>(n.heardSamples) / kRate});
    }
    return heard;
}

constexpr NoteDetector::Options kFast = NoteDetector::Options::all().followFastPlaying
                                            ? NoteDetector::Options::all()
                                            : NoteDetector::Options{true, true, true, true};

std::string describe(const std::vector<Heard>& heard)
{
    std::string out;
    for (const Heard& h : heard)
        out += " " + std::to_string(h.midi) + "@" + std::to_string(h.time);
    return out;
}

TEST(NoteFollower, NotesOfConnectedPlaying)
{
    struct Case {
        const char* what;
        Playing playing;
        std::vector<int> notes; // MIDI notes heard, in order
        std::vector<int> named; // which played notes (by onset index) they are, for their delay
        double latestMs;        // each named at most this long after its onset
    };
    const Case cases[] = {
        {"one note after silence", Playing().silence(300).note(72, 600).silence(300), {72}, {0}, 50},
        {"the alto's lowest note", Playing().silence(300).note(65, 600).silence(300), {65}, {0}, 50},
        {"the soprano's highest note", Playing().silence(300).note(99, 600).silence(300), {99}, {0}, 50},
        {"slurred a semitone up and a fifth down, no gap",
         Playing().silence(300).note(72, 400).note(73, 400, 8000, false).note(66, 400, 8000, false).silence(300),
         {72, 73, 66}, {0, 1, 2}, 60},
        {"a wrong note slid to the right one", Playing().silence(300).note(74, 250).note(76, 500, 8000, false).silence(300),
         {74, 76}, {0, 1}, 60},
        {"fast notes: 150 ms, 90 ms apart",
         Playing().silence(300).note(72, 150).silence(90).note(76, 150).silence(90).note(79, 150).silence(90)
             .note(77, 150).silence(300),
         {72, 76, 79, 77}, {0, 1, 2, 3}, 60},
        {"tongued repeats: 30 ms stops",
         Playing().silence(300).note(74, 200).silence(30).note(74, 200).silence(30).note(74, 200).silence(300),
         {74, 74, 74}, {0, 1, 2}, 60},
        {"tongued repeats: 8 dB dips and a new attack",
         Playing().silence(300).note(74, 250).dip(74, 25, 8).note(74, 250).dip(74, 25, 8).note(74, 250).silence(300),
         {74, 74, 74}, {0, 2, 4}, 60},
        {"vibrato of +-50 cents is one note",
         Playing().silence(300).note(72, 1200, 8000, true, 50).silence(300), {72}, {0}, 80},
        {"a note 45 cents sharp is still that note",
         Playing().silence(300).note(72, 600, 8000, true, 0, 0, 45).silence(300), {72}, {0}, 90},
        {"an attack that sounds its octave first is no wrong note",
         Playing().silence(300).note(65, 600, 8000, true, 0, 25).silence(300), {65}, {0}, 90},
        {"a brief overtone flip does not split a note",
         Playing().silence(300).note(72, 300).note(84, 35, 8000, false).note(72, 300, 8000, false).silence(300),
         {72}, {0}, 50},
        {"a room's tail after a note starts no note",
         Playing().silence(300).note(76, 400).tail(76, 1500, 2000, 30).silence(300), {76}, {0}, 50},
        {"the next note over the last one's tail",
         Playing().silence(300).note(76, 300).tail(76, 150, 2500, 30).note(71, 300).tail(71, 800, 2500, 30),
         {76, 71}, {0, 1}, 60},
        {"breath noise alone is no note", Playing().noise(400, 3000, 1).silence(200).noise(300, 6000, 2), {}, {}, 0},
    };
    for (const Case& c : cases) {
        const auto heard = follow(c.playing.samples(), kFast);
        std::vector<int> midis;
        for (const Heard& h : heard)
            midis.push_back(h.midi);
        EXPECT_EQ(midis, c.notes) << c.what << ":" << describe(heard);
        if (midis != c.notes)
            continue;
        for (std::size_t k = 0; k < heard.size(); ++k) {
            const double onset = c.playing.onsets()[static_cast<std::size_t>(c.named[k])];
            EXPECT_GE(heard[k].time, onset) << c.what << ", note " << k;
            EXPECT_LE(1000 * (heard[k].time - onset), c.latestMs) << c.what << ", note " << k;
        }
    }
}

TEST(NoteFollower, TrillsAtEightNotesASecond)
{
    for (const int step : {1, 2}) {
        Playing trill;
        trill.silence(300);
        std::vector<int> expected;
        for (int k = 0; k < 16; ++k) {
            const int midi = k % 2 ? 74 + step : 74;
            trill.note(midi, 125, 8000, k == 0);
            expected.push_back(midi);
        }
        trill.silence(300);
        std::vector<int> midis;
        for (const Heard& h : follow(trill.samples(), kFast))
            midis.push_back(h.midi);
        EXPECT_EQ(midis, expected) << "trill by " << step << " semitones";
    }
}

TEST(NoteFollower, SwitchesKeepTheirMeaning)
{
    const auto melody = Playing().silence(300).note(72, 500).note(76, 500, 8000, false).silence(400).samples();
    // Judged while playing: named within tens of milliseconds of the start.
    const auto judged = follow(melody, kFast);
    ASSERT_EQ(judged.size(), 2U);
    EXPECT_LT(judged[0].time, 0.36);
    // Otherwise each note when it ends, with its steady pitch.
    NoteDetector::Options atTheEnd = kFast;
    atTheEnd.judgeWhilePlaying = false;
    const auto ended = follow(melody, atTheEnd);
    ASSERT_EQ(ended.size(), 2U);
    EXPECT_EQ(ended[0].midi, 72);
    EXPECT_EQ(ended[1].midi, 76);
    EXPECT_GT(ended[0].time, 0.8);
    // And without the follower, today's detector: the slur is one note.
    NoteDetector::Options blocks = kFast;
    blocks.followFastPlaying = false;
    EXPECT_EQ(follow(melody, blocks).size(), 1U);
}

TEST(NoteFollower, PiecesOfAnySizeHearTheSame)
{
    const auto melody = Playing().silence(200).note(72, 300).note(74, 300, 8000, false).silence(60).note(74, 300)
                            .silence(300).samples();
    const auto whole = follow(melody, kFast, melody.size());
    ASSERT_EQ(whole.size(), 3U);
    for (const std::size_t piece : {1UL, 255UL, 256UL, 300UL, 512UL, 4096UL}) {
        const auto pieces = follow(melody, kFast, piece);
        ASSERT_EQ(pieces.size(), whole.size()) << piece;
        for (std::size_t k = 0; k < whole.size(); ++k) {
            EXPECT_EQ(pieces[k].midi, whole[k].midi) << piece;
            EXPECT_DOUBLE_EQ(pieces[k].time, whole[k].time) << piece;
        }
    }
}

TEST(NoteFollower, FinishHearsTheNoteStillSounding)
{
    NoteDetector::Options atTheEnd = kFast;
    atTheEnd.judgeWhilePlaying = false;
    const auto sounding = Playing().silence(200).note(79, 400).samples();
    const auto heard = follow(sounding, atTheEnd);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].midi, 79);
    EXPECT_DOUBLE_EQ(heard[0].time, static_cast<double>(sounding.size()) / kRate);
    // Named while it sounded: nothing more at the end.
    EXPECT_EQ(follow(sounding, kFast).size(), 1U);
}

} // namespace
} // namespace fm
