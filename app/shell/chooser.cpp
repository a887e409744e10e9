#include "app/shell/chooser.h"

#include <memory>

namespace app {

namespace {

// An arrow's hit area: drawn nowhere, tapped like any object.
plat::Rect* hitArea(plat::Group& g, const char* field, float x, float y) {
  plat::Rect* r = g.add<plat::Rect>(28, 28);
  r->setName(field);
  r->setScale(0.85f, 0.85f);
  r->setAlpha(0);
  r->setPosition(x, y);
  return r;
}

}  // namespace

BoardArrows addBoardArrows(plat::Group& g, const plat::Image& board) {
  const float bx = board.x(), by = board.y();
  BoardArrows arrows;
  arrows.slide_prev = hitArea(g, "slide_prev", bx - kBoardWidth / 4, by + kBoardHeight / 4.5f);
  arrows.slide_next = hitArea(g, "slide_next", bx + kBoardWidth / 5.2f, by + kBoardHeight / 4.9f);
  return arrows;
}

std::optional<int> steppedLevel(int level, int delta, int count) {
  const int stepped = level + delta;
  if (stepped < 1 || stepped > count) return std::nullopt;
  return stepped;
}

plat::Image* replacePreview(plat::Image& preview, const std::string& path) {
  plat::Group& g = *preview.parent();
  auto fresh = std::make_unique<plat::Image>(path, preview.width(), preview.height());
  fresh->setName(preview.name());
  fresh->setPosition(preview.x(), preview.y());
  const std::size_t index = g.indexOf(preview);
  g.remove(preview);
  return static_cast<plat::Image*>(g.insertAt(std::move(fresh), index));
}

}  // namespace app
