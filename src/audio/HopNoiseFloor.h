#pragma once

#include <vector>

// The room's noise as the note follower meets it: the quietest analysis
// window of the last 3 s heard while no note sounded or rang.
namespace fm {

class HopNoiseFloor {
public:
    HopNoiseFloor();

    // Nothing heard: the floor is not known.
    void reset();

    // A window heard while no note sounds or rings, its mean square in dB.
    void follow(double windowDb);

    // A recording may start with a note: its attack's first hops are no
    // measure of the room, so the floor counts once enough windows are in.
    bool known() const;
    double db() const { return m_floorDb; }

    // Whether a window stands far enough above the floor to hold a note,
    // one that sounds already or one yet to start.
    bool clears(double windowDb, bool sounding) const;

private:
    std::vector<double> m_levels; // the last windows' levels
    int m_next = 0;               // where the next one goes once they are kFloorHops
    double m_floorDb = -200;
};

} // namespace fm
