#pragma once
// Where a modal picker shows itself: the stage it covers, the input it narrows, its timers,
// and how it defers work to a later turn of the event loop.

#include <functional>

#include "platform/display/geometry.h"

namespace plat {

class Group;
class Input;
class Timers;

struct ModalHost {
  Group* stage = nullptr;
  Input* input = nullptr;
  Timers* timers = nullptr;
  float width = 480, height = 320;  // the content area
  Bounds shown{0, 0, 480, 320};     // what the window shows of content coordinates, strips included
  float pixelsPerUnit = 1;          // the content scale: screen pixels per content unit
  int maxTextureSide = 4096;        // the renderer's limit: no picture is made larger
  // Runs work on a later turn of the event loop; callable from any thread.
  std::function<void(std::function<void()>)> defer;
};

// The running app's stage, input, timers and post queue.
ModalHost runtimeModalHost();

}  // namespace plat
