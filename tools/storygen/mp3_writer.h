#pragma once
// MP3 files through LAME, with the LAME tag that lets decoders trim the encoder delay.

#include <cstdint>
#include <string>
#include <vector>

namespace storygen {

// Encodes mono 16-bit samples at sampleRate to an MP3 file at the same rate. Throws std::runtime_error.
void writeMp3(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace storygen
