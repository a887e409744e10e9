#pragma once
// Encodes PCM to MP3 with lame, at the mixer's rate, keeping the LAME/Xing tag in the first
// frame so that decoders trim the encoder delay and padding (a sound then starts and ends
// exactly where its samples do).

#include <string>
#include <vector>

namespace sound {

inline constexpr int kSampleRate = 44100;  // the rate the app's mixer plays at

// Writes left/right samples (-1..1, same length; right may be empty for mono) to path.
// Returns an error text, empty on success.
std::string writeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                     int vbrQuality = 3);

}  // namespace sound
