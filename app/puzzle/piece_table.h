#pragma once
// The twelve pieces every puzzle is cut into: sizes and places, the same in all five puzzles.

#include <array>

#include "platform/display/geometry.h"

namespace app::puzzle {

inline constexpr int kPieces = 12;

struct PieceSpec {
  int number;           // 1..12, row by row, left to right
  float width, height;  // full size in content units
  float a, b;           // the target centre is (cx - width * a, cy - height * b)
  int row, column;
};

// The one table both puzzle screens and the art read.
const std::array<PieceSpec, kPieces>& pieceTable();
// The row of piece 1..12.
const PieceSpec& piece(int number);
// Where piece number belongs, for a content centre at (cx, cy).
plat::Point targetCentre(int number, float cx, float cy);

}  // namespace app::puzzle
