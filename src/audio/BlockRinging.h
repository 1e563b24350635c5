#pragma once

// A note can ring on after the block that ended it (a synthesizer's
// release, the room), its peak drifting a little as it fades: its pitch
// back, much weaker, in the few blocks after the report is no new note.
namespace fm {

class BlockRinging {
public:
    // Nothing rings.
    void reset() { m_left = 0; }

    // A note was reported at average position `position`; `strongest` is the
    // largest magnitude accepted for it and `lastPeak` where it was last found.
    void noteReported(double position, double strongest, double lastPeak);

    // One block after the report while no note sounds. A block of noise
    // hides the ringing rather than ending it, and is not counted. A first
    // peak (`peak` not 0, of magnitude `strength`) is either the reported
    // note ringing on, when true, or a new note, which ends the ringing.
    // `byLastPeak` counts a peak near where the note was last heard too.
    bool ringsOn(bool noise, double peak, double strength, bool byLastPeak);

    bool ringing() const { return m_left > 0; }

private:
    int m_left = 0; // blocks
    double m_position = 0;
    double m_strength = 0;
    double m_lastPeak = 0;
};

} // namespace fm
