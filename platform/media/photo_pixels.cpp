/*
 * Shrinks pictures by box averaging and turns them upright. RowShrinker adds each source row into
 * per-column sums; when the next row belongs to another output row, flush() turns the sums into
 * pixels and clears them. Rows must therefore come in order from the top, and take() comes last,
 * once. shrinkPixels feeds a packed picture through the same path, while applyOrientation works on
 * its own by looking up a source for each output pixel.
 */
#include "platform/media/photo_pixels.h"

#include <algorithm>
#include <utility>

namespace plat {

RowShrinker::RowShrinker(int srcW, int srcH, int dstW, int dstH)
    : srcW_(srcW), srcH_(srcH), dstW_(std::clamp(dstW, 1, srcW)), dstH_(std::clamp(dstH, 1, srcH)) {
  columnOf_.resize(static_cast<std::size_t>(srcW_));
  // Source columns are shared out in whole numbers, so groups can differ in size: 5 columns into 2
  // give 0,0,0,1,1. That is why counts_ is kept per column.
  for (int x = 0; x < srcW_; ++x) columnOf_[x] = static_cast<int>(static_cast<long long>(x) * dstW_ / srcW_);
  sums_.assign(static_cast<std::size_t>(dstW_) * 4, 0);
  counts_.assign(static_cast<std::size_t>(dstW_), 0);
  out_.width = dstW_;
  out_.height = dstH_;
  out_.rgba.reserve(static_cast<std::size_t>(dstW_) * dstH_);
}

void RowShrinker::addRow(const std::uint8_t* rgba) {
  if (row_ >= srcH_) return;
  int target = static_cast<int>(static_cast<long long>(row_) * dstH_ / srcH_);
  // dstH_ is clamped to srcH_, so the target moves on by at most one per source row and no output
  // row is skipped.
  if (target != outRow_) flush();
  outRow_ = target;
  for (int x = 0; x < srcW_; ++x) {
    std::uint64_t* s = &sums_[static_cast<std::size_t>(columnOf_[x]) * 4];
    const std::uint8_t* p = rgba + static_cast<std::size_t>(x) * 4;
    s[0] += p[0];
    s[1] += p[1];
    s[2] += p[2];
    s[3] += p[3];
    ++counts_[columnOf_[x]];
  }
  ++row_;
}

void RowShrinker::flush() {
  for (int x = 0; x < dstW_; ++x) {
    std::uint64_t n = std::max<std::uint64_t>(counts_[x], 1);
    const std::uint64_t* s = &sums_[static_cast<std::size_t>(x) * 4];
    // Adding n / 2 rounds to nearest instead of down: a sum of 5 over 2 pixels gives (5 + 1) / 2 =
    // 3.
    auto avg = [n](std::uint64_t v) { return static_cast<std::uint8_t>((v + n / 2) / n); };
    out_.rgba.push_back(packRgba(avg(s[0]), avg(s[1]), avg(s[2]), avg(s[3])));
  }
  std::fill(sums_.begin(), sums_.end(), 0);
  std::fill(counts_.begin(), counts_.end(), 0);
}

PixelImage RowShrinker::take() {
  // The last output row has no following row to trigger its flush, so it is still in the sums
  // here.
  if (row_ > 0 && static_cast<int>(out_.rgba.size()) < dstW_ * dstH_) flush();
  // Only a picture fed every row is whole.
  if (row_ != srcH_ || static_cast<int>(out_.rgba.size()) != dstW_ * dstH_) return {};
  return std::move(out_);
}

PixelImage shrinkPixels(const PixelImage& img, int dstW, int dstH) {
  RowShrinker shrink(img.width, img.height, dstW, dstH);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(img.width) * 4);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const std::uint32_t p = img.at(x, y);
      // Red sits in the top byte of the word, so c = 0 to 3 shifts by 24, 16, 8 and 0 to give the
      // byte order addRow reads.
      for (int c = 0; c < 4; ++c) row[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>(p >> (24 - 8 * c));
    }
    shrink.addRow(row.data());
  }
  return shrink.take();
}

PixelImage applyOrientation(PixelImage img, int orientation) {
  if (orientation < 2 || orientation > 8 || img.rgba.empty()) return img;
  const int w = img.width, h = img.height;
  PixelImage out;
  out.width = swapsSides(orientation) ? h : w;
  out.height = swapsSides(orientation) ? w : h;
  out.rgba.resize(img.rgba.size());
  // Each output pixel's source in the stored picture.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Example for orientation 6 with a stored 4 x 3 picture: the output is 3 x 4, and its pixel
      // (0, 0) comes from sx = 0, sy = 3 - 1 - 0 = 2, the stored bottom left corner, which makes a
      // clockwise quarter turn.
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
      }
      out.rgba[static_cast<std::size_t>(y) * out.width + x] = img.rgba[static_cast<std::size_t>(sy) * w + sx];
    }
  return out;
}

}  // namespace plat
