#pragma once
// content.page.sliderpuzzle: steps through the puzzles and opens the one on show at once
// (the picture chooser given its table).

#include "app/shell/scene_names.h"
#include "tables/counts.h"

namespace app::sliderpuzzle {

inline constexpr int kPuzzleCount = tables::kPuzzleCount;  // the manifest's count "puzzles"

}  // namespace app::sliderpuzzle
