#pragma once
// Composite controls built from the display list: a horizontal scroll view and a slider.

#include <functional>
#include <string>

#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace plat {

// A view of width x height, centred on its origin, whose content scrolls sideways only.
// It is clipped by a mask image (or its own box), tells a drag from a tap on its content,
// and delivers taps to the content objects under the finger.
class ScrollView : public Group {
 public:
  // A finger that moves further than this sideways drags the content instead of touching it.
  static constexpr float kDragSlop = 6;

  ScrollView(float width, float height);
  Kind kind() const override { return Kind::ScrollView; }
  // Objects added here scroll; their coordinates are relative to the view's top-left corner.
  Group& content() { return *content_; }
  float width() const { return w_; }
  float height() const { return h_; }
  void setBackground(Color c);
  // The background rectangle (hidden until a background colour is set).
  const Rect& background() const { return *background_; }
  // Horizontal scroll offset: 0 shows the content's left edge; negative values move it left.
  float scrollX() const;
  // Sets the offset, kept between the content's right edge at the view's right edge and 0.
  void setScrollX(float x);
  // The most negative offset: the content's width beyond the view's, or 0.
  float minScrollX() const;
  // True while a finger is dragging the content.
  bool dragging() const { return dragId_ >= 0 && dragging_; }
  Bounds localBounds() const override;
  Bounds contentBounds() const override;
  bool hitTest(Point content) const override;
  bool clipContains(Point content) const override;
  bool hitByOwnBox() const override { return true; }
  bool interceptTouch(const TouchEvent& e, Input& input) override;
  bool interceptTap(const TapEvent& e) override;

 private:
  float localX(const TouchEvent& e) const;
  Group* content_;
  Rect* background_;
  float w_, h_;
  int dragId_ = -1;          // the finger being followed, or -1
  bool dragging_ = false;    // that finger has moved past the slop
  float grabX_ = 0, grabScroll_ = 0;
  bool swallowTap_ = false;  // the drag just ended: the tap its release may produce is not a tap
  Point dragEnd_;
};

// A horizontal slider reporting 0..100 while the finger moves its knob.
class Slider : public Group {
 public:
  Slider(float width, float height, float value);
  Kind kind() const override { return Kind::Slider; }
  float value() const { return value_; }
  // Sets the value (clamped to 0..100) and moves the knob; onChange is not called.
  void setValue(float v);
  void onChange(std::function<void(float)> f) { onChange_ = std::move(f); }
  float width() const { return w_; }
  float height() const { return h_; }
  const Rect& track() const { return *track_; }
  const Circle& knob() const { return *knob_; }
  Bounds localBounds() const override;
  Bounds contentBounds() const override;
  bool hitTest(Point content) const override;
  bool clipContains(Point content) const override;
  bool hitByOwnBox() const override { return true; }
  bool interceptTouch(const TouchEvent& e, Input& input) override;

 private:
  void follow(float contentX, float contentY);
  float w_, h_, value_;
  Rect* track_;
  Circle* knob_;
  int fingerId_ = -1;
  std::function<void(float)> onChange_;
};

}  // namespace plat
