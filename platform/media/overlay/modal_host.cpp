/*
 * Builds a picker's host from the running runtime: borrowed pointers to its stage, input and
 * timers, and copies of its sizes, scale and texture limit as they stand at the call, which later
 * changes do not reach.
 */
#include "platform/media/overlay/modal_host.h"

#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"

namespace plat {

ModalHost runtimeModalHost() {
  Runtime& rt = Runtime::get();
  ModalHost host;
  host.stage = &rt.stage();
  host.input = &rt.input();
  host.timers = &rt.timers();
  host.width = rt.config().viewport.contentWidth;
  host.height = rt.config().viewport.contentHeight;
  host.shown = rt.renderer().viewport().visibleContent();
  host.pixelsPerUnit = rt.renderer().viewport().scale;
  host.maxTextureSide = rt.renderer().maxTextureSide();
  host.defer = [](std::function<void()> f) { Runtime::get().post(std::move(f)); };
  return host;
}

}  // namespace plat
