/*
 * Shrinks pictures by averaging, one source row at a time, holding one row of running sums and the
 * result instead of the whole source. addRow adds each pixel to its target column; when the target
 * row changes, flush writes the averages, already turned upright by uprightIndex, and clears the
 * sums. Rows must come top to bottom, and take comes last because it finishes the final row and
 * moves the picture out. shrinkPixels drives the same steps for a picture in memory.
 */
#include "platform/media/photos/photo_pixels.h"

#include <algorithm>
#include <utility>

namespace plat {

RowShrinker::RowShrinker(int srcW, int srcH, int dstW, int dstH, int orientation)
    : srcW_(srcW), srcH_(srcH), dstW_(std::clamp(dstW, 1, srcW)), dstH_(std::clamp(dstH, 1, srcH)),
      orientation_(orientation >= 1 && orientation <= 8 ? orientation : 1) {
  columnOf_.resize(static_cast<std::size_t>(srcW_));
  // Shrinking 10 columns to 4 maps them to 0 0 0 1 1 2 2 2 3 3. As dstW_ is at most srcW_, no
  // target column stays empty. The product is taken in long long because it can exceed an int.
  for (int x = 0; x < srcW_; ++x) columnOf_[x] = static_cast<int>(static_cast<long long>(x) * dstW_ / srcW_);
  sums_.assign(static_cast<std::size_t>(dstW_) * 4, 0);
  counts_.assign(static_cast<std::size_t>(dstW_), 0);
  out_.width = swapsSides(orientation_) ? dstH_ : dstW_;
  out_.height = swapsSides(orientation_) ? dstW_ : dstH_;
  out_.rgba.resize(static_cast<std::size_t>(dstW_) * dstH_);
}

void RowShrinker::addRow(const std::uint8_t* pixels, int bytesPerPixel) {
  if (row_ >= srcH_) return;
  int target = static_cast<int>(static_cast<long long>(row_) * dstH_ / srcH_);
  // Must run before outRow_ changes, as flush writes to the row outRow_ names.
  if (target != outRow_) flush();
  outRow_ = target;
  // RGB rows carry no fourth byte: p[3] would be the next pixel's red, so alpha counts as 255.
  const bool opaque = bytesPerPixel == 3;
  for (int x = 0; x < srcW_; ++x) {
    std::uint64_t* s = &sums_[static_cast<std::size_t>(columnOf_[x]) * 4];
    const std::uint8_t* p = pixels + static_cast<std::size_t>(x) * bytesPerPixel;
    s[0] += p[0];
    s[1] += p[1];
    s[2] += p[2];
    s[3] += opaque ? 0xFF : p[3];
    ++counts_[columnOf_[x]];
  }
  ++row_;
}

// Where the stored picture's pixel (x, y) of the shrunk rows goes in the upright result.
std::size_t RowShrinker::uprightIndex(int x, int y) const {
  const int w = dstW_, h = dstH_;
  int ux = x, uy = y;
  // Orientation 1 leaves x and y as they are. For 6 with w = 4 and h = 3, the stored corner (0, 0)
  // goes to (2, 0), the top right of a result 3 wide.
  switch (orientation_) {
    case 2: ux = w - 1 - x; break;
    case 3: ux = w - 1 - x; uy = h - 1 - y; break;
    case 4: uy = h - 1 - y; break;
    case 5: ux = y; uy = x; break;
    case 6: ux = h - 1 - y; uy = x; break;
    case 7: ux = h - 1 - y; uy = w - 1 - x; break;
    case 8: ux = y; uy = w - 1 - x; break;
  }
  return static_cast<std::size_t>(uy) * out_.width + ux;
}

void RowShrinker::flush() {
  for (int x = 0; x < dstW_; ++x) {
    std::uint64_t n = std::max<std::uint64_t>(counts_[x], 1);
    const std::uint64_t* s = &sums_[static_cast<std::size_t>(x) * 4];
    // Adding n / 2 rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3, not 2.
    auto avg = [n](std::uint64_t v) { return static_cast<std::uint8_t>((v + n / 2) / n); };
    out_.rgba[uprightIndex(x, outRow_)] = packRgba(avg(s[0]), avg(s[1]), avg(s[2]), avg(s[3]));
  }
  ++flushed_;
  std::fill(sums_.begin(), sums_.end(), 0);
  std::fill(counts_.begin(), counts_.end(), 0);
}

PixelImage RowShrinker::take() {
  // No later row triggers the last flush. For 10 rows shrunk to 4, rows 3, 5 and 8 flush the first
  // three and this one the fourth.
  if (row_ > 0 && flushed_ < dstH_) flush();
  // Only a picture fed every row is whole.
  if (row_ != srcH_ || flushed_ != dstH_) return {};
  return std::move(out_);
}

PixelImage shrinkPixels(const PixelImage& img, int dstW, int dstH) {
  RowShrinker shrink(img.width, img.height, dstW, dstH);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(img.width) * 4);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const std::uint32_t p = img.at(x, y);
      // Unpacks from the top byte down, with shifts of 24, 16, 8 and 0, into the byte order addRow
      // reads.
      for (int c = 0; c < 4; ++c) row[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>(p >> (24 - 8 * c));
    }
    shrink.addRow(row.data());
  }
  return shrink.take();
}

}  // namespace plat
