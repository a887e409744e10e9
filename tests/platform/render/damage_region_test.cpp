/*
 * Feeds changed areas into a damage region and checks the pixel boxes that take hands back. Areas
 * go in with fractional edges and come out as whole pixels, widened by a margin, cut to the frame
 * and merged where they overlap. Large damage turns into the whole frame, and many boxes into a
 * limited number; taking also empties the region for the next round.
 */
#include "platform/render/damage_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace plat {
namespace {

constexpr int kM = DamageRegion::kMargin;

// For the fractional case, 10.5 to 30.1 rounds out to 10 to 31, which is 21 wide; the margin on
// both sides makes that 21 + 2 * kM.
TEST(DamageRegion, BoxesAreGrownByTheMarginClippedToTheFrameAndOverlapsJoined) {
  struct Case {
    const char* what;
    std::vector<Bounds> boxes;
    std::vector<PixelBox> expected;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"fractional edges round outwards", {{10.5f, 20.2f, 30.1f, 40.9f}}, {{10 - kM, 20 - kM, 21 + 2 * kM, 21 + 2 * kM}}},
      {"off the frame", {{-50, -50, -10, -10}, {2000, 10, 2100, 20}}, {}},
      {"cut at the frame's edge", {{-10, -10, 10, 10}}, {{0, 0, 10 + kM, 10 + kM}}},
      {"inverted or not a number", {{10, 10, 5, 5}, {std::nanf(""), 0, 5, 5}}, {}},
      {"one inside another", {{10, 10, 50, 50}, {20, 20, 30, 30}}, {{10 - kM, 10 - kM, 40 + 2 * kM, 40 + 2 * kM}}},
      {"far apart stay two", {{0, 0, 10, 10}, {500, 500, 510, 510}},
       {{0, 0, 10 + kM, 10 + kM}, {500 - kM, 500 - kM, 10 + 2 * kM, 10 + 2 * kM}}},
  };
  for (const Case& c : cases) {
    DamageRegion r(1000, 800);
    for (const Bounds& b : c.boxes) r.add(b);
    EXPECT_EQ(r.take(), c.expected) << c.what;
  }
}

TEST(DamageRegion, MostOfTheFrameOrARequestIsTheWholeFrame) {
  DamageRegion r(100, 100);
  // 90 by 80 is 7200 of the frame's 10000 pixels, enough to give up on a partial box.
  r.add({0, 0, 90, 80});
  EXPECT_EQ(r.take(), (std::vector<PixelBox>{{0, 0, 100, 100}}));
  r.addWhole();
  EXPECT_EQ(r.take(), (std::vector<PixelBox>{{0, 0, 100, 100}}));
  EXPECT_TRUE(r.empty());
  EXPECT_TRUE(r.take().empty()) << "taking starts afresh";
}

TEST(DamageRegion, ManyBoxesBecomeAFewThatStillCoverEveryOne) {
  DamageRegion r(2000, 2000);
  std::vector<Bounds> boxes;
  // Small boxes of 8 by 8, 60 apart across and spread over five rows 300 apart, so joining them to
  // meet the limit has to take in undamaged space.
  for (int i = 0; i < 30; ++i) boxes.push_back({i * 60.0f, (i % 5) * 300.0f, i * 60.0f + 8, (i % 5) * 300.0f + 8});
  for (const Bounds& b : boxes) r.add(b);
  const std::vector<PixelBox> out = r.take();
  EXPECT_LE(out.size(), DamageRegion::kMaxBoxes);
  for (const Bounds& b : boxes) {
    // A box counts as covered only if a single result contains it whole, not if several do so
    // between them.
    bool covered = false;
    for (const PixelBox& p : out)
      covered = covered || (p.x <= b.xMin && p.y <= b.yMin && p.x + p.w >= b.xMax && p.y + p.h >= b.yMax);
    EXPECT_TRUE(covered) << b.xMin << ", " << b.yMin;
  }
}

}  // namespace
}  // namespace plat
