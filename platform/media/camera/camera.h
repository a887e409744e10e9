#pragma once
// The camera: a modal picker that calls back once with a picture or with none.

#include <functional>
#include <memory>

#include "platform/media/overlay/modal_host.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/system/result.h"

namespace plat {

class Camera {
 public:
  virtual ~Camera() = default;
  // Whether a camera opens now (a machine without one has none, which is said nowhere).
  virtual bool available() = 0;
  // Modal: live preview, shutter, cancel. Calls back once; with none at once, the reason named
  // on stderr, when the camera does not open.
  virtual void pick(PictureCallback done) = 0;
};

// Where camera pictures come from while the picker shows its live preview.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The newest frame since the last call, or nullptr when none has arrived.
  virtual std::shared_ptr<PixelImage> nextFrame() = 0;
  // True once no frame will ever come (the camera was refused or went away); any thread.
  virtual bool ended() const { return false; }
};

// Opens a camera's frames, or says why there are none (ENODEV: there is no camera).
using FrameSourceOpener = std::function<Result<std::unique_ptr<FrameSource>>()>;
// A camera over any frame source; host gives where the picker shows; without one, the running
// app's stage.
std::unique_ptr<Camera> makeCamera(FrameSourceOpener openSource, std::function<ModalHost()> host = {});
// The first Video4Linux2 capture device (/dev/video*) that opens.
std::unique_ptr<Camera> makeV4l2Camera();
std::unique_ptr<Camera> makeNoCamera();
// In a browser, the page's camera (getUserMedia), the front one where there is a choice; none
// once the browser said there is no camera or the camera was refused. nullptr outside a browser.
std::unique_ptr<Camera> makePageCamera();

}  // namespace plat
