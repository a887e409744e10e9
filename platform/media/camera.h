#pragma once
// Camera and photo library: modal pickers that call back once with a picture or with none.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/pixel_image.h"

namespace plat {

using PictureCallback = std::function<void(std::shared_ptr<PixelImage>)>;

class Camera {
 public:
  virtual ~Camera() = default;
  virtual bool available() = 0;
  // Modal: live preview, shutter, cancel. Calls back once.
  virtual void pick(PictureCallback done) = 0;
};

std::unique_ptr<Camera> makeV4l2Camera();
std::unique_ptr<Camera> makeNoCamera();

// The photo library is a folder.
class PhotoLibrary {
 public:
  explicit PhotoLibrary(std::string folder);
  const std::string& folder() const { return folder_; }
  // Saves under a new unique name, never overwriting; false on any failure (nothing half-written).
  bool save(const PixelImage& img);
  // Image files in the folder, newest first.
  std::vector<std::string> list() const;
  // Modal in-app gallery: thumbnails in a scrollable grid, a tap picks, cancel returns none.
  void pick(PictureCallback done);

 private:
  std::string folder_;
};

}  // namespace plat
