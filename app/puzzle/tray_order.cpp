/*
 * Shuffles the piece numbers by repeated random swaps.
 */
#include "app/puzzle/tray_order.h"

#include <numeric>
#include <random>
#include <utility>

namespace app::puzzle {

std::array<int, kPieces> shuffledPieces(unsigned long seed) {
  std::array<int, kPieces> order;
  // Starts from 1..12 in order; swaps only move values, so no piece is lost or repeated.
  std::iota(order.begin(), order.end(), 1);
  std::mt19937 gen(static_cast<std::mt19937::result_type>(seed));
  // Both bounds are inclusive, hence kPieces - 1.
  std::uniform_int_distribution<int> position(0, kPieces - 1);
  for (int i = 0; i < kShuffleSwaps; ++i) {
    const int a = position(gen);
    const int b = position(gen);
    std::swap(order[a], order[b]);
  }
  return order;
}

}  // namespace app::puzzle
