#pragma once
// The display list's image sampler over SDL_image: 1x files' sizes and alpha, kept in memory.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/display/image_sampler.h"
#include "platform/system/system.h"

namespace plat {

class SdlImageSampler : public ImageSampler {
 public:
  explicit SdlImageSampler(std::string contentDir);
  std::optional<Point> size(const std::string& path) override;
  std::optional<float> alpha(const std::string& path, float u, float v) override;

 private:
  struct AlphaPlane {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
  };
  const AlphaPlane* plane(const std::string& path);
  Folders folders_;
  std::map<std::string, AlphaPlane> planes_;  // an empty plane stands for a file that did not load
};

}  // namespace plat
