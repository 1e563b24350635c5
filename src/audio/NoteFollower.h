#pragma once

#include <array>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "audio/NoteDetector.h"
#include "audio/PeriodEstimate.h"

// Follows the notes of a stream of sound every hop (5.8 ms), fast enough for
// connected playing:
// - a note starts when kStartHops hops in a row find the same period;
// - a different period held steadily ends it and starts the next note;
// - so does a new attack after a dip (a tongued repeat), a stop, or its
//   decay well below its own peak (a reverberant room's tail);
// - an attack's first cycles, vibrato and a brief overtone flip do not.
// Each step is a rule of its own below; the constants say what chose them.
namespace fm {

class NoteFollower {
public:
    static constexpr int kHop = 256;     // samples between analyses (5.8 ms)
    static constexpr int kWindow = 1024; // samples each analysis looks at (23.2 ms: eight periods of F4)

    NoteFollower();

    void setOptions(NoteDetector::Options options) { m_options = options; }
    void reset();

    // Called with the note's position (kHzPerIndex x position Hz) and the
    // count of this call's samples heard when it was reported.
    using Report = std::function<void(double position, std::size_t at)>;

    // Any number of samples. Without judgeWhilePlaying a note is reported
    // when it ends, with the median pitch of its steady part.
    void hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds, const Report& report);

    // The sound stops: the note still sounding, when not reported yet.
    std::optional<double> finish();

    // What the last hop measured, for tests and tools.
    struct Hop {
        double frequency = 0; // Hz, 0 when no period
        double clarity = 0;
        double octaveBelow = 0; // see PeriodMeasure
        double levelDb = -200;  // this hop's mean square, dB re 1
        double windowDb = -200; // the analysis window's
        bool tone = false;      // a period clear and loud enough to be a note's
        bool held = false;      // clear enough to hold a note that sounds
        double rise = 0;        // dB over the quietest of the last few hops
        double swell = 0;       // dB over the hop before last
        bool onset = false;     // the level jumped: an attack
        bool silent = false;    // this hop is below the squelch or the room's noise
    };
    const Hop& lastHop() const { return m_hop; }
    bool sounding() const { return m_sounding; }

private:
    void analyseHop(NoteDetector::Thresholds thresholds);
    void step(std::size_t at, const Report& report);
    void startNote(double cents, std::size_t at, const Report& report);
    void endNote(std::size_t at, const Report& report);
    double noteCents() const; // median of the note's steady pitches

    NoteDetector::Options m_options;
    PeriodEstimate m_period;
    // High-pass filter state (biquad, transposed direct form II).
    double m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_z1 = 0, m_z2 = 0;
    std::vector<float> m_window; // the last kWindow filtered samples
    int m_filled = 0;            // samples of the current hop in m_window's tail
    std::array<double, kWindow / kHop> m_hopSquares{}; // the window's hops' sums of squares, newest last
    int m_hopsHeard = 0; // up to the hops of a window
    Hop m_hop;

    // Recent hop levels, newest last, for the attack and dip rules.
    static constexpr int kLevelMemory = 8;
    std::array<double, kLevelMemory> m_levels{};
    int m_levelCount = 0;

    // Noise floor: the quietest analysis windows while no note sounds.
    static constexpr int kFloorHops = 512;     // 3 s
    static constexpr int kFloorLeastHops = 32; // 186 ms heard before the floor counts
    bool floorKnown() const;
    std::vector<double> m_floorLevels;
    int m_floorNext = 0;
    double m_floorDb = -200;
    double m_squelchDb = -200;

    // A period found in hops in a row: the next note, or a change of note.
    struct Candidate {
        int hops = 0;
        double firstCents = 0;
        std::array<double, 16> cents{};
    } m_candidate;

    bool m_sounding = false;
    bool m_reported = false;
    double m_startCents = 0;
    std::vector<double> m_noteCents; // the note's steady pitches, cents from A4
    double m_peakDb = -200;          // the note's loudest hop
    std::vector<double> m_noteLevels; // the note's recent hop levels, for the tongue rule
    bool m_dipped = false;
    double m_dipLeastDb = -200; // the quietest hop of the dip
    int m_quietHops = 0;
    int m_noToneHops = 0;
    // The note last ended, while its pitch may ring on in the room.
    double m_ringCents = 0;
    double m_ringPeakDb = -200;
    bool m_tailSunk = false; // the tail has sunk into the room's noise
    double m_riseSinceEnd = 0; // the steepest rise heard lately since the note ended, dB
    double m_leastSinceEndDb = -200;
    std::array<std::pair<double, double>, 16> m_recent{}; // each hop's rise and level, newest last
    int m_ringLeft = 0;
    int m_sinceOnset = 1000; // hops since the last attack
    int m_soundHops = 0;     // hops since the sound rose out of silence
    int m_sinceEnd = 1000;   // hops since the last note ended
};

} // namespace fm
