/*
 * Compares the easing function with values worked out from its formulas, for three curves. One
 * test walks a table within a small tolerance; the other demands exact equality at the ends of the
 * exponential curve and for times outside 0 to 1.
 */
#include "platform/time/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat {
namespace {

struct EaseCase {
  Easing easing;
  float t;
  float expected;
};

TEST(Easing, SharesOfTheWayAtGivenTimes) {
  const EaseCase cases[] = {
      {Easing::Linear, 0.0f, 0.0f},
      {Easing::Linear, 0.25f, 0.25f},
      {Easing::Linear, 1.0f, 1.0f},
      // Exponential in-out: 0.5 * 2^(10(2t-1)) below the middle, 1 - 0.5 * 2^(-10(2t-1)) from it on.
      {Easing::InOutExpo, 0.0f, 0.0f},
      {Easing::InOutExpo, 0.1f, 0.5f * std::pow(2.0f, -8.0f)},
      {Easing::InOutExpo, 0.25f, 0.5f * std::pow(2.0f, -5.0f)},
      {Easing::InOutExpo, 0.5f, 0.5f},
      {Easing::InOutExpo, 0.75f, 1 - 0.5f * std::pow(2.0f, -5.0f)},
      {Easing::InOutExpo, 0.95f, 1 - 0.5f * std::pow(2.0f, -9.0f)},
      {Easing::InOutExpo, 1.0f, 1.0f},
      {Easing::OutQuad, 0.0f, 0.0f},
      {Easing::OutQuad, 0.5f, 0.75f},
      {Easing::OutQuad, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    // A failure in a loop does not show its row, so the message adds the curve's number and the
    // time.
    EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-6f) << "easing " << static_cast<int>(c.easing) << " t " << c.t;
  }
}

TEST(Easing, ExpoEndsExactlyAndClampsOutsideTheRange) {
  // Without the exact ends the formula would give 2^-11 at 0 and 1 - 2^-11 at 1.
  EXPECT_EQ(ease(Easing::InOutExpo, 0.0f), 0.0f);
  EXPECT_EQ(ease(Easing::InOutExpo, 1.0f), 1.0f);
  for (Easing e : {Easing::Linear, Easing::InOutExpo, Easing::OutQuad}) {
    EXPECT_EQ(ease(e, -0.5f), 0.0f);
    // Unclamped, the quadratic t(2 - t) would fall back to 0.75 at 1.5.
    EXPECT_EQ(ease(e, 1.5f), 1.0f);
  }
}

}  // namespace
}  // namespace plat
