#include "app/shell/leave_question.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/time/animator.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRingSegments = 40;
constexpr double kFadeInMs = 150, kDrainMs = 200;
constexpr plat::Color kRingFill{0.93f, 0.42f, 0.2f, 1};

// A play triangle pointing right inside a box of that height, filled by one thick zigzag line
// (a line's joins are round, so its corners come out soft like the app's other buttons).
plat::Polyline* addPlayTriangle(plat::Group& parent, float height, plat::Color colour) {
  const float half = height / 2, left = -height * 0.38f, tip = height * 0.5f, stroke = height * 0.16f;
  const float inset = stroke / 2, step = stroke * 0.6f;
  // Half the triangle's height at x, inside its edges by the stroke's half width.
  auto reach = [&](float x) { return std::max(0.0f, half * (tip - x) / (tip - left) - inset); };
  const float first = left + inset, last = tip - inset * 2.2f;
  // The outline first, for clean edges, then strokes up and down to fill it.
  auto* line = parent.add<plat::Polyline>(plat::Point{first, -reach(first)}, plat::Point{last, 0});
  line->append({first, reach(first)});
  line->append({first, -reach(first)});
  bool down = true;
  for (float x = first + step; x < last; x += step, down = !down) {
    line->append({x, down ? -reach(x) : reach(x)});
    line->append({x, down ? reach(x) : -reach(x)});
  }
  line->setStroke(colour, stroke);
  line->setHitTestable(false);
  return line;
}

class LeaveQuestion : public std::enable_shared_from_this<LeaveQuestion> {
 public:
  explicit LeaveQuestion(plat::Runtime& rt) : rt_(rt) {}

  // The back key has gone down and nothing took it: show the question, already filling.
  void open() {
    if (!root()) build();
    startHold();
  }

 private:
  plat::Group* root() const { return rootSerial_ ? static_cast<plat::Group*>(plat::liveObject(rootSerial_)) : nullptr; }

  void build() {
    const float w = rt_.config().viewport.contentWidth, h = rt_.config().viewport.contentHeight;
    const float cx = w / 2, cy = h / 2;
    auto* root = rt_.stage().add<plat::Group>();
    root->setName("leaveQuestion");
    rootSerial_ = root->serial();
    // Over the strips beside a letterboxed content area as well; it takes every tap and touch.
    auto* backdrop = root->add<plat::Rect>(w + 400, h + 400);
    backdrop->setName("backdrop");
    backdrop->setPosition(cx, cy);
    backdrop->setFill({0.05f, 0.07f, 0.15f, 0.78f});
    std::weak_ptr<LeaveQuestion> weak = weak_from_this();
    auto dismissOnTap = [weak](const plat::TapEvent&) {
      if (auto q = weak.lock()) q->close();
      return true;
    };
    backdrop->onTap(dismissOnTap);
    backdrop->onTouch([](const plat::TouchEvent&) { return true; });

    auto* panel = root->add<plat::RoundedRect>(w * 0.84f, h * 0.72f, 22);
    panel->setName("panel");
    panel->setPosition(cx, cy);
    panel->setFill({1, 0.97f, 0.88f, 1});
    panel->setStroke({0.35f, 0.55f, 0.85f, 1}, 4);
    panel->setHitTestable(false);

    // The child's way out, the biggest thing on it.
    auto* stay = root->add<plat::Group>();
    stay->setName("stay");
    stay->setPosition(cx - w * 0.19f, cy);
    const float r = h * 0.24f;
    auto* disc = stay->add<plat::Circle>(r);
    disc->setFill({0.3f, 0.72f, 0.35f, 1});
    disc->setStroke({1, 1, 1, 1}, 5);
    disc->onTap(dismissOnTap);
    auto* play = addPlayTriangle(*stay, r * 0.95f, {1, 1, 1, 1});
    play->setX(r * 0.08f);  // the eye finds a triangle's centre nearer its broad side

    // The parent's: the back key, in a ring that fills while it is held.
    auto* leave = root->add<plat::Group>();
    leave->setName("leave");
    leave->setPosition(cx + w * 0.21f, cy - h * 0.05f);
    leave->setHitTestable(false);
    const float ring = h * 0.13f, ringWidth = h * 0.025f;
    auto* track = leave->add<plat::Circle>(ring);
    track->setName("track");
    track->setFill({0, 0, 0, 0});
    track->setStroke({0.82f, 0.82f, 0.82f, 1}, ringWidth);
    auto* pieces = leave->add<plat::Group>();
    pieces->setName("ring");
    segments_.clear();
    for (int i = 0; i < kRingSegments; ++i) {
      // Clockwise from the top, each piece reaching its neighbour's start so that no seam shows.
      const float a0 = -kPi / 2 + 2 * kPi * static_cast<float>(i) / kRingSegments;
      const float a1 = a0 + 2 * kPi / kRingSegments;
      auto at = [&](float a) { return plat::Point{ring * std::cos(a), ring * std::sin(a)}; };
      auto* piece = pieces->add<plat::Polyline>(at(a0), at((a0 + a1) / 2));
      piece->append(at(a1));
      piece->setStroke(kRingFill, ringWidth);
      piece->setAlpha(0);
      segments_.push_back(piece->serial());
    }
    auto* key = leave->add<plat::RoundedRect>(ring * 1.1f, ring * 0.78f, ring * 0.16f);
    key->setName("backKey");
    key->setFill({1, 1, 1, 1});
    key->setStroke({0.55f, 0.55f, 0.6f, 1}, 2);
    auto* esc = leave->add<plat::Text>("Esc", "PebbleType", ring * 0.42f);
    esc->setColor({0.2f, 0.2f, 0.25f, 1});
    auto* hint = leave->add<plat::Text>("hold to close pebblelite", "PebbleType", h * 0.042f);
    hint->setName("hint");
    hint->setColor({0.3f, 0.3f, 0.36f, 1});
    hint->setY(ring + ringWidth + h * 0.06f);

    root->setAlpha(0);
    rt_.animator().transitionTo(*root, {{plat::Prop::Alpha, 1.0f}}, kFadeInMs);
    // Only the question takes input while it is up, and no key reaches the screen below.
    rt_.input().setModalRoot(root);
    keyListener_ = rt_.input().addKeyListener([weak](const plat::KeyEvent& e) {
      auto q = weak.lock();
      return q && q->key(e);
    });
  }

  bool key(const plat::KeyEvent& e) {
    if (!root()) return false;
    if (e.name == "back") {
      e.down ? startHold() : stopHold();
    } else if (e.down) {
      close();
    }
    return true;
  }

  void startHold() {
    stopFilling();
    const double each = kLeaveHoldMs / kRingSegments;
    for (int i = 0; i < kRingSegments; ++i) {
      auto* piece = plat::liveObject(segments_[static_cast<std::size_t>(i)]);
      if (!piece) return;
      piece->setAlpha(0);
      std::function<void(const plat::TweenInfo&)> done;
      if (i == kRingSegments - 1) done = [weak = weak_from_this()](const plat::TweenInfo&) {
          if (auto q = weak.lock()) q->leave();
        };
      filling_.push_back(rt_.animator().transitionTo(*piece, {{plat::Prop::Alpha, 1.0f}}, each, each * i,
                                                     plat::Easing::Linear, std::move(done)));
    }
  }

  // Let go too soon: the ring empties and the question stays for the next try.
  void stopHold() {
    stopFilling();
    for (unsigned long serial : segments_)
      if (auto* piece = plat::liveObject(serial); piece && piece->alpha() > 0)
        filling_.push_back(rt_.animator().transitionTo(*piece, {{plat::Prop::Alpha, 0.0f}}, kDrainMs));
  }

  void stopFilling() {
    for (plat::TweenId id : filling_) rt_.animator().cancel(id);
    filling_.clear();
  }

  // Dismissed, or the parent's answer: the screen below takes input again.
  void close() {
    stopFilling();
    rt_.input().removeKeyListener(keyListener_);
    keyListener_ = 0;
    plat::Group* root = this->root();
    rootSerial_ = 0;
    segments_.clear();
    if (!root) return;
    if (rt_.input().modalRoot() == root) rt_.input().setModalRoot(nullptr);
    // The tap that closes it is still being handed to its objects: hidden now, gone next turn.
    root->setVisible(false);
    const unsigned long serial = root->serial();
    rt_.post([serial] {
      if (auto* gone = plat::liveObject(serial)) gone->removeSelf();
    });
  }

  void leave() {
    close();
    rt_.requestExit();  // the exit event: the settings are saved, as on a window close
  }

  plat::Runtime& rt_;
  unsigned long rootSerial_ = 0;
  std::vector<unsigned long> segments_;
  std::vector<plat::TweenId> filling_;
  int keyListener_ = 0;
};

}  // namespace

void askBeforeLeaving(plat::Runtime& rt) {
  auto question = std::make_shared<LeaveQuestion>(rt);
  rt.input().onUnhandledBack([question] { question->open(); });
}

}  // namespace app
