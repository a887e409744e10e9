/*
 * Turns a photo file into an upright picture no larger than its box. decodePhotoFile reads the
 * bytes under a size cap and hands them to decodePhotoBytes, which sniffs the format, picks a
 * decoder and checks the result. WebP and HEIF go straight to their decoders; JPEG, PNG and BMP
 * must first pass the header checks. One DecodeBudget per call is shared with the decoder, so a
 * stop is noticed on both sides. The other functions are helpers for the decoders.
 */
#include "platform/media/photos/photo_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/media/photos/photo_formats.h"
#include "platform/media/photos/photo_pixels.h"
#include "platform/system/atomic_file.h"

namespace plat {

// Both picture sides must be at least 1, since they are divisors and upper clamp bounds. A
// 4000x3000 picture in a 1000x1000 box gets k = 0.25 and becomes 1000x750.
PhotoBox fitInto(int width, int height, const PhotoBox& box) {
  const int bw = std::max(box.width, 1), bh = std::max(box.height, 1);
  if (!box.keepAspect) return {std::min(width, bw), std::min(height, bh), false};
  // The 1.0 keeps small pictures from being enlarged.
  const double k = std::min({1.0, static_cast<double>(bw) / width, static_cast<double>(bh) / height});
  // A very thin picture could round to nothing: 10000x10 in 100x100 gives a height of 0.1, which
  // the clamp lifts to 1.
  return {std::clamp(static_cast<int>(std::lround(width * k)), 1, width),
          std::clamp(static_cast<int>(std::lround(height * k)), 1, height), true};
}

Failure tooManyPixels() {
  return {"larger than " + std::to_string(kMaxStreamedPixels / 1'000'000) + " megapixels", EFBIG};
}

Result<PixelImage> shrinkRows(const unsigned char* pixels, int width, int height, std::size_t stride, int bytesPerPixel, int dstW,
                              int dstH, const DecodeBudget& budget) {
  RowShrinker shrink(width, height, dstW, dstH);
  for (int y = 0; y < height; ++y) {
    // Asks at rows 0, 64, 128 and so on, which keeps the check cheap yet frequent.
    if (y % 64 == 0 && budget.spent()) return budget.stopped();
    shrink.addRow(pixels + static_cast<std::size_t>(y) * stride, bytesPerPixel);
  }
  return shrink.take();
}

Result<std::shared_ptr<PixelImage>> decodePhotoBytes(const std::string& bytes, const PhotoBox& box, const std::atomic<bool>* cancel) {
  const DecodeBudget budget(cancel);
  auto format = sniffImageFormat(bytes);
  if (!format) return Failure{"not a JPEG, HEIC, WebP, PNG or BMP picture", EILSEQ};
  if (budget.spent()) return budget.stopped();
  Result<PixelImage> img = Failure{"not a picture it decodes", EILSEQ};
  if (*format == ImageFormat::Webp) {
    img = decodeWebpPhoto(bytes, box, budget);
  } else if (*format == ImageFormat::Heif) {
    img = decodeHeifPhoto(bytes, box, budget);
  } else {
    // The header's size is checked before anything is decoded, so no file can ask for huge buffers.
    auto header = readImageHeader(bytes);
    // Sniffing reads only a signature, so a PNG with a broken chunk gets this far and fails here,
    // as does a side of zero.
    if (!header || header->format != *format || header->width <= 0 || header->height <= 0)
      return Failure{"its header is malformed", EILSEQ};
    if (header->width > kMaxPhotoSide || header->height > kMaxPhotoSide)
      return Failure{"wider or taller than " + std::to_string(kMaxPhotoSide) + " pixels", EFBIG};
    switch (header->format) {
      case ImageFormat::Jpeg: img = decodeJpegPhoto(bytes, *header, box, budget); break;
      case ImageFormat::Png: img = decodePngPhoto(bytes, *header, box, budget); break;
      case ImageFormat::Bmp: img = decodeBmpPhoto(bytes, *header, box, budget); break;
      default: break;
    }
  }
  // Asked before the result is looked at, so a stop is reported as such and not as a decoder's
  // error, even when a picture was finished.
  if (budget.spent()) return budget.stopped();
  if (!img) return img.failure();
  // Also catches the empty image RowShrinker::take returns when rows are missing.
  if (img->width <= 0 || img->height <= 0 || img->rgba.size() != static_cast<std::size_t>(img->width) * img->height)
    return Failure{"it decodes to no picture", EILSEQ};
  return std::make_shared<PixelImage>(std::move(img).value());
}

Result<std::shared_ptr<PixelImage>> decodePhotoFile(const std::string& path, const PhotoBox& box, const std::atomic<bool>* cancel) {
  const Result<std::string> bytes = readFile(path, kMaxPhotoFileBytes);
  if (!bytes) return bytes.failure();
  return decodePhotoBytes(*bytes, box, cancel);
}

}  // namespace plat
