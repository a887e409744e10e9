#pragma once
// An image sampler for tests: images described by size and an alpha function, installed for
// the life of the object.

#include <functional>
#include <map>
#include <string>

#include "platform/display/image_sampler.h"

namespace plat::testing {

class FakeImageSampler : public ImageSampler {
 public:
  struct Picture {
    Point size;
    std::function<float(float u, float v)> alpha;
  };
  FakeImageSampler() { setImageSampler(this); }
  ~FakeImageSampler() override { setImageSampler(nullptr); }
  void add(const std::string& path, Picture p) { pictures_[path] = std::move(p); }
  std::optional<Point> size(const std::string& path) override {
    auto it = pictures_.find(path);
    if (it == pictures_.end()) return std::nullopt;
    return it->second.size;
  }
  std::optional<float> alpha(const std::string& path, float u, float v) override {
    auto it = pictures_.find(path);
    if (it == pictures_.end()) return std::nullopt;
    return it->second.alpha(u, v);
  }

 private:
  std::map<std::string, Picture> pictures_;
};

// Opaque on the left half, transparent on the right.
inline float leftHalfOpaque(float u, float) { return u < 0.5f ? 1.0f : 0.0f; }

}  // namespace plat::testing
