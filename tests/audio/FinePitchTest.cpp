// The steady pitch of a heard note, through the listener as the practice
// window hears it: tones whose pitch is known to a hair, across the range
// and detuned both ways; notes too short or too unsteady for a figure; an
// attack off pitch; and when the figure comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "audio/FinePitch.h"
#include "audio/NoteListener.h"

namespace fm {
namespace {

// The sample rate in Hz, used to turn milliseconds into sample counts and to step the phase.
constexpr double kRate = 44100;

// Equal temperament from 440 Hz at MIDI 69: MIDI 81 gives 880 Hz.
double hzOfMidi(double midi) { return 440.0 * std::exp2((midi - 69) / 12); }
// Positive when hz is sharp of truth, at 1200 cents per doubling: 7.85 cents sharp gives +7.85.
double centsBetween(double hz, double truth) { return 1200 * std::log2(hz / truth); }

// Cents off the note's own pitch at `t` seconds into it.
using Bend = std::function<double(double t)>;

// Builds one stream of samples, note by note. m_phase carries over from one note to the next, so
// notes written back to back join without a jump, while silence sets it back to 0.
class Tones {
public:
    // `harmonics`: a recorder-like tone (fundamental, octave, twelfth) or
    // a bare sine. A 10 ms rise starts each note.
    Tones& note(double hz, double ms, bool harmonics, const Bend& bend = {}, double level = 9000)
    {
        const auto count = static_cast<std::size_t>(ms * kRate / 1000);
        const auto rise = static_cast<std::size_t>(0.010 * kRate);
        for (std::size_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            // The bend scales the phase step, not the phase, so a changing bend glides the pitch
            // smoothly. A bend of +1200 cents doubles the step.
            m_phase += 2 * std::numbers::pi * hz * std::exp2((bend ? bend(t) : 0) / 1200) / kRate;
            double v = std::sin(m_phase);
            if (harmonics)
                v = (v + 0.35 * std::sin(2 * m_phase + 0.4) + 0.2 * std::sin(3 * m_phase + 1.1)) / 1.3;
            // A linear ramp over the first 441 samples (10 ms). At n = 220 the gain is about half
            // of level.
            const double gain = n < rise ? level * static_cast<double>(n) / rise : level;
            m_samples.push_back(static_cast<std::int16_t>(std::lround(gain * v)));
        }
        return *this;
    }
    Tones& silence(double ms)
    {
        m_samples.resize(m_samples.size() + static_cast<std::size_t>(ms * kRate / 1000), 0);
        m_phase = 0;
        return *this;
    }
    const std::vector<std::int16_t>& samples() const { return m_samples; }

private:
    std::vector<std::int16_t> m_samples;
    double m_phase = 0.3;
};

// Feeds the samples in pieces of `piece`, the last one possibly shorter, and gathers every report.
// finish() adds any report still pending once the stream ends.
std::vector<ListenedNote> listen(const std::vector<std::int16_t>& samples, NoteDetector::Options options,
                                 std::size_t piece = 1024)
{
    NoteListener listener(options);
    // Asks for the pitchOnly reports that figureOf expects after each judged note while playing.
    listener.setPitchOnlyReports(true);
    std::vector<ListenedNote> notes;
    for (std::size_t at = 0; at < samples.size(); at += piece)
        listener.hear(std::span(samples).subspan(at, std::min(piece, samples.size() - at)), {}, notes);
    if (const auto last = listener.finish())
        notes.push_back(*last);
    return notes;
}

// The two modes every test runs in. figureOf branches on judgeWhilePlaying to tell them apart.
constexpr NoteDetector::Options kWhilePlaying = NoteDetector::Options::all();
constexpr NoteDetector::Options kAtTheEnd{true, true, false, true};

// The one figure of a single note: the pitchOnly report's while playing,
// the report's own at the end. Fails on more than one note or report.
std::optional<double> figureOf(const std::vector<ListenedNote>& notes, NoteDetector::Options options,
                               const std::string& what)
{
    // While playing, the first report is the judgment and carries no figure. A second, pitchOnly
    // report at the same position carries it, and a lone report means no figure came.
    if (options.judgeWhilePlaying) {
        EXPECT_GE(notes.size(), 1U) << what;
        EXPECT_LE(notes.size(), 2U) << what;
        if (notes.empty() || notes.size() > 2)
            return std::nullopt;
        EXPECT_FALSE(notes[0].pitchOnly) << what;
        EXPECT_FALSE(notes[0].steadyHz) << what << ": judged before its pitch settled";
        if (notes.size() == 1)
            return std::nullopt;
        EXPECT_TRUE(notes[1].pitchOnly) << what;
        EXPECT_EQ(notes[1].position, notes[0].position) << what;
        EXPECT_TRUE(notes[1].steadyHz) << what << ": a pitchOnly report without a figure";
        return notes[1].steadyHz;
    }
    // At the end, the single report carries the figure itself.
    EXPECT_EQ(notes.size(), 1U) << what;
    if (notes.size() != 1)
        return std::nullopt;
    EXPECT_FALSE(notes[0].pitchOnly) << what;
    return notes[0].steadyHz;
}

TEST(FinePitch, SteadyTonesAcrossTheRangeWithinThreeCents)
{
    double worst = 0;
    std::string worstCase;
    int figures = 0;
    for (const auto options : {kWhilePlaying, kAtTheEnd}) {
        for (const bool harmonics : {false, true}) {
            // F4 .. D7, the alto's lowest to the soprano's highest note.
            for (int midi = 65; midi <= 98; midi += (midi >= 95 ? 1 : 3)) {
                // Detunings stay within ±45 cents, short of the half semitone between notes, and
                // 7.85 is off the round values.
                for (const double detune : {-45.0, -30.0, -12.0, 0.0, 7.85, 25.0, 45.0}) {
                    const double truth = hzOfMidi(midi) * std::exp2(detune / 1200);
                    const std::string what = std::string(harmonics ? "recorder-like " : "sine ") + "MIDI " +
                                             std::to_string(midi) + " " + std::to_string(detune) + " cents" +
                                             (options.judgeWhilePlaying ? " while playing" : " at the end");
                    // Silence before and after gives the 500 ms note a clear start and end in both
                    // modes.
                    const auto notes = listen(Tones().silence(200).note(truth, 500, harmonics).silence(300).samples(),
                                              options);
                    const auto figure = figureOf(notes, options, what);
                    ASSERT_TRUE(figure) << what << ": no figure for a steady note";
                    ++figures;
                    const double error = std::abs(centsBetween(*figure, truth));
                    EXPECT_LE(error, 3.0) << what << ": heard " << *figure << " Hz for " << truth;
                    if (error > worst) {
                        worst = error;
                        worstCase = what;
                    }
                }
            }
        }
    }
    std::cout << "steady tones: " << figures << " figures, largest error " << worst << " cents (" << worstCase
              << ")\n";
    RecordProperty("largest_error_cents", std::to_string(worst));
}

// Notes heard, but no figure: too short to tell, or no steady pitch to tell.
TEST(FinePitch, NoFigureForANoteTooShortOrUnsteady)
{
    const double a5 = hzOfMidi(81);
    struct Case {
        const char* what;
        double ms;
        Bend bend;
    };
    const Case cases[] = {
        {"a note of 100 ms", 100, {}},
        {"vibrato of +-40 cents at 5.5 Hz", 700, [](double t) { return 40 * std::sin(2 * std::numbers::pi * 5.5 * t); }},
        {"vibrato of +-20 cents at 6 Hz", 700, [](double t) { return 20 * std::sin(2 * std::numbers::pi * 6 * t); }},
        {"a glide of 60 cents over 600 ms", 600, [](double t) { return -30 + 100 * t; }},
        {"a glide of 30 cents over 300 ms", 300, [](double t) { return -15 + 100 * t; }},
    };
    for (const Case& c : cases) {
        for (const auto options : {kWhilePlaying, kAtTheEnd}) {
            const auto notes =
                listen(Tones().silence(200).note(a5, c.ms, true, c.bend).silence(300).samples(), options);
            ASSERT_FALSE(notes.empty()) << c.what << ": not heard at all";
            for (const ListenedNote& n : notes)
                EXPECT_FALSE(n.steadyHz) << c.what << (options.judgeWhilePlaying ? " while playing" : " at the end")
                                         << ": " << *n.steadyHz << " Hz";
            if (options.judgeWhilePlaying) {
                // One report while playing means the judgment came and no pitchOnly report
                // followed.
                EXPECT_EQ(notes.size(), 1U) << c.what << ": a pitchOnly report without a figure";
            }
        }
    }
}

// An attack that starts sharp (or flat) and settles: the figure is the
// settled pitch's.
TEST(FinePitch, AnAttackOffPitchDoesNotMoveTheFigure)
{
    struct Case {
        const char* what;
        Bend bend;
    };
    // exp(-t / tau) falls to about 5 % after three time constants. With tau = 20 ms, the 30 cents
    // sharp is down to about 1.5 cents at 60 ms.
    const Case cases[] = {
        {"30 cents sharp, settling in 20 ms", [](double t) { return 30 * std::exp(-t / 0.020); }},
        {"30 cents sharp, settling in 40 ms", [](double t) { return 30 * std::exp(-t / 0.040); }},
        {"40 cents flat, settling in 30 ms", [](double t) { return -40 * std::exp(-t / 0.030); }},
        {"sharp 25 cents for 40 ms, then at pitch", [](double t) { return t < 0.040 ? 25.0 : 0.0; }},
    };
    for (const Case& c : cases) {
        // G4, G5 and G6, an octave apart, so the settling is checked low, middle and high.
        for (const int midi : {67, 79, 91}) {
            const double truth = hzOfMidi(midi);
            for (const auto options : {kWhilePlaying, kAtTheEnd}) {
                const std::string what = std::string(c.what) + ", MIDI " + std::to_string(midi);
                const auto notes =
                    listen(Tones().silence(200).note(truth, 500, true, c.bend).silence(300).samples(), options);
                const auto figure = figureOf(notes, options, what);
                ASSERT_TRUE(figure) << what;
                EXPECT_LE(std::abs(centsBetween(*figure, truth)), 3.0) << what << ": " << *figure << " Hz";
            }
        }
    }
}

// While playing: each note is judged as it starts, without a figure; its
// pitchOnly report follows once, with the same position, before the next
// note is judged, whether the notes are apart, slurred or tongued.
TEST(FinePitch, ThePitchOnlyReportFollowsItsNoteOnce)
{
    const std::vector<int> melody{72, 76, 79, 84};
    struct Case {
        const char* what;
        double gapMs;
        double noteMs;
    };
    // The same melody apart, slurred with no silence between notes, and held long, so the order of
    // reports holds for each kind of join.
    const Case cases[] = {
        {"notes apart", 200, 400},
        {"slurred", 0, 400},
        {"long notes", 150, 1500},
    };
    for (const Case& c : cases) {
        Tones tones;
        tones.silence(200);
        for (const int midi : melody) {
            tones.note(hzOfMidi(midi), c.noteMs, true);
            if (c.gapMs > 0)
                tones.silence(c.gapMs);
        }
        tones.silence(300);
        // A small size, one that is not a power of two, and a large one, so the reports must not
        // depend on where the stream is cut.
        for (const std::size_t piece : {256UL, 1000UL, 4096UL}) {
            const auto notes = listen(tones.samples(), kWhilePlaying, piece);
            // Exactly two reports per note, a judgment and then its pitchOnly report, with nothing
            // in between.
            ASSERT_EQ(notes.size(), 2 * melody.size()) << c.what << ", pieces of " << piece;
            for (std::size_t i = 0; i < melody.size(); ++i) {
                const ListenedNote& judged = notes[2 * i];
                const ListenedNote& pitch = notes[2 * i + 1];
                EXPECT_FALSE(judged.pitchOnly) << c.what << " note " << i;
                EXPECT_FALSE(judged.steadyHz) << c.what << " note " << i;
                EXPECT_TRUE(pitch.pitchOnly) << c.what << " note " << i;
                EXPECT_EQ(pitch.position, judged.position) << c.what << " note " << i;
                // The figure's report comes later in the stream than its judgment.
                EXPECT_GT(pitch.heardSamples, judged.heardSamples) << c.what << " note " << i;
                ASSERT_TRUE(pitch.steadyHz) << c.what << " note " << i;
                EXPECT_LE(std::abs(centsBetween(*pitch.steadyHz, hzOfMidi(melody[i]))), 3.0) << c.what;
            }
        }
        // Not asked for, none come.
        NoteListener plain(kWhilePlaying);
        std::vector<ListenedNote> judged;
        plain.hear(tones.samples(), {}, judged);
        EXPECT_EQ(judged.size(), melody.size()) << c.what;
        EXPECT_TRUE(std::none_of(judged.begin(), judged.end(), [](const ListenedNote& n) { return n.pitchOnly; }));
        // A long note's figure comes while it sounds, not at its end.
        if (c.noteMs >= 1000) {
            const auto notes = listen(tones.samples(), kWhilePlaying);
            // heardSamples divided by the rate gives seconds. The figure must follow the judgment
            // within a quarter second, well before a 1500 ms note ends.
            const double judgedAt = static_cast<double>(notes[0].heardSamples) / kRate;
            const double pitchAt = static_cast<double>(notes[1].heardSamples) / kRate;
            EXPECT_LT(pitchAt - judgedAt, 0.25) << c.what;
        }
    }
}

} // namespace
} // namespace fm
