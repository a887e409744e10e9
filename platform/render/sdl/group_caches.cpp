/*
 * Holds one texture per group serial and decides on each update whether to redraw it whole or add
 * to it. A rebuild derives the texture's size from the group's bounds and the visible area, while
 * an addition paints later line points and new children over what is there. Lines the painter
 * reports during a fill are recorded with their point count, which tells the next update where to
 * go on.
 */
#include "platform/render/sdl/group_caches.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/render/sdl/render_targets.h"

namespace plat {

namespace {

Bounds unite(const Bounds& a, const Bounds& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}

bool inside(const Bounds& inner, const Bounds& outer) {
  return inner.xMin >= outer.xMin && inner.yMin >= outer.yMin && inner.xMax <= outer.xMax && inner.yMax <= outer.yMax;
}

const Polyline* liveLine(unsigned long serial) { return static_cast<const Polyline*>(liveObject(serial)); }

}  // namespace

std::optional<GroupCaches::Picture> GroupCaches::update(const Group& g, const Affine& m, Painter& painter) {
  // An unordered_map keeps references valid when it grows, so c survives a nested group being
  // cached while this one is painted.
  GroupCache& c = caches_[g.serial()];
  if (needsRebuild(c, g, m)) {
    if (!build(g, m, c, painter)) {
      caches_.erase(g.serial());
      return std::nullopt;
    }
  } else {
    drawAdded(g, c, painter);
  }
  return Picture{c.texture.get(), c.area, c.incomplete};
}

bool GroupCaches::needsRebuild(const GroupCache& c, const Group& g, const Affine& m) const {
  if (!c.texture || c.incomplete || c.version != g.structureVersion() || !c.built.sameLinearPart(m) ||
      c.drawnChildren > g.numChildren())
    return true;
  for (std::size_t i = c.drawnChildren; i < g.numChildren(); ++i)
    if (!inside(Affine::of(g.child(i)).box(g.child(i).localBounds()), c.area)) return true;
  for (const CachedLine& l : c.lines) {
    const Polyline* line = liveLine(l.serial);
    if (!line) continue;
    // From the line's own units to the group's, by way of cache pixels, since c.area is in group
    // units.
    Affine back = c.toCache.inverse() * l.toCache;
    for (std::size_t i = l.drawn; i < line->points().size(); ++i) {
      Point p = back.apply(line->points()[i]);
      float h = line->width() / 2 * back.meanScale();
      if (!inside({p.x - h, p.y - h, p.x + h, p.y + h}, c.area)) return true;
    }
  }
  return false;
}

bool GroupCaches::build(const Group& g, const Affine& m, GroupCache& c, Painter& painter) {
  float k = m.meanScale();
  if (k <= 0) return false;
  // What the group holds now, and what of its units the screen shows, where later paint will land.
  SDL_Rect screen = targets_.rect();
  Bounds visible = m.inverse().box({0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)});
  Bounds area = g.numChildren() ? unite(g.localBounds(), visible) : visible;
  // At k 2 and a limit of 4096, an area 3000 units wide needs 6000 pixels, so only the visible
  // part is kept.
  if (area.width() * k > static_cast<float>(maxTexture_) || area.height() * k > static_cast<float>(maxTexture_))
    area = visible;
  // Whole pixels: the cache is laid on the frame unstretched.
  area = {std::floor(area.xMin * k) / k, std::floor(area.yMin * k) / k, std::ceil(area.xMax * k) / k,
          std::ceil(area.yMax * k) / k};
  // The edges are already whole pixels, so rounding only removes float error: at k 2, 0.3 to 10.2
  // widens to 0 to 10.5, which is 21 pixels.
  int w = static_cast<int>(std::lround(area.width() * k)), h = static_cast<int>(std::lround(area.height() * k));
  if (w <= 0 || h <= 0 || w > maxTexture_ || h > maxTexture_) return false;
  if (!c.texture || c.w != w || c.h != h) {
    c.texture.reset();  // the old one goes first: both at once may not fit
    c.texture = makeTargetTexture(r_, w, h);
    if (!c.texture) return false;
    SDL_SetTextureScaleMode(c.texture.get(), SDL_ScaleModeLinear);
    c.w = w;
    c.h = h;
  }
  c.area = area;
  c.built = m;
  c.toCache = Affine{k, 0, 0, k, -area.xMin * k, -area.yMin * k};
  c.version = g.structureVersion();
  c.incomplete = false;
  c.lines.clear();
  targets_.push(c.texture.get(), w, h);
  targets_.clearTransparent();
  fill(g, 0, c, painter);
  targets_.pop();
  return true;
}

void GroupCaches::drawAdded(const Group& g, GroupCache& c, Painter& painter) {
  bool pending = c.drawnChildren < g.numChildren();
  for (const CachedLine& l : c.lines) {
    const Polyline* line = liveLine(l.serial);
    pending = pending || (line && l.drawn < line->points().size());
  }
  if (!pending) return;
  targets_.push(c.texture.get(), c.w, c.h);
  // Goes before fill, which can append to c.lines and so invalidate l; lines it adds are recorded
  // with all their points drawn.
  for (CachedLine& l : c.lines) {
    const Polyline* line = liveLine(l.serial);
    if (!line || l.drawn >= line->points().size()) continue;
    painter.drawLine(*line, l.toCache, l.alpha, l.drawn);
    l.drawn = line->points().size();
  }
  fill(g, c.drawnChildren, c, painter);
  targets_.pop();
}

void GroupCaches::fill(const Group& g, std::size_t first, GroupCache& c, Painter& painter) {
  // Saved and put back because filling can nest: an inner cache records into its own lines, then
  // the outer one's recording resumes.
  std::vector<CachedLine>* outer = recording_;
  recording_ = &c.lines;
  ++depth_;
  // The flag makes the next update rebuild the cache whole, so a child left out now is painted in
  // its place in the order.
  if (!painter.drawChildrenFrom(g, first, c.toCache)) c.incomplete = true;
  --depth_;
  recording_ = outer;
  c.drawnChildren = g.numChildren();
  g.noteCacheDrawn();
}

void GroupCaches::noteLine(const Polyline& line, const Affine& toCache, float alpha) {
  if (recording_) recording_->push_back({line.serial(), toCache, alpha, line.points().size()});
}

std::size_t GroupCaches::bytes() const {
  std::size_t b = 0;
  for (const auto& [serial, c] : caches_) b += textureBytes(c.texture.get());
  return b;
}

}  // namespace plat
