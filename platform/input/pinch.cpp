#include "platform/input/pinch.h"

#include <cmath>
#include <numbers>

#include "platform/display/group.h"

namespace plat {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
// Below this a finger is on the centroid itself: its distance and angle have no meaning.
constexpr float kOnCentroid = 1e-4f;

// The signed difference between two angles taken the shorter way, within [-180, 180].
float shorterTurn(float to, float from) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

PinchRotate::PinchRotate() { addDestroyListener(this); }

PinchRotate::~PinchRotate() { removeDestroyListener(this); }

void PinchRotate::objectDestroyed(const DisplayObject& obj) { kept_.erase(obj.serial()); }

void PinchRotate::apply(DisplayObject& obj, const std::vector<TouchPoint>& points, bool noRotation,
                        bool noScaling) {
  auto it = kept_.find(obj.serial());
  if (it != kept_.end() && (points.empty() || it->second.points.size() != points.size())) {
    kept_.erase(it);
    it = kept_.end();
  }
  if (points.empty()) return;

  // The object moves in its parent's units, so the fingers are worked out there.
  std::vector<Point> local;
  local.reserve(points.size());
  for (const TouchPoint& p : points) local.push_back(obj.parent() ? obj.parent()->contentToLocal({p.x, p.y}) : Point{p.x, p.y});
  Point c;
  for (const Point& p : local) c.x += p.x, c.y += p.y;
  c.x /= static_cast<float>(local.size());
  c.y /= static_cast<float>(local.size());
  State now{c, {}};
  for (std::size_t i = 0; i < local.size(); ++i) {
    const float dx = local[i].x - c.x, dy = local[i].y - c.y;
    now.points.push_back({points[i].id, std::hypot(dx, dy), std::atan2(dy, dx) * kDegrees});
  }

  if (it == kept_.end()) {
    kept_.emplace(obj.serial(), std::move(now));
    return;
  }

  const State& before = it->second;
  Point ref{obj.x() + c.x - before.centroid.x, obj.y() + c.y - before.centroid.y};
  float factor = 1, turn = 0;
  if (now.points.size() >= 2) {
    float ratios = 0, turns = 0;
    for (const Kept& p : now.points) {
      float ratio = 1, diff = 0;
      for (const Kept& k : before.points) {
        if (k.id != p.id) continue;
        // A finger on the centroid now or before has no scale or angle to give: it counts as
        // unchanged, which also keeps a sticker from collapsing to nothing for good.
        if (k.distance > kOnCentroid && p.distance > kOnCentroid) {
          ratio = p.distance / k.distance;
          diff = shorterTurn(p.angle, k.angle);
        }
        break;
      }
      ratios += ratio;
      turns += diff;
    }
    factor = ratios / static_cast<float>(now.points.size());
    turn = turns / static_cast<float>(now.points.size());
  }
  if (noScaling) factor = 1;
  if (noRotation) turn = 0;

  const float rad = turn / kDegrees;
  const float dx = (ref.x - c.x) * factor, dy = (ref.y - c.y) * factor;
  obj.setPosition(c.x + dx * std::cos(rad) - dy * std::sin(rad), c.y + dx * std::sin(rad) + dy * std::cos(rad));
  obj.setRotation(obj.rotation() + turn);
  obj.setScale(obj.xScale() * factor, obj.yScale() * factor);
  it->second = std::move(now);
}

}  // namespace plat
