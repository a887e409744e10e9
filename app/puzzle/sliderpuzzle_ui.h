#pragma once
// com.pagemodule.sliderpuzzleUI: the puzzle chooser's layout, a preview of Appdb.puzzlelevel
// showing through the drawing board's window, with invisible hit areas over the board's arrows.

#include "app/shell/common_controls.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app::sliderpuzzle {

inline constexpr int kPuzzleCount = 5;

struct SliderPuzzleUI {
  plat::Group* group = nullptr;
  plat::Image* Bg = nullptr;
  plat::Image* image1 = nullptr;  // the preview; tapping it opens the puzzle
  plat::Image* board = nullptr;
  plat::Image* girl = nullptr;
  plat::Rect* slide_prev = nullptr;
  plat::Rect* slide_next = nullptr;
  plat::Image* HomeButton = nullptr;
  plat::Image* Logo = nullptr;
  plat::Image* puzzle_icon = nullptr;
  MuteToggle AudioIcon;
};

// Builds the layout into parent on the content area in force, drawn in field order.
SliderPuzzleUI createUI(plat::Group& parent);
// Removes the preview and puts the one of level in its place (size, centre, drawing order).
void replacePreview(SliderPuzzleUI& ui, int level);

}  // namespace app::sliderpuzzle
