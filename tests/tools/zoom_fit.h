#pragma once
// How much of the change between two frames of a clip a camera move alone explains: the
// zoom about the frame's centre and the shift that best map one frame onto the other, and
// the share of the picture that still differs after them. A clip that only zooms and pans
// over a still picture leaves next to nothing; figures that move leave their shapes.

#include <algorithm>
#include <cmath>
#include <vector>

namespace zoomfit {

struct Grey {
  int width = 0, height = 0;
  std::vector<float> pixels;  // 0..255, row by row
  float at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Half the size, each pixel the mean of four.
inline Grey halved(const Grey& g) {
  Grey h{g.width / 2, g.height / 2, {}};
  h.pixels.resize(static_cast<size_t>(h.width) * h.height);
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x)
      h.pixels[static_cast<size_t>(y) * h.width + x] =
          (g.at(2 * x, 2 * y) + g.at(2 * x + 1, 2 * y) + g.at(2 * x, 2 * y + 1) + g.at(2 * x + 1, 2 * y + 1)) / 4;
  return h;
}

// A camera move: `to` at (x, y) shows `from` at scale * ((x, y) - centre) + centre + (dx, dy).
struct Move {
  double scale = 1, dx = 0, dy = 0;
  Move finer() const { return {scale, 2 * dx, 2 * dy}; }
};

// Where a move takes one axis of `to` in `from`: for each coordinate the pixel before it and
// the weight of the one after, and the coordinates that land inside `from` at all. A move
// without turning maps the axes apart, so a frame's mapping is two of these.
struct Axis {
  std::vector<int> before;
  std::vector<float> weight;
  int first = 0, end = 0;
};

inline Axis mapAxis(int size, int fromSize, double scale, double shift) {
  Axis a;
  a.before.resize(size);
  a.weight.resize(size);
  const double centre = (size - 1) / 2.0;
  a.first = size;
  for (int i = 0; i < size; ++i) {
    const double f = scale * (i - centre) + centre + shift;
    if (f < 0 || f > fromSize - 1) continue;
    a.first = std::min(a.first, i);
    a.end = i + 1;
    a.before[i] = std::min(static_cast<int>(f), fromSize - 2);
    a.weight[i] = static_cast<float>(f - a.before[i]);
  }
  return a;
}

// How `to` differs from `from` moved so, over the pixels the move maps inside `from`
// (bilinear between from's pixels): the mean difference, and the share off by more than a
// quarter of the grey range. A move that maps under 60 % of the frame explains nothing.
struct Difference {
  double mean = 1e9, offShare = 1;
};

inline Difference differ(const Grey& from, const Grey& to, const Move& m) {
  const Axis xs = mapAxis(to.width, from.width, m.scale, m.dx), ys = mapAxis(to.height, from.height, m.scale, m.dy);
  const int mapped = std::max(0, xs.end - xs.first) * std::max(0, ys.end - ys.first);
  if (mapped < 0.6 * to.width * to.height) return {};
  double sum = 0;
  int off = 0;
  const float* source = from.pixels.data();
  for (int y = ys.first; y < ys.end; ++y) {
    const float* upper = source + static_cast<size_t>(ys.before[y]) * from.width;
    const float* lower = upper + from.width;
    const float wy = ys.weight[y];
    const float* target = to.pixels.data() + static_cast<size_t>(y) * to.width;
    for (int x = xs.first; x < xs.end; ++x) {
      const int i = xs.before[x];
      const float wx = xs.weight[x];
      const float top = upper[i] + wx * (upper[i + 1] - upper[i]);
      const float bottom = lower[i] + wx * (lower[i + 1] - lower[i]);
      float d = top + wy * (bottom - top) - target[x];
      if (d < 0) d = -d;
      sum += d;
      off += d > 64;
    }
  }
  return {sum / mapped, static_cast<double>(off) / mapped};
}

// The best move among scales scale ± scaleRange and shifts ± shiftRange around `around`.
inline Move search(const Grey& from, const Grey& to, const Move& around, double scaleRange, double scaleStep,
                   double shiftRange, double shiftStep) {
  Move best = around;
  double bestCost = 1e18;
  for (double s = around.scale - scaleRange; s <= around.scale + scaleRange + 1e-9; s += scaleStep)
    for (double dx = around.dx - shiftRange; dx <= around.dx + shiftRange + 1e-9; dx += shiftStep)
      for (double dy = around.dy - shiftRange; dy <= around.dy + shiftRange + 1e-9; dy += shiftStep) {
        const double c = differ(from, to, {s, dx, dy}).mean;
        if (c < bestCost) best = {s, dx, dy}, bestCost = c;
      }
  return best;
}

// The camera move that best explains `to` from `from` (both the same size, a multiple of 8
// wide and high), searched over zooms of 0.85 to 1.18 and shifts of an eighth of the frame,
// coarse to fine; then the share of `to` that is off by more than a quarter of the grey range.
inline double unexplainedShare(const Grey& from, const Grey& to) {
  std::vector<Grey> froms{from}, tos{to};
  for (int level = 0; level < 3; ++level) {
    froms.push_back(halved(froms.back()));
    tos.push_back(halved(tos.back()));
  }
  // Each finer level looks around the coarser one's best: at an eighth of the size a frame
  // still shows where the picture went, but hardly how far it was zoomed.
  struct Step {
    double scaleRange, scaleStep, shiftRange, shiftStep;
  };
  const Step steps[] = {{0.00125, 0.00125, 0.5, 0.25}, {0.005, 0.0025, 1, 0.5}, {0.045, 0.005, 1.5, 0.5},
                        {0.165, 0.015, tos[3].width / 8.0, 1}};
  Move m{1.015, 0, 0};
  for (int level = 3; level >= 0; --level) {
    const Step& s = steps[level];
    m = search(froms[level], tos[level], level == 3 ? m : m.finer(), s.scaleRange, s.scaleStep, s.shiftRange,
               s.shiftStep);
  }
  return differ(from, to, m).offShare;
}

}  // namespace zoomfit
