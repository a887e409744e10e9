/*
 * Holds what all display objects share: properties, transforms up and down the tree, masks, input
 * handlers and the registry of live objects by serial. Setters for what shows take one path: leave
 * if nothing differs, call willChange, store the value, call changed. That order matters, because
 * willChange measures the box from the old values, while changed marks the frame dirty and makes
 * cached groups above rebuild where needed. The constructor enters the object in the registry; the
 * destructor takes it out, then tells the listeners.
 */
#include "platform/display/display_object.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/display/damage.h"
#include "platform/display/group.h"
#include "platform/display/image_sampler.h"
#include "platform/display/image_use.h"
#include "platform/input/events.h"

namespace plat {

namespace {

bool dirty = true;
// Starting at 1 leaves 0 free to mean no object, which is how damage.cpp uses it.
unsigned long nextSerial = 1;
// The list is built on first use, so a static object in another source file can register before
// this file's own statics are set up.
std::vector<DestroyListener*>& listeners() {
  static std::vector<DestroyListener*> l;
  return l;
}
std::unordered_map<unsigned long, DisplayObject*>& liveObjects() {
  static std::unordered_map<unsigned long, DisplayObject*> m;
  return m;
}

constexpr float kPi = 3.14159265358979323846f;

// A mask's pixels count as covering the point from this alpha on.
constexpr float kMaskAlphaThreshold = 0.5f;

}  // namespace

bool frameDirty() { return dirty; }
void markFrameDirty() { dirty = true; }
void clearFrameDirty() { dirty = false; }

void addDestroyListener(DestroyListener* l) {
  auto& v = listeners();
  if (std::find(v.begin(), v.end(), l) == v.end()) v.push_back(l);
}

void removeDestroyListener(DestroyListener* l) {
  auto& v = listeners();
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

DisplayObject* liveObject(unsigned long serial) {
  auto& m = liveObjects();
  auto it = m.find(serial);
  return it == m.end() ? nullptr : it->second;
}

DisplayObject::DisplayObject() : serial_(nextSerial++) {
  liveObjects().emplace(serial_, this);
  markFrameDirty();
}

// The derived part is already gone when this body runs, so a listener may read the serial or name
// but must not call pure virtuals such as kind() or localBounds(). The serial is erased first, so
// liveObject returns null for it during the calls.
DisplayObject::~DisplayObject() {
  if (mask_) noteImageUnused(mask_->path);
  liveObjects().erase(serial_);
  // A listener may remove itself (or others) while being told; walk a copy and re-check membership.
  auto snapshot = listeners();
  for (DestroyListener* l : snapshot) {
    auto& now = listeners();
    if (std::find(now.begin(), now.end(), l) != now.end()) l->objectDestroyed(*this);
  }
  markFrameDirty();
}

void DisplayObject::willChange() { damageBeforeChange(*this); }

void DisplayObject::changed() {
  markFrameDirty();
  // A child appended after its cached group was last drawn is drawn into the cache as it is then:
  // setting it up (its position, its colour) changes nothing the cache holds.
  const DisplayObject* below = this;
  // Here below is the branch hanging directly under g, so a change deep inside a new subtree is
  // judged by the subtree's stamp. If g's cache was drawn at stamp 7, a change under a child
  // stamped 8 leaves it alone and one under a child stamped 5 rebuilds it. The walk goes on to the
  // root, since cached groups can be nested.
  for (Group* g = parent_; g; below = g, g = g->parent_)
    if (g->cacheAsBitmap() && below->insertStamp_ <= g->cacheDrawnStamp_) g->noteStructureChange();
}

void DisplayObject::setX(float v) {
  if (v == x_) return;
  willChange();
  x_ = v;
  changed();
}

void DisplayObject::setY(float v) {
  if (v == y_) return;
  willChange();
  y_ = v;
  changed();
}

void DisplayObject::setPosition(float x, float y) {
  if (x == x_ && y == y_) return;
  willChange();
  x_ = x;
  y_ = y;
  changed();
}

void DisplayObject::setAlpha(float v) {
  // Clamping before the comparison makes setting 1.5 on an opaque object a no-op.
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == alpha_) return;
  willChange();
  alpha_ = v;
  changed();
}

void DisplayObject::setVisible(bool v) {
  if (v == visible_) return;
  // When hiding, this records the box while it still shows. When showing, there is no box yet, but
  // the object is noted as touched and its box is found at the next take.
  willChange();
  visible_ = v;
  changed();
}

void DisplayObject::setScale(float sx, float sy) {
  if (sx == xScale_ && sy == yScale_) return;
  willChange();
  xScale_ = sx;
  yScale_ = sy;
  changed();
}

void DisplayObject::setXScale(float v) { setScale(v, yScale_); }
void DisplayObject::setYScale(float v) { setScale(xScale_, v); }

void DisplayObject::setRotation(float degrees) {
  if (degrees == rotation_) return;
  willChange();
  rotation_ = degrees;
  changed();
}

void DisplayObject::setAnchor(float ax, float ay) {
  if (ax == anchorX_ && ay == anchorY_) return;
  willChange();
  anchorX_ = ax;
  anchorY_ = ay;
  changed();
}

// The order is scale, rotate, then move. With scale 2, rotation 90 and position (100, 50), the
// point (10, 0) becomes (20, 0), then (0, 20), then (100, 70). fromParent undoes these steps in
// reverse, so the two must change together.
Point DisplayObject::toParent(Point p) const {
  float sx = p.x * xScale_, sy = p.y * yScale_;
  if (rotation_ != 0) {
    float r = rotation_ * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    float rx = sx * c - sy * s;
    float ry = sx * s + sy * c;
    sx = rx;
    sy = ry;
  }
  return {sx + x_, sy + y_};
}

Point DisplayObject::fromParent(Point p) const {
  float dx = p.x - x_, dy = p.y - y_;
  if (rotation_ != 0) {
    float r = rotation_ * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    float rx = dx * c + dy * s;
    float ry = -dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  // A zero scale collapses the object: every point maps onto its origin's line.
  return {xScale_ != 0 ? dx / xScale_ : 0, yScale_ != 0 ? dy / yScale_ : 0};
}

Point DisplayObject::localToContent(Point local) const {
  Point p = local;
  for (const DisplayObject* o = this; o; o = o->parent_) p = o->toParent(p);
  return p;
}

Point DisplayObject::contentToLocal(Point content) const {
  // Parents are reached from the inside out, but the transforms must be undone from the root
  // inwards, hence the stored chain walked backwards.
  std::vector<const DisplayObject*> chain;
  for (const DisplayObject* o = this; o; o = o->parent_) chain.push_back(o);
  Point p = content;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromParent(p);
  return p;
}

Bounds DisplayObject::transformBox(const Bounds& b) const {
  // Rotation can make any corner the extreme one, so all four are mapped: a box 100 by 20 turned
  // by 90 degrees comes out 20 by 100.
  Point corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMax}};
  Bounds out;
  for (int i = 0; i < 4; ++i) {
    Point p = toParent(corners[i]);
    if (i == 0) {
      out = {p.x, p.y, p.x, p.y};
    } else {
      out.xMin = std::min(out.xMin, p.x);
      out.yMin = std::min(out.yMin, p.y);
      out.xMax = std::max(out.xMax, p.x);
      out.yMax = std::max(out.yMax, p.y);
    }
  }
  return out;
}

Bounds DisplayObject::contentBox(const Bounds& local) const {
  Bounds b = local;
  // The box is squared up again at each level, so nested rotations can only enlarge it. A square
  // of side 10 turned by 45 degrees twice gives 14.1 and then 20, though the shape itself is back
  // to side 10.
  for (const DisplayObject* o = this; o; o = o->parent_) b = o->transformBox(b);
  return b;
}

Bounds DisplayObject::contentBounds() const { return contentBox(localBounds()); }

void DisplayObject::toFront() {
  if (parent_) parent_->moveTo(*this, parent_->numChildren() - 1);
}

void DisplayObject::toBack() {
  if (parent_) parent_->moveTo(*this, 0);
}

void DisplayObject::removeSelf() {
  // The object is destroyed inside this call, so neither this function nor its caller may use it
  // afterwards.
  if (parent_) parent_->remove(*this);
}

void DisplayObject::setMask(std::string path) {
  if (mask_ && mask_->path == path) return;
  willChange();
  if (!mask_) mask_ = std::make_unique<Mask>();
  // Both notes come before the assignment, which overwrites the old path and moves from the new
  // one. An existing mask keeps its offset and scale when only its image changes.
  noteImageUsed(path);
  noteImageUnused(mask_->path);
  mask_->path = std::move(path);
  changed();
}

void DisplayObject::clearMask() {
  if (!mask_) return;
  willChange();
  noteImageUnused(mask_->path);
  mask_.reset();
  changed();
}

void DisplayObject::setMaskX(float v) {
  // Without a mask the value is dropped, not kept for a later one, so setMask has to come first.
  if (!mask_ || mask_->x == v) return;
  willChange();
  mask_->x = v;
  changed();
}

void DisplayObject::setMaskY(float v) {
  if (!mask_ || mask_->y == v) return;
  willChange();
  mask_->y = v;
  changed();
}

void DisplayObject::setMaskScale(float sx, float sy) {
  if (!mask_ || (mask_->xScale == sx && mask_->yScale == sy)) return;
  willChange();
  mask_->xScale = sx;
  mask_->yScale = sy;
  changed();
}

void DisplayObject::onTap(TapHandler h) { tap_ = std::move(h); }
void DisplayObject::onTouch(TouchHandler h) { touch_ = std::move(h); }

void DisplayObject::clearHandlers() {
  tap_ = nullptr;
  touch_ = nullptr;
}

// Handlers run from a copy: a handler may remove its own object, which destroys the stored one.
bool DisplayObject::dispatchTap(const TapEvent& e) {
  if (!tap_) return false;
  TapHandler h = tap_;
  return h(e);
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  if (!touch_) return false;
  TouchHandler h = touch_;
  return h(e);
}

bool DisplayObject::maskCovers(Point local) const {
  if (!mask_) return true;
  Point size = maskSize(*mask_);
  if (size.x <= 0 || size.y <= 0) {
    // The mask's size is unknown: it covers exactly the object's own box.
    return localBounds().contains(local);
  }
  float mw = size.x * mask_->xScale, mh = size.y * mask_->yScale;
  if (mw == 0 || mh == 0) return false;
  // Maps the mask's width to 0 to 1 around its centre: with a width of 100 and no offset, local
  // -50 gives 0, 0 gives 0.5 and 50 gives 1. A negative scale mirrors the image and still lands in
  // that range.
  float u = (local.x - mask_->x) / mw + 0.5f;
  float v = (local.y - mask_->y) / mh + 0.5f;
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  std::optional<float> a = sampleImageAlpha(mask_->path, u, v);
  // When no alpha can be had for the image, the point counts as covered, so the mask acts as a
  // plain rectangle.
  return !a || *a >= kMaskAlphaThreshold;
}

bool DisplayObject::hitTest(Point content) const {
  Point local = contentToLocal(content);
  return localBounds().contains(local) && maskCovers(local);
}

}  // namespace plat
