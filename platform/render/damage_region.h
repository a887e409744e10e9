#pragma once
// A frame's damaged pixels: boxes grown by what filtering may bleed, clipped to the frame and
// merged into a few rectangles to redraw, or the whole frame when that is cheaper.

#include <vector>

#include "platform/display/geometry.h"

namespace plat {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  long area() const { return static_cast<long>(w) * h; }
  bool operator==(const PixelBox&) const = default;
};

class DamageRegion {
 public:
  // Pixels a box is grown by on each side: linear filtering and edge rounding reach this far.
  static constexpr int kMargin = 2;
  // More rectangles than this are merged: each one is another pass over the display list.
  static constexpr std::size_t kMaxBoxes = 8;

  DamageRegion(int frameWidth, int frameHeight) : w_(frameWidth), h_(frameHeight) {}
  // A box in frame pixels; empty or off-frame boxes add nothing.
  void add(const Bounds& pixels);
  void addWhole() { whole_ = true; }
  bool empty() const { return !whole_ && boxes_.empty(); }
  // The rectangles to redraw (one covering the frame when most of it changed), and starts afresh.
  std::vector<PixelBox> take();

 private:
  int w_, h_;
  bool whole_ = false;
  std::vector<PixelBox> boxes_;
};

}  // namespace plat
