#pragma once
// Pictures and folders for media tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "platform/audio/test_sounds.h"

namespace mediatest {

using testsounds::TempDir;

// A w x h picture whose every pixel tells where it is (x in red, y in green), fully opaque.
inline plat::PixelImage gradient(int w, int h, std::uint8_t blue = 0x40) {
  plat::PixelImage img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.rgba.push_back(std::uint32_t(x * 255 / std::max(1, w - 1)) << 24 | std::uint32_t(y * 255 / std::max(1, h - 1)) << 16 |
                         std::uint32_t(blue) << 8 | 0xFF);
  return img;
}

inline std::string bytesOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace mediatest
