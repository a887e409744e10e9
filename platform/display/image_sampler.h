#pragma once
// Reads image files' alpha for hit tests (masks, images hit by alpha). The runtime installs
// the real sampler (SDL_image); without one a mask covers exactly its object's own box.

#include <optional>
#include <string>

#include "platform/display/geometry.h"

namespace plat {

struct Mask;

class ImageSampler {
 public:
  virtual ~ImageSampler() = default;
  // Pixel size of the 1x file at path ("content/image/..."); nullopt when it cannot be read.
  virtual std::optional<Point> size(const std::string& path) = 0;
  // Alpha 0..1 at (u, v), each 0..1 across the image; nullopt when it cannot be read.
  virtual std::optional<float> alpha(const std::string& path, float u, float v) = 0;
};
void setImageSampler(ImageSampler* s);
ImageSampler* imageSampler();

// The mask's size in content units before its scale; 0,0 when unknown.
Point maskSize(const Mask& m);
// Alpha of an image file at (u, v) through the installed sampler; nullopt without one.
std::optional<float> sampleImageAlpha(const std::string& path, float u, float v);

}  // namespace plat
