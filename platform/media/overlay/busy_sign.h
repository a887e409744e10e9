#pragma once
// A small turning ring of dots that says "working on it" while a picker waits for a worker.

#include "platform/display/group.h"
#include "platform/time/timers.h"

namespace plat {

// Adds the sign, hidden, to parent at (x, y); while shown it turns on the timers.
class BusySign {
 public:
  BusySign(Group& parent, Timers* timers, float x, float y, float size);
  ~BusySign();
  BusySign(const BusySign&) = delete;
  BusySign& operator=(const BusySign&) = delete;
  void show();
  void hide();
  bool shown() const;

 private:
  void turn();
  Group* group_;
  Timers* timers_;
  TimerId timer_ = 0;
};

}  // namespace plat
