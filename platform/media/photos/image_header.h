#pragma once
// The pixel size an image file claims, read from its header before any decoding.

#include <optional>
#include <string>

namespace plat {

enum class ImageFormat { Png, Jpeg, Bmp, Webp, Heif };

struct ImageHeader {
  ImageFormat format;
  long long width, height;
};

// The format the file's first bytes announce (WebP by its RIFF header, HEIF by its ftyp brand).
std::optional<ImageFormat> sniffImageFormat(const std::string& bytes);

// PNG (IHDR), JPEG (the first SOF marker) and BMP; nothing for other or malformed files.
std::optional<ImageHeader> readImageHeader(const std::string& bytes);

}  // namespace plat
