/*
 * Feeds presses, moves, releases and cancels to a tracker and checks which touches and taps come
 * out at a rectangle on the stage. Board wires the stage to an Input with multitouch on and logs
 * what the rectangle receives; a test then builds its tracker over that Input.
 */
#include "platform/runtime/pointer_tracker.h"

#include <gtest/gtest.h>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"

namespace plat {
namespace {

struct Recorded {
  std::vector<std::pair<Phase, int>> touches;
  int taps = 0;
};

struct Board {
  Board() : input(stage) {
    auto* r = stage.add<Rect>(200, 200);
    r->setPosition(100, 100);
    r->onTouch([this](const TouchEvent& e) {
      seen.touches.push_back({e.phase, e.id});
      return true;
    });
    r->onTap([this](const TapEvent&) {
      ++seen.taps;
      return true;
    });
    input.setMultitouch(true);
  }
  Group stage;
  Input input;
  Recorded seen;
};

TEST(PointerTracker, AShortPressIsATouchAndATap) {
  Board b;
  PointerTracker p(b.input);
  p.down(PointerTracker::kMouse, 50, 50);
  p.move(PointerTracker::kMouse, 55, 52);
  p.up(PointerTracker::kMouse, 55, 52);
  EXPECT_EQ(b.seen.touches, (std::vector<std::pair<Phase, int>>{{Phase::Began, 1}, {Phase::Moved, 1}, {Phase::Ended, 1}}));
  EXPECT_EQ(b.seen.taps, 1);
}

TEST(PointerTracker, APressThatTravelsIsNoTapEvenIfItComesBack) {
  Board b;
  PointerTracker p(b.input);
  p.down(PointerTracker::kMouse, 50, 50);
  // Thirty units of travel rule out the tap even after the return, whereas the 5 by 2 drift in the
  // test above still counts as one.
  p.move(PointerTracker::kMouse, 80, 50);
  p.move(PointerTracker::kMouse, 50, 50);
  p.up(PointerTracker::kMouse, 50, 50);
  EXPECT_EQ(b.seen.taps, 0);
  EXPECT_EQ(b.seen.touches.size(), 4u);
}

TEST(PointerTracker, FingersGetSmallIdsApartFromTheMouse) {
  Board b;
  PointerTracker p(b.input);
  p.down(900001, 10, 10);
  p.down(900002, 20, 20);
  p.up(900001, 10, 10);
  p.down(900003, 30, 30);  // takes the id the first finger freed
  p.cancel(900002, 20, 20);
  EXPECT_EQ(b.seen.touches, (std::vector<std::pair<Phase, int>>{
                                {Phase::Began, 2}, {Phase::Began, 3}, {Phase::Ended, 2}, {Phase::Began, 2}, {Phase::Cancelled, 3}}));
  // The tap is the first finger's: 900002 was cancelled and 900003 is still down.
  EXPECT_EQ(b.seen.taps, 1);
}

}  // namespace
}  // namespace plat
