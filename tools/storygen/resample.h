#pragma once
// Changing the sample rate of speech (the voice's 32000 Hz to the mixer's 44100 Hz) without delay.

#include <vector>

namespace storygen {

// Resamples by the ratio to/from with a Kaiser-windowed sinc low-pass below the lower Nyquist
// frequency: output sample n is the signal at input time n * from / to exactly, so timings
// carry over by scaling alone. The result holds round(size * to / from) samples.
std::vector<float> resample(const std::vector<float>& in, int from, int to);

}  // namespace storygen
