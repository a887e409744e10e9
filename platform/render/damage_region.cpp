#include "platform/render/damage_region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat {

namespace {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Past this share of the frame one whole redraw costs less than culling many passes.
constexpr double kWholeShare = 0.6;
constexpr std::size_t kManyBoxes = 64;

}  // namespace

void DamageRegion::add(const Bounds& b) {
  // NaN and huge boxes (a collapsed transform) are caught by the clamps.
  if (!(b.xMin <= b.xMax && b.yMin <= b.yMax)) return;
  auto clampX = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(w_))); };
  auto clampY = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(h_))); };
  int x0 = clampX(std::floor(b.xMin) - kMargin), y0 = clampY(std::floor(b.yMin) - kMargin);
  int x1 = clampX(std::ceil(b.xMax) + kMargin), y1 = clampY(std::ceil(b.yMax) + kMargin);
  if (x1 <= x0 || y1 <= y0) return;
  boxes_.push_back({x0, y0, x1 - x0, y1 - y0});
}

std::vector<PixelBox> DamageRegion::take() {
  std::vector<PixelBox> out;
  out.swap(boxes_);
  const PixelBox frame{0, 0, w_, h_};
  if (whole_) {
    whole_ = false;
    return {frame};
  }
  // So many boxes (a screen being built or slid) are one box: joining them pairwise costs more.
  if (out.size() > kManyBoxes) {
    PixelBox all = out[0];
    for (const PixelBox& b : out) all = unite(all, b);
    out = {all};
  }
  // Boxes that cost no more drawn as one are joined, until none are; then the cheapest pairs
  // while there are too many.
  for (bool joined = true; joined && out.size() > 1;) {
    joined = false;
    for (std::size_t i = 0; i < out.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < out.size() && !joined; ++j) {
        PixelBox u = unite(out[i], out[j]);
        if (u.area() <= out[i].area() + out[j].area()) {
          out[i] = u;
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
      }
  }
  while (out.size() > kMaxBoxes) {
    std::size_t bi = 0, bj = 1;
    long best = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        long growth = unite(out[i], out[j]).area() - out[i].area() - out[j].area();
        if (growth < best) {
          best = growth;
          bi = i;
          bj = j;
        }
      }
    out[bi] = unite(out[bi], out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  long total = 0;
  for (const PixelBox& b : out) total += b.area();
  if (static_cast<double>(total) > kWholeShare * static_cast<double>(frame.area())) return {frame};
  return out;
}

}  // namespace plat
