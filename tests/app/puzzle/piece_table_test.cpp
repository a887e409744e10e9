/*
 * Checks the fixed data behind the jigsaw and the shuffle that fills its tray. The first tests
 * hold each piece's size, number and place against a table and against the grid rule, with places
 * given relative to the content centre. The others show that shuffledPieces() depends on its seed
 * alone and returns each piece once. Pieces are numbered from 1, while the arrays here start at 0.
 */
#include "app/puzzle/piece_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
  // The same offsets must hold on each centre. Piece 1 goes to (156, 69) on centre (240, 160) and
  // to (201, 69) on (285, 160).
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
    // For piece 7, 6 / 4 + 1 gives row 2 and 6 % 4 + 1 gives column 3.
    EXPECT_EQ(p.row, (p.number - 1) / 4 + 1);
    EXPECT_EQ(p.column, (p.number - 1) % 4 + 1);
  }
  // Places run left to right along a row and top to bottom down a column.
  for (int i = 1; i <= kPieces; ++i) {
    // The piece to the right is i + 1, except in column 4, where the next number starts a new row
    // or lies past the last piece.
    if (piece(i).column < 4) {
      EXPECT_LT(targetCentre(i, 0, 0).x, targetCentre(i + 1, 0, 0).x) << i;
    }
    // The piece below is i + 4; row 3 has none, and its numbers would run past 12.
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
    // Stored before sorting, since the sort destroys the order that the set is meant to compare.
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
  // Only the untouched order, with all twelve pieces in place, fails this.
  EXPECT_LT(inPlace, kPieces);
}

}  // namespace
}  // namespace app::puzzle
