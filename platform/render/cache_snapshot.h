#pragma once
// What a cached group's children looked like when they were drawn into its cache, so a changed
// structure version can be told apart from "only new children came, and were set up".

#include <string>
#include <vector>

#include "platform/display/group.h"

namespace plat {

class ChildrenSnapshot {
 public:
  // Records the group's children as they are now.
  void take(const Group& g);
  // True when the first size() children are still exactly as recorded. Groups and text are not
  // looked into: with one of them among the drawn children the answer is false.
  bool unchangedPrefix(const Group& g) const;
  // Records children appended since take() (or the last append()).
  void append(const Group& g);
  std::size_t size() const { return snaps_.size(); }

 private:
  struct Snap {
    const DisplayObject* object;
    unsigned long serial;
    float x, y, alpha, xScale, yScale, rotation, anchorX, anchorY;
    float a, b, c;  // the kind's own sizes
    Color colour, stroke;
    float strokeWidth;
    const void* source;  // an image's pixels, or nullptr
    std::string path;    // an image's file
    bool visible, masked, opaqueKind;
  };
  static Snap of(const DisplayObject& o);
  static bool same(const Snap& s, const DisplayObject& o);
  std::vector<Snap> snaps_;
  bool hasOpaque_ = false;
};

}  // namespace plat
