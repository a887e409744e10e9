#pragma once
// Shared by the book's engine and catalogue tests: a fixed-width text measurer and a
// virtual clock driving the tween service.

#include <string>

#include "app/book/sync_sound.h"
#include "platform/display/shapes.h"
#include "platform/time/animator.h"
#include "platform/time/clock.h"

namespace app::book::testing {

// Every character is half the font size wide, so layouts can be checked by hand.
class HalfEmMeasurer : public plat::TextMeasurer {
 public:
  plat::Point measure(const std::string&, float size, const std::string& text) override {
    return {0.5f * size * static_cast<float>(text.size()), 1.33f * size};
  }
};

// Installs the measurer for the life of the object and puts the previous one back.
class ScopedMeasurer {
 public:
  ScopedMeasurer() : previous_(plat::textMeasurer()) { plat::setTextMeasurer(&measurer_); }
  ~ScopedMeasurer() { plat::setTextMeasurer(previous_); }

 private:
  HalfEmMeasurer measurer_;
  plat::TextMeasurer* previous_;
};

// The engine on a virtual clock: at(ms) moves the clock there and steps the tweens.
struct EngineRig {
  ScopedMeasurer measurer;
  plat::VirtualClock clock;
  plat::Animator animator{clock};
  PageStash stash;
  SyncSound engine{animator, stash};

  void at(double ms) {
    clock.advance(ms - clock.nowMs());
    animator.update();
  }
};

}  // namespace app::book::testing
