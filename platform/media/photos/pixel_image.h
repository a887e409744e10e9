#pragma once
// Pixels in memory: captures, photos, camera frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/result.h"

namespace plat {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgba;  // row-major, 0xRRGGBBAA
  std::uint32_t at(int x, int y) const { return rgba[static_cast<std::size_t>(y) * width + x]; }
};

// What a picker calls back once with: the picture picked, or nullptr for none.
using PictureCallback = std::function<void(std::shared_ptr<PixelImage>)>;

// The image as PNG file bytes; fails (EINVAL) for an empty or inconsistent image.
Result<std::string> encodePng(const PixelImage& img);
// Writes a PNG through a temporary file renamed into place; fails with the reason it could not.
Result<> savePngAtomically(const PixelImage& img, const std::string& path);
// Any photo file (see photo_decoder.h), upright and fitted within maxSide; fails as the decoder does.
Result<std::shared_ptr<PixelImage>> loadImageDefensively(const std::string& path, int maxSide = 8192);

}  // namespace plat
