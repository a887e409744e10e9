/*
 * Draws a ring of dots, from faint to solid, and turns it stepwise on a timer. The group's
 * visibility is the running state: show() sets it and calls turn(), which re-arms itself until
 * hide() clears it.
 */
#include "platform/media/overlay/busy_sign.h"

#include <cmath>

#include "platform/display/shapes.h"

namespace plat {

namespace {
constexpr int kDots = 8;
constexpr double kStepMs = 90;
}  // namespace

BusySign::BusySign(Group& parent, Timers* timers, float x, float y, float size) : timers_(timers) {
  group_ = parent.add<Group>();
  group_->setName("busy");
  group_->setPosition(x, y);
  group_->setHitTestable(false);
  auto* pad = group_->add<RoundedRect>(size, size, size * 0.2f);
  pad->setFill({0, 0, 0, 0.6f});
  for (int i = 0; i < kDots; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / kDots;
    auto* dot = group_->add<Circle>(size * 0.07f);
    dot->setPosition(std::cos(a) * size * 0.3f, std::sin(a) * size * 0.3f);
    dot->setFill({1, 1, 1, 0.25f + 0.75f * static_cast<float>(i) / (kDots - 1)});
  }
  group_->setVisible(false);
}

void BusySign::show() {
  // A second call would start a second chain of timers, and timer_ can cancel just one.
  if (shown()) return;
  group_->setVisible(true);
  turn();
}

// Leaves the group alone: the parent owns it and may have removed it already.
BusySign::~BusySign() {
  if (timers_) timers_->cancel(timer_);
}

void BusySign::hide() {
  if (timers_) timers_->cancel(timer_);
  group_->setVisible(false);
}

bool BusySign::shown() const { return group_->isVisible(); }

void BusySign::turn() {
  if (!timers_ || !shown()) return;
  // Bound to the group too: the timer goes with it when the picker is taken down.
  timer_ = timers_->after(kStepMs, [this] {
    if (!shown()) return;
    // One step equals the dot spacing, 45 degrees, so a full turn takes 8 x 90 = 720 ms.
    group_->setRotation(group_->rotation() + 360.0f / kDots);
    turn();
  }, group_);
}

}  // namespace plat
