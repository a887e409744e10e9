/*
 * Turns a function that opens a frame source into a Camera. Asking for availability and picking
 * each call that function afresh, so this class holds no source between calls. A source opened for
 * a pick is handed over to the picker; having no camera is the same class over an opener that
 * fails.
 */
#include "platform/media/camera/camera.h"

#include <cerrno>
#include <cstdio>

#include "platform/media/camera/camera_picker.h"
#include "platform/media/camera/v4l2/v4l2_frame_source.h"

namespace plat {

namespace {

Result<std::unique_ptr<FrameSource>> noCamera() { return Failure{"there is no camera", ENODEV}; }

class SourceCamera : public Camera {
 public:
  SourceCamera(FrameSourceOpener openSource, std::function<ModalHost()> host)
      : openSource_(std::move(openSource)), host_(std::move(host)) {}
  // The source opened for this test is destroyed before the call returns, so it does not stay open
  // until a pick.
  bool available() override { return openSource_().ok(); }
  void pick(PictureCallback done) override {
    Result<std::unique_ptr<FrameSource>> source = openSource_();
    if (!source) {
      std::fprintf(stderr, "pebblelite: the camera does not open (%s)\n", source.reason().c_str());
      if (done) done(nullptr);
      return;
    }
    showCameraPicker(host_ ? host_() : runtimeModalHost(), std::move(source).value(), std::move(done));
  }

 private:
  FrameSourceOpener openSource_;
  std::function<ModalHost()> host_;
};

}  // namespace

std::unique_ptr<Camera> makeCamera(FrameSourceOpener openSource, std::function<ModalHost()> host) {
  // Calling an empty std::function throws, so an empty opener is replaced here.
  return std::make_unique<SourceCamera>(openSource ? std::move(openSource) : noCamera, std::move(host));
}

std::unique_ptr<Camera> makeV4l2Camera() { return makeCamera(openFirstV4l2FrameSource); }

std::unique_ptr<Camera> makeNoCamera() { return makeCamera(noCamera); }

}  // namespace plat
