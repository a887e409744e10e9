#include "app/puzzle/piece_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/puzzle/box_overlap.h"
#include "app/puzzle/tray_order.h"

namespace app::puzzle {
namespace {

// The offsets from the content centre that the board's outlines and the art are drawn at.
TEST(PieceTableTest, EachPieceYieldsItsTargetOffsetOnAnyContentCentre) {
  struct Expected {
    float w, h, dx, dy;
  };
  const Expected expected[kPieces] = {
      {98, 73, -84.00f, -91.00f},   {98, 98, -12.00f, -78.49f},  {73, 73, 47.00f, -91.17f},
      {98, 98, 106.00f, -78.27f},   {73, 98, -96.73f, -32.00f},  {123, 73, -24.58f, -19.73f},
      {73, 123, 47.00f, -19.00f},   {98, 73, 106.00f, -19.39f},  {98, 97, -84.00f, 39.00f},
      {73, 97, -24.44f, 39.00f},    {123, 72, 47.00f, 51.42f},   {73, 97, 119.00f, 38.94f},
  };
  for (const plat::Point centre : {plat::Point{285, 160}, plat::Point{240, 160}, plat::Point{240, 180}}) {
    for (int i = 1; i <= kPieces; ++i) {
      SCOPED_TRACE(i);
      const Expected& e = expected[i - 1];
      EXPECT_EQ(piece(i).number, i);
      EXPECT_EQ(piece(i).width, e.w);
      EXPECT_EQ(piece(i).height, e.h);
      const plat::Point t = targetCentre(i, centre.x, centre.y);
      EXPECT_NEAR(t.x - centre.x, e.dx, 0.006);
      EXPECT_NEAR(t.y - centre.y, e.dy, 0.006);
    }
  }
}

TEST(PieceTableTest, PiecesAreNumberedRowByRowFourAcrossThreeDown) {
  for (const PieceSpec& p : pieceTable()) {
    SCOPED_TRACE(p.number);
    EXPECT_EQ(p.row, (p.number - 1) / 4 + 1);
    EXPECT_EQ(p.column, (p.number - 1) % 4 + 1);
  }
  // Places run left to right along a row and top to bottom down a column.
  for (int i = 1; i <= kPieces; ++i) {
    if (piece(i).column < 4) {
      EXPECT_LT(targetCentre(i, 0, 0).x, targetCentre(i + 1, 0, 0).x) << i;
    }
    if (piece(i).row < 3) {
      EXPECT_LT(targetCentre(i, 0, 0).y, targetCentre(i + 4, 0, 0).y) << i;
    }
  }
}

TEST(TrayOrderTest, EveryShuffleIsAPermutationOfTheTwelvePieces) {
  std::array<int, kPieces> sorted;
  for (int i = 0; i < kPieces; ++i) sorted[i] = i + 1;
  std::set<std::array<int, kPieces>> seen;
  for (unsigned long seed : {0ul, 1ul, 17ul, 433ul, 1000ul, 123456ul, 4294967295ul}) {
    std::array<int, kPieces> order = shuffledPieces(seed);
    seen.insert(order);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, sorted) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 7u) << "every seed gives its own order";
}

TEST(TrayOrderTest, TheSameSeedGivesTheSameOrderAndAnotherSeedAnother) {
  EXPECT_EQ(shuffledPieces(1500), shuffledPieces(1500));
  EXPECT_NE(shuffledPieces(1500), shuffledPieces(1517));
  // 240 swaps leave few pieces where they started.
  const auto order = shuffledPieces(2024);
  int inPlace = 0;
  for (int i = 0; i < kPieces; ++i) inPlace += order[i] == i + 1;
  EXPECT_LT(inPlace, kPieces);
}

// A piece's box against its outline's box (10 x 10 at the origin).
TEST(BoxOverlapTest, OnlyBoxesSharingSomeAreaOverlap) {
  const plat::Bounds t{0, 0, 10, 10};
  constexpr float e = 0.001f;
  struct Case {
    const char* what;
    plat::Bounds p;
    bool overlap;
  };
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
}  // namespace app::puzzle
