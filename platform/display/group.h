#pragma once
// A group: owns its children and draws them in order, first at the bottom.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"

namespace plat {


class Group : public DisplayObject {
 public:
  Group() = default;
  ~Group() override;
  Kind kind() const override { return Kind::Group; }

  // Creates a child of type T at the top and returns a non-owning pointer to it.
  template <class T, class... Args>
  T* add(Args&&... args) {
    return static_cast<T*>(insert(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Takes ownership of a child and puts it at the top (or at index, 0 = bottom).
  DisplayObject* insert(std::unique_ptr<DisplayObject> child);
  DisplayObject* insertAt(std::unique_ptr<DisplayObject> child, std::size_t index);
  // Moves an existing object (from whichever group holds it) into this one, at the top.
  void adopt(DisplayObject& child);
  // Destroys one child and everything under it.
  void remove(DisplayObject& child);
  void removeAll();

  std::size_t numChildren() const { return children_.size(); }
  DisplayObject& child(std::size_t i) const { return *children_[i]; }
  // Index of a child; numChildren() when it is not one.
  std::size_t indexOf(const DisplayObject& child) const;
  // Moves a child to index (0 = bottom, clamped to the top).
  void moveTo(DisplayObject& child, std::size_t index);

  // Union of the children's boxes in the group's own coordinates.
  Bounds localBounds() const override;
  // Union of the children's content bounds (tighter than the box of a rotated union).
  Bounds contentBounds() const override;
  // A group takes a touch where one of its visible children does.
  bool hitTest(Point content) const override;
  // Whether input at a content point may reach the children at all (the group's mask or clip).
  virtual bool clipContains(Point content) const;
  // True for containers that take input on their own box (scroll views, sliders), not only
  // where a child lies.
  virtual bool hitByOwnBox() const { return false; }

  // Render the group's children into a cached texture; children appended since the last frame
  // (and points appended to its polylines) are drawn into the cache once, so a frame's cost does
  // not grow with the number of children. Any other change rebuilds the cache.
  void setCacheAsBitmap(bool on);
  bool cacheAsBitmap() const { return cached_; }
  // Bumped on every change inside a cached group that is not an append, nor the set-up of a child
  // appended since the cache was last drawn; the renderer compares it.
  unsigned long structureVersion() const { return structureVersion_; }
  void noteStructureChange() { ++structureVersion_; }
  // The renderer has drawn every child the group holds now into its cache.
  void noteCacheDrawn() const;

 private:
  friend class DisplayObject;
  std::unique_ptr<DisplayObject> release(DisplayObject& child);
  std::vector<std::unique_ptr<DisplayObject>> children_;
  void stamp(DisplayObject& child);
  bool cached_ = false;
  unsigned long structureVersion_ = 0;
  mutable unsigned long cacheDrawnStamp_ = 0;
};

// Whether a is drawn after b, so over it where they meet (a group's own drawing lies beneath
// its children); objects in different trees are taken as over each other.
bool drawnOver(const DisplayObject& a, const DisplayObject& b);
// Whether b lies inside a (or is a).
bool holds(const DisplayObject& a, const DisplayObject& b);
// The first object under root (root itself not included) with that field name, searched depth
// first in drawing order; nullptr when there is none.
DisplayObject* findNamed(const Group& root, std::string_view name);

}  // namespace plat
