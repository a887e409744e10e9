// WebP through libwebp, whose decoder scales lossy pictures while it decodes them.
#include <webp/decode.h>

#include "platform/media/photo_formats.h"
#include "platform/media/photo_pixels.h"

namespace plat {

PixelImage decodeWebpPhoto(const std::string& bytes, const PhotoBox& box) {
  WebPDecoderConfig config;
  // Fails when the libwebp header and library disagree on their ABI version.
  if (!WebPInitDecoderConfig(&config)) return {};
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (WebPGetFeatures(data, bytes.size(), &config.input) != VP8_STATUS_OK) return {};
  const int w = config.input.width, h = config.input.height;
  // Lossy pictures are scaled while they decode; lossless ones are decoded whole first.
  const long long limit = config.input.format == 1 ? kMaxStreamedPixels : kMaxWholePixels;
  // Decided from the header alone, before memory for pixels is taken. The product is widened
  // first, so it cannot overflow int.
  if (w <= 0 || h <= 0 || config.input.has_animation || static_cast<long long>(w) * h > limit) return {};
  const PhotoBox size = fitInto(w, h, box);
  // At an unchanged size scaling stays off and the pixels come out as stored.
  if (size.width != w || size.height != h) {
    config.options.use_scaling = 1;
    config.options.scaled_width = size.width;
    config.options.scaled_height = size.height;
  }
  config.output.colorspace = MODE_RGBA;
  if (WebPDecode(data, bytes.size(), &config) != VP8_STATUS_OK) {
    // libwebp allocates the output itself, so this path and the normal end both have to free it.
    WebPFreeDecBuffer(&config.output);
    return {};
  }
  const WebPRGBABuffer& out = config.output.u.RGBA;
  PixelImage img;
  img.width = config.output.width;
  img.height = config.output.height;
  img.rgba.reserve(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    // stride counts bytes and may exceed 4 * width, so each row is located by it. MODE_RGBA leaves
    // colours not multiplied by alpha.
    const std::uint8_t* row = out.rgba + static_cast<std::size_t>(y) * out.stride;
    for (int x = 0; x < img.width; ++x) img.rgba.push_back(packRgba(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]));
  }
  WebPFreeDecBuffer(&config.output);
  return img;
}

}  // namespace plat
