#pragma once
// content.page.sliderpuzzle: steps through the five puzzles and opens the one on show at once
// (the picture chooser given its table).

namespace app::sliderpuzzle {

inline constexpr const char* kSliderPuzzleScene = "content.page.sliderpuzzle";

inline constexpr int kPuzzleCount = 5;

}  // namespace app::sliderpuzzle
