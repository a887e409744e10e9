#pragma once
// A recording as the aligner hears it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/result.h"

namespace plat::speech {

// The longest recording read: ten minutes, far past any page's reading.
inline constexpr double kMaxSpeechSeconds = 600;

// Mono 16 kHz samples of a sound file (AIFF, WAV, or any format libsndfile reads). Fails with why
// when the file cannot be read (a FIFO or device in its place is never waited on), holds no
// sound, or runs past kMaxSpeechSeconds.
Result<std::vector<int16_t>> readSpeechSamples(const std::string& path);

}  // namespace plat::speech
