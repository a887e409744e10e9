#pragma once
// One decoder per file format behind decodePhotoBytes; each fails with its library's reason, and
// as the budget says when the picture would not fit it or the budget says stop.

#include <string>

#include "platform/media/photos/decode_budget.h"
#include "platform/media/photos/image_header.h"
#include "platform/media/photos/photo_decoder.h"

namespace plat {

// Larger pictures are refused: even streamed, their rows take too long. Whatever a decoder holds
// whole (coefficients, planes, every row of an interlaced picture) also counts against the budget.
constexpr long long kMaxStreamedPixels = 120'000'000;
constexpr long long kMaxPhotoSide = 32768;

// Why a picture with more pixels than kMaxStreamedPixels is refused.
Failure tooManyPixels();

Result<PixelImage> decodeJpegPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                                   const DecodeBudget& budget);
Result<PixelImage> decodePngPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                                  const DecodeBudget& budget);
Result<PixelImage> decodeWebpPhoto(const std::string& bytes, const PhotoBox& box, const DecodeBudget& budget);
Result<PixelImage> decodeHeifPhoto(const std::string& bytes, const PhotoBox& box, const DecodeBudget& budget);
Result<PixelImage> decodeBmpPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                                  const DecodeBudget& budget);
// Shrinks a whole picture of RGBA (bytesPerPixel 4) or RGB (3) bytes, rows stride bytes apart,
// to dstW x dstH; stops once the budget says so.
Result<PixelImage> shrinkRows(const unsigned char* pixels, int width, int height, std::size_t stride, int bytesPerPixel,
                              int dstW, int dstH, const DecodeBudget& budget);

}  // namespace plat
