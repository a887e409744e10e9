/*
 * Keeps one process-wide sampler pointer, which it does not own, and answers mask and alpha
 * queries through it; without a sampler they give 0,0 and nullopt.
 */
#include "platform/display/image_sampler.h"

#include "platform/display/display_object.h"

namespace plat {

namespace {
ImageSampler* installed = nullptr;
}

void setImageSampler(ImageSampler* s) { installed = s; }
ImageSampler* imageSampler() { return installed; }

Point maskSize(const Mask& m) {
  if (!installed) return {0, 0};
  std::optional<Point> s = installed->size(m.path);
  return s ? *s : Point{0, 0};
}

std::optional<float> sampleImageAlpha(const std::string& path, float u, float v) {
  if (!installed) return std::nullopt;
  return installed->alpha(path, u, v);
}

}  // namespace plat
