#include "platform/time/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/time/clock.h"

namespace plat {

float getProp(const DisplayObject& obj, Prop p) {
  switch (p) {
    case Prop::X: return obj.x();
    case Prop::Y: return obj.y();
    case Prop::Alpha: return obj.alpha();
    case Prop::XScale: return obj.xScale();
    case Prop::YScale: return obj.yScale();
    case Prop::Rotation: return obj.rotation();
    case Prop::MaskX: return obj.mask() ? obj.mask()->x : 0;
    case Prop::MaskY: return obj.mask() ? obj.mask()->y : 0;
  }
  return 0;
}

void setProp(DisplayObject& obj, Prop p, float v) {
  switch (p) {
    case Prop::X: obj.setX(v); break;
    case Prop::Y: obj.setY(v); break;
    case Prop::Alpha: obj.setAlpha(v); break;
    case Prop::XScale: obj.setXScale(v); break;
    case Prop::YScale: obj.setYScale(v); break;
    case Prop::Rotation: obj.setRotation(v); break;
    case Prop::MaskX: obj.setMaskX(v); break;
    case Prop::MaskY: obj.setMaskY(v); break;
  }
}

struct Animator::Anim {
  TweenId id;
  DisplayObject* target;
  unsigned long serial;
  TweenSpec spec;
  std::vector<float> from;  // taken when the delay ends
  double activeMs = 0;      // unpaused time since creation
  double lastMs;            // clock time activeMs was last brought up to
  double holdMs = 0;        // while paused: the clock time the tween still runs up to
  bool paused = false;
  bool started = false;
};

Animator::Animator(const Clock& clock) : clock_(clock) { addDestroyListener(this); }

Animator::~Animator() { removeDestroyListener(this); }

const Clock& Animator::clockOf(const Anim& a) const { return a.spec.clock ? *a.spec.clock : clock_; }

TweenId Animator::tween(DisplayObject& target, TweenSpec spec) {
  TweenId id = next_++;
  auto a = std::make_unique<Anim>();
  a->id = id;
  a->target = &target;
  a->serial = target.serial();
  a->spec = std::move(spec);
  a->spec.delayS = std::max(0.0, a->spec.delayS);
  a->lastMs = clockOf(*a).nowMs();
  anims_.emplace(id, std::move(a));
  markFrameDirty();  // the loop must keep stepping while it runs
  return id;
}

TweenId Animator::transitionTo(DisplayObject& target, std::vector<std::pair<Prop, float>> to, double durationMs,
                               double delayMs, Easing easing, std::function<void(const TweenInfo&)> onComplete) {
  TweenSpec spec;
  spec.to = std::move(to);
  spec.durationS = durationMs / 1000.0;
  spec.delayS = delayMs / 1000.0;
  spec.easing = easing;
  spec.onComplete = std::move(onComplete);
  return tween(target, std::move(spec));
}

void Animator::pause(TweenId id) {
  auto it = anims_.find(id);
  if (it == anims_.end() || it->second->paused) return;
  Anim& a = *it->second;
  const Clock& clock = clockOf(a);
  double now = clock.nowMs();
  a.activeMs += now - a.lastMs;
  a.lastMs = now;
  a.holdMs = std::max(now, clock.holdMs());
  a.paused = true;
  if (a.holdMs > now) markFrameDirty();  // it runs on until its clock holds
}

void Animator::play(TweenId id) {
  auto it = anims_.find(id);
  if (it == anims_.end() || !it->second->paused) return;
  it->second->paused = false;
  it->second->lastMs = clockOf(*it->second).nowMs();
  markFrameDirty();
}

void Animator::cancel(TweenId id) { anims_.erase(id); }

void Animator::cancelAllOn(const DisplayObject& target) {
  unsigned long serial = target.serial();
  std::erase_if(anims_, [&](const auto& kv) { return kv.second->serial == serial; });
}

bool Animator::running(TweenId id) const { return anims_.count(id) != 0; }

bool Animator::paused(TweenId id) const {
  auto it = anims_.find(id);
  return it != anims_.end() && it->second->paused;
}

bool Animator::busy() const {
  return std::any_of(anims_.begin(), anims_.end(),
                     [](const auto& kv) { return !kv.second->paused || kv.second->lastMs < kv.second->holdMs; });
}

void Animator::update() {
  // Callbacks may start, cancel or pause tweens and destroy objects: walk the ids present now
  // and look each one up again; tweens started during this update wait for the next one.
  // Tweens of one reading share a clock: it is read once per update, not once per tween.
  const Clock* read = &clock_;
  double now = clock_.nowMs();
  std::vector<TweenId> ids;
  ids.reserve(anims_.size());
  for (const auto& kv : anims_) ids.push_back(kv.first);
  for (TweenId id : ids) {
    auto it = anims_.find(id);
    if (it == anims_.end()) continue;
    Anim& a = *it->second;
    if (a.paused && a.lastMs >= a.holdMs) continue;
    const Clock& clock = clockOf(a);
    if (&clock != read) {
      read = &clock;
      now = clock.nowMs();
    }
    if (a.paused) {
      // A clock that has stopped short of where it said it would hold holds here.
      const double upTo = std::min(now, a.holdMs);
      if (upTo <= a.lastMs) {
        a.holdMs = a.lastMs;
        continue;
      }
      step(a, upTo);
      continue;
    }
    step(a, now);
  }
}

void Animator::step(Anim& a, double now) {
  a.activeMs += now - a.lastMs;
  a.lastMs = now;
  if (!liveObject(a.serial)) {
    TweenId id = a.id;
    anims_.erase(id);
    return;
  }
  double delayMs = a.spec.delayS * 1000.0;
  if (a.activeMs < delayMs) return;
  if (!a.started) {
    a.started = true;
    a.from.clear();
    for (const auto& [prop, end] : a.spec.to) a.from.push_back(getProp(*a.target, prop));
  }
  double durMs = a.spec.durationS * 1000.0;
  double t = a.activeMs - delayMs;
  // A play of no length ends at once, whatever the repeat count.
  bool endless = a.spec.repeat <= 0 && durMs > 0;
  double total = durMs * std::max(1, a.spec.repeat);
  bool done = !endless && t >= total;

  long play;
  float frac;
  if (done) {
    play = durMs > 0 ? std::max(1, a.spec.repeat) - 1 : 0;
    frac = 1;
  } else {
    play = static_cast<long>(std::floor(t / durMs));
    frac = static_cast<float>((t - static_cast<double>(play) * durMs) / durMs);
  }
  bool backwards = a.spec.reflect && (play % 2 == 1);
  float share = ease(a.spec.easing, backwards ? 1 - frac : frac);
  for (std::size_t i = 0; i < a.spec.to.size(); ++i) {
    float from = a.from[i], to = a.spec.to[i].second;
    float v = share >= 1 ? to : share <= 0 ? from : from + (to - from) * share;
    setProp(*a.target, a.spec.to[i].first, v);
  }
  if (!done) return;

  TweenInfo info{a.id, a.target};
  auto onComplete = std::move(a.spec.onComplete);
  anims_.erase(info.id);  // a is gone from here on
  if (onComplete) onComplete(info);
}

void Animator::objectDestroyed(const DisplayObject& obj) { cancelAllOn(obj); }

}  // namespace plat
