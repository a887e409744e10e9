#pragma once
// Where a recording holds sound and where it is quiet, frame by frame.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat::speech {

// One entry per 10 ms frame of mono 16 kHz samples: true where the frame is loud well above the
// recording's quiet (its pauses and the room between words).
std::vector<bool> voicedFrames(std::span<const int16_t> samples);

// Frames [first, end).
struct FrameSpan {
  size_t first, end;
};
// The stretches of voiced frames, in order, with the short quiet inside words (a consonant's
// closure) taken into them.
std::vector<FrameSpan> soundedStretches(const std::vector<bool>& voiced);
// The share of frames first..last (inclusive) that are voiced.
double voicedShare(const std::vector<bool>& voiced, int first, int last);

}  // namespace plat::speech
