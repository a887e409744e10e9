// Drawing only what changed must give the very pixels a whole redraw gives: the app is toured
// through every screen (entry slides, a finger stroking and tapping, the book reading), and after
// every frame drawn in part the kept frame is read, then the frame is drawn whole and read again.

#include <algorithm>
#include <map>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "tests/app/shell/app_harness.h"
#include "tests/support/scoped_env.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;

class DamageTourTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { env_.set("SDL_RENDER_DRIVER", GetParam()); }
  testsupport::ScopedEnv env_;
};

struct Tour {
  app::testing::AppHarness& app;
  int frames = 0, compared = 0;
  std::map<std::string, int> partialFrames;  // by screen: frames that redrew some pixels, not all

  // One frame of the loop; when it was drawn in part, the kept frame against a whole redraw.
  void frame() {
    const unsigned long drawn = app.rt->framesDrawn();
    app.step(kFrameMs);
    ++frames;
    plat::Renderer& r = app.rt->renderer();
    const std::size_t area = static_cast<std::size_t>(r.viewport().pixelWidth) * r.viewport().pixelHeight;
    if (app.rt->framesDrawn() == drawn || r.stats().redrawnPixels >= area) return;
    const std::size_t redrawn = r.stats().redrawnPixels;
    const plat::Result<plat::PixelImage> kept = r.readPixels();
    r.redrawWhole();
    r.draw(app.rt->stage());
    const plat::Result<plat::PixelImage> whole = r.readPixels();
    ASSERT_TRUE(kept && whole);
    ASSERT_EQ(kept->rgba.size(), whole->rgba.size());
    const std::size_t all = whole->rgba.size();
    ++compared;
    if (redrawn > 0) ++partialFrames[app.scene()];
    const int width = whole->width;
    std::size_t differing = 0;
    int x0 = width, y0 = whole->height, x1 = -1, y1 = -1;
    for (std::size_t i = 0; i < all; ++i)
      if (kept->rgba[i] != whole->rgba[i]) {
        ++differing;
        const int x = static_cast<int>(i % static_cast<std::size_t>(width)), y = static_cast<int>(i / static_cast<std::size_t>(width));
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    ASSERT_EQ(differing, 0u) << "frame " << frames << " on " << app.scene() << ", redrawn " << redrawn
                             << " pixels: differing from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
  }
  void frames_(int n) {
    for (int i = 0; i < n && !testing::Test::HasFatalFailure(); ++i) frame();
  }
  void touch(plat::Phase phase, plat::Point p) { app.rt->input().touch(phase, 1, p.x, p.y); }
  // A finger put down at from and carried to to over 30 frames, wavering a little.
  void stroke(plat::Point from, plat::Point to) {
    touch(plat::Phase::Began, from);
    for (int i = 1; i <= 30 && !testing::Test::HasFatalFailure(); ++i) {
      const float f = static_cast<float>(i) / 30;
      touch(plat::Phase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f + 3.0f * (i % 3)});
      frame();
    }
    touch(plat::Phase::Ended, to);
  }
};

TEST_P(DamageTourTest, KeptFrameMatchesAWholeRedrawOnEveryScreen) {
  app::testing::TempFolder docs("damage-tour");
  app::testing::AppHarness app(docs.str(), {"Desktop", 640, 400});
  app.start();
  Tour tour{app, 0, 0, {}};
  const plat::Viewport& vp = app.rt->config().viewport;
  const float w = vp.contentWidth, h = vp.contentHeight;
  tour.frames_(60);
  for (const app::ScreenRow* row : app::screenRows()) {
    const std::string name(row->scene);
    if (name != app::kMenuScene) app.rt->scenes().gotoScene(name, plat::Effect::SlideLeft);
    tour.frames_(60);
    ASSERT_EQ(app.scene(), name) << "the screen did not open";
    // A finger across the middle (paint on the colouring page), one from the bottom bar to the
    // middle (a puzzle piece from its tray), then taps (the booth's first sticker, a chooser's
    // next picture).
    tour.stroke({w * 0.4f, h * 0.42f}, {w * 0.6f, h * 0.42f});
    tour.stroke({w * 0.413f, h * 0.92f}, {w * 0.5f, h * 0.5f});
    tour.frames_(20);
    for (const plat::Point p : {plat::Point{0.19f, 0.907f}, {0.25f, 0.5f}, {0.62f, 0.70f}, {0.75f, 0.3f}}) {
      app.tapAt(w * p.x, h * p.y);
      tour.frames_(20);
    }
    tour.frames_(120);  // the book reads: words light up and fade
    if (testing::Test::HasFatalFailure()) return;
    app.rt->scenes().gotoScene(app::kMenuScene, plat::Effect::SlideRight);
    tour.frames_(40);
  }
  // The comparison means something only if every screen really was drawn in part.
  for (const app::ScreenRow* row : app::screenRows()) EXPECT_GT(tour.partialFrames[row->scene], 0) << row->scene;
}

INSTANTIATE_TEST_SUITE_P(Drivers, DamageTourTest, testing::Values("opengl", "software"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
