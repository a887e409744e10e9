/*
 * Helpers for a picture chooser: placing the arrows' hit areas, limiting a level step and swapping
 * the preview image.
 */
#include "app/shell/chooser.h"

#include <memory>

#include "app/shell/common_controls.h"

namespace app {

BoardArrows addBoardArrows(plat::Group& g, const plat::Image& board) {
  const float bx = board.x(), by = board.y();
  BoardArrows arrows;
  // The offsets are measured from the board's centre: 61 left and about 70 down here, about 47
  // right and 64 down for next.
  arrows.slide_prev = addHitArea(g, "slide_prev", 28, 28, bx - kBoardWidth / 4, by + kBoardHeight / 4.5f, 0.85f);
  arrows.slide_next = addHitArea(g, "slide_next", 28, 28, bx + kBoardWidth / 5.2f, by + kBoardHeight / 4.9f, 0.85f);
  return arrows;
}

std::optional<int> steppedLevel(int level, int delta, int count) {
  const int stepped = level + delta;
  // With a count of 5, stepping up from 5 or down from 1 gives nothing.
  if (stepped < 1 || stepped > count) return std::nullopt;
  return stepped;
}

plat::Image* replacePreview(plat::Image& preview, const std::string& path) {
  plat::Group& g = *preview.parent();
  auto fresh = std::make_unique<plat::Image>(path, preview.width(), preview.height());
  fresh->setName(preview.name());
  fresh->setPosition(preview.x(), preview.y());
  // The index is read before the removal, which destroys preview; callers must use the returned
  // pointer from then on.
  const std::size_t index = g.indexOf(preview);
  g.remove(preview);
  return static_cast<plat::Image*>(g.insertAt(std::move(fresh), index));
}

}  // namespace app
