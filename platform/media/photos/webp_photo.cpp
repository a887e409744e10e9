// WebP through libwebp, whose decoder scales lossy pictures while it decodes them. The file is
// handed over a few kilobytes at a time, so that a decode can stop between them: a few bytes of
// a lossy picture can stand for a megapixel of flat colour.
#include <webp/decode.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/media/photos/photo_formats.h"

namespace plat {

namespace {

constexpr std::size_t kStepBytes = 4096;

struct IdecFree {
  void operator()(WebPIDecoder* d) const { WebPIDelete(d); }
};

// libwebp's status as a reason.
Failure refusal(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return {"libwebp ran out of memory", ENOMEM};
    case VP8_STATUS_UNSUPPORTED_FEATURE: return {"it uses a WebP feature libwebp does not have", EILSEQ};
    case VP8_STATUS_SUSPENDED:
    case VP8_STATUS_NOT_ENOUGH_DATA: return {"it ends before its picture does", EILSEQ};
    default: return {"its WebP data is corrupt", EILSEQ};
  }
}

}  // namespace

Result<PixelImage> decodeWebpPhoto(const std::string& bytes, const PhotoBox& box, const DecodeBudget& budget) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return Failure{"libwebp could not start", ENOSYS};
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (VP8StatusCode status = WebPGetFeatures(data, bytes.size(), &config.input); status != VP8_STATUS_OK)
    return refusal(status);
  const int w = config.input.width, h = config.input.height;
  if (w <= 0 || h <= 0) return Failure{"it holds no picture", EILSEQ};
  if (config.input.has_animation) return Failure{"an animation, not a picture", EILSEQ};
  if (static_cast<long long>(w) * h > kMaxStreamedPixels) return tooManyPixels();
  const PhotoBox size = fitInto(w, h, box);
  // Lossy pictures are scaled while they decode; lossless ones are decoded whole first.
  const bool lossless = config.input.format == 2;
  if (!DecodeBudget::fits((lossless ? static_cast<double>(w) * h * 4 : 0) + static_cast<double>(size.width) * size.height * 8))
    return DecodeBudget::tooLarge();
  if (size.width != w || size.height != h) {
    config.options.use_scaling = 1;
    config.options.scaled_width = size.width;
    config.options.scaled_height = size.height;
  }
  config.output.colorspace = MODE_RGBA;
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  {
    std::unique_ptr<WebPIDecoder, IdecFree> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder) return Failure{"libwebp could not start", ENOMEM};
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < bytes.size() && !budget.spent();) {
      given = std::min(bytes.size(), given + kStepBytes);
      status = WebPIUpdate(decoder.get(), data, given);  // the same bytes, more of them each time
    }
  }
  if (status != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    if (budget.spent()) return budget.stopped();
    return refusal(status);
  }
  const WebPRGBABuffer& out = config.output.u.RGBA;
  Result<PixelImage> img = shrinkRows(out.rgba, config.output.width, config.output.height,
                                      static_cast<std::size_t>(out.stride), 4, config.output.width,
                                      config.output.height, budget);
  WebPFreeDecBuffer(&config.output);
  return img;
}

}  // namespace plat
