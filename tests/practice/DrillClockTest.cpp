/*
 * Checks DrillClock against a test clock that only moves when the test advances it. run applies a
 * list of steps, each advancing the clock by its seconds and then calling start, pause, resume or
 * stop. timeLeft(60) must leave paused time out of a 60 s drill and return no value once the time
 * is up. elapsed must freeze at stop, and running and paused must follow the events.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "practice/DrillClock.h"
#include "support/ManualClock.h"

namespace fm {
namespace {

enum class Event { Start, Pause, Resume, Stop };

struct Step {
    double after; // seconds since the step before
    Event event;
};

// The clock moves before each event, so a step's delay counts from the previous step.
void run(test::ManualClock& clock, DrillClock& drill, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        clock.seconds += s.after;
        switch (s.event) {
        case Event::Start: drill.start(); break;
        case Event::Pause: drill.pause(); break;
        case Event::Resume: drill.resume(); break;
        case Event::Stop: drill.stop(); break;
        }
    }
}

// A 60 s drill read some seconds after the last step.
TEST(DrillClock, TimeLeftLeavesThePausesOut)
{
    using E = Event;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double readAfter;
        std::optional<double> left;
    };
    // In "two pauses", the drill runs 10 + 5 + 1 = 16 s, leaving 44. In "just before the end", it
    // runs 10 + 49.5 = 59.5 s, leaving 0.5. Exactly 60 s already counts as up.
    const Case cases[] = {
        {"running", {{0, E::Start}}, 1, 59},
        {"one pause", {{0, E::Start}, {10, E::Pause}, {20, E::Resume}}, 0, 50},
        {"two pauses", {{0, E::Start}, {10, E::Pause}, {20, E::Resume}, {5, E::Pause}, {100, E::Resume}}, 1, 44},
        {"just before the end", {{0, E::Start}, {10, E::Pause}, {20, E::Resume}}, 49.5, 0.5},
        {"the end itself is up", {{0, E::Start}}, 60, std::nullopt},
        {"past the end", {{0, E::Start}, {10, E::Pause}, {20, E::Resume}}, 51, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualClock clock;
        DrillClock drill(clock);
        run(clock, drill, c.steps);
        clock.seconds += c.readAfter;
        EXPECT_EQ(drill.timeLeft(60), c.left);
    }
}

TEST(DrillClock, StopKeepsTheTimeRunWithoutPauses)
{
    using E = Event;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double elapsed;
    };
    // When stopped while paused, the 20 s spent in the pause are not counted, so elapsed stays at
    // 10.
    const Case cases[] = {
        {"stopped while running", {{0, E::Start}, {25.5, E::Stop}}, 25.5},
        {"after a pause", {{0, E::Start}, {10, E::Pause}, {20, E::Resume}, {5, E::Stop}}, 15},
        {"stopped while paused", {{0, E::Start}, {10, E::Pause}, {20, E::Stop}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualClock clock;
        DrillClock drill(clock);
        run(clock, drill, c.steps);
        EXPECT_FALSE(drill.running());
        EXPECT_FALSE(drill.paused());
        EXPECT_DOUBLE_EQ(drill.elapsed(), c.elapsed);
        clock.seconds += 100; // later readings change nothing
        EXPECT_DOUBLE_EQ(drill.elapsed(), c.elapsed);
    }
}

TEST(DrillClock, RunningAndPausedFollowTheEvents)
{
    test::ManualClock clock;
    DrillClock drill(clock);
    EXPECT_FALSE(drill.running() || drill.paused());
    drill.start();
    EXPECT_TRUE(drill.running() && !drill.paused());
    drill.pause();
    EXPECT_TRUE(drill.running() && drill.paused());
    drill.resume();
    EXPECT_TRUE(drill.running() && !drill.paused());
    // Leaving the drill forgets the pause but does not leave its time out.
    drill.pause();
    clock.seconds += 20;
    drill.clearPause();
    EXPECT_FALSE(drill.paused());
    EXPECT_EQ(drill.timeLeft(60), 40);
}

} // namespace
} // namespace fm
