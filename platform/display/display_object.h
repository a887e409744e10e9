#pragma once
// The display list: a tree of objects owned by the groups they are inserted into.
// Every property change marks the frame dirty, so a still screen is never redrawn.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.h"

namespace plat {

class Group;
class Input;
struct TouchEvent;
struct TapEvent;

using TouchHandler = std::function<bool(const TouchEvent&)>;
using TapHandler = std::function<bool(const TapEvent&)>;

// An image mask: its alpha clips what the object draws and where it takes touches.
// The mask is centred on the object's origin, then scaled and offset.
struct Mask {
  std::string path;  // "content/image/..." like any image; drawn at its pixel size in content units (1x file)
  float x = 0, y = 0;             // offset of the mask's centre from the object's origin, local units
  float xScale = 1, yScale = 1;
};

enum class Kind { Group, Image, Rect, RoundedRect, Circle, Polyline, Text, ScrollView, Slider };

class DisplayObject {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  virtual Kind kind() const = 0;

  // Position of the object's origin in its parent's coordinates.
  float x() const { return x_; }
  float y() const { return y_; }
  void setX(float v);
  void setY(float v);
  void setPosition(float x, float y);
  // Opacity 0..1; an object at alpha 0 still takes taps and touches.
  float alpha() const { return alpha_; }
  void setAlpha(float v);
  // A hidden object neither draws nor takes input.
  bool isVisible() const { return visible_; }
  void setVisible(bool v);
  float xScale() const { return xScale_; }
  float yScale() const { return yScale_; }
  void setScale(float sx, float sy);
  void setXScale(float v);
  void setYScale(float v);
  // Rotation in degrees, clockwise, about the origin.
  float rotation() const { return rotation_; }
  void setRotation(float degrees);
  // Where the origin sits in the object's own box: 0,0 top-left, 0.5,0.5 centre (default). Groups ignore it.
  float anchorX() const { return anchorX_; }
  float anchorY() const { return anchorY_; }
  void setAnchor(float ax, float ay);

  // The field name the layout gives the object; shown in dumps.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // The object's own box in local units (origin at 0,0), before its transform.
  virtual Bounds localBounds() const = 0;
  // Axis-aligned bounds in content coordinates after every scale, rotation and offset up the tree.
  virtual Bounds contentBounds() const;
  // Axis-aligned content bounds of a box in this object's local units.
  Bounds contentBox(const Bounds& local) const;
  // Content coordinates of a local point, and back.
  Point localToContent(Point local) const;
  Point contentToLocal(Point content) const;

  Group* parent() const { return parent_; }
  // Draw above every sibling.
  void toFront();
  void toBack();
  // Removes the object from its parent and destroys it (and, for groups, everything in it).
  void removeSelf();

  // Masks: clip drawing and hit tests by the mask image's alpha.
  void setMask(std::string path);
  void clearMask();
  const Mask* mask() const { return mask_ ? mask_.get() : nullptr; }
  void setMaskX(float v);
  void setMaskY(float v);
  void setMaskScale(float sx, float sy);

  // Input handlers; a handler that returns true consumes the event.
  void onTap(TapHandler h);
  void onTouch(TouchHandler h);
  void clearHandlers();
  bool hasTapHandler() const { return static_cast<bool>(tap_); }
  bool hasTouchHandler() const { return static_cast<bool>(touch_); }
  bool dispatchTap(const TapEvent& e);
  bool dispatchTouch(const TouchEvent& e);
  // Whether a content point lands on this object (its box and its mask; not its visibility).
  virtual bool hitTest(Point content) const;
  // Containers that must see a touch before the objects inside them (scroll views, sliders)
  // take it here; true consumes it. Called before the handlers of everything inside.
  virtual bool interceptTouch(const TouchEvent& e, Input& input) { return false; }
  // The same for taps (a scroll view swallows the tap that ends a drag).
  virtual bool interceptTap(const TapEvent& e) { return false; }
  // When false the object is drawn but never takes input (used for reference-only images).
  bool isHitTestable() const { return hitTestable_; }
  void setHitTestable(bool v) { hitTestable_ = v; }

  // A unique id for the object's whole life, never reused; services that target objects keep it.
  unsigned long serial() const { return serial_; }

  // This object's own transform: a point in its local units to its parent's, and back.
  Point toParent(Point local) const;
  Point fromParent(Point inParent) const;
  // Whether the mask (if any) lets a local point through; true without a mask.
  bool maskCovers(Point local) const;

 protected:
  DisplayObject();
  void willChange();  // before a change that shows: damages the object's box as it stands
  void changed();  // marks the frame dirty (and rebuilds the cache of a cached group above)
  // Axis-aligned box in the parent's units of a box in local units.
  Bounds transformBox(const Bounds& local) const;

 private:
  friend class Group;
  Group* parent_ = nullptr;
  float x_ = 0, y_ = 0, alpha_ = 1, xScale_ = 1, yScale_ = 1, rotation_ = 0;
  float anchorX_ = 0.5f, anchorY_ = 0.5f;
  bool visible_ = true;
  bool hitTestable_ = true;
  std::string name_;
  std::unique_ptr<Mask> mask_;
  TapHandler tap_;
  TouchHandler touch_;
  unsigned long serial_;
  unsigned long insertStamp_ = 0;  // when it was last put into a group (see Group::noteCacheDrawn)
};

// Services that keep references to objects (timers, tweens, input focus) register here
// and are told when an object is destroyed, so nothing ever touches a destroyed object.
class DestroyListener {
 public:
  virtual ~DestroyListener() = default;
  virtual void objectDestroyed(const DisplayObject& obj) = 0;
};
void addDestroyListener(DestroyListener* l);
void removeDestroyListener(DestroyListener* l);
// The object with this serial while it lives, else nullptr: how services check a kept reference.
DisplayObject* liveObject(unsigned long serial);

// The frame's dirty flag: set by every change to the display list, cleared by the renderer.
bool frameDirty();
void markFrameDirty();
void clearFrameDirty();

}  // namespace plat
