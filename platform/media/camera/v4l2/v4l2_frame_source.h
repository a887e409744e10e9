#pragma once
// Frames from a Video4Linux2 capture device, converted by libv4l2 to RGB.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/camera/camera.h"

namespace plat {

// The device's frames; fails when it is not a capture device or does not open, saying which.
Result<std::unique_ptr<FrameSource>> openV4l2FrameSource(const std::string& devicePath);
// The first /dev/videoN that opens as a capture device; fails (ENODEV) when there is none, with
// why the last one there did not open.
Result<std::unique_ptr<FrameSource>> openFirstV4l2FrameSource();
// Packed 8-bit RGB rows (stride bytes apart) as an opaque image.
PixelImage rgb24ToPixels(const std::uint8_t* data, int width, int height, int stride);

}  // namespace plat
