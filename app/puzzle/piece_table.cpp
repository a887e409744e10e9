/*
 * Looks up rows of the fixed piece table by piece number and works out where each piece's centre
 * belongs.
 */
#include "app/puzzle/piece_table.h"

#include <stdexcept>
#include <string>

namespace app::puzzle {

std::span<const PieceSpec, kPieces> pieceTable() { return tables::kPieceRows; }

const PieceSpec& piece(int number) {
  // Rows count from 0 and pieces from 1, so 0 and kPieces + 1 throw here instead of reading
  // outside the table.
  if (number < 1 || number > kPieces) throw std::out_of_range("no piece " + std::to_string(number));
  return tables::kPieceRows[number - 1];
}

plat::Point targetCentre(int number, float cx, float cy) {
  const PieceSpec& p = piece(number);
  return {cx - p.width * p.a, cy - p.height * p.b};
}

}  // namespace app::puzzle
