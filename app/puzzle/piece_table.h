#pragma once
// The pieces every puzzle is cut into: sizes and places, the same in all puzzles, as
// content-src/puzzle/pieces.txt gives them.

#include <span>

#include "platform/display/geometry.h"
#include "tables/pieces.h"

namespace app::puzzle {

inline constexpr int kPieces = tables::kPieceCount;

// A row of the piece table: number (row by row, left to right), full size in content units,
// a and b (the target centre is (cx - width * a, cy - height * b)), row and column from 1.
using PieceSpec = tables::PieceRow;

// The one table both puzzle screens and the art read.
std::span<const PieceSpec, kPieces> pieceTable();
// The row of piece 1..kPieces.
const PieceSpec& piece(int number);
// Where piece number belongs, for a content centre at (cx, cy).
plat::Point targetCentre(int number, float cx, float cy);

}  // namespace app::puzzle
