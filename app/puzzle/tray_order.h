#pragma once
// The order of the tray's slots: a fresh shuffle of the piece numbers on every visit.

#include <array>

#include "app/puzzle/piece_table.h"

namespace app::puzzle {

inline constexpr int kShuffleSwaps = 20 * kPieces;

// Piece numbers 1..kPieces after kShuffleSwaps swaps of two positions drawn independently
// (possibly equal) from a generator seeded with seed.
std::array<int, kPieces> shuffledPieces(unsigned long seed);

}  // namespace app::puzzle
