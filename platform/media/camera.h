#pragma once
// Camera and photo library: modal pickers that call back once with a picture or with none.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/modal_host.h"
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

// Where camera pictures come from while the picker shows its live preview.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The newest frame since the last call, or nullptr when none has arrived.
  virtual std::shared_ptr<PixelImage> nextFrame() = 0;
};

// A camera over any frame source: openSource gives nullptr when there is no camera.
// host gives where the picker shows; without one, the running app's stage.
std::unique_ptr<Camera> makeCamera(std::function<std::unique_ptr<FrameSource>()> openSource,
                                   std::function<ModalHost()> host = {});
// The first Video4Linux2 capture device (/dev/video*) that opens.
std::unique_ptr<Camera> makeV4l2Camera();
std::unique_ptr<Camera> makeNoCamera();

// The photo library is a folder.
class PhotoLibrary {
 public:
  // cacheFolder keeps the gallery's thumbnails between openings; empty: they are decoded anew.
  explicit PhotoLibrary(std::string folder, std::string cacheFolder = "");
  const std::string& folder() const { return folder_; }
  // What a save came to: the new picture, or why there is none.
  struct Saved {
    std::string path;   // empty on failure
    std::string error;  // e.g. "No space left on device"; empty on success
    explicit operator bool() const { return !path.empty(); }
  };
  // Saves under a new unique name, never overwriting; nothing half-written is left on failure.
  Saved save(const PixelImage& img);
  // Image files in the folder (JPEG, HEIC/HEIF, AVIF, WebP, PNG, BMP), newest first.
  std::vector<std::string> list() const;
  // Modal in-app gallery: thumbnails in a scrollable grid, a tap picks, cancel returns none.
  // The picture comes back no larger than shownWidth x shownHeight content units (0: the
  // content area), the size it is shown stretched to.
  void pick(PictureCallback done, float shownWidth = 0, float shownHeight = 0);
  void pick(const ModalHost& host, PictureCallback done, float shownWidth = 0, float shownHeight = 0);

 private:
  std::string folder_;
  std::string thumbnailFolder_;
};

}  // namespace plat
