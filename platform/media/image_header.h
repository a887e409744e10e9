#pragma once
// The pixel size an image file claims, read from its header before any decoding.

#include <optional>
#include <string>

namespace plat {

enum class ImageFormat { Png, Jpeg, Bmp };

struct ImageHeader {
  ImageFormat format;
  long long width, height;
  // Sizes a photo can have; anything else is refused before it is decoded.
  bool plausible() const;
};

// PNG (IHDR), JPEG (the first SOF marker) and BMP; nothing for other or malformed files.
std::optional<ImageHeader> readImageHeader(const std::string& bytes);

}  // namespace plat
