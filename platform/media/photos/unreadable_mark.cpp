/*
 * Builds the mark as one group of two crossing strokes and a caption, all sized in proportion to
 * cell.
 */
#include "platform/media/photos/unreadable_mark.h"

#include <utility>

#include "platform/display/shapes.h"

namespace plat {

void addUnreadableMark(Group& tile, float cell) {
  auto* mark = tile.add<Group>();
  mark->setName("unreadable");
  mark->setHitTestable(false);
  const float a = cell * 0.22f;
  // For a cell of 100 the strokes join (-22, -22) to (22, 22) and (-22, 22) to (22, -22), 4 wide.
  for (auto [from, to] : {std::pair{Point{-a, -a}, Point{a, a}}, std::pair{Point{-a, a}, Point{a, -a}}}) {
    auto* line = mark->add<Polyline>(from, to);
    line->setStroke({0.9f, 0.35f, 0.35f, 1}, cell * 0.04f);
  }
  auto* words = mark->add<Text>("not readable", "PebbleType", cell * 0.12f);
  words->setColor({0.95f, 0.95f, 0.95f, 1});
  words->setPosition(0, cell * 0.36f);
}

}  // namespace plat
