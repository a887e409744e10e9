/*
 * Turns a finger's horizontal position into a value from 0 to 100 and consumes every touch it is
 * offered. A press takes the input focus for that finger, so its moves keep arriving outside the
 * slider; follow() then maps them to a value, moves the knob and reports real changes.
 */
#include <algorithm>

#include "platform/display/widgets.h"
#include "platform/input/events.h"
#include "platform/input/input.h"

namespace plat {

namespace {
constexpr Color kTrackColor{0.75f, 0.75f, 0.75f, 1};
constexpr Color kKnobColor{0.25f, 0.45f, 0.85f, 1};
}  // namespace

Slider::Slider(float width, float height, float value) : w_(width), h_(height), value_(std::clamp(value, 0.0f, 100.0f)) {
  track_ = add<RoundedRect>(width, height, height / 2);
  track_->setFill(kTrackColor);
  knob_ = add<Circle>(height);
  knob_->setFill(kKnobColor);
  knob_->setX(-w_ / 2 + w_ * value_ / 100);
}

void Slider::setValue(float v) {
  value_ = std::clamp(v, 0.0f, 100.0f);
  knob_->setX(-w_ / 2 + w_ * value_ / 100);
}

Bounds Slider::localBounds() const {
  // The knob's centre travels the full track, so the box reaches one radius past both ends.
  float r = knob_->radius();
  float half = std::max(h_ / 2, r);
  return {-w_ / 2 - r, -half, w_ / 2 + r, half};
}

Bounds Slider::contentBounds() const { return DisplayObject::contentBounds(); }

bool Slider::hitTest(Point content) const { return DisplayObject::hitTest(content); }

bool Slider::clipContains(Point content) const { return hitTest(content); }

void Slider::follow(float contentX, float contentY) {
  Point local = contentToLocal({contentX, contentY});
  // At width 200, a local x of 50 gives (50 + 100) / 200 * 100 = 75.
  float v = w_ > 0 ? std::clamp((local.x + w_ / 2) / w_ * 100, 0.0f, 100.0f) : 0;
  if (v == value_) return;
  setValue(v);
  if (onChange_) {
    auto f = onChange_;  // the handler may replace itself
    f(v);
  }
}

bool Slider::interceptTouch(const TouchEvent& e, Input& input) {
  switch (e.phase) {
    case Phase::Began:
      // A second finger is swallowed while the first is still down; one no longer down is
      // replaced.
      if (fingerId_ >= 0 && fingerId_ != e.id && input.fingerDown(fingerId_)) return true;
      fingerId_ = e.id;
      input.setFocus(this, e.id);
      follow(e.x, e.y);
      return true;
    case Phase::Moved:
      if (e.id != fingerId_) return true;
      follow(e.x, e.y);
      return true;
    case Phase::Ended:
    case Phase::Cancelled:
      if (e.id != fingerId_) return true;
      fingerId_ = -1;
      input.setFocus(nullptr, e.id);
      // Runs after the finger is released, so the handler finds no drag in progress; a cancel
      // keeps the last value.
      if (e.phase == Phase::Ended) follow(e.x, e.y);
      return true;
  }
  return true;
}

}  // namespace plat
