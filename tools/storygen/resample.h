#pragma once
// Doubling the sample rate (espeak-ng's 22050 Hz to the mixer's 44100 Hz) without delay.

#include <cstdint>
#include <vector>

namespace storygen {

// Upsamples by two with a symmetric windowed-sinc interpolator: sample n lands on 2n exactly.
std::vector<std::int16_t> doubleRate(const std::vector<std::int16_t>& in);

}  // namespace storygen
