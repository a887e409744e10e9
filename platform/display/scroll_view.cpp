#include <algorithm>
#include <cmath>

#include "platform/display/widgets.h"
#include "platform/input/events.h"
#include "platform/input/input.h"

namespace plat {

ScrollView::ScrollView(float width, float height) : w_(width), h_(height) {
  background_ = add<Rect>(width, height);
  background_->setVisible(false);
  background_->setHitTestable(false);
  content_ = add<Group>();
  content_->setPosition(-width / 2, -height / 2);
}

void ScrollView::setBackground(Color c) {
  background_->setFill(c);
  background_->setVisible(true);
}

float ScrollView::scrollX() const { return content_->x() + w_ / 2; }

float ScrollView::minScrollX() const {
  float right = content_->numChildren() ? content_->localBounds().xMax : 0;
  return std::min(0.0f, w_ - right);
}

void ScrollView::setScrollX(float x) { content_->setX(std::clamp(x, minScrollX(), 0.0f) - w_ / 2); }

Bounds ScrollView::localBounds() const { return {-w_ / 2, -h_ / 2, w_ / 2, h_ / 2}; }

Bounds ScrollView::contentBounds() const { return DisplayObject::contentBounds(); }

bool ScrollView::hitTest(Point content) const { return DisplayObject::hitTest(content); }

bool ScrollView::clipContains(Point content) const { return hitTest(content); }

// The finger's place in the view's own units, so a scaled view still moves with the finger.
float ScrollView::localX(const TouchEvent& e) const { return contentToLocal({e.x, e.y}).x; }

bool ScrollView::interceptTouch(const TouchEvent& e, Input& input) {
  switch (e.phase) {
    case Phase::Began:
      swallowTap_ = false;
      // Another finger still down holds the view (one whose end never came does not).
      if (dragId_ >= 0 && dragId_ != e.id && input.fingerDown(dragId_)) return false;
      dragId_ = e.id;
      dragging_ = false;
      grabX_ = localX(e);
      grabScroll_ = scrollX();
      return false;  // the content may take the touch, until it becomes a drag
    case Phase::Moved:
      if (e.id != dragId_) return false;
      if (!dragging_) {
        if (std::fabs(localX(e) - grabX_) <= kDragSlop) return false;
        dragging_ = true;
        // Whatever inside took the touch so far loses it; the view follows the finger from here.
        DisplayObject* owner = input.touchOwner(e.id);
        for (DisplayObject* o = owner; o; o = o->parent()) {
          if (o != content_) continue;
          TouchEvent cancel = e;
          cancel.phase = Phase::Cancelled;
          cancel.target = owner;
          owner->dispatchTouch(cancel);
          break;
        }
        input.setFocus(this, e.id);
      }
      setScrollX(grabScroll_ + (localX(e) - grabX_));
      return true;
    case Phase::Ended:
    case Phase::Cancelled: {
      if (e.id != dragId_) return false;
      bool wasDrag = dragging_;
      dragId_ = -1;
      dragging_ = false;
      if (!wasDrag) return false;
      swallowTap_ = e.phase == Phase::Ended;
      dragEnd_ = {e.x, e.y};
      input.setFocus(nullptr, e.id);
      return true;
    }
  }
  return false;
}

bool ScrollView::interceptTap(const TapEvent& e) {
  if (!swallowTap_) return false;
  swallowTap_ = false;
  // Only the tap that the drag's own release produced, where the finger left the glass.
  return std::fabs(e.x - dragEnd_.x) <= kDragSlop && std::fabs(e.y - dragEnd_.y) <= kDragSlop;
}

}  // namespace plat
