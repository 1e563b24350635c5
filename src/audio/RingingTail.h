#pragma once

#include <array>
#include <utility>

// A note's tail in the room after it ended: what the follower hears then
// starts no note unless it is one, played into the tail.
namespace fm {

// What a note's tail may seem to hold: its pitch, drifting by up to a
// semitone as the room's resonances take over, or a whole multiple of its
// period (up to four times), within a quarter tone.
bool isRelated(double aCents, double bCents);

class RingingTail {
public:
    // Nothing rings.
    void reset();

    // A note ended at `cents`, its loudest hop `peakDb`: its tail rings.
    void noteEnded(double cents, double peakDb);
    // What follows the note is no tail: the next note, or the sound going on.
    void stop() { m_ringLeft = 0; }
    bool ringing() const { return m_ringLeft > 0; }

    // Every hop, before anything else: its rise (AttackMeter) and level.
    void hear(double rise, double levelDb);

    // A window at `windowDb` in a room whose noise floor, above the squelch,
    // is `floorDb`: the tail may have sunk into it.
    void meetNoise(double windowDb, double floorDb);

    // Whether a note at `cents`, settled while none sounds, is the tail
    // rather than a note: this hop at `levelDb`, `sinceOnset` hops after the
    // last attack.
    bool holdsBack(double cents, double levelDb, int sinceOnset) const;

private:
    // An attack into the tail counts for kAttackMemoryHops (93 ms): the
    // tail's swells come and go for as long as it lasts.
    static constexpr int kAttackMemoryHops = 16;
    double m_ringCents = 0;
    double m_ringPeakDb = -200;
    int m_ringLeft = 0;
    bool m_sunk = false;       // the tail has sunk into the room's noise
    int m_sinceEnd = 1000;     // hops since the note ended
    double m_riseSinceEnd = 0; // the steepest rise heard lately since the note ended, dB
    double m_leastSinceEndDb = -200;
    std::array<std::pair<double, double>, kAttackMemoryHops> m_recent{}; // each hop's rise and level, newest last
};

} // namespace fm
