#include "platform/runtime/mirrored_mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"
#include "platform/runtime/pointer_tracker.h"

namespace plat {
namespace {

struct Seen {
  Phase phase;
  int id;
  float x, y;
  bool operator==(const Seen&) const = default;
};

// A 100 x 100 sticker centred at (100, 100) that records every touch and tap it gets.
struct Board {
  Board() : input(stage), pointers(input), mouse(pointers, input) {
    auto* r = stage.add<Rect>(100, 100);
    r->setPosition(100, 100);
    r->onTouch([this](const TouchEvent& e) {
      seen.push_back({e.phase, e.id, e.x, e.y});
      return true;
    });
    r->onTap([this](const TapEvent&) { return ++taps, true; });
    input.setMultitouch(true);
  }
  Group stage;
  Input input;
  PointerTracker pointers;
  MirroredMouse mouse;
  std::vector<Seen> seen;
  int taps = 0;
};

TEST(MirroredMouse, AHeldModifierAddsASecondTouchMirroredAboutTheTouchedObjectsCentre) {
  Board b;
  b.mouse.down(60, 50, true);
  b.mouse.move(70, 60, true);
  b.mouse.up(70, 60);
  const std::vector<Seen> expected = {
      {Phase::Began, 1, 60, 50}, {Phase::Began, 2, 140, 150}, {Phase::Moved, 1, 70, 60},
      {Phase::Moved, 2, 130, 140}, {Phase::Cancelled, 2, 130, 140}, {Phase::Ended, 1, 70, 60},
  };
  EXPECT_EQ(b.seen, expected);
  EXPECT_FALSE(b.mouse.mirroring());
}

TEST(MirroredMouse, TheModifierCanComeAndGoDuringADrag) {
  Board b;
  b.mouse.down(60, 50, false);
  b.mouse.move(62, 50, true);   // pressed: the mirror starts where the mouse is now
  b.mouse.move(64, 50, true);
  b.mouse.move(66, 50, false);  // released: the mirror goes, the mouse carries on
  b.mouse.up(66, 50);
  const std::vector<Seen> expected = {
      {Phase::Began, 1, 60, 50},  {Phase::Moved, 1, 62, 50},     {Phase::Began, 2, 138, 150},
      {Phase::Moved, 1, 64, 50},  {Phase::Moved, 2, 136, 150},   {Phase::Moved, 1, 66, 50},
      {Phase::Cancelled, 2, 136, 150}, {Phase::Ended, 1, 66, 50},
  };
  EXPECT_EQ(b.seen, expected);
}

TEST(MirroredMouse, NothingToMirrorAboutAndNoTapFromTheMirror) {
  Board b;
  b.mouse.down(300, 300, true);  // off the sticker: nothing took the touch
  EXPECT_FALSE(b.mouse.mirroring());
  b.mouse.up(300, 300);
  EXPECT_TRUE(b.seen.empty());

  // A short press with the modifier is one tap, the mouse's.
  b.mouse.down(90, 90, true);
  EXPECT_TRUE(b.mouse.mirroring());
  b.mouse.up(90, 90);
  EXPECT_EQ(b.taps, 1);
  // Without the modifier the mouse is one finger, as ever.
  b.seen.clear();
  b.mouse.down(90, 90, false);
  b.mouse.move(95, 95, false);
  b.mouse.up(95, 95);
  for (const Seen& s : b.seen) EXPECT_EQ(s.id, 1);
  EXPECT_EQ(b.seen.size(), 3u);
}

}  // namespace
}  // namespace plat
