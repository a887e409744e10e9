/*
 * Finds a Video4Linux2 capture device and reads RGB pictures from it. A descriptor goes to a frame
 * source only once the node has proved to be a character device that captures and has accepted a
 * usable RGB24 format. Each read then fills one reused buffer, which is repacked into a new image.
 * Without PEBBLE_HAVE_V4L2 each open fails, and the search passes that reason on.
 */
#include "platform/media/camera/v4l2/v4l2_frame_source.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#ifdef PEBBLE_HAVE_V4L2
#include <libv4l2.h>
#include <linux/videodev2.h>
#endif

namespace plat {

// Red lands in the top byte and opaque alpha in the lowest: bytes 255, 128, 0 become 0xFF8000FF. A
// stride above 3 * width is padding, which is skipped.
PixelImage rgb24ToPixels(const std::uint8_t* data, int width, int height, int stride) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      img.rgba[static_cast<std::size_t>(y) * width + x] =
          std::uint32_t{row[3 * x]} << 24 | std::uint32_t{row[3 * x + 1]} << 16 | std::uint32_t{row[3 * x + 2]} << 8 | 0xFFu;
  }
  return img;
}

#ifdef PEBBLE_HAVE_V4L2

namespace {

class V4l2FrameSource : public FrameSource {
 public:
  V4l2FrameSource(int fd, v4l2_pix_format format) : fd_(fd), format_(format), buffer_(format.sizeimage) {}
  ~V4l2FrameSource() override { v4l2_close(fd_); }
  std::shared_ptr<PixelImage> nextFrame() override {
    // Non-blocking: no frame ready means the preview keeps the last one.
    ssize_t n = v4l2_read(fd_, buffer_.data(), buffer_.size());
    // A failed read gives -1 and counts as short too. At 640x480 with 1920 bytes a line, anything
    // under 921600 bytes is dropped, so rows left from an earlier read are not shown.
    if (n < static_cast<ssize_t>(format_.bytesperline) * static_cast<ssize_t>(format_.height)) return nullptr;
    return std::make_shared<PixelImage>(rgb24ToPixels(buffer_.data(), static_cast<int>(format_.width),
                                                      static_cast<int>(format_.height), static_cast<int>(format_.bytesperline)));
  }

 private:
  int fd_;
  v4l2_pix_format format_;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace

Result<std::unique_ptr<FrameSource>> openV4l2FrameSource(const std::string& devicePath) {
  struct stat st {};
  if (::stat(devicePath.c_str(), &st) != 0) return systemFailure(errno);
  if (!S_ISCHR(st.st_mode)) return Failure{devicePath + " is not a device", ENODEV};
  int fd = v4l2_open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // libv4l2 asks the device what it is as it opens it: ENOTTY is a device that is no camera.
    if (errno == ENOTTY) return Failure{devicePath + " is not a capture device", ENODEV};
    const Failure refused = systemFailure(errno);
    return Failure{devicePath + ": " + refused.reason, refused.error};
  }
  v4l2_capability cap{};
  std::uint32_t caps = 0;
  // One camera may have several nodes: device_caps describes the node opened, capabilities the
  // whole device. If the query fails, caps stays 0 and the node is turned down.
  if (v4l2_ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0)
    caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = 640;
  fmt.fmt.pix.height = 480;
  fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;  // libv4l2 converts whatever the camera sends
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  const bool capture = caps & V4L2_CAP_VIDEO_CAPTURE;
  // The driver may change the requested format and still report success, so the values it returned
  // are checked. The frame source relies on them for its buffer size and row offsets.
  const bool rgb = capture && v4l2_ioctl(fd, VIDIOC_S_FMT, &fmt) == 0 &&
                   fmt.fmt.pix.pixelformat == V4L2_PIX_FMT_RGB24 && fmt.fmt.pix.width > 0 && fmt.fmt.pix.height > 0 &&
                   fmt.fmt.pix.bytesperline >= fmt.fmt.pix.width * 3 &&
                   fmt.fmt.pix.sizeimage >= fmt.fmt.pix.bytesperline * fmt.fmt.pix.height;
  if (!rgb) {
    v4l2_close(fd);
    return Failure{devicePath + (capture ? " gives no picture libv4l2 can turn into RGB" : " is not a capture device"),
                   ENODEV};
  }
  // The frame source closes fd from here on.
  return std::unique_ptr<FrameSource>(std::make_unique<V4l2FrameSource>(fd, fmt.fmt.pix));
}

#else

Result<std::unique_ptr<FrameSource>> openV4l2FrameSource(const std::string&) {
  return Failure{"this build has no Video4Linux2", ENOSYS};
}

#endif

Result<std::unique_ptr<FrameSource>> openFirstV4l2FrameSource() {
  Failure last{"there is no camera", ENODEV};
  for (int i = 0; i < 64; ++i) {
    const std::string device = "/dev/video" + std::to_string(i);
    Result<std::unique_ptr<FrameSource>> source = openV4l2FrameSource(device);
    if (source) return source;
    // Numbers can have gaps, so a missing node neither ends the search nor replaces an earlier
    // reason. If video0 refuses to open and the rest are missing, video0's reason is returned.
    if (source.failure().error != ENOENT) last = Failure{source.reason(), ENODEV};
  }
  return last;
}

}  // namespace plat
