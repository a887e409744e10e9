#pragma once
// com.pagemodule.sliderpuzzleUI: the puzzle chooser's layout, a preview of Appdb.puzzlelevel
// showing through the drawing board's window, with invisible hit areas over the board's arrows.

#include <string>

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app::sliderpuzzle {

inline constexpr int kPuzzleCount = 5;

struct SliderPuzzleUI : Layout {
  plat::Image* image1 = nullptr;  // the preview; tapping it opens the puzzle
  plat::Image* board = nullptr;
  plat::Image* girl = nullptr;
  plat::Rect* slide_prev = nullptr;
  plat::Rect* slide_next = nullptr;
  plat::Image* puzzle_icon = nullptr;
  // controls: HomeButton and Logo before puzzle_icon, AudioIcon last
};

// "content/image/puzzleslider/image_<level>.png", the preview of puzzle level.
std::string previewPath(int level);
// Builds the layout into parent on the content area in force, drawn in field order.
SliderPuzzleUI createUI(plat::Group& parent);

}  // namespace app::sliderpuzzle
