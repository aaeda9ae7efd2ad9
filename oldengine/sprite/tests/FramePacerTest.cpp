// The render thread's schedule, on a clock the test moves: each step takes
// the given time, and a step that is early waits for its period.
#include "oldengine/sprite/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Paced {
    std::vector<int> painted; // steps whose paint ran
    std::vector<int> rebased; // steps after which the schedule restarted
    std::vector<int> waits; // each step's wait
    std::vector<uint32_t> due; // when each step started
};

// Steps 1..durations.size(); the paint always succeeds.
Paced pace(const std::vector<uint32_t>& durations,
           sprite::FramePacer::Rebase rebase = sprite::FramePacer::Rebase::afterSkip)
{
    uint32_t now = 5000;
    sprite::FramePacer pacer(now, 40, rebase);
    Paced run;
    for (size_t i = 0; i < durations.size(); ++i) {
        const int step = int(i) + 1;
        run.due.push_back(now);
        now += durations[i];
        const int32_t wait = pacer.stepDone(now);
        run.waits.push_back(wait);
        const uint32_t start = pacer.start();
        if (pacer.shouldPaint(wait)) {
            pacer.painted(wait, now);
            run.painted.push_back(step);
        } else {
            pacer.notPainted(wait, now);
        }
        if (pacer.start() != start)
            run.rebased.push_back(step);
        if (wait > 0)
            now += uint32_t(wait);
    }
    return run;
}

TEST(FramePacerTest, AStepEvery40MillisecondsWhenStepsTakeNoTime)
{
    const Paced run = pace(std::vector<uint32_t>(4, 0));
    EXPECT_EQ(run.due, (std::vector<uint32_t>{5000, 5040, 5080, 5120}));
    EXPECT_EQ(run.painted, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(run.rebased.empty());
}

TEST(FramePacerTest, LateStepsSkipAtMostTwoPaintsAndForgetMoreThan200Milliseconds)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> durations;
        std::vector<int> painted;
        std::vector<int> rebased;
        std::vector<int> firstWaits;
    };
    const Case cases[] = {
        {"one 100 ms step", {100, 0, 0}, {2, 3}, {}, {-60, -20, 20}},
        {"every step 100 ms", std::vector<uint32_t>(9, 100), {3, 6, 9}, {4, 8}, {-60, -120, -180, -240}},
        {"one 300 ms step", {300, 0, 0}, {2, 3}, {1}, {-260, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Paced run = pace(c.durations);
        EXPECT_EQ(run.painted, c.painted);
        EXPECT_EQ(run.rebased, c.rebased);
        EXPECT_EQ(std::vector<int>(run.waits.begin(), run.waits.begin() + int(c.firstWaits.size())), c.firstWaits);
    }
}

TEST(FramePacerTest, RebasingAlsoAfterALatePaintKeepsTheSameRhythm)
{
    // 120 ms steps: a paint every third step, and each such paint is more
    // than 200 ms late, so the schedule starts again right there.
    const Paced run = pace(std::vector<uint32_t>(10, 120), sprite::FramePacer::Rebase::always);
    EXPECT_EQ(run.painted, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(run.rebased, (std::vector<int>{3, 6, 9}));
    const Paced afterSkip = pace(std::vector<uint32_t>(10, 120));
    EXPECT_EQ(afterSkip.painted, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(afterSkip.rebased, (std::vector<int>{4, 7, 10}));
}

} // namespace
