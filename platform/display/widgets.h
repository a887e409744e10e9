#pragma once
// Composite controls built from the display list: a horizontal scroll view and a slider.

#include <functional>
#include <string>

#include "platform/display/group.h"

namespace plat {

// A view of width x height, centred on its origin, whose content scrolls sideways only.
// It is clipped by a mask image (or its own box), tells a drag from a tap on its content,
// and delivers taps to the content objects under the finger.
class ScrollView : public Group {
 public:
  ScrollView(float width, float height);
  Kind kind() const override { return Kind::ScrollView; }
  // Objects added here scroll; their coordinates are relative to the view's top-left corner.
  Group& content() { return *content_; }
  float width() const { return w_; }
  float height() const { return h_; }
  void setBackground(Color c);
  // Horizontal scroll offset: 0 shows the content's left edge; negative values move it left.
  float scrollX() const;
  void setScrollX(float x);
  Bounds localBounds() const override;
  bool hitTest(Point content) const override;

 private:
  Group* content_;
  Rect* background_;
  float w_, h_;
};

// A horizontal slider reporting 0..100 while the finger moves its knob.
class Slider : public Group {
 public:
  Slider(float width, float height, float value);
  Kind kind() const override { return Kind::Slider; }
  float value() const { return value_; }
  void setValue(float v);
  void onChange(std::function<void(float)> f) { onChange_ = std::move(f); }
  float width() const { return w_; }
  float height() const { return h_; }
  Bounds localBounds() const override;

 private:
  float w_, h_, value_;
  std::function<void(float)> onChange_;
};

}  // namespace plat
