#pragma once
// A recording as the aligner hears it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::speech {

// The longest recording read: ten minutes, far past any page's reading.
inline constexpr double kMaxSpeechSeconds = 600;

// Mono 16 kHz samples of a sound file (AIFF, WAV, or any format libsndfile reads); nothing when
// the file cannot be read or runs past kMaxSpeechSeconds.
std::optional<std::vector<int16_t>> readSpeechSamples(const std::string& path);

}  // namespace plat::speech
