#pragma once
// content.page.sliderpuzzle: steps through the five puzzles and opens the one on show at once
// (the picture chooser given its table).

#include "app/shell/scene_names.h"

namespace app::sliderpuzzle {

inline constexpr int kPuzzleCount = 5;

}  // namespace app::sliderpuzzle
