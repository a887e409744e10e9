/*
 * Starts the app over a temporary folder, goes to the colouring scene and waits for the change to
 * settle, so that a test can then send touches and read the result. The accessors look up the
 * current scene on each call, because clearing the paint or visiting again can replace the objects
 * behind them.
 */
#pragma once
// The colouring screen opened on the headless app, with touches and slider moves as a finger makes them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/colouring/colouring_scene.h"
#include "app/colouring/slidercolor_scene.h"
#include "tests/app/shell/app_harness.h"

namespace app::colouring::testing {

class ColouringTest : public ::testing::Test {
 protected:
  void launch(app::testing::EmulatedDevice device = {"iPhone1,1", 480, 320}) {
    app_ = std::make_unique<app::testing::AppHarness>(docs_.str(), device);
    app_->start();
    open();
  }
  void open() {
    ASSERT_TRUE(app_->rt->scenes().gotoScene(kColouringScene, plat::Effect::SlideLeft));
    app_->settle();
    ASSERT_EQ(app_->scene(), kColouringScene);
  }
  ColouringScene& screen() { return dynamic_cast<ColouringScene&>(*app_->rt->scenes().current()); }
  const ColouringUI& ui() { return screen().ui(); }
  plat::Group& paint() { return *ui().paintGroup; }
  void touch(plat::Phase phase, float x, float y) { app_->rt->input().touch(phase, 1, x, y); }
  // Drags the slider's knob from its place to the value v.
  void slideTo(float v) {
    // The touch must begin on the knob's real place. The value then maps linearly over the width
    // around the centre: v = 20 ends 0.3 of the width left of it.
    const plat::Slider& s = *ui().Slider;
    const plat::Point c = s.localToContent({0, 0});
    const plat::Point knob = s.localToContent({s.knob().x(), 0});
    touch(plat::Phase::Began, knob.x, c.y);
    touch(plat::Phase::Moved, c.x - s.width() / 2 + s.width() * v / 100, c.y);
    touch(plat::Phase::Ended, c.x - s.width() / 2 + s.width() * v / 100, c.y);
  }
  static plat::Point centre(const plat::DisplayObject& o) {
    const plat::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }

  // Declared before app_, so that the folder outlives the app using it.
  app::testing::TempFolder docs_{"coloring"};
  std::unique_ptr<app::testing::AppHarness> app_;
};

}  // namespace app::colouring::testing
