#include "platform/runtime/main_loop.h"

#include <emscripten.h>

namespace plat {

namespace {

std::function<bool()> pendingFrame;

void onRefresh(void*) {
  if (!pendingFrame()) emscripten_cancel_main_loop();
}

}  // namespace

// The page's refresh drives the frames: a still screen's frame draws nothing, as the desktop's
// wait would have slept through it. main() is left here for good (its stack stays), so the
// objects it made live on while the page does.
void runMainLoop(std::function<bool()> frame, std::function<void()>) {
  pendingFrame = std::move(frame);
  emscripten_set_main_loop_arg(&onRefresh, nullptr, 0, 1);
}

}  // namespace plat
