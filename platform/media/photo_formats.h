#pragma once
// One decoder per file format behind decodePhotoBytes; each returns an empty picture when it fails.

#include <atomic>
#include <string>

#include "platform/media/image_header.h"
#include "platform/media/photo_decoder.h"

namespace plat {

// Larger pictures are refused: decoders that stream or scale while decoding hold little of
// them, the others the whole picture.
constexpr long long kMaxStreamedPixels = 120'000'000;
constexpr long long kMaxWholePixels = 50'000'000;  // 200 MB once decoded: a large phone photo, no more
constexpr long long kMaxPhotoSide = 32768;

PixelImage decodeJpegPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box);
PixelImage decodePngPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                          const std::atomic<bool>* cancel);
PixelImage decodeWebpPhoto(const std::string& bytes, const PhotoBox& box);
PixelImage decodeHeifPhoto(const std::string& bytes, const PhotoBox& box);
PixelImage decodeBmpPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box);
// Shrinks a whole RGBA byte picture (rows stride bytes apart) to dstW x dstH.
PixelImage shrinkRgba(const unsigned char* rgba, int width, int height, std::size_t stride, int dstW, int dstH);

}  // namespace plat
