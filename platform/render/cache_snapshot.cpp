/*
 * Records how a group's direct children look and later tells whether they still stand unchanged at
 * its front. take() starts over, append() goes on from where snaps_ ends, and unchangedPrefix()
 * builds a fresh Snap of each recorded child to compare. A masked child, or one of a kind not
 * captured here, sets hasOpaque_, which makes unchangedPrefix() false until the next take().
 */
#include "platform/render/cache_snapshot.h"

#include "platform/display/shapes.h"

namespace plat {

ChildrenSnapshot::Snap ChildrenSnapshot::of(const DisplayObject& o) {
  // Filled by position, so the order must follow Snap's fields; a new field also needs a
  // comparison in same().
  Snap s{&o, o.serial(), o.x(), o.y(), o.alpha(), o.xScale(), o.yScale(), o.rotation(), o.anchorX(), o.anchorY(),
         0, 0, 0, {}, {}, 0, nullptr, {}, o.isVisible(), o.mask() != nullptr, false};
  switch (o.kind()) {
    case Kind::Image: {
      const auto& i = static_cast<const Image&>(o);
      s.a = i.width();
      s.b = i.height();
      s.source = i.pixels().get();
      break;
    }
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Circle: {
      const auto& sh = static_cast<const Shape&>(o);
      Bounds box = sh.localBounds();
      s.a = box.width();
      s.b = box.height();
      s.c = o.kind() == Kind::RoundedRect ? static_cast<const RoundedRect&>(o).radius() : 0;
      s.colour = sh.fill();
      s.stroke = sh.strokeColor();
      s.strokeWidth = sh.strokeWidth();
      break;
    }
    case Kind::Polyline: {
      // Appended points are drawn into the cache as they come; the rest of a line is its look.
      const auto& l = static_cast<const Polyline&>(o);
      s.colour = l.color();
      s.strokeWidth = l.width();
      s.a = l.points().front().x;
      s.b = l.points().front().y;
      break;
    }
    default:
      s.opaqueKind = true;
      break;
  }
  return s;
}

bool ChildrenSnapshot::same(const Snap& s, const DisplayObject& o) {
  // An address can be reused after a child is destroyed, so it does not suffice alone; s.object is
  // compared, never followed.
  if (s.object != &o || s.serial != o.serial()) return false;
  Snap now = of(o);
  return now.x == s.x && now.y == s.y && now.alpha == s.alpha && now.xScale == s.xScale && now.yScale == s.yScale &&
         now.rotation == s.rotation && now.anchorX == s.anchorX && now.anchorY == s.anchorY && now.a == s.a &&
         now.b == s.b && now.c == s.c && now.colour == s.colour && now.stroke == s.stroke &&
         now.strokeWidth == s.strokeWidth && now.source == s.source && now.visible == s.visible &&
         now.masked == s.masked && (o.kind() != Kind::Image || static_cast<const Image&>(o).path() == s.path);
}

void ChildrenSnapshot::take(const Group& g) {
  snaps_.clear();
  hasOpaque_ = false;
  append(g);
}

void ChildrenSnapshot::append(const Group& g) {
  // With 3 recorded and 5 children, indexes 3 and 4 are added; the first 3 are not refreshed.
  for (std::size_t i = snaps_.size(); i < g.numChildren(); ++i) {
    snaps_.push_back(of(g.child(i)));
    // of() leaves path empty, and same() reads the image's path directly, which spares a string
    // copy at each check.
    if (g.child(i).kind() == Kind::Image) snaps_.back().path = static_cast<const Image&>(g.child(i)).path();
    hasOpaque_ = hasOpaque_ || snaps_.back().opaqueKind || snaps_.back().masked;
  }
}

bool ChildrenSnapshot::unchangedPrefix(const Group& g) const {
  // The count check also keeps child(i) within range below.
  if (hasOpaque_ || g.numChildren() < snaps_.size()) return false;
  for (std::size_t i = 0; i < snaps_.size(); ++i)
    if (!same(snaps_[i], g.child(i))) return false;
  return true;
}

}  // namespace plat
