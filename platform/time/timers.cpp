#include "platform/time/timers.h"

#include <algorithm>
#include <vector>

#include "platform/time/clock.h"

namespace plat {

Timers::Timers(const Clock& clock) : clock_(clock) { addDestroyListener(this); }

Timers::~Timers() { removeDestroyListener(this); }

TimerId Timers::after(double delayMs, std::function<void()> f, const DisplayObject* owner) {
  TimerId id = next_++;
  double due = clock_.nowMs() + std::max(0.0, delayMs);
  auto key = std::make_pair(due, id);
  queue_.emplace(key, Entry{due, std::move(f), owner ? owner->serial() : 0});
  index_.emplace(id, key);
  return id;
}

void Timers::cancel(TimerId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  queue_.erase(it->second);
  index_.erase(it);
}

bool Timers::pending(TimerId id) const { return index_.count(id) != 0; }

void Timers::update() {
  // Only timers already due when the update starts fire: one that a callback sets for "now"
  // waits for the next update, so a callback re-arming itself cannot spin this loop.
  double now = clock_.nowMs();
  std::vector<std::pair<double, TimerId>> due;
  for (auto it = queue_.begin(); it != queue_.end() && it->first.first <= now; ++it) due.push_back(it->first);
  for (const auto& key : due) {
    auto it = queue_.find(key);
    if (it == queue_.end()) continue;  // cancelled by an earlier callback
    Entry e = std::move(it->second);
    queue_.erase(it);
    index_.erase(key.second);
    if (e.owner != 0 && !liveObject(e.owner)) continue;
    if (e.f) e.f();
  }
}

std::optional<double> Timers::nextDueMs() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

void Timers::objectDestroyed(const DisplayObject& obj) {
  unsigned long serial = obj.serial();
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->second.owner == serial) {
      index_.erase(it->first.second);
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat
