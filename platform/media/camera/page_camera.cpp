#include "platform/media/camera/camera.h"

namespace plat {

// A desktop has no page: its camera is a V4L2 device.
std::unique_ptr<Camera> makePageCamera() { return nullptr; }

}  // namespace plat
