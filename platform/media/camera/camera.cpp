#include "platform/media/camera/camera.h"

#include "platform/media/camera/camera_picker.h"
#include "platform/media/camera/v4l2/v4l2_frame_source.h"

namespace plat {

namespace {

class SourceCamera : public Camera {
 public:
  SourceCamera(std::function<std::unique_ptr<FrameSource>()> openSource, std::function<ModalHost()> host)
      : openSource_(std::move(openSource)), host_(std::move(host)) {}
  bool available() override { return openSource_ && openSource_() != nullptr; }
  void pick(PictureCallback done) override {
    auto source = openSource_ ? openSource_() : nullptr;
    if (!source) {
      if (done) done(nullptr);
      return;
    }
    showCameraPicker(host_ ? host_() : runtimeModalHost(), std::move(source), std::move(done));
  }

 private:
  std::function<std::unique_ptr<FrameSource>()> openSource_;
  std::function<ModalHost()> host_;
};

}  // namespace

std::unique_ptr<Camera> makeCamera(std::function<std::unique_ptr<FrameSource>()> openSource, std::function<ModalHost()> host) {
  return std::make_unique<SourceCamera>(std::move(openSource), std::move(host));
}

std::unique_ptr<Camera> makeV4l2Camera() { return makeCamera(openFirstV4l2FrameSource); }

std::unique_ptr<Camera> makeNoCamera() { return makeCamera(nullptr); }

}  // namespace plat
