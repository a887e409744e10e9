/*
 * Keeps a record of each pressed pointer from down until up or cancel, and passes its changes to
 * Input as touch phases under one id. Moves, ups and cancels of a pointer that is not down are
 * dropped.
 */
#include "platform/runtime/pointer_tracker.h"

#include <cmath>

#include "platform/input/input.h"

namespace plat {

int PointerTracker::freeId() const {
  // With 2 and 4 taken this gives 3; a released id is used again.
  for (int id = 2;; ++id) {
    bool taken = false;
    for (const auto& [p, d] : pointers_) taken = taken || d.id == id;
    if (!taken) return id;
  }
}

void PointerTracker::down(std::int64_t pointer, float x, float y) {
  if (isDown(pointer)) up(pointer, x, y);  // a lost release: close the old touch first
  int id = pointer == kMouse ? 1 : freeId();
  pointers_[pointer] = {id, x, y, false};
  input_.touch(Phase::Began, id, x, y);
}

void PointerTracker::move(std::int64_t pointer, float x, float y) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  Down& d = it->second;
  // Stays set: a finger that strays 10 units and comes back no longer taps.
  if (std::hypot(x - d.x0, y - d.y0) >= kTapSlop) d.far = true;
  input_.touch(Phase::Moved, d.id, x, y);
}

void PointerTracker::up(std::int64_t pointer, float x, float y) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  // Copied and erased before Input is called, so a handler already finds the pointer released.
  Down d = it->second;
  pointers_.erase(it);
  bool tap = !d.far && std::hypot(x - d.x0, y - d.y0) < kTapSlop;
  input_.touch(Phase::Ended, d.id, x, y);
  if (tap) input_.tap(x, y, d.id);
}

void PointerTracker::cancel(std::int64_t pointer, float x, float y) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  int id = it->second.id;
  pointers_.erase(it);
  input_.touch(Phase::Cancelled, id, x, y);
}

}  // namespace plat
