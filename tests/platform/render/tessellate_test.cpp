#include "platform/render/tessellate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat {
namespace {

constexpr float kPi = 3.14159265358979323846f;

TEST(ArcSegments, ChordsStayWithinAQuarterPixelWithoutWastingSegments) {
  struct Case {
    float radiusPx, turns;
    int atLeast, atMost;
  };
  const Case cases[] = {
      {0, 1, 8, 8},        // a dot is still an octagon
      {1, 1, 8, 8},
      {15, 1, 12, 24},     // a paint dot at twice the content scale
      {100, 1, 30, 60},
      {5000, 1, 130, 130},  // the ceiling
      {20, 0.25f, 2, 8},   // a rounded corner
  };
  for (const Case& c : cases) {
    int n = arcSegments(c.radiusPx, c.turns);
    EXPECT_GE(n, c.atLeast) << c.radiusPx;
    EXPECT_LE(n, c.atMost) << c.radiusPx;
    if (n < static_cast<int>(128 * c.turns) + 2 && c.radiusPx > 0) {
      float sagitta = c.radiusPx * (1 - std::cos(kPi * c.turns / static_cast<float>(n)));
      EXPECT_LE(sagitta, 0.25f + 1e-4f) << c.radiusPx;
    }
  }
}

TEST(CircleOutline, PointsLieOnTheCircleEvenlySpaced) {
  std::vector<Point> pts = circleOutline({10, -5}, 3, 12);
  ASSERT_EQ(pts.size(), 12u);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(std::hypot(pts[i].x - 10, pts[i].y + 5), 3, 1e-4) << i;
    const Point& next = pts[(i + 1) % pts.size()];
    EXPECT_NEAR(std::hypot(next.x - pts[i].x, next.y - pts[i].y), 2 * 3 * std::sin(kPi / 12), 1e-4) << i;
  }
  EXPECT_NEAR(pts[0].x, 13, 1e-5);
  EXPECT_NEAR(pts[3].y, -2, 1e-5);  // a quarter turn on: straight down, as the screen's y grows
}

}  // namespace
}  // namespace plat
