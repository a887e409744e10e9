#pragma once
// Encodes PCM to MP3 with lame, at the mixer's rate, keeping the LAME/Xing tag in the first
// frame so that decoders trim the encoder delay and padding (a sound then starts and ends
// exactly where its samples do).

#include <string>
#include <vector>

namespace sound {

inline constexpr int kSampleRate = 44100;  // the rate the app's mixer plays at

struct Mp3 {
  std::vector<unsigned char> bytes;
  std::string error;  // empty on success
};

// Encodes left/right samples (-1..1, same length; right may be empty for mono) at kSampleRate;
// vbrQuality is lame's VBR scale, 0 best to 9 smallest.
Mp3 encodeMp3(const std::vector<float>& left, const std::vector<float>& right, int vbrQuality = 3);

// Encodes as encodeMp3 does and writes the file to path. Returns an error text, empty on success.
std::string writeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                     int vbrQuality = 3);

}  // namespace sound
