#pragma once
// Easing curves: the share of the way done at time fraction t in [0, 1].

namespace plat {

enum class Easing { Linear, InOutExpo, OutQuad };

float ease(Easing e, float t);

}  // namespace plat
