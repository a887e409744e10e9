#include "app/shell/config.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/launch.h"
#include "tests/app/shell/outside_run.h"
#include "tests/tools/image_files.h"

namespace app {
namespace {

struct DeviceCase {
  const char* model;
  int pxW, pxH;
  DeviceClass device;
  float width, height;
  plat::Scaling scaling;
  float scale;
  float offsetX, offsetY;  // window pixel of content (0, 0): strips or cut-off
  bool highRes;
};

// Pixels in: device class, content area, scaling, content scale and the "@2x" choice out.
TEST(DeviceClassTest, PixelsToContentArea) {
  const DeviceCase cases[] = {
      // iPad 1024x768: letterbox with no strips, scale above 2.
      {"iPad8,1", 1024, 768, DeviceClass::IPad, 480, 360, plat::Scaling::Letterbox, 1024.f / 480, 0, 0, true},
      // Held in portrait terms the same device decides the same way.
      {"iPad8,1", 768, 1024, DeviceClass::IPad, 480, 360, plat::Scaling::Letterbox, 1024.f / 480, 0, 0, true},
      // iPhone 960x640: the long side is not more than 960.
      {"iPhone4,1", 960, 640, DeviceClass::IPhone, 480, 320, plat::Scaling::Letterbox, 2, 0, 0, true},
      {"iPhone6,1", 1136, 640, DeviceClass::TallIPhone, 568, 320, plat::Scaling::Letterbox, 2, 0, 0, true},
      // iPod models are taken in by the "iP" test.
      {"iPod7,1", 1136, 640, DeviceClass::TallIPhone, 568, 320, plat::Scaling::Letterbox, 2, 0, 0, true},
      // A 1920x1080 phone: ratio above 1.72, letterboxed with thin strips above and below.
      {"Pixel 5", 1920, 1080, DeviceClass::TallOther, 570, 320, plat::Scaling::Letterbox, 1920.f / 570, 0,
       (1080 - 320 * 1920.f / 570) / 2, true},
      // A 1280x800 tablet: ratio 1.6, the area fits it exactly.
      {"Nexus 10", 1280, 800, DeviceClass::Other, 512, 320, plat::Scaling::Letterbox, 2.5f, 0, 0, true},
      // 800x480: the height decides (1.5), strips of 16 px beside the area rather than a cut.
      {"Galaxy", 800, 480, DeviceClass::Other, 512, 320, plat::Scaling::Letterbox, 1.5f, 16, 0, true},
      // An iPhone of 480x320 pixels: scale 1, the plain images.
      {"iPhone1,1", 480, 320, DeviceClass::IPhone, 480, 320, plat::Scaling::Letterbox, 1, 0, 0, false},
      // A ratio of exactly 1.72 is not above it.
      {"Desktop", 1720, 1000, DeviceClass::Other, 512, 320, plat::Scaling::Letterbox, 3.125f, (1720 - 512 * 3.125f) / 2,
       0, true},
      // Model names are matched case included: "ipad" is no iPad (and a 4:3 screen shows the
      // whole 512 x 320 area, with strips above and below).
      {"ipad", 1024, 768, DeviceClass::Other, 512, 320, plat::Scaling::Letterbox, 2, 0, 64, true},
      // Content scale just under 1.5 keeps the plain files.
      {"Desktop", 760, 475, DeviceClass::Other, 512, 320, plat::Scaling::Letterbox, 1.484375f, 0, 0, false},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pxW) + "x" + std::to_string(c.pxH));
    const ContentChoice choice = chooseContentArea(c.model, c.pxW, c.pxH);
    EXPECT_EQ(choice.device, c.device) << deviceClassName(choice.device);
    EXPECT_EQ(choice.width, c.width);
    EXPECT_EQ(choice.height, c.height);
    EXPECT_EQ(choice.scaling, c.scaling);
    const plat::Viewport v = viewportFor(choice, c.pxW > c.pxH ? c.pxW : c.pxH, c.pxW > c.pxH ? c.pxH : c.pxW);
    EXPECT_NEAR(v.scale, c.scale, 1e-4);
    EXPECT_NEAR(v.offsetX, c.offsetX, 1e-3);
    EXPECT_NEAR(v.offsetY, c.offsetY, 1e-3);
    EXPECT_EQ(v.highRes(), c.highRes);
  }
}

// Whatever the window's shape, from 5:4 to 21:9, every class's whole content area is on it:
// the window shows the area and, where the shapes differ, strips beside or above and below.
TEST(DeviceClassTest, EveryClassShowsItsWholeAreaOnEveryWindowShape) {
  const struct {
    const char* model;
    int screenW, screenH;
  } devices[] = {{"iPad8,1", 1024, 768}, {"iPhone6,1", 1136, 640}, {"iPhone4,1", 960, 640},
                 {"Pixel 5", 1920, 1080}, {"Nexus 10", 1280, 800}, {"Galaxy", 800, 480}};
  const struct {
    int w, h;
  } windows[] = {{1280, 1024}, {1024, 768}, {480, 320}, {2256, 1504}, {1280, 800},
                 {1920, 1080}, {2340, 1080}, {2560, 1080}, {800, 480}};
  for (const auto& d : devices)
    for (const auto& w : windows) {
      SCOPED_TRACE(std::string(d.model) + " in " + std::to_string(w.w) + "x" + std::to_string(w.h));
      const ContentChoice choice = chooseContentArea(d.model, d.screenW, d.screenH);
      const plat::Bounds v = viewportFor(choice, w.w, w.h).visibleContent();
      EXPECT_LE(v.xMin, 1e-3f);
      EXPECT_LE(v.yMin, 1e-3f);
      EXPECT_GE(v.xMax, choice.width - 1e-3f);
      EXPECT_GE(v.yMax, choice.height - 1e-3f);
      // One side fits exactly: the area is as large as the window allows.
      EXPECT_TRUE(std::abs(v.width() - choice.width) < 1e-3f || std::abs(v.height() - choice.height) < 1e-3f);
    }

  // 800x480 shows 10.67 units beside the 512 x 320 area, which its background still covers.
  const plat::Bounds galaxy = viewportFor(chooseContentArea("Galaxy", 800, 480), 800, 480).visibleContent();
  EXPECT_NEAR(galaxy.xMin, -32.f / 3, 1e-3);
  EXPECT_NEAR(galaxy.xMax, 512 + 32.f / 3, 1e-3);
  EXPECT_NEAR(galaxy.yMin, 0, 1e-3);
  EXPECT_NEAR(galaxy.yMax, 320, 1e-3);
}

// A device is held in landscape: a --screen given in portrait terms is laid out and shown turned.
TEST(DeviceClassTest, APortraitScreenIsHeldInLandscape) {
  struct Case {
    std::vector<std::string> args;
    int screenW, screenH, windowW, windowH;
    bool highRes;
  };
  const Case cases[] = {
      {{"--model", "iPhone3,1", "--screen", "640x960"}, 960, 640, 960, 640, true},
      {{"--model", "iPhone3,1", "--screen", "960x640"}, 960, 640, 960, 640, true},
      {{"--model", "iPad8,1", "--screen", "768x1024"}, 1024, 768, 1024, 768, true},
      // A window asked for is the desktop's own: kept as given.
      {{"--model", "iPhone3,1", "--screen", "640x960", "--window", "320x480"}, 960, 640, 320, 480, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[3] + (c.args.size() > 4 ? " " + c.args[5] : ""));
    const Launch l = launchConfig(parseOptions(c.args, "/content").options, Desktop{"ThinkPad", "Linux", "6.1"});
    ASSERT_EQ(l.error, "");
    EXPECT_EQ(l.config.device.screenWidth, c.screenW);
    EXPECT_EQ(l.config.device.screenHeight, c.screenH);
    EXPECT_EQ(l.config.viewport.pixelWidth, c.windowW);
    EXPECT_EQ(l.config.viewport.pixelHeight, c.windowH);
    EXPECT_EQ(l.config.viewport.highRes(), c.highRes);
  }

  // From outside: the frame the app draws is the landscape one.
  testing::TempFolder docs("portrait");
  const testing::OutsideRun run =
      testing::runOutside(docs, "at 300 screenshot " + docs.file("shot.png") + "\n", {.args = {"--model", "iPhone3,1", "--screen", "640x960"}});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(testimg::pngSize(docs.file("shot.png")), (testimg::Size{960, 640}));
}

}  // namespace
}  // namespace app
