// Timers: whatever disarms a timer in the form library disarms it in the backend, and the
// backend's queue ticks them as the window system's timers tick.
#include "forms/Forms.h"
#include "forms/TimerQueue.h"
#include "forms/sim/SimWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using forms::sim::World;

namespace {

struct Disarming {
    const char* name;
    std::function<void(std::unique_ptr<forms::TTimer>&)> change;
};

void PrintTo(const Disarming& d, std::ostream* out) { *out << d.name; }

class DisarmedBy : public testing::TestWithParam<Disarming> {};

} // namespace

TEST_P(DisarmedBy, TheBackendHoldsItNoLonger) {
    World& world = World::Get();
    world.Reset(640, 480);
    forms::TApplication application;
    auto timer = std::make_unique<forms::TTimer>(&application);
    int ticks = 0;
    timer->SetInterval(50);
    timer->SetOnTimer([&ticks](forms::TObject*) { ++ticks; });
    const std::uintptr_t id = timer->platformId;
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(world.TimerArmed(id));
    world.Advance(120);
    ASSERT_EQ(ticks, 2);

    GetParam().change(timer);
    EXPECT_FALSE(world.TimerArmed(id));
    if (timer) {
        EXPECT_EQ(timer->platformId, 0u);
    }
    world.Advance(1000);
    EXPECT_EQ(ticks, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Timer, DisarmedBy,
    testing::Values(Disarming{"Disabling", [](auto& timer) { timer->SetEnabled(false); }},
                    Disarming{"AZeroInterval", [](auto& timer) { timer->SetInterval(0); }},
                    Disarming{"NoHandler", [](auto& timer) { timer->SetOnTimer(nullptr); }},
                    Disarming{"DestroyingIt", [](auto& timer) { timer.reset(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Enabled again, a timer is armed afresh: its first tick comes a whole interval later.
TEST(Timer, EnablingAgainArmsAfresh) {
    World& world = World::Get();
    world.Reset(640, 480);
    forms::TApplication application;
    forms::TTimer timer(&application);
    int ticks = 0;
    timer.SetInterval(50);
    timer.SetOnTimer([&ticks](forms::TObject*) { ++ticks; });
    world.Advance(70);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    EXPECT_TRUE(world.TimerArmed(timer.platformId));
    world.Advance(49);
    EXPECT_EQ(ticks, 1);
    world.Advance(1);
    EXPECT_EQ(ticks, 2);
}

// A driver a little late keeps a timer on its grid; one that missed whole ticks gets a single
// tick for all of them, and the next one a whole interval later. With two due, the one due
// first ticks first. (The queue is a driver's own; the simulated world, which armed the timers
// too, never advances here.)
TEST(TimerQueue, ALateDriverGetsOneTickForAllItMissed) {
    World::Get().Reset(640, 480);
    forms::TApplication application;
    forms::TTimer slow(&application), fast(&application);
    std::vector<char> ticks;
    slow.SetInterval(30);
    fast.SetInterval(20);
    slow.SetOnTimer([&ticks](forms::TObject*) { ticks.push_back('s'); });
    fast.SetOnTimer([&ticks](forms::TObject*) { ticks.push_back('f'); });

    forms::TimerQueue queue;
    queue.Arm(slow, 0);
    queue.Arm(fast, 0);
    EXPECT_EQ(queue.NextDue(), 20u);
    EXPECT_FALSE(queue.FireDue(19));
    EXPECT_TRUE(queue.FireDue(25));
    EXPECT_FALSE(queue.FireDue(25));
    EXPECT_EQ(queue.NextDue(), 30u) << "slow; fast is due at 40, on its grid";
    EXPECT_TRUE(queue.FireDue(95)); // slow, due at 30, 60 and 90
    EXPECT_TRUE(queue.FireDue(95)); // fast, due at 40, 60 and 80
    EXPECT_FALSE(queue.FireDue(95));
    EXPECT_EQ(ticks, (std::vector<char>{'f', 's', 'f'}));
    EXPECT_EQ(queue.NextDue(), 95u + 20);
}

// No interval is shorter than the window system's shortest.
TEST(TimerQueue, IntervalsBelowTheShortestTickAtIt) {
    World::Get().Reset(640, 480);
    forms::TApplication application;
    forms::TTimer timer(&application);
    timer.SetInterval(1);
    timer.SetOnTimer([](forms::TObject*) {});
    forms::TimerQueue queue;
    const std::uintptr_t id = queue.Arm(timer, 1000);
    EXPECT_EQ(queue.NextDue(), 1000u + forms::TimerQueue::kMinimumInterval);
    queue.Disarm(id);
    EXPECT_FALSE(queue.Armed(id));
    EXPECT_FALSE(queue.NextDue());
}
