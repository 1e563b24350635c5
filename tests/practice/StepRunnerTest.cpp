#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "practice/StepRunner.h"
#include "support/RecordingDelay.h"

namespace fm {
namespace {

using Log = std::vector<std::string>;

struct Steps {
    Log log;
    test::RecordingDelay delay{log};
    std::unique_ptr<StepRunner> runner = std::make_unique<StepRunner>(delay);
    Steps() { delay.holding = true; }
    // Each step logs its name, then schedules the next.
    void chain(std::vector<std::pair<int, std::string>> steps)
    {
        if (steps.empty())
            return;
        const auto [ms, name] = steps.front();
        steps.erase(steps.begin());
        runner->after(ms, [this, name, steps] {
            log.push_back(name);
            chain(steps);
        });
    }
};

TEST(StepRunner, StepsRunInTurnEachAfterItsDelay)
{
    Steps s;
    s.chain({{200, "blink"}, {0, "at once"}, {600, "note off"}});
    EXPECT_EQ(s.log, (Log{"wait 200"}));
    s.delay.runAll();
    // A step of no length runs at once and asks the service for nothing.
    EXPECT_EQ(s.log, (Log{"wait 200", "blink", "at once", "wait 600", "note off"}));
}

// Cancelled, or gone with its window: the pending steps never run, however
// late the service calls back; steps scheduled after a cancel do.
TEST(StepRunner, PendingStepsAreDroppedByCancelOrTheRunnersEnd)
{
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "runner gone" : "cancelled");
        Steps s;
        s.runner->begin();
        s.chain({{200, "first"}, {200, "second"}});
        EXPECT_TRUE(s.runner->running());
        if (gone) {
            s.runner.reset();
        } else {
            s.runner->cancel();
            EXPECT_FALSE(s.runner->running());
            s.chain({{100, "after the cancel"}});
        }
        s.delay.runAll();
        EXPECT_EQ(s.log, gone ? Log{"wait 200"} : (Log{"wait 200", "wait 100", "after the cancel"}));
    }
}

} // namespace
} // namespace fm
