#include "platform/display/widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "tests/platform/display/fake_image_sampler.h"

namespace plat {
namespace {

// A 200 x 60 strip centred at (240, 300) holding ten 77 x 49 thumbnails at a pitch of 96.25,
// the first centred 30 units in from the strip's left edge (screen x 170).
class ScrollViewTest : public ::testing::Test {
 protected:
  Group stage;
  Input input{stage};
  ScrollView* view = stage.add<ScrollView>(200.0f, 60.0f);
  std::vector<std::string> log;

  void SetUp() override {
    view->setPosition(240, 300);
    for (int i = 0; i < 10; ++i) {
      auto* thumb = view->content().add<Rect>(77.0f, 49.0f);
      thumb->setPosition(30 + i * 96.25f, 30);
      std::string name = std::to_string(i + 1);
      thumb->onTap([this, name](const TapEvent&) {
        log.push_back("tap " + name);
        return true;
      });
      thumb->onTouch([this, name](const TouchEvent& e) {
        static const char* phases[] = {"began", "moved", "ended", "cancelled"};
        log.push_back("touch " + name + " " + phases[static_cast<int>(e.phase)]);
        return true;
      });
    }
  }
  // A press as the runtime reports it: touches, then a tap where the finger left.
  void drag(std::vector<float> xs, float y = 300) {
    input.touch(Phase::Began, 1, xs.front(), y);
    for (std::size_t i = 1; i < xs.size(); ++i) input.touch(Phase::Moved, 1, xs[i], y);
    input.touch(Phase::Ended, 1, xs.back(), y);
    input.tap(xs.back(), y);
  }
};

TEST_F(ScrollViewTest, AShortPressIsATapOnTheThumbnailUnderTheFinger) {
  drag({170, 173});  // moved less than the slop
  EXPECT_EQ(log, (std::vector<std::string>{"touch 1 began", "touch 1 moved", "touch 1 ended", "tap 1"}));
  EXPECT_FLOAT_EQ(view->scrollX(), 0);
}

TEST_F(ScrollViewTest, ADragScrollsCancelsTheContentTouchAndSwallowsItsTap) {
  drag({266, 262, 226, 126});
  EXPECT_EQ(log, (std::vector<std::string>{"touch 2 began", "touch 2 moved", "touch 2 cancelled"}));
  EXPECT_FLOAT_EQ(view->scrollX(), -140);
  EXPECT_EQ(input.focus(1), nullptr);  // the view let the finger go
  log.clear();
  // The next press is a tap again, on what has scrolled under the finger: thumbnail 3 is now at 222.5.
  drag({222, 222});
  EXPECT_EQ(log, (std::vector<std::string>{"touch 3 began", "touch 3 moved", "touch 3 ended", "tap 3"}));
}

TEST_F(ScrollViewTest, ScrollingStopsAtBothEnds) {
  drag({200, 330});
  EXPECT_FLOAT_EQ(view->scrollX(), 0);
  // The last thumbnail's right edge (904.75 in the content) meets the view's right edge.
  drag({330, -2000});
  EXPECT_FLOAT_EQ(view->scrollX(), 200 - (30 + 9 * 96.25f + 38.5f));
  EXPECT_FLOAT_EQ(view->scrollX(), view->minScrollX());
  view->setScrollX(50);
  EXPECT_FLOAT_EQ(view->scrollX(), 0);
}

TEST_F(ScrollViewTest, AScaledViewKeepsTheContentUnderTheFinger) {
  view->setScale(2, 2);  // now 400 wide, from 40 to 440
  drag({240, 140});
  EXPECT_FLOAT_EQ(view->scrollX(), -50);  // 100 on the screen is 50 in the view's units
}

TEST_F(ScrollViewTest, AFingerWhoseEndWasLostDoesNotHoldTheView) {
  input.setMultitouch(true);
  input.touch(Phase::Began, 2, 240, 300);
  input.setBlocked(true);  // a scene change swallowed the end of finger 2
  input.touch(Phase::Ended, 2, 240, 300);
  input.setBlocked(false);
  drag({240, 200});
  EXPECT_FLOAT_EQ(view->scrollX(), -40);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewOrItsMaskTakesNoInput) {
  // Thumbnail 3 lies at screen x 362.5, beyond the view's right edge at 340.
  input.tap(362, 300);
  EXPECT_TRUE(log.empty());
  testing::FakeImageSampler sampler;
  sampler.add("content/image/book/mask.png", {{200, 60}, testing::leftHalfOpaque});
  view->setMask("content/image/book/mask.png");
  input.tap(266, 300);  // thumbnail 2, under the mask's transparent half
  input.tap(170, 300);
  EXPECT_EQ(log, std::vector<std::string>{"tap 1"});
}

TEST_F(ScrollViewTest, ContentBoundsAreTheViewsBox) {
  Bounds b = view->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, 140);
  EXPECT_FLOAT_EQ(b.xMax, 340);
  EXPECT_FLOAT_EQ(b.yMin, 270);
  EXPECT_FLOAT_EQ(b.yMax, 330);
}

class SliderTest : public ::testing::Test {
 protected:
  Group stage;
  Input input{stage};
  Slider* slider = stage.add<Slider>(80.0f, 8.0f, 50.0f);
  std::vector<float> values;
  void SetUp() override {
    slider->setPosition(100, 100);  // the track runs from x 60 to 140
    slider->onChange([this](float v) { values.push_back(v); });
  }
};

TEST_F(SliderTest, ReportsTheFingersPlaceAlongTheTrackWhileMoving) {
  input.touch(Phase::Began, 1, 80, 100);
  input.touch(Phase::Moved, 1, 120, 130);  // off the track vertically: the slider holds the finger
  input.touch(Phase::Moved, 1, 500, 100);
  input.touch(Phase::Moved, 1, -50, 100);
  input.touch(Phase::Ended, 1, -50, 100);
  EXPECT_EQ(values, (std::vector<float>{25, 75, 100, 0}));
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_FLOAT_EQ(slider->knob().x(), -40);
  EXPECT_EQ(input.focus(1), nullptr);
}

TEST_F(SliderTest, SetValueClampsAndMovesTheKnobWithoutReporting) {
  slider->setValue(150);
  EXPECT_FLOAT_EQ(slider->value(), 100);
  EXPECT_FLOAT_EQ(slider->knob().x(), 40);
  slider->setValue(20);
  EXPECT_FLOAT_EQ(slider->knob().x(), -24);
  EXPECT_TRUE(values.empty());
}

TEST_F(SliderTest, OnlyAFingerThatWentDownOnItMovesIt) {
  input.touch(Phase::Began, 1, 100, 200);
  input.touch(Phase::Moved, 1, 60, 100);  // slides onto the slider from elsewhere
  input.touch(Phase::Ended, 1, 60, 100);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  input.touch(Phase::Began, 2, 300, 100);
  input.touch(Phase::Ended, 2, 300, 100);
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace plat
