#include "platform/runtime/main_loop.h"

#include <emscripten.h>

namespace plat {

namespace {

std::function<bool()> pendingFrame;

void onRefresh(void*) {
  if (pendingFrame()) return;
  emscripten_cancel_main_loop();
  // A page cannot close itself: where the family goes from an app that ended is the page's to say
  // (window.pebbleEnded).
  EM_ASM({
    if (typeof window.pebbleEnded === 'function') window.pebbleEnded();
  });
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
