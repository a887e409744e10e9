#pragma once
// A stage, input and timers without a running app, for the modal pickers; deferred work waits
// in a queue until the test runs it, as the app's loop would on its next turn. Workers defer
// from their own threads, so the queue is locked.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/group.h"
#include "platform/input/input.h"
#include "platform/media/overlay/modal_host.h"
#include "platform/time/clock.h"
#include "platform/time/timers.h"

namespace mediatest {

struct PickerStage {
  plat::Group stage;
  plat::Input input{stage};
  plat::VirtualClock clock;
  plat::Timers timers{clock};
  std::mutex deferMutex;
  std::vector<std::function<void()>> deferred;
  float pixelsPerUnit = 1;
  int maxTextureSide = 4096;

  plat::ModalHost host() {
    plat::ModalHost h;
    h.stage = &stage;
    h.input = &input;
    h.timers = &timers;
    h.width = 480;
    h.height = 320;
    h.pixelsPerUnit = pixelsPerUnit;
    h.maxTextureSide = maxTextureSide;
    h.defer = [this](std::function<void()> f) {
      std::lock_guard<std::mutex> lock(deferMutex);
      deferred.push_back(std::move(f));
    };
    return h;
  }
  void runDeferred() {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard<std::mutex> lock(deferMutex);
      work.swap(deferred);
    }
    for (auto& f : work) f();
  }
  // Runs deferred work as it comes from the workers until done() holds; false after timeoutMs.
  bool runDeferredUntil(const std::function<bool()>& done, double timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(timeoutMs);
    for (;;) {
      runDeferred();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void advance(double ms) {
    clock.advance(ms);
    timers.update();
  }
  // Taps the middle of the named object, wherever it is on the stage.
  bool tapOn(const std::string& name) {
    plat::DisplayObject* o = find(stage, name);
    if (!o) return false;
    plat::Bounds b = o->contentBounds();
    input.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return true;
  }
  static plat::DisplayObject* find(plat::Group& g, const std::string& name) {
    for (std::size_t i = 0; i < g.numChildren(); ++i) {
      plat::DisplayObject& c = g.child(i);
      if (c.name() == name) return &c;
      if (auto* sub = dynamic_cast<plat::Group*>(&c))
        if (auto* found = find(*sub, name)) return found;
    }
    return nullptr;
  }
};

// The picker's answers, counted.
struct Answers {
  int calls = 0;
  std::shared_ptr<plat::PixelImage> last;
  std::function<void(std::shared_ptr<plat::PixelImage>)> record() {
    return [this](std::shared_ptr<plat::PixelImage> p) {
      ++calls;
      last = std::move(p);
    };
  }
};

}  // namespace mediatest
