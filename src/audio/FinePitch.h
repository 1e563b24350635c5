#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The pitch of a note's steady part, finer than a period found to a
// fraction of a sample (at D7 a period is 19 samples, and a twentieth of
// one is 4 cents): the phase of the fundamental advances by 2 pi f x hop
// between two windows a hop apart. Each window is weighed with a Hann
// window and turned at a reference near the note's pitch, the same for the
// whole note; the advance beyond the reference's is the offset from it.
namespace fm {

class FinePitch {
public:
    static constexpr int kWindow = 1024; // samples, the follower's analysis window
    static constexpr int kHop = 256;     // samples between windows
    static constexpr double kRate = 44100;

    // The first advances after the note starts still hold its attack: the
    // window reaches back 4 hops.
    static constexpr int kSkipHops = 4;
    // Neither do the last ones before its end: the next note's attack or
    // the fall of the breath.
    static constexpr int kDropHops = 3;
    static constexpr int kLeastHops = 8;   // advances for a figure at all (46 ms)
    static constexpr int kFigureHops = 20; // advances for a figure while the note sounds (116 ms)
    static constexpr int kMostHops = 64;   // advances kept: the first 370 ms of the steady part
    // The steady pitches of a note the figure speaks for lie within this
    // of each other (the 10th to the 90th percentile): a vibrato of more
    // than about +-8 cents or a glide is no steady pitch.
    static constexpr double kMostSpreadCents = 16;
    // Nor does a glide, however slow: the later half of the advances lies
    // within this of the earlier half on average (a glide of 100 cents a
    // second moves 6 cents between the halves of kFigureHops).
    static constexpr double kMostDriftCents = 4;

    FinePitch();

    // A note starts near `hz`, in the hop numbered `hop`.
    void start(double hz, std::uint64_t hop);

    // The window of hop number `hop` (kWindow samples, the last heard last)
    // holds the note's steady sound. Two such hops in a row give an advance.
    void keep(std::span<const float> window, std::uint64_t hop);

    // The steady pitch in Hz over the advances kept so far, but for the last
    // kDropHops when `ended`; none when too few or too spread.
    std::optional<double> steadyHz(bool ended) const;

    // Whether the note, still sounding, has given enough advances for a figure.
    bool enough() const { return m_count >= kFigureHops + kDropHops; }
    // Whether no more advances are kept.
    bool full() const { return m_count >= kMostHops; }

private:
    // How far the later half of the first `count` advances lies from the
    // earlier half, in cents on average.
    double driftCents(int count) const;
    // The advances the figure takes, sorted, into `out`; their count.
    int usable(bool ended, std::array<double, kMostHops>& out) const;

    std::vector<float> m_hann;   // kWindow weights
    std::vector<float> m_turnRe; // Hann x cos(w n), w the reference
    std::vector<float> m_turnIm; // Hann x -sin(w n)
    double m_refHz = 0;
    double m_refAdvance = 0;      // radians the reference advances in a hop
    std::uint64_t m_startHop = 0;
    std::uint64_t m_lastHop = 0;  // the hop whose phase is m_lastPhase
    bool m_havePhase = false;
    double m_lastPhase = 0;
    std::array<double, kMostHops> m_cents{}; // each advance's pitch, cents from A4
    int m_count = 0;
};

} // namespace fm
