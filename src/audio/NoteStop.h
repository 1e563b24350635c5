#pragma once

#include "audio/HopAnalysis.h"

// When a note the follower hears stops: its sound falls away, or its
// period is lost.
namespace fm {

class NoteStop {
public:
    enum class End {
        None,         // the note sounds on
        FellAway,     // what follows at first is the room's tail
        PeriodLost,   // no clear period, the sound falling: a tail may follow
        BetweenNotes, // no clear period while the sound goes on: a change between notes
    };

    // A note starts with a hop at `levelDb`.
    void start(double levelDb);

    // The note's next hop.
    End hear(const FollowerHop& hop);

    // The note's loudest hop.
    double peakDb() const { return m_peakDb; }

private:
    double m_peakDb = -200;
    int m_quietHops = 0;
    int m_noToneHops = 0;
};

} // namespace fm
