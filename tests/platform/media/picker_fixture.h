#pragma once
// A stage, input and timers without a running app, for the modal pickers; deferred work waits
// in a queue until the test runs it, as the app's loop would on its next turn.

#include <functional>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/input/input.h"
#include "platform/media/modal_host.h"
#include "platform/time/clock.h"
#include "platform/time/timers.h"

namespace mediatest {

struct PickerStage {
  plat::Group stage;
  plat::Input input{stage};
  plat::VirtualClock clock;
  plat::Timers timers{clock};
  std::vector<std::function<void()>> deferred;

  plat::ModalHost host() {
    plat::ModalHost h;
    h.stage = &stage;
    h.input = &input;
    h.timers = &timers;
    h.width = 480;
    h.height = 320;
    h.defer = [this](std::function<void()> f) { deferred.push_back(std::move(f)); };
    return h;
  }
  void runDeferred() {
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& f : work) f();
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
