/*
 * Feeds taps, touches and keys by hand into an Input over a small stage of boxes and checks which
 * handlers hear them, and in what order. Handlers append to a log, so a test compares whole
 * sequences and a handler that should have stayed silent shows up as an extra entry. A handler's
 * return value steers the rest: true ends the event there, false passes it on to what lies beneath
 * and, for touches, to the screen listeners. Input keeps state between calls (fingers down, focus,
 * modal root, blocking), so the order of calls within a test matters.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "tests/platform/display/fake_image_sampler.h"

namespace plat {
namespace {

// A stage of named 100 x 100 boxes; every handler logs "name:phase" and returns what it is told.
class InputTest : public ::testing::Test {
 protected:
  // Declared before the Input that is built on it, because members are constructed in this order
  // and destroyed in reverse.
  Group stage;
  Input input{stage};
  std::vector<std::string> log;

  // The position is the box's centre: a box at (100, 100) covers 50 to 150 both ways. The parent
  // owns it, so the returned pointer is dead after removeSelf or removeAll.
  Rect* box(Group& parent, const std::string& name, float x, float y) {
    auto* r = parent.add<Rect>(100.0f, 100.0f);
    r->setName(name);
    r->setPosition(x, y);
    return r;
  }
  // The name is copied when the handler is set, so setName has to come first. The handler does not
  // touch the object itself afterwards.
  void tapLogs(DisplayObject& o, bool consume) {
    std::string name = o.name();
    o.onTap([this, name, consume](const TapEvent&) {
      log.push_back(name);
      return consume;
    });
  }
  // The phase names are picked by the enum's number, so their order must match that of Phase.
  // Finger 1 going down on "b" logs "b:began:1".
  void touchLogs(DisplayObject& o, bool consume) {
    std::string name = o.name();
    o.onTouch([this, name, consume](const TouchEvent& e) {
      static const char* phases[] = {"began", "moved", "ended", "cancelled"};
      log.push_back(name + ":" + phases[static_cast<int>(e.phase)] + ":" + std::to_string(e.id));
      return consume;
    });
  }
};

// Three boxes overlap at (100, 100): bare covers x from 60 to 160, inner 70 to 170 and bottom 50
// to 150. Inner and the group both return false, which is what lets the tap get down to bottom.
TEST_F(InputTest, TapsGoTopDownUntilAHandlerConsumes) {
  auto* bottom = box(stage, "bottom", 100, 100);
  auto* g = stage.add<Group>();
  g->setName("group");
  auto* inner = box(*g, "inner", 120, 100);
  auto* bare = box(stage, "bare", 110, 100);  // no handler: passes the tap on
  auto* top = box(stage, "top", 400, 400);    // elsewhere
  tapLogs(*bottom, true);
  tapLogs(*g, false);
  tapLogs(*inner, false);
  tapLogs(*top, true);
  (void)bare;
  input.tap(100, 100);
  // The group hears after what is inside it, before what lies beneath it.
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "group", "bottom"}));
}

// The tap a finger makes after its touch was taken goes to the object that took it and what is
// drawn over it, never beneath; with that object gone (destroyed by its own end), to nothing.
TEST_F(InputTest, ATapAfterATouchThatWasTakenReachesNothingBeneathTheTaker) {
  struct Case {
    const char* what;
    bool takerTakesTaps, destroyOnEnd;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"the taker without a tap handler", false, false, {"sticker:began:1", "sticker:ended:1", "label"}},
      {"the taker with one", true, false, {"sticker:began:1", "sticker:ended:1", "label", "sticker"}},
      {"the taker gone with its end", false, true, {"sticker:began:1", "sticker:ended:1"}},
  };
  // The same Input lives through the cases while the stage is emptied and built again, so finger 1
  // begins a new touch each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage.removeAll();
    log.clear();
    auto* layer = stage.add<Group>();
    auto* home = box(*layer, "home", 100, 100);  // beneath the sticker, in the same layer
    auto* sticker = box(*layer, "sticker", 100, 100);
    auto* label = box(stage, "label", 100, 100);  // over the whole layer
    tapLogs(*home, true);
    tapLogs(*label, false);
    if (c.takerTakesTaps) tapLogs(*sticker, true);
    // The sticker and the destroy flag are captured by value, since the handler outlives the loop
    // body that declares them.
    sticker->onTouch([&, sticker, destroy = c.destroyOnEnd](const TouchEvent& e) {
      log.push_back(std::string("sticker:") + (e.phase == Phase::Began ? "began" : "ended") + ":" + std::to_string(e.id));
      if (destroy && e.phase == Phase::Ended) sticker->removeSelf();
      return true;
    });
    input.touch(Phase::Began, 1, 100, 100);
    input.touch(Phase::Ended, 1, 100, 100);
    // The last argument ties the tap to finger 1, whose touch the sticker took. Home lies under
    // the same point and would consume the tap, so its absence from the log is the proof that
    // nothing beneath is reached.
    input.tap(100, 100, 1);
    EXPECT_EQ(log, c.heard);
  }
  // A tap of no finger, or of a finger whose touch nobody took, goes top-down as ever.
  log.clear();
  // The last case destroyed its sticker, which leaves label over home. Label returns false and
  // home consumes, so a tap that goes top-down logs exactly that pair. Neither has a touch
  // handler, so nobody takes finger 2.
  input.tap(100, 100);
  input.touch(Phase::Began, 2, 100, 100);
  input.touch(Phase::Ended, 2, 100, 100);
  input.tap(100, 100, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"label", "home", "label", "home"}));
}

TEST_F(InputTest, AGroupTakesTapsOnChildrenWithoutHandlersTransparentOnesIncluded) {
  auto* playpause = stage.add<Group>();
  playpause->setName("playpause");
  box(*playpause, "Pause", 100, 100);
  box(*playpause, "Play", 100, 100)->setAlpha(0);
  tapLogs(*playpause, true);
  input.tap(100, 100);
  // A group is hit where its children are, not in the space around them, so this tap adds no
  // second entry.
  input.tap(300, 300);  // beside both children
  EXPECT_EQ(log, std::vector<std::string>{"playpause"});
}

TEST_F(InputTest, TransparentObjectsTakeInputHiddenAndUntestableOnesDoNot) {
  auto* under = box(stage, "under", 100, 100);
  auto* over = box(stage, "over", 100, 100);
  tapLogs(*under, true);
  tapLogs(*over, true);
  over->setAlpha(0);
  input.tap(100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"over"});
  log.clear();
  over->setVisible(false);
  input.tap(100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"under"});
  log.clear();
  // Shown again so that the hit-test flag alone is what lets the tap through. Its alpha is still
  // 0, which the first tap showed makes no difference.
  over->setVisible(true);
  over->setHitTestable(false);
  input.tap(100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"under"});
  log.clear();
  auto* hiddenGroup = stage.add<Group>();  // a hidden group hides what is inside it from input
  // Drawn over both boxes and consuming, so it would be the one to hear the tap if the group's
  // hidden state were not passed down to it.
  auto* inside = box(*hiddenGroup, "inside", 100, 100);
  tapLogs(*inside, true);
  hiddenGroup->setVisible(false);
  input.tap(100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"under"});
}

TEST_F(InputTest, MaskedOutPartsLetTouchesThrough) {
  testing::FakeImageSampler sampler;
  sampler.add("content/image/mask.png", {{100, 100}, testing::leftHalfOpaque});
  auto* under = box(stage, "under", 100, 100);
  auto* picture = box(stage, "picture", 100, 100);
  picture->setMask("content/image/mask.png");
  touchLogs(*under, true);
  touchLogs(*picture, true);
  // The 100 pixel mask lies over a box that starts at x = 50, so content x 80 is mask column 30,
  // in the opaque half, and 120 is column 70, in the clear half. The event at 90 is back on the
  // picture.
  input.touch(Phase::Began, 1, 80, 100);
  input.touch(Phase::Moved, 1, 120, 100);  // uncaptured: each event is hit-tested where it lands
  input.touch(Phase::Ended, 1, 90, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"picture:began:1", "under:moved:1", "picture:ended:1"}));
}

TEST_F(InputTest, TouchEventsCarryTheStartAndTheTarget) {
  auto* b = box(stage, "b", 100, 100);
  std::vector<TouchEvent> seen;
  b->onTouch([&](const TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  input.touch(Phase::Began, 1, 90, 95);
  // Both points lie inside the box, so the move reaches it without any focus. The start must stay
  // at (90, 95) while the current position goes on to (110, 120).
  input.touch(Phase::Moved, 1, 110, 120);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].target, b);
  EXPECT_FLOAT_EQ(seen[1].xStart, 90);
  EXPECT_FLOAT_EQ(seen[1].yStart, 95);
  EXPECT_FLOAT_EQ(seen[1].x, 110);
}

TEST_F(InputTest, ScreenListenersHearWhatNoObjectConsumed) {
  auto* b = box(stage, "b", 100, 100);
  touchLogs(*b, false);
  int heard = 0;
  int id = input.addTouchListener([&](const TouchEvent&) {
    ++heard;
    return true;
  });
  input.touch(Phase::Began, 1, 100, 100);
  // The first event reached the listener because b returned false. This one lands on no object at
  // all and must be heard just the same.
  input.touch(Phase::Moved, 1, 400, 400);
  EXPECT_EQ(heard, 2);
  input.removeTouchListener(id);
  input.touch(Phase::Ended, 1, 400, 400);
  EXPECT_EQ(heard, 2);
}

TEST_F(InputTest, GlobalFocusTakesEveryFingerAnywhere) {
  auto* sticker = box(stage, "sticker", 100, 100);
  auto* other = box(stage, "other", 300, 300);
  touchLogs(*other, true);
  // Without this the second finger would be ignored while the first is down, and the focus could
  // not be seen to take it.
  input.setMultitouch(true);
  sticker->onTouch([&](const TouchEvent& e) {
    log.push_back("sticker:" + std::to_string(e.id));
    // Focus set without a finger id holds for all fingers. Finger 2's own Began sets it again,
    // which changes nothing, and its Ended gives it up although finger 1 is still down.
    if (e.phase == Phase::Began) input.setFocus(sticker);
    if (e.phase == Phase::Ended) input.setFocus(nullptr);
    return true;
  });
  input.touch(Phase::Began, 1, 100, 100);
  input.touch(Phase::Began, 2, 300, 300);  // over another object, still the sticker's
  input.touch(Phase::Moved, 1, 500, 500);
  input.touch(Phase::Ended, 2, 300, 300);  // releases the focus
  input.touch(Phase::Moved, 1, 300, 300);  // now hit-tested again
  EXPECT_EQ(log, (std::vector<std::string>{"sticker:1", "sticker:2", "sticker:1", "sticker:2", "other:moved:1"}));
}

TEST_F(InputTest, PerFingerFocusCapturesOnlyThatFinger) {
  auto* piece = box(stage, "piece", 100, 100);
  auto* other = box(stage, "other", 300, 300);
  touchLogs(*other, true);
  input.setMultitouch(true);
  piece->onTouch([&](const TouchEvent& e) {
    log.push_back("piece:" + std::to_string(e.id));
    // With an id the capture is for that finger alone, so focus() without one stays null and
    // finger 4 is hit-tested and lands on other.
    if (e.phase == Phase::Began) input.setFocus(piece, e.id);
    return true;
  });
  input.touch(Phase::Began, 3, 100, 100);
  EXPECT_EQ(input.focus(3), piece);
  EXPECT_EQ(input.focus(), nullptr);
  input.touch(Phase::Began, 4, 300, 300);
  input.touch(Phase::Moved, 3, 300, 300);  // captured: goes to the piece over "other"
  input.touch(Phase::Ended, 3, 300, 300);
  EXPECT_EQ(input.focus(3), nullptr);  // a lifted finger holds nothing
  EXPECT_EQ(log, (std::vector<std::string>{"piece:3", "other:began:4", "piece:3", "piece:3"}));
}

TEST_F(InputTest, FocusOnADestroyedObjectIsDropped) {
  auto* a = box(stage, "a", 100, 100);
  auto* b = box(stage, "b", 100, 100);
  touchLogs(*a, true);
  // Both kinds of focus are set, since destroying the object has to clear the one for all fingers
  // as well as the one for finger 7. The touch that follows then falls to a, which lay beneath.
  input.setFocus(b);
  input.setFocus(b, 7);
  b->removeSelf();
  EXPECT_EQ(input.focus(), nullptr);
  EXPECT_EQ(input.focus(7), nullptr);
  input.touch(Phase::Began, 1, 100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"a:began:1"});
}

TEST_F(InputTest, WithoutMultitouchOnlyTheFirstFingerCounts) {
  auto* b = box(stage, "b", 100, 100);
  touchLogs(*b, true);
  input.touch(Phase::Began, 1, 100, 100);
  input.touch(Phase::Began, 2, 100, 100);
  input.touch(Phase::Moved, 2, 100, 100);
  input.touch(Phase::Ended, 1, 100, 100);
  input.touch(Phase::Ended, 2, 100, 100);  // finger 2 went down while 1 held: ignored to its end
  input.touch(Phase::Began, 2, 100, 100);  // now it is the first finger down
  EXPECT_EQ(log, (std::vector<std::string>{"b:began:1", "b:ended:1", "b:began:2"}));
  log.clear();
  input.setMultitouch(true);
  // Finger 2 is still down from before, so finger 5 gets through only because multitouch is now
  // on.
  input.touch(Phase::Began, 5, 100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"b:began:5"});
}

TEST_F(InputTest, BlockedInputReachesNothing) {
  auto* b = box(stage, "b", 100, 100);
  tapLogs(*b, true);
  touchLogs(*b, true);
  int heard = 0;
  // The comma counts the event and then returns true.
  input.addTouchListener([&](const TouchEvent&) { return ++heard, true; });
  input.setBlocked(true);
  input.tap(100, 100);
  input.touch(Phase::Began, 1, 100, 100);
  input.touch(Phase::Ended, 1, 100, 100);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(heard, 0);
  input.setBlocked(false);
  input.touch(Phase::Began, 2, 100, 100);  // the blocked finger 1 does not hold the first-finger slot
  EXPECT_EQ(log, std::vector<std::string>{"b:began:2"});
}

TEST_F(InputTest, ModalRootNarrowsWhatIsHit) {
  auto* below = box(stage, "below", 100, 100);
  auto* overlay = stage.add<Group>();
  auto* choice = box(*overlay, "choice", 300, 300);
  tapLogs(*below, true);
  tapLogs(*choice, true);
  // Below is outside the overlay, so the tap at (100, 100) finds nothing, although that box is
  // visible and has a consuming handler.
  input.setModalRoot(overlay);
  input.tap(100, 100);
  input.tap(300, 300);
  EXPECT_EQ(log, std::vector<std::string>{"choice"});
  overlay->removeSelf();  // the stage again
  input.tap(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"choice", "below"}));
}

TEST_F(InputTest, HandlerMayDestroyItsObjectAndWhatLiesBelow) {
  auto* under = box(stage, "under", 100, 100);
  auto* g = stage.add<Group>();
  auto* top = box(*g, "top", 100, 100);
  tapLogs(*under, true);
  // Returning false asks for the tap to go on, to the group and then to under. Both are gone by
  // then, so Input must carry on without touching either of them.
  top->onTap([&](const TapEvent&) {
    log.push_back("top");
    under->removeSelf();
    g->removeSelf();  // destroys the handler's own object while it runs
    return false;
  });
  input.tap(100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"top"});
  EXPECT_EQ(stage.numChildren(), 0u);
}

TEST_F(InputTest, KeysGoToTheNewestListenerFirstAndBackFallsThrough) {
  int ended = 0;
  input.onUnhandledBack([&] { ++ended; });
  int older = input.addKeyListener([&](const KeyEvent& e) {
    log.push_back("older:" + e.name);
    return false;
  });
  int newer = input.addKeyListener([&](const KeyEvent& e) {
    log.push_back("newer:" + e.name);
    // Consumes "back" alone, so "a" goes on to the older listener while "back" reaches neither
    // that one nor the unhandled-back callback.
    return e.name == "back";
  });
  input.key({"back", true});
  EXPECT_EQ(ended, 0);
  input.key({"a", true});
  EXPECT_EQ(log, (std::vector<std::string>{"newer:back", "newer:a", "older:a"}));
  input.removeKeyListener(newer);
  // With the newer listener gone, the older one returns false for "back" and the press ends up at
  // the callback, which raises the count to 1.
  input.key({"back", true});
  input.key({"back", false});  // releases never end the app
  EXPECT_EQ(ended, 1);
  input.removeKeyListener(older);
}

}  // namespace
}  // namespace plat
