#pragma once
// content.page.sliderpuzzle: steps through the puzzles and opens the one on show at once
// (the picture chooser given its table).

#include "tables/counts.h"

namespace app::sliderpuzzle {

inline constexpr const char* kSliderPuzzleScene = "content.page.sliderpuzzle";

inline constexpr int kPuzzleCount = tables::kPuzzleCount;  // the manifest's count "puzzles"

}  // namespace app::sliderpuzzle
