#pragma once
// Property animation for the whole app: the tween service and the simpler property transitions
// share one engine, stepped from the frame loop by the app clock.

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/time/clock.h"
#include "platform/time/easing.h"

namespace plat {

// Numeric fields an animation can drive.
enum class Prop { X, Y, Alpha, XScale, YScale, Rotation, MaskX, MaskY };

float getProp(const DisplayObject& obj, Prop p);
void setProp(DisplayObject& obj, Prop p, float v);

using TweenId = unsigned long;

struct TweenInfo {
  TweenId id;
  DisplayObject* target;
};

struct TweenSpec {
  std::vector<std::pair<Prop, float>> to;  // end values
  double durationS = 0.5;
  double delayS = 0;                        // negative counts as 0
  Easing easing = Easing::Linear;
  int repeat = 1;                           // times played; 0 = without end
  bool reflect = false;                     // every other play runs backwards
  std::function<void(const TweenInfo&)> onComplete;  // called once, after the end values are set
  std::shared_ptr<const Clock> clock;       // steps this tween instead of the animator's clock
};

class Animator : public DestroyListener {
 public:
  explicit Animator(const Clock& clock);
  ~Animator() override;

  // Starts at once: waits for the delay, then moves each field from its value at that moment.
  TweenId tween(DisplayObject& target, TweenSpec spec);
  // Property transition (milliseconds, default easing unless given).
  TweenId transitionTo(DisplayObject& target, std::vector<std::pair<Prop, float>> to, double durationMs,
                       double delayMs = 0, Easing easing = Easing::OutQuad,
                       std::function<void(const TweenInfo&)> onComplete = {});
  // Freezes a tween where its clock stands (or, on a clock still running out, where it will hold),
  // delay included; paused time does not count.
  void pause(TweenId id);
  void play(TweenId id);
  // Stops without calling the completion callback.
  void cancel(TweenId id);
  void cancelAllOn(const DisplayObject& target);
  bool running(TweenId id) const;   // exists and not finished (paused counts as running)
  bool paused(TweenId id) const;
  // Advances every tween to the clock's now; completion callbacks run here, on the event thread.
  void update();
  // True while some unpaused tween is under way, so the loop keeps drawing.
  bool busy() const;

  void objectDestroyed(const DisplayObject& obj) override;

 private:
  struct Anim;
  const Clock& clockOf(const Anim& a) const;
  void step(Anim& a, double now);
  const Clock& clock_;
  std::map<TweenId, std::unique_ptr<Anim>> anims_;
  TweenId next_ = 1;
};

}  // namespace plat
