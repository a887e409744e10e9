#include "platform/input/input.h"

#include <algorithm>

#include "platform/display/group.h"

namespace plat {

Input::Input(Group& stage) : stage_(stage) { addDestroyListener(this); }

Input::~Input() { removeDestroyListener(this); }

// Appends the objects under p in the order they get the event (topmost first; a container's
// interception before everything inside it, its own handler after). Returns whether p hits o,
// which is only worked out where it matters (for o's handler or a group's above it), so a layer
// of thousands of painted dots without handlers costs one visit each and no hit test.
bool Input::collect(DisplayObject& o, Point p, bool forTouch, bool needHit, std::vector<Candidate>& out) const {
  if (!o.isVisible() || !o.isHitTestable()) return false;
  bool handles = forTouch ? o.hasTouchHandler() : o.hasTapHandler();
  auto* g = dynamic_cast<Group*>(&o);
  if (!g) {
    if (!handles && !needHit) return false;
    if (!o.hitTest(p)) return false;
    if (handles) out.push_back({o.serial(), false});
    return true;
  }
  if (!g->clipContains(p)) return false;
  bool hit = g->hitByOwnBox();
  if (hit) out.push_back({g->serial(), true});
  for (std::size_t i = g->numChildren(); i-- > 0;)
    hit = collect(g->child(i), p, forTouch, needHit || handles, out) || hit;
  if (hit && handles) out.push_back({g->serial(), false});
  return hit;
}

void Input::tap(float x, float y, int touchId) {
  const unsigned long took = touchId >= 0 && lastEnd_.first == touchId ? lastEnd_.second : 0;
  lastEnd_ = {-1, 0};
  if (blocked_) return;
  // What took the touch may have gone with it (a sticker dropped on the trash): then nothing
  // under the finger is tapped either.
  DisplayObject* owner = took ? liveObject(took) : nullptr;
  if (took && !owner) return;
  std::vector<Candidate> order;
  collect(root(), {x, y}, false, false, order);
  TapEvent e{x, y, nullptr};
  for (const Candidate& c : order) {
    // An earlier handler may have destroyed anything, the stage's content included.
    DisplayObject* o = liveObject(c.serial);
    if (!o) continue;
    if (owner && o != owner && !drawnOver(*o, *owner) && !(c.intercept && holds(*o, *owner))) continue;
    if (c.intercept) {
      if (o->interceptTap(e)) return;
      continue;
    }
    e.target = o;
    if (o->dispatchTap(e)) return;
  }
}

void Input::touch(Phase phase, int id, float x, float y) {
  bool ending = phase == Phase::Ended || phase == Phase::Cancelled;
  if (!multitouch_) {
    if (firstFinger_ < 0 && phase == Phase::Began) firstFinger_ = id;
    if (id != firstFinger_) return;
    if (ending) firstFinger_ = -1;
  }
  auto [it, fresh] = fingers_.try_emplace(id, FingerState{x, y, 0, {}});
  if (phase == Phase::Began && !fresh) it->second = FingerState{x, y, 0, {}};
  TouchEvent e;
  e.phase = phase;
  e.id = id;
  e.x = x;
  e.y = y;
  e.xStart = it->second.xStart;
  e.yStart = it->second.yStart;

  if (!blocked_ && !deliver(it->second, e)) {
    auto listeners = touchListeners_;  // a listener may add or remove listeners
    for (auto& [lid, f] : listeners)
      if (f(e)) break;
  }
  if (ending) {
    auto f = fingers_.find(id);
    lastEnd_ = {id, f == fingers_.end() ? 0 : f->second.owner};
    fingers_.erase(id);
    fingerFocus_.erase(id);
  }
}

// Containers see a touch before anything inside them: first those the finger went down in
// (a scroll view follows its drag off its own box), then those around the focused object, or
// those under the finger; then the focused object, or the objects under the finger top-down.
bool Input::deliver(FingerState& finger, TouchEvent& e) {
  std::vector<unsigned long> asked;
  auto intercepts = [&](unsigned long serial) {
    if (std::find(asked.begin(), asked.end(), serial) != asked.end()) return false;
    asked.push_back(serial);
    DisplayObject* o = liveObject(serial);
    return o && o->interceptTouch(e, *this);
  };
  auto consumedBy = [&](unsigned long serial) {
    DisplayObject* o = liveObject(serial);
    if (!o) return false;
    e.target = o;
    if (!o->dispatchTouch(e)) return false;
    // The finger's state may be gone if the handler lifted it through a nested call.
    if (auto f = fingers_.find(e.id); f != fingers_.end()) f->second.owner = serial;
    return true;
  };

  std::vector<unsigned long> watchers = e.phase == Phase::Began ? std::vector<unsigned long>{} : finger.watchers;
  for (unsigned long w : watchers)
    if (intercepts(w)) return true;

  DisplayObject* target = focus(e.id);
  if (!target) target = globalFocus_;
  if (target) {
    std::vector<unsigned long> chain;
    for (DisplayObject* o = target; o; o = o->parent()) chain.push_back(o->serial());
    unsigned long targetSerial = target->serial();
    for (auto s = chain.rbegin(); s != chain.rend(); ++s)
      if (intercepts(*s)) return true;
    return consumedBy(targetSerial);
  }

  std::vector<Candidate> order;
  collect(root(), {e.x, e.y}, true, false, order);
  if (e.phase == Phase::Began) {
    finger.watchers.clear();
    for (const Candidate& c : order)
      if (c.intercept) finger.watchers.push_back(c.serial);
  }
  for (const Candidate& c : order) {
    if (c.intercept ? intercepts(c.serial) : consumedBy(c.serial)) return true;
  }
  return false;
}

void Input::key(const KeyEvent& e) {
  auto listeners = keyListeners_;
  for (auto l = listeners.rbegin(); l != listeners.rend(); ++l)
    if (l->second(e)) return;
  if (e.down && e.name == "back" && unhandledBack_) unhandledBack_();
}

void Input::setFocus(DisplayObject* obj, int touchId) {
  if (touchId < 0) {
    globalFocus_ = obj;
  } else if (obj) {
    fingerFocus_[touchId] = obj;
  } else {
    fingerFocus_.erase(touchId);
  }
}

DisplayObject* Input::focus(int touchId) const {
  if (touchId < 0) return globalFocus_;
  auto it = fingerFocus_.find(touchId);
  return it == fingerFocus_.end() ? nullptr : it->second;
}

DisplayObject* Input::touchOwner(int touchId) const {
  auto it = fingers_.find(touchId);
  return it == fingers_.end() || it->second.owner == 0 ? nullptr : liveObject(it->second.owner);
}

int Input::addTouchListener(std::function<bool(const TouchEvent&)> f) {
  int id = nextListener_++;
  touchListeners_.emplace_back(id, std::move(f));
  return id;
}

void Input::removeTouchListener(int id) {
  std::erase_if(touchListeners_, [id](const auto& l) { return l.first == id; });
}

int Input::addKeyListener(std::function<bool(const KeyEvent&)> f) {
  int id = nextListener_++;
  keyListeners_.emplace_back(id, std::move(f));
  return id;
}

void Input::removeKeyListener(int id) {
  std::erase_if(keyListeners_, [id](const auto& l) { return l.first == id; });
}

void Input::objectDestroyed(const DisplayObject& obj) {
  if (globalFocus_ == &obj) globalFocus_ = nullptr;
  if (modal_ == &obj) modal_ = nullptr;
  std::erase_if(fingerFocus_, [&](const auto& kv) { return kv.second == &obj; });
}

}  // namespace plat
