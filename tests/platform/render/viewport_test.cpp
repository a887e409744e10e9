#include "platform/render/viewport.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

struct ViewportCase {
  float cw, ch;
  Scaling scaling;
  int pw, ph;
  float scale, offsetX, offsetY;
  bool highRes;
};

TEST(Viewport, LetterboxAndFillTable) {
  const ViewportCase cases[] = {
      // iPad: exact fit, no strips, high-resolution images
      {480, 360, Scaling::Letterbox, 1024, 768, 1024.0f / 480, 0, 0, true},
      // iPhone 4: exactly 2
      {480, 320, Scaling::Letterbox, 960, 640, 2, 0, 0, true},
      // Tall phone: the width decides, thin strips above and below
      {570, 320, Scaling::Letterbox, 1920, 1080, 1920.0f / 570, 0, (1080 - 320 * (1920.0f / 570)) / 2, true},
      // Tablet 1280x800 fill covers exactly
      {512, 320, Scaling::Fill, 1280, 800, 2.5f, 0, 0, true},
      // 800x480 fill: width decides, 6.4 units cut at top and bottom (10 px each)
      {512, 320, Scaling::Fill, 800, 480, 1.5625f, 0, -10, true},
      // Plain iPhone: scale 1, plain images
      {480, 320, Scaling::Letterbox, 480, 320, 1, 0, 0, false},
      // Letterbox on a square window: strips above and below
      {480, 320, Scaling::Letterbox, 480, 480, 1, 0, 80, false},
      // Fill on a square window: the sides are cut
      {480, 320, Scaling::Fill, 480, 480, 1.5f, -120, 0, true},
      // Just under the high-resolution threshold
      {480, 320, Scaling::Letterbox, 719, 480, 719.0f / 480, 0, (480 - 320 * 719.0f / 480) / 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch << " on " << c.pw << "x" << c.ph);
    Viewport v = computeViewport(c.cw, c.ch, c.scaling, c.pw, c.ph);
    EXPECT_NEAR(v.scale, c.scale, 1e-4);
    EXPECT_NEAR(v.offsetX, c.offsetX, 1e-3);
    EXPECT_NEAR(v.offsetY, c.offsetY, 1e-3);
    EXPECT_EQ(v.highRes(), c.highRes);
    EXPECT_EQ(v.pixelWidth, c.pw);
    EXPECT_EQ(v.pixelHeight, c.ph);
  }
}

TEST(Viewport, FillCutsSixPointFourUnitsAtTopAndBottom) {
  Viewport v = computeViewport(512, 320, Scaling::Fill, 800, 480);
  EXPECT_NEAR(v.toContent(0, 0).y, 6.4f, 1e-4);
  EXPECT_NEAR(v.toContent(800, 480).y, 320 - 6.4f, 1e-4);
  EXPECT_NEAR(v.toContent(0, 0).x, 0, 1e-4);
  EXPECT_NEAR(v.toContent(800, 480).x, 512, 1e-4);
}

TEST(Viewport, PixelsAndContentRoundTrip) {
  Viewport v = computeViewport(570, 320, Scaling::Letterbox, 1920, 1080);
  Point centre = v.toPixels({285, 160});
  EXPECT_NEAR(centre.x, 960, 1e-3);
  EXPECT_NEAR(centre.y, 540, 1e-3);
  Point back = v.toContent(centre.x, centre.y);
  EXPECT_NEAR(back.x, 285, 1e-3);
  EXPECT_NEAR(back.y, 160, 1e-3);
}

}  // namespace
}  // namespace plat
