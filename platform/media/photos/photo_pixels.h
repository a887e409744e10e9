#pragma once
// Pixel work every photo decoder shares: shrinking rows as they arrive, and turning a picture
// the way its EXIF orientation says it was held.

#include <cstdint>
#include <vector>

#include "platform/media/photos/pixel_image.h"

namespace plat {

// 0xRRGGBBAA from four bytes.
inline std::uint32_t packRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return std::uint32_t{r} << 24 | std::uint32_t{g} << 16 | std::uint32_t{b} << 8 | a;
}

// Averages a srcW x srcH picture, fed one byte row at a time from the top, into dstW x dstH
// (each no larger than the source's), holding only one output row of sums. The picture comes
// out turned as its EXIF orientation (1 to 8) says, so that it stands upright: dstW x dstH is
// the stored picture's shrunk size, swapped in the result for the orientations that turn it.
class RowShrinker {
 public:
  RowShrinker(int srcW, int srcH, int dstW, int dstH, int orientation = 1);
  // A row of RGBA pixels, or of RGB ones (bytesPerPixel 3), which are opaque.
  void addRow(const std::uint8_t* pixels, int bytesPerPixel = 4);
  // The picture once every source row has been added.
  PixelImage take();

 private:
  void flush();
  std::size_t uprightIndex(int x, int y) const;
  int srcW_, srcH_, dstW_, dstH_, orientation_;
  int row_ = 0, outRow_ = 0, flushed_ = 0;
  std::vector<int> columnOf_;      // the output column of each source column
  std::vector<std::uint64_t> sums_;  // four channels per output column
  std::vector<std::uint32_t> counts_;
  PixelImage out_;
};

// A packed picture averaged down to dstW x dstH.
PixelImage shrinkPixels(const PixelImage& img, int dstW, int dstH);
// True for the orientations that swap width and height (5 to 8).
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace plat
