#pragma once
// One-shot timers on the app clock, cancellable, and tied to a display object when given one.

#include <functional>
#include <map>
#include <optional>

#include "platform/display/display_object.h"

namespace plat {

class Clock;
using TimerId = unsigned long;

class Timers : public DestroyListener {
 public:
  explicit Timers(const Clock& clock);
  ~Timers() override;
  // Calls f once, delayMs from now; cancelled by itself if owner is destroyed first.
  TimerId after(double delayMs, std::function<void()> f, const DisplayObject* owner = nullptr);
  // Cancelling an unknown or fired timer does nothing.
  void cancel(TimerId id);
  bool pending(TimerId id) const;
  // Fires every timer due by now, in due order.
  void update();
  // When the next timer is due, for the loop's sleep.
  std::optional<double> nextDueMs() const;

  void objectDestroyed(const DisplayObject& obj) override;

 private:
  struct Entry { double due; std::function<void()> f; unsigned long owner; };
  const Clock& clock_;
  std::multimap<std::pair<double, TimerId>, Entry> queue_;
  std::map<TimerId, std::pair<double, TimerId>> index_;
  TimerId next_ = 1;
};

}  // namespace plat
