#pragma once
// The pinch-and-rotate routine: moves, scales and turns a display object by the fingers on it.
// It keeps, per object, the touch points of its previous call and works each call out from them.

#include <map>
#include <vector>

#include "platform/display/display_object.h"

namespace plat {

// One finger of a gesture, in content coordinates.
struct TouchPoint {
  float x = 0, y = 0;
  int id = 0;
};

class PinchRotate : public DestroyListener {
 public:
  PinchRotate();
  ~PinchRotate() override;
  PinchRotate(const PinchRotate&) = delete;
  PinchRotate& operator=(const PinchRotate&) = delete;

  // An empty list only resets obj; a first call (or one with another number of points) records the
  // points as the start; later calls move obj by the centroid's change and, with two or more points,
  // scale and turn it about the centroid.
  void apply(DisplayObject& obj, const std::vector<TouchPoint>& points, bool noRotation = false,
             bool noScaling = false);
  // Whether a start is recorded for obj.
  bool tracking(const DisplayObject& obj) const { return kept_.count(obj.serial()) != 0; }

  void objectDestroyed(const DisplayObject& obj) override;

 private:
  struct Kept {
    int id;
    float distance, angle;  // from the centroid; degrees, clockwise on screen
  };
  struct State {
    Point centroid;
    std::vector<Kept> points;
  };
  std::map<unsigned long, State> kept_;
};

}  // namespace plat
