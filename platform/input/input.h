#pragma once
// Input dispatch: hit tests top-down over the stage, touch focus, multitouch, keys.

#include <functional>
#include <map>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/input/events.h"

namespace plat {

class Group;

class Input : public DestroyListener {
 public:
  explicit Input(Group& stage);
  ~Input() override;

  // Real and scripted input both enter here. A tap made by a finger (touchId) whose touch an
  // object took reaches only that object and what is drawn over it: nothing beneath sees it.
  void tap(float x, float y, int touchId = -1);
  void touch(Phase phase, int id, float x, float y);
  void key(const KeyEvent& e);

  // Every later touch (of every finger, or of one finger when id >= 0) goes to obj; nullptr releases.
  void setFocus(DisplayObject* obj, int touchId = -1);
  DisplayObject* focus(int touchId = -1) const;
  // The object whose handler last consumed an event of this finger while it is down, or nullptr.
  DisplayObject* touchOwner(int touchId) const;
  // Whether the finger is down (its began seen, its end not yet).
  bool fingerDown(int touchId) const { return fingers_.count(touchId) != 0; }
  // Off: only the first finger down is delivered. Starts off.
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }
  // While blocked (scene transitions, modal pickers below the overlay) taps and touches reach nothing.
  void setBlocked(bool b) { blocked_ = b; }
  bool blocked() const { return blocked_; }
  // Where taps and touches are hit-tested (a modal overlay narrows it); nullptr means the stage.
  void setModalRoot(Group* root) { modal_ = root; }
  Group* modalRoot() const { return modal_; }

  // Screen-wide listeners, called after the objects under the finger did not consume the event.
  int addTouchListener(std::function<bool(const TouchEvent&)> f);
  void removeTouchListener(int id);
  // Key listeners, newest first; one that returns true consumes the key.
  int addKeyListener(std::function<bool(const KeyEvent&)> f);
  void removeKeyListener(int id);
  // Called with an unconsumed press of the back key: the runtime ends the app, unless the app
  // puts its own answer in place.
  void onUnhandledBack(std::function<void()> f) { unhandledBack_ = std::move(f); }

  void objectDestroyed(const DisplayObject& obj) override;

 private:
  struct FingerState {
    float xStart, yStart;
    unsigned long owner = 0;              // the object that last consumed one of its events
    std::vector<unsigned long> watchers;  // containers it went down in: they follow it anywhere
  };
  // One object in hit order: a container's interception, or an object's own handler.
  struct Candidate { unsigned long serial; bool intercept; };
  Group& root() const { return modal_ ? *modal_ : stage_; }
  bool collect(DisplayObject& o, Point p, bool forTouch, bool needHit, std::vector<Candidate>& out) const;
  bool deliver(FingerState& finger, TouchEvent& e);
  Group& stage_;
  Group* modal_ = nullptr;
  bool multitouch_ = false, blocked_ = false;
  DisplayObject* globalFocus_ = nullptr;
  std::map<int, DisplayObject*> fingerFocus_;
  std::map<int, FingerState> fingers_;
  int firstFinger_ = -1;
  std::pair<int, unsigned long> lastEnd_{-1, 0};  // the finger last lifted and the object that took its touch
  int nextListener_ = 1;
  std::vector<std::pair<int, std::function<bool(const TouchEvent&)>>> touchListeners_;
  std::vector<std::pair<int, std::function<bool(const KeyEvent&)>>> keyListeners_;
  std::function<void()> unhandledBack_;
};

}  // namespace plat
