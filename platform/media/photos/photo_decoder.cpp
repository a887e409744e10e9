#include "platform/media/photos/photo_decoder.h"

#include <algorithm>
#include <cmath>

#include "platform/media/photos/photo_formats.h"
#include "platform/media/photos/photo_pixels.h"
#include "platform/system/atomic_file.h"

namespace plat {

PhotoBox fitInto(int width, int height, const PhotoBox& box) {
  const int bw = std::max(box.width, 1), bh = std::max(box.height, 1);
  if (!box.keepAspect) return {std::min(width, bw), std::min(height, bh), false};
  const double k = std::min({1.0, static_cast<double>(bw) / width, static_cast<double>(bh) / height});
  return {std::clamp(static_cast<int>(std::lround(width * k)), 1, width),
          std::clamp(static_cast<int>(std::lround(height * k)), 1, height), true};
}

PixelImage shrinkRows(const unsigned char* pixels, int width, int height, std::size_t stride, int bytesPerPixel, int dstW, int dstH,
                      const DecodeBudget& budget) {
  RowShrinker shrink(width, height, dstW, dstH);
  for (int y = 0; y < height; ++y) {
    if (y % 64 == 0 && budget.spent()) return {};
    shrink.addRow(pixels + static_cast<std::size_t>(y) * stride, bytesPerPixel);
  }
  return shrink.take();
}

std::shared_ptr<PixelImage> decodePhotoBytes(const std::string& bytes, const PhotoBox& box, const std::atomic<bool>* cancel) {
  const DecodeBudget budget(cancel);
  auto format = sniffImageFormat(bytes);
  if (!format || budget.spent()) return nullptr;
  PixelImage img;
  if (*format == ImageFormat::Webp) {
    img = decodeWebpPhoto(bytes, box, budget);
  } else if (*format == ImageFormat::Heif) {
    img = decodeHeifPhoto(bytes, box, budget);
  } else {
    // The header's size is checked before anything is decoded, so no file can ask for huge buffers.
    auto header = readImageHeader(bytes);
    if (!header || header->format != *format || header->width <= 0 || header->height <= 0 ||
        header->width > kMaxPhotoSide || header->height > kMaxPhotoSide)
      return nullptr;
    switch (header->format) {
      case ImageFormat::Jpeg: img = decodeJpegPhoto(bytes, *header, box, budget); break;
      case ImageFormat::Png: img = decodePngPhoto(bytes, *header, box, budget); break;
      case ImageFormat::Bmp: img = decodeBmpPhoto(bytes, *header, box, budget); break;
      default: break;
    }
  }
  if (budget.spent() || img.width <= 0 || img.height <= 0 ||
      img.rgba.size() != static_cast<std::size_t>(img.width) * img.height)
    return nullptr;
  return std::make_shared<PixelImage>(std::move(img));
}

std::shared_ptr<PixelImage> decodePhotoFile(const std::string& path, const PhotoBox& box, const std::atomic<bool>* cancel) {
  auto bytes = readWholeFile(path, kMaxPhotoFileBytes);
  if (!bytes) return nullptr;
  return decodePhotoBytes(*bytes, box, cancel);
}

}  // namespace plat
