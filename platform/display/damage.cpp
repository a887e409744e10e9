/*
 * Gathers the boxes to redraw between two calls of takeDamage, for one root at a time. A changed
 * object gives two boxes: its old one goes into pending at the first change, while its serial
 * waits in touched until takeDamage works out the new one. The root is set by takeDamage alone, so
 * before its first call rootSerial is 0 and nothing is recorded.
 */
#include "platform/display/damage.h"

#include <algorithm>
#include <unordered_set>

#include "platform/display/display_object.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace plat {

namespace {

unsigned long rootSerial = 0;  // the stage of the last take
bool everything = true;
std::vector<Bounds> pending;
// Objects changed since the last take: their boxes are taken again as they show then.
std::unordered_set<unsigned long> touched;

const DisplayObject* rootOf(const DisplayObject& o) {
  const DisplayObject* p = &o;
  while (p->parent()) p = p->parent();
  return p;
}

bool underRoot(const DisplayObject& o) { return rootSerial != 0 && rootOf(o)->serial() == rootSerial; }

bool visibleChain(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (!p->isVisible()) return false;
  return true;
}

// The flag any tells an empty union from a real box. Without it a box from 10 to 20 would join the
// default one at 0 and come out as 0 to 20.
void include(Bounds& acc, bool& any, const Bounds& b) {
  if (!any) {
    acc = b;
    any = true;
    return;
  }
  acc = {std::min(acc.xMin, b.xMin), std::min(acc.yMin, b.yMin), std::max(acc.xMax, b.xMax), std::max(acc.yMax, b.yMax)};
}

// Everything an object and the visible objects inside it draw, unclipped, in content units.
void collect(const DisplayObject& o, Bounds& acc, bool& any) {
  switch (o.kind()) {
    case Kind::Group:
    case Kind::Slider: {
      const auto& g = static_cast<const Group&>(o);
      for (std::size_t i = 0; i < g.numChildren(); ++i)
        if (g.child(i).isVisible()) collect(g.child(i), acc, any);
      return;
    }
    case Kind::ScrollView: include(acc, any, o.contentBox(o.localBounds())); return;  // it clips to its window
    default: include(acc, any, o.contentBox(drawnLocalBox(o))); return;
  }
}

// A scroll view shows nothing of its content outside its window.
bool clipByScrollViews(const DisplayObject& o, Bounds& b) {
  // The walk starts at the parent, as a scroll view's own window does not clip its own box. Nested
  // windows narrow the box in turn: 0 to 100 in a window from 20 to 60 leaves 20 to 60.
  for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
    if (p->kind() != Kind::ScrollView) continue;
    Bounds w = p->contentBox(p->localBounds());
    b = {std::max(b.xMin, w.xMin), std::max(b.yMin, w.yMin), std::min(b.xMax, w.xMax), std::min(b.yMax, w.yMax)};
    if (b.xMin >= b.xMax || b.yMin >= b.yMax) return false;
  }
  return true;
}

}  // namespace

Bounds drawnLocalBox(const DisplayObject& o) {
  Bounds b = o.localBounds();
  if (const auto* s = dynamic_cast<const Shape*>(&o); s && s->strokeWidth() > 0) {
    // Half the stroke lies outside the edge: a width of 4 on a box 100 wide gives 104.
    float h = s->strokeWidth() / 2;
    b = {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
  }
  return b;
}

bool drawnBounds(const DisplayObject& o, Bounds& out) {
  if (!visibleChain(o)) return false;
  bool any = false;
  collect(o, out, any);
  return any && clipByScrollViews(o, out);
}

Damage takeDamage(const DisplayObject& root) {
  Damage d;
  if (root.serial() != rootSerial || everything) {
    rootSerial = root.serial();
    everything = false;
    pending.clear();
    touched.clear();
    d.all = true;
    return d;
  }
  for (unsigned long serial : touched) {
    Bounds b;
    // An object destroyed since its change is no longer found here, but its old box is already in
    // pending.
    if (const DisplayObject* o = liveObject(serial); o && underRoot(*o) && drawnBounds(*o, b)) pending.push_back(b);
  }
  touched.clear();
  d.boxes.swap(pending);
  return d;
}

void damageAll() { everything = true; }

void damageBeforeChange(const DisplayObject& o) {
  // The root test comes first, so an object off the stage never enters touched.
  if (!underRoot(o) || !touched.insert(o.serial()).second) return;
  Bounds b;
  if (drawnBounds(o, b)) pending.push_back(b);
}

void damageNow(const DisplayObject& o) {
  Bounds b;
  if (underRoot(o) && drawnBounds(o, b)) pending.push_back(b);
}

void damageLocal(const DisplayObject& o, const Bounds& local) {
  if (!underRoot(o) || !visibleChain(o)) return;
  // The box is used as given, so the caller must already have widened it for a stroke.
  Bounds b = o.contentBox(local);
  if (clipByScrollViews(o, b)) pending.push_back(b);
}

}  // namespace plat
