#pragma once
// The real app on a headless runtime, opened on the photo booth, with the touches and taps a
// child makes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/booth/photobooth_scene.h"
#include "platform/input/input.h"
#include "tests/app/shell/app_harness.h"

namespace app::booth::testing {

using app::testing::AppHarness;
using app::testing::EmulatedDevice;
using app::testing::TempFolder;

inline plat::Point centreOf(const plat::DisplayObject& o) {
  const plat::Bounds b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The first object of that field name anywhere under g.
inline plat::DisplayObject* findNamed(plat::Group& g, const std::string& name) {
  for (std::size_t i = 0; i < g.numChildren(); ++i) {
    plat::DisplayObject& c = g.child(i);
    if (c.name() == name) return &c;
    if (auto* sub = dynamic_cast<plat::Group*>(&c))
      if (plat::DisplayObject* found = findNamed(*sub, name)) return found;
  }
  return nullptr;
}

class BoothTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1000.0 / 60;

  void open(EmulatedDevice device = {"iPhone1,1", 480, 320}) {
    app_.reset();  // one runtime at a time
    app_ = std::make_unique<AppHarness>(docs_.str(), device);
    app_->start();
    enterBooth();
  }
  void enterBooth() {
    ASSERT_TRUE(app_->rt->scenes().gotoScene(kBoothScene, plat::Effect::SlideLeft));
    app_->settle();
  }
  PhotoboothScene& booth() { return dynamic_cast<PhotoboothScene&>(*app_->rt->scenes().current()); }
  const BoothUI& ui() { return booth().ui(); }
  plat::Input& input() { return app_->rt->input(); }
  void touch(plat::Phase phase, int id, plat::Point p) { input().touch(phase, id, p.x, p.y); }
  void tap(const plat::DisplayObject& obj) { app_->tap(obj); }
  // A tap on pad item k (visible without scrolling for the first few).
  plat::Image& addSticker(int k) {
    tap(*ui().pad[static_cast<std::size_t>(k - 1)]);
    return *booth().stickers().back();
  }
  // One finger down and up on the sticker without moving: it is tested over the trash.
  void release(plat::Image& sticker) {
    const plat::Point c = centreOf(sticker);
    touch(plat::Phase::Began, 1, c);
    touch(plat::Phase::Ended, 1, c);
  }
  void waitMs(double ms) { app_->step(ms); }
  std::string pictures() const { return docs_.str() + "/pictures"; }

  TempFolder docs_{"booth"};
  std::unique_ptr<AppHarness> app_;
};

}  // namespace app::booth::testing
