#include "platform/input/input.h"

#include <algorithm>

#include "platform/display/group.h"

namespace plat {

Input::Input(Group& stage) : stage_(stage) { addDestroyListener(this); }

Input::~Input() { removeDestroyListener(this); }

// Appends the objects under p in the order they get the event (topmost first; a container's
// interception before everything inside it, its own handler after); returns whether p hits o.
bool Input::collect(DisplayObject& o, Point p, bool forTouch, std::vector<Candidate>& out) const {
  if (!o.isVisible() || !o.isHitTestable()) return false;
  auto* g = dynamic_cast<Group*>(&o);
  if (!g) {
    if (!o.hitTest(p)) return false;
    if (forTouch ? o.hasTouchHandler() : o.hasTapHandler()) out.push_back({o.serial(), false});
    return true;
  }
  if (!g->clipContains(p)) return false;
  if (g->hitByOwnBox()) out.push_back({g->serial(), true});
  bool hit = g->hitByOwnBox();
  for (std::size_t i = g->numChildren(); i-- > 0;) hit = collect(g->child(i), p, forTouch, out) || hit;
  if (hit && (forTouch ? g->hasTouchHandler() : g->hasTapHandler())) out.push_back({g->serial(), false});
  return hit;
}

void Input::tap(float x, float y) {
  if (blocked_) return;
  std::vector<Candidate> order;
  collect(root(), {x, y}, false, order);
  TapEvent e{x, y, nullptr};
  for (const Candidate& c : order) {
    // An earlier handler may have destroyed anything, the stage's content included.
    DisplayObject* o = liveObject(c.serial);
    if (!o) continue;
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
  auto [it, fresh] = fingers_.try_emplace(id, FingerState{x, y});
  if (phase == Phase::Began && !fresh) it->second = FingerState{x, y};
  TouchEvent e;
  e.phase = phase;
  e.id = id;
  e.x = x;
  e.y = y;
  e.xStart = it->second.xStart;
  e.yStart = it->second.yStart;

  if (!blocked_) {
    DisplayObject* target = focus(id);
    if (!target) target = globalFocus_;
    if (target)
      deliverToFocus(*target, e);
    else if (!deliverByHitTest(e)) {
      auto listeners = touchListeners_;  // a listener may add or remove listeners
      for (auto& [lid, f] : listeners)
        if (f(e)) break;
    }
  }
  if (ending) {
    fingers_.erase(id);
    fingerFocus_.erase(id);
  }
}

bool Input::deliverToFocus(DisplayObject& target, TouchEvent& e) {
  // Containers around the focused object (and the object itself) still see the touch first,
  // so a scroll view can turn a touch on its content into a drag.
  std::vector<unsigned long> chain;
  for (DisplayObject* o = &target; o; o = o->parent()) chain.push_back(o->serial());
  unsigned long targetSerial = target.serial();
  for (auto s = chain.rbegin(); s != chain.rend(); ++s) {
    DisplayObject* o = liveObject(*s);
    if (o && o->interceptTouch(e, *this)) return true;
  }
  DisplayObject* t = liveObject(targetSerial);
  if (!t) return false;
  e.target = t;
  bool consumed = t->dispatchTouch(e);
  if (consumed) {
    auto f = fingers_.find(e.id);
    if (f != fingers_.end()) f->second.owner = targetSerial;
  }
  return consumed;
}

bool Input::deliverByHitTest(TouchEvent& e) {
  std::vector<Candidate> order;
  collect(root(), {e.x, e.y}, true, order);
  for (const Candidate& c : order) {
    DisplayObject* o = liveObject(c.serial);
    if (!o) continue;
    if (c.intercept) {
      if (o->interceptTouch(e, *this)) return true;
      continue;
    }
    e.target = o;
    if (o->dispatchTouch(e)) {
      auto f = fingers_.find(e.id);
      if (f != fingers_.end()) f->second.owner = c.serial;
      return true;
    }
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
