/*
 * Clamps t to 0 or 1 outside that range, then shapes it; InOutExpo alone would give about 0.0005
 * just above 0.
 */
#include "platform/time/easing.h"

#include <cmath>

namespace plat {

float ease(Easing e, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Easing::Linear:
      return t;
    case Easing::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2 * t - 1));
      return 1 - 0.5f * std::pow(2.0f, -10.0f * (2 * t - 1));
    case Easing::OutQuad:
      return 1 - (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace plat
