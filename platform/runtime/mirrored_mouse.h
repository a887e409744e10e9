#pragma once
// The desktop's second finger: while a modifier key is held, the mouse also drives a touch
// mirrored about the centre of the object its own touch went to, as device simulators do, so
// one mouse can pinch and turn.

#include <cstdint>

#include "platform/display/geometry.h"

namespace plat {

class Input;
class PointerTracker;

class MirroredMouse {
 public:
  // The mirrored touch's pointer in the tracker (the mouse is PointerTracker::kMouse).
  static constexpr std::int64_t kMirror = -2;

  MirroredMouse(PointerTracker& pointers, Input& input) : pointers_(pointers), input_(input) {}
  // Mouse button down, moved while down, and up; modifier tells whether the key is held now.
  void down(float x, float y, bool modifier);
  void move(float x, float y, bool modifier);
  void up(float x, float y);
  bool mirroring() const { return mirroring_; }

 private:
  void startMirror();
  void stopMirror();
  Point mirrored() const { return {2 * pivot_.x - last_.x, 2 * pivot_.y - last_.y}; }
  PointerTracker& pointers_;
  Input& input_;
  bool mirroring_ = false;
  Point pivot_, last_, mirrorAt_;  // the mirror's centre, the mouse, where the mirror was last sent
};

}  // namespace plat
