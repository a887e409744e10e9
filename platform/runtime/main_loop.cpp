/*
 * Blocks the caller until frame() returns false, with no wait() after that last frame.
 */
#include "platform/runtime/main_loop.h"

namespace plat {

void runMainLoop(std::function<bool()> frame, std::function<void()> wait) {
  while (frame()) wait();
}

}  // namespace plat
