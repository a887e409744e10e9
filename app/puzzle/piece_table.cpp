/*
 * Holds the fixed geometry of the pieces and turns a piece number into its size or its target
 * centre.
 */
#include "app/puzzle/piece_table.h"

namespace app::puzzle {

namespace {
// Rows stay in number order, because piece() finds a row by its position and does not compare the
// number field.
constexpr std::array<PieceSpec, kPieces> kTable = {{
    {1, 98, 73, 0.8571f, 1.2466f, 1, 1},
    {2, 98, 98, 0.1224f, 0.8009f, 1, 2},
    {3, 73, 73, -0.6438f, 1.2489f, 1, 3},
    {4, 98, 98, -1.0816f, 0.7987f, 1, 4},
    {5, 73, 98, 1.3251f, 0.3265f, 2, 1},
    {6, 123, 73, 0.1998f, 0.2703f, 2, 2},
    {7, 73, 123, -0.6438f, 0.1545f, 2, 3},
    {8, 98, 73, -1.0816f, 0.2656f, 2, 4},
    {9, 98, 97, 0.8571f, -0.4021f, 3, 1},
    {10, 73, 97, 0.3348f, -0.4021f, 3, 2},
    {11, 123, 72, -0.3821f, -0.7142f, 3, 3},
    {12, 73, 97, -1.6301f, -0.4014f, 3, 4},
}};
}  // namespace

const std::array<PieceSpec, kPieces>& pieceTable() { return kTable; }

// Number 0 or 13 makes at() throw std::out_of_range.
const PieceSpec& piece(int number) { return kTable.at(static_cast<std::size_t>(number - 1)); }

// For a centre of (240, 160), piece 1 belongs at (240 - 98 * 0.8571, 160 - 73 * 1.2466), about
// (156, 69).
plat::Point targetCentre(int number, float cx, float cy) {
  const PieceSpec& p = piece(number);
  return {cx - p.width * p.a, cy - p.height * p.b};
}

}  // namespace app::puzzle
