/*
 * Drives the timers on a virtual clock, so due times are reached by hand without waiting.
 * Callbacks append to a shared list of strings, which the tests compare with what should have run
 * and in what order. The fixture's helper moves the clock first and then updates the timers.
 */
#include "platform/time/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/time/clock.h"

namespace plat {
namespace {

class TimersTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  // Built from the clock, so it must stay declared after it: members are built in order and
  // destroyed in reverse.
  Timers timers{clock};
  std::vector<std::string> fired;
  void advance(double ms) {
    clock.advance(ms);
    timers.update();
  }
};

TEST_F(TimersTest, FireOnceInDueOrderAndNotBefore) {
  timers.after(300, [&] { fired.push_back("c"); });
  timers.after(100, [&] { fired.push_back("a"); });
  timers.after(100, [&] { fired.push_back("b"); });  // same time: in the order set
  advance(99.9);
  EXPECT_TRUE(fired.empty());
  // The due time is a point on the clock, not the time left, which would be 0.1 here.
  EXPECT_DOUBLE_EQ(*timers.nextDueMs(), 100);
  advance(0.1);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
  advance(1000);
  // Advancing once more shows that a fired timer does not repeat.
  advance(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(timers.nextDueMs().has_value());
}

TEST_F(TimersTest, CancelledTimersNeverFireAndUnknownIdsAreHarmless) {
  TimerId a = timers.after(50, [&] { fired.push_back("a"); });
  TimerId b = timers.after(50, [&] { fired.push_back("b"); });
  EXPECT_TRUE(timers.pending(a));
  timers.cancel(a);
  timers.cancel(9999);
  EXPECT_FALSE(timers.pending(a));
  advance(50);
  EXPECT_EQ(fired, std::vector<std::string>{"b"});
  EXPECT_FALSE(timers.pending(b));
  timers.cancel(b);  // already fired
}

TEST_F(TimersTest, NegativeDelayFiresOnTheNextUpdate) {
  timers.after(-20, [&] { fired.push_back("now"); });
  advance(0);
  EXPECT_EQ(fired, std::vector<std::string>{"now"});
}

TEST_F(TimersTest, DestroyingTheOwnerCancelsItsTimersOnly) {
  Group stage;
  auto* owner = stage.add<Rect>(10.0f, 10.0f);
  TimerId bound = timers.after(100, [&] { fired.push_back("owned"); }, owner);
  timers.after(100, [&] { fired.push_back("free"); });
  owner->removeSelf();
  // The timer is gone as soon as its owner is, before any update runs.
  EXPECT_FALSE(timers.pending(bound));
  advance(100);
  EXPECT_EQ(fired, std::vector<std::string>{"free"});
}

TEST_F(TimersTest, CallbacksMayCancelAndSetTimers) {
  // Captured by reference, so the first callback sees the id assigned below, after that callback
  // was set.
  TimerId second = 0;
  timers.after(10, [&] {
    fired.push_back("first");
    timers.cancel(second);
    // Due at once, but it waits for the next update rather than running inside this one.
    timers.after(0, [&] { fired.push_back("rearmed"); });
  });
  second = timers.after(10, [&] { fired.push_back("second"); });
  advance(10);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  advance(0);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "rearmed"}));
}

TEST_F(TimersTest, CallbackDestroyingAnotherTimersOwnerStopsThatTimer) {
  Group stage;
  auto* victim = stage.add<Rect>(1.0f, 1.0f);
  // Set first for the same time, so it runs before the victim's timer within one update.
  timers.after(10, [&] { victim->removeSelf(); });
  timers.after(10, [&] { fired.push_back("victim's"); }, victim);
  advance(10);
  EXPECT_TRUE(fired.empty());
}

}  // namespace
}  // namespace plat
