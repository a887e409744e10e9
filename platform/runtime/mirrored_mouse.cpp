#include "platform/runtime/mirrored_mouse.h"

#include "platform/input/input.h"
#include "platform/runtime/pointer_tracker.h"

namespace plat {

void MirroredMouse::down(float x, float y, bool modifier) {
  if (mirroring_) stopMirror();  // a lost release: the old mirror goes with the old press
  last_ = {x, y};
  pointers_.down(PointerTracker::kMouse, x, y);
  if (modifier) startMirror();
}

void MirroredMouse::move(float x, float y, bool modifier) {
  if (!pointers_.isDown(PointerTracker::kMouse)) return;
  last_ = {x, y};
  pointers_.move(PointerTracker::kMouse, x, y);
  if (modifier && !mirroring_) {
    startMirror();
  } else if (!modifier && mirroring_) {
    stopMirror();
  } else if (mirroring_) {
    mirrorAt_ = mirrored();
    pointers_.move(kMirror, mirrorAt_.x, mirrorAt_.y);
  }
}

void MirroredMouse::up(float x, float y) {
  last_ = {x, y};
  if (mirroring_) stopMirror();
  pointers_.up(PointerTracker::kMouse, x, y);
}

// Only a press that something took (a sticker, say) has a centre to mirror about.
void MirroredMouse::startMirror() {
  DisplayObject* target = input_.touchOwner(1);
  if (!target) target = input_.focus();
  if (!target) return;
  const Bounds b = target->contentBounds();
  pivot_ = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  mirroring_ = true;
  mirrorAt_ = mirrored();
  pointers_.down(kMirror, mirrorAt_.x, mirrorAt_.y);
}

// Cancelled rather than lifted, where it was last: a mirror that never moved must not tap
// whatever lies under it.
void MirroredMouse::stopMirror() {
  mirroring_ = false;
  pointers_.cancel(kMirror, mirrorAt_.x, mirrorAt_.y);
}

}  // namespace plat
