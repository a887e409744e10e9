/*
 * Checks how tweens turn clock time into property values, and when they complete, pause, repeat or
 * drop out. Most tests start a tween on a box, move the virtual clock by hand and compare the
 * property with a value worked out from the elapsed share of the duration. Some tweens carry a
 * clock of their own, so the test sets that clock and calls update directly. Nothing changes on
 * screen objects between updates, and completion callbacks also run from there, which is why they
 * may start, cancel and destroy other things.
 */
#include "platform/time/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/time/clock.h"

namespace plat {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  Animator anim{clock};
  Group stage;
  // The stage owns the box; this pointer is dead after removeSelf and must not be used again in
  // that test.
  Rect* box = stage.add<Rect>(10.0f, 10.0f);
  // Moves the clock and then runs one update, so a long step is a single late frame, not a series
  // of small ones.
  void advance(double ms) {
    clock.advance(ms);
    anim.update();
  }
  // Leaves the easing at the spec's default, which the expected values take to be linear. Duration
  // and delay are in seconds here, while advance takes milliseconds.
  static TweenSpec linearTo(Prop p, float v, double seconds, double delay = 0) {
    TweenSpec s;
    s.to = {{p, v}};
    s.durationS = seconds;
    s.delayS = delay;
    return s;
  }
};

TEST_F(AnimatorTest, LinearTweenFollowsElapsedTime) {
  box->setPosition(100, 50);
  TweenSpec s = linearTo(Prop::X, 200, 4);
  s.to.push_back({Prop::Y, -50});
  anim.tween(*box, s);
  // Both properties share one timeline. At 1000 of 4000 ms a quarter has passed: x is 100 + 0.25 *
  // 100 = 125 and y is 50 - 0.25 * 100 = 25.
  const struct { double atMs; float x, y; } table[] = {
      {0, 100, 50}, {1000, 125, 25}, {2000, 150, 0}, {3500, 187.5f, -37.5f}, {4000, 200, -50}};
  double now = 0;
  for (const auto& row : table) {
    // The rows hold absolute times, so only the difference from the last row is added. The first
    // row adds nothing and checks the start values.
    advance(row.atMs - now);
    now = row.atMs;
    EXPECT_FLOAT_EQ(box->x(), row.x) << "at " << row.atMs;
    EXPECT_FLOAT_EQ(box->y(), row.y) << "at " << row.atMs;
  }
}

TEST_F(AnimatorTest, ExpoTweenUsesItsCurveAndLandsOnTheEnd) {
  box->setX(0);
  TweenSpec s = linearTo(Prop::X, 100, 0.6);
  s.easing = Easing::InOutExpo;
  anim.tween(*box, s);
  advance(150);  // t = 0.25
  EXPECT_NEAR(box->x(), 100 * ease(Easing::InOutExpo, 0.25f), 1e-3);
  // Half of the 600 ms: the curve is symmetric, so the value must be the middle one.
  advance(150);
  EXPECT_NEAR(box->x(), 50, 1e-3);
  advance(1000);
  EXPECT_FLOAT_EQ(box->x(), 100);
}

TEST_F(AnimatorTest, StartValueIsTakenWhenTheDelayEnds) {
  box->setAlpha(1);
  anim.tween(*box, linearTo(Prop::Alpha, 0, 1, 0.5));
  advance(250);
  EXPECT_FLOAT_EQ(box->alpha(), 1);  // still waiting
  box->setAlpha(0.5f);               // changed during the delay: the fade starts from here
  advance(250);
  // Half of the one-second fade from 0.5 to 0 gives 0.25. A start value taken when the tween was
  // made, 1, would give 0.5.
  advance(500);
  EXPECT_FLOAT_EQ(box->alpha(), 0.25f);
}

TEST_F(AnimatorTest, NegativeDelayCountsAsZero) {
  box->setX(0);
  anim.tween(*box, linearTo(Prop::X, 10, 1, -3));
  // Half-way gives 5. If the three negative seconds counted as time already run, the tween would
  // be over and read 10.
  advance(500);
  EXPECT_FLOAT_EQ(box->x(), 5);
}

TEST_F(AnimatorTest, PauseFreezesDelayAndRunAndPausedTimeDoesNotCount) {
  box->setX(0);
  TweenId id = anim.tween(*box, linearTo(Prop::X, 100, 1, 0.5));
  advance(300);
  anim.pause(id);
  EXPECT_TRUE(anim.paused(id));
  // Paused and running are both true: a tween counts as running until it completes or is dropped.
  EXPECT_TRUE(anim.running(id));
  advance(10000);  // paused during the delay: nothing moves, the delay does not run out
  EXPECT_FLOAT_EQ(box->x(), 0);
  anim.play(id);
  advance(200);  // 500 ms of delay spent now
  EXPECT_FLOAT_EQ(box->x(), 0);
  // 250 ms into the run of 1000 gives 25; the 10000 ms of pause have left no trace.
  advance(250);
  EXPECT_FLOAT_EQ(box->x(), 25);
  anim.pause(id);
  advance(5000);
  EXPECT_FLOAT_EQ(box->x(), 25);  // half-way values stay
  // With only paused tweens there is nothing to animate, so busy is false although the tween still
  // runs by its id.
  EXPECT_FALSE(anim.busy());
  anim.play(id);
  EXPECT_TRUE(anim.busy());
  advance(750);
  EXPECT_FLOAT_EQ(box->x(), 100);
  EXPECT_FALSE(anim.running(id));
}

TEST_F(AnimatorTest, PauseBetweenUpdatesCountsTimeOnlyUpToThePause) {
  box->setX(0);
  TweenId id = anim.tween(*box, linearTo(Prop::X, 100, 1));
  clock.advance(400);  // no update yet: the frame loop had not run when the pause came
  anim.pause(id);
  clock.advance(1000);
  anim.play(id);
  advance(100);
  // 400 ms before the pause and 100 after it make 500 of 1000, so x is 50. Taking the time of the
  // last update instead of the pause would lose the 400.
  EXPECT_FLOAT_EQ(box->x(), 50);
}

// A clock of a tween's own, which may say it runs on for a while after a pause (as sound does
// while the output drains).
struct OwnClock : Clock {
  double now = 0;
  double runsOnMs = 0;
  double nowMs() const override { return now; }
  // The time at which the clock would stop if paused now. It moves along with now, so it has to be
  // read once, at the pause: 340 at 300, but 360 if asked again at 320.
  double holdMs() const override { return now + runsOnMs; }
};

TEST_F(AnimatorTest, TweenOnItsOwnClockIgnoresTheAnimatorsClock) {
  auto own = std::make_shared<OwnClock>();
  // An odd starting value shows that the tween counts from its clock's reading at the start and
  // not from zero.
  own->now = 5000;
  box->setX(0);
  TweenSpec spec = linearTo(Prop::X, 100, 1, 0.2);
  spec.clock = own;
  TweenId id = anim.tween(*box, spec);
  advance(800);  // the app's clock alone moves nothing
  EXPECT_FLOAT_EQ(box->x(), 0);
  own->now = 5000 + 200 + 990;  // runs 1 % slow against the app's: 990 ms of it per 1000 ms
  anim.update();
  // Of the 1190 ms passed on this clock 200 are delay, leaving 990 of 1000, so x is 99.
  EXPECT_FLOAT_EQ(box->x(), 99);
  own->now = 5000 + 1200;
  anim.update();
  EXPECT_FALSE(anim.running(id));
  EXPECT_FLOAT_EQ(box->x(), 100);
}

TEST_F(AnimatorTest, PausedTweenRunsOnUntilItsClockHoldsThenFreezes) {
  auto own = std::make_shared<OwnClock>();
  box->setX(0);
  TweenSpec spec = linearTo(Prop::X, 100, 1);
  spec.clock = own;
  TweenId id = anim.tween(*box, spec);
  own->now = 300;
  own->runsOnMs = 40;  // the clock will stop at 340
  anim.update();
  anim.pause(id);
  EXPECT_TRUE(anim.paused(id));
  EXPECT_TRUE(anim.busy()) << "still moving up to the hold";
  own->now = 320;
  anim.update();
  EXPECT_FLOAT_EQ(box->x(), 32);
  own->now = 900;  // past the hold: the tween stays where the clock said it would stop
  own->runsOnMs = 0;
  anim.update();
  // The clock reads 900, but the tween may run only up to the hold at 340, so x is 34.
  EXPECT_FLOAT_EQ(box->x(), 34);
  EXPECT_FALSE(anim.busy());
  anim.play(id);  // time from the hold to the play was paused time
  own->now = 1000;
  anim.update();
  // From the hold at 340 to the play at 900 is paused time. The 100 ms since the play are added to
  // the 340, giving 440 of 1000.
  EXPECT_FLOAT_EQ(box->x(), 44);
}

TEST_F(AnimatorTest, PausedTweenWhoseClockStopsShortOfItsHoldFreezesWhereItStopped) {
  auto own = std::make_shared<OwnClock>();
  box->setX(0);
  TweenSpec spec = linearTo(Prop::X, 100, 1);
  spec.clock = own;
  TweenId id = anim.tween(*box, spec);
  own->now = 300;
  own->runsOnMs = 40;
  anim.pause(id);
  own->runsOnMs = 0;
  // The pause noted a hold at 340, but the clock stops at 310. The first update takes x to 31; the
  // second sees no progress and gives up waiting. Without that, busy would stay true for a time
  // that never comes.
  own->now = 310;
  anim.update();
  anim.update();  // no further time: held for good, the loop may sleep
  EXPECT_FLOAT_EQ(box->x(), 31);
  EXPECT_FALSE(anim.busy());
}

TEST_F(AnimatorTest, CompletionRunsOnceAfterEndValuesWithTheTweenAndTarget) {
  box->setX(0);
  int calls = 0;
  TweenSpec s = linearTo(Prop::X, 40, 0.5);
  // The callback captures this by reference and it is set only when tween returns, so the callback
  // must not run inside that call.
  TweenId id = 0;
  s.onComplete = [&](const TweenInfo& info) {
    ++calls;
    EXPECT_EQ(info.id, id);
    EXPECT_EQ(info.target, box);
    EXPECT_FLOAT_EQ(info.target->x(), 40);  // end value already set
    EXPECT_FALSE(anim.running(info.id));
  };
  id = anim.tween(*box, s);
  advance(700);  // overshoots the end in one frame
  // Further frames after the end must not call back again.
  advance(700);
  advance(700);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, RepeatAndReflect) {
  struct Case {
    int repeat;
    bool reflect;
    std::vector<std::pair<double, float>> xs;  // time since start (ms), x
    float endX;
  };
  // With 1000 ms a play, 1250 ms is a quarter into the second one: 25 when it starts over, 75 when
  // it runs back from 100. An even number of reflected plays ends at the start value, an odd
  // number at the target.
  const Case cases[] = {
      {2, false, {{500, 50}, {1250, 25}}, 100},
      {2, true, {{500, 50}, {1250, 75}}, 0},  // the second play runs back
      {3, true, {{1250, 75}, {2250, 25}}, 100},
  };
  for (const auto& c : cases) {
    box->setX(0);
    int done = 0;
    TweenSpec s = linearTo(Prop::X, 100, 1);
    s.repeat = c.repeat;
    s.reflect = c.reflect;
    s.onComplete = [&](const TweenInfo&) { ++done; };
    anim.tween(*box, s);
    double t = 0;
    for (auto [at, x] : c.xs) {
      advance(at - t);
      t = at;
      EXPECT_FLOAT_EQ(box->x(), x) << "repeat " << c.repeat << " reflect " << c.reflect << " at " << at;
    }
    // At least one play is over by now in each case, so this shows that completion waits for the
    // last play.
    EXPECT_EQ(done, 0);
    // Goes from the last checked time to 1 ms past the end of all plays: in the first case 2000 -
    // 1250 + 1 = 751.
    advance(c.repeat * 1000.0 - t + 1);
    EXPECT_FLOAT_EQ(box->x(), c.endX);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(AnimatorTest, EndlessRepeatKeepsRunning) {
  box->setX(0);
  TweenSpec s = linearTo(Prop::X, 10, 1);
  // Zero means no end here, not zero plays.
  s.repeat = 0;
  s.reflect = true;
  TweenId id = anim.tween(*box, s);
  // After 100 plays the next one runs forward again, and a quarter of the way to 10 is 2.5.
  advance(100000 + 250);  // an even number of plays, then a quarter
  EXPECT_TRUE(anim.running(id));
  EXPECT_NEAR(box->x(), 2.5f, 1e-3);
}

TEST_F(AnimatorTest, CancelStopsWithoutCompletion) {
  box->setX(0);
  int done = 0;
  TweenSpec s = linearTo(Prop::X, 100, 1);
  s.onComplete = [&](const TweenInfo&) { ++done; };
  TweenId a = anim.tween(*box, s);
  TweenId b = anim.tween(*box, linearTo(Prop::Alpha, 0, 1));
  auto* other = stage.add<Rect>(1.0f, 1.0f);
  TweenId c = anim.tween(*other, linearTo(Prop::X, 10, 1));
  advance(500);
  anim.cancel(a);
  EXPECT_FALSE(anim.running(a));
  // Drops what is left on this one target; the tween on the other box must go on to its end.
  anim.cancelAllOn(*box);
  EXPECT_FALSE(anim.running(b));
  EXPECT_TRUE(anim.running(c));
  advance(1000);
  // A cancelled tween leaves the value where the last update put it, neither going back nor
  // jumping to the end.
  EXPECT_FLOAT_EQ(box->x(), 50);
  EXPECT_FLOAT_EQ(box->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(other->x(), 10);
  EXPECT_EQ(done, 0);
}

TEST_F(AnimatorTest, DestroyedTargetDropsItsTweensSilently) {
  int done = 0;
  TweenSpec s = linearTo(Prop::X, 100, 1);
  s.onComplete = [&](const TweenInfo&) { ++done; };
  TweenId id = anim.tween(*box, s);
  advance(500);
  box->removeSelf();
  // The id may still be asked about after the target is gone; the tween was dropped together with
  // the box.
  EXPECT_FALSE(anim.running(id));
  advance(1000);  // ASan would catch any write into the freed object
  EXPECT_EQ(done, 0);
}

TEST_F(AnimatorTest, CallbacksMayStartCancelAndDestroyReentrantly) {
  // All three tweens are due in the same update. The first one's callback removes the other two
  // before they complete, so the update has to cope with its own set of tweens changing under it.
  auto* a = stage.add<Rect>(1.0f, 1.0f);
  auto* b = stage.add<Rect>(1.0f, 1.0f);
  auto* c = stage.add<Rect>(1.0f, 1.0f);
  std::vector<std::string> log;
  TweenId bId = 0;
  TweenSpec first = linearTo(Prop::X, 1, 0.1);
  first.onComplete = [&](const TweenInfo&) {
    log.push_back("a done");
    anim.cancel(bId);  // b ends in this same update: cancelled first, it must not complete
    c->removeSelf();   // c's tween is dropped mid-update
    TweenSpec chained = linearTo(Prop::X, 5, 0.1);
    chained.onComplete = [&](const TweenInfo&) { log.push_back("chained done"); };
    // Starts a new tween on the same target from within the callback. It needs its own 100 ms, so
    // "chained done" appears only after the next advance.
    anim.tween(*a, chained);
  };
  anim.tween(*a, first);
  TweenSpec second = linearTo(Prop::X, 1, 0.1);
  second.onComplete = [&](const TweenInfo&) { log.push_back("b done"); };
  bId = anim.tween(*b, second);
  TweenSpec third = linearTo(Prop::X, 1, 0.1);
  third.onComplete = [&](const TweenInfo&) { log.push_back("c done"); };
  anim.tween(*c, third);
  advance(100);
  EXPECT_EQ(log, std::vector<std::string>{"a done"});
  advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"a done", "chained done"}));
  EXPECT_FLOAT_EQ(a->x(), 5);
}

TEST_F(AnimatorTest, TransitionUsesMillisecondsAndEasesOutByDefault) {
  box->setAlpha(0);
  int done = 0;
  // Duration and delay are in milliseconds here, in that order, unlike the seconds of a spec.
  anim.transitionTo(*box, {{Prop::Alpha, 1.0f}}, 400, 100, Easing::OutQuad, [&](const TweenInfo&) { ++done; });
  advance(100);
  EXPECT_FLOAT_EQ(box->alpha(), 0);
  advance(200);
  // At 300 ms, 200 of the 400 have run after the delay. Easing out by the square gives 1 - 0.5 *
  // 0.5 = 0.75.
  EXPECT_FLOAT_EQ(box->alpha(), 0.75f);
  advance(200);
  EXPECT_FLOAT_EQ(box->alpha(), 1);
  EXPECT_EQ(done, 1);
}

TEST_F(AnimatorTest, MaskOffsetsAnimateLikeAnyField) {
  // The mask has to be set first, since the animated offset belongs to it and is read back through
  // mask().
  box->setMask("content/image/puzzle/mask_puzzle.png");
  box->setX(211.575f);
  TweenSpec s = linearTo(Prop::X, 61.575f, 0.6);
  // The box goes 150 to the left, from 211.575 to 61.575, while the mask offset goes to 150, both
  // within one tween so that they share each frame's progress.
  s.to.push_back({Prop::MaskX, 150});
  s.easing = Easing::InOutExpo;
  anim.tween(*box, s);
  advance(600);
  EXPECT_FLOAT_EQ(box->x(), 61.575f);
  EXPECT_FLOAT_EQ(box->mask()->x, 150);
}

}  // namespace
}  // namespace plat
