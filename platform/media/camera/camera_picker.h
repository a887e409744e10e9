#pragma once
// The camera's modal picker: a live preview of a frame source, a shutter and a cancel button.

#include <memory>

#include "platform/media/camera/camera.h"

namespace plat {

// The shutter answers with the frame on show (full size); cancel or back answers with none.
// The source is polled on the host's timers while the picker shows, and dropped when it closes;
// a source that has ended closes the picker with none.
void showCameraPicker(const ModalHost& host, std::unique_ptr<FrameSource> source, PictureCallback done);

}  // namespace plat
