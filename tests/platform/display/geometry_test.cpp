/*
 * Checks overlapsStrictly with boxes placed around one fixed 10 x 10 box. Two boxes overlap only
 * if they share a stretch of both axes, and touching edges or corners do not count.
 */
#include "platform/display/geometry.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Boxes against a 10 x 10 box at the origin: a piece against its outline, a sticker against the bin.
TEST(BoundsTest, OnlyBoxesSharingSomeAreaOverlap) {
  const Bounds t{0, 0, 10, 10};
  // Moves a box just across an edge: one starting at 10 - e shares a strip 0.001 wide and
  // overlaps, while one starting at exactly 10 does not.
  constexpr float e = 0.001f;
  struct Case {
    const char* what;
    Bounds p;
    bool overlap;
  };
  // The last case shares 5..10 across but starts at 12 down, so a test of one axis alone would
  // wrongly accept it.
  const Case cases[] = {
      {"on its place", {0, 0, 10, 10}, true},
      {"overlapping by a hair on the right", {10 - e, 0, 20 - e, 10}, true},
      {"overlapping by a hair on the left", {-10 + e, 0, e, 10}, true},
      {"overlapping by a hair below", {0, 10 - e, 10, 20 - e}, true},
      {"overlapping by a hair above", {0, -10 + e, 10, e}, true},
      {"overlapping at a corner", {9, 9, 19, 19}, true},
      {"edge to edge on the right", {10, 0, 20, 10}, false},
      {"edge to edge on the left", {-10, 0, 0, 10}, false},
      {"edge to edge below", {0, 10, 10, 20}, false},
      {"edge to edge above", {0, -10, 10, 0}, false},
      {"corner to corner", {10, 10, 20, 20}, false},
      {"apart across", {11, 0, 21, 10}, false},
      {"apart down", {0, 30, 10, 40}, false},
      {"across the row but below it", {5, 12, 15, 22}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(overlapsStrictly(c.p, t), c.overlap) << c.what;
}

}  // namespace
}  // namespace plat
