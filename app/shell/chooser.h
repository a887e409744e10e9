#pragma once
// What the picture choosers share: the drawing board with a preview in its window, two arrows
// that step the chosen level one at a time without wrapping around, and each step's new
// preview put in the old one's place.

#include <optional>
#include <string>

#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app {

// "content/image/colorslider/board.png", drawn at this size by both choosers.
inline constexpr float kBoardWidth = 244, kBoardHeight = 314;

struct BoardArrows {
  plat::Rect* slide_prev = nullptr;
  plat::Rect* slide_next = nullptr;
};

// Adds on top of g the invisible hit areas over the arrows of board (as placed at kBoardWidth x kBoardHeight).
BoardArrows addBoardArrows(plat::Group& g, const plat::Image& board);
// The level one step (delta +1 or -1) from level within 1..count; nothing past either end.
std::optional<int> steppedLevel(int level, int delta, int count);
// Destroys preview and puts the image at path in its place (name, size, centre, drawing order).
plat::Image* replacePreview(plat::Image& preview, const std::string& path);

}  // namespace app
