#pragma once
// Integrated loudness of mono speech as broadcast meters measure it (ITU-R BS.1770:
// K-weighting, 400 ms blocks overlapping by 75 %, absolute and relative gates).

#include <vector>

namespace storygen {

// Loudness in LUFS of mono samples (-1..1) at `rate` Hz; -70 or lower when nothing passes the gates.
double integratedLoudness(const std::vector<float>& samples, int rate);

// Brings every peak down to at most ceiling with a smooth gain that dips around it (a 10 ms
// hold and a 10 ms ramp on each side, too slow to be heard as distortion in speech).
void limitPeaks(std::vector<float>& samples, int rate, float ceiling);

// The largest absolute sample value.
float peakOf(const std::vector<float>& samples);

}  // namespace storygen
