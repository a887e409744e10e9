#pragma once
// Long sounds (a page's narration, the tune, a child's reading) are held as their file's own
// bytes and decoded while they play: a minute of decoded stereo is 10 MB, its MP3 a tenth of that.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/result.h"

namespace plat {

// What the mixer was opened with: 16-bit samples at rate, channels interleaved.
struct MixerFormat {
  int rate = 0;
  int channels = 0;
};

class EncodedSound {
 public:
  // The file's bytes when it decodes at the mixer's rate into the mixer's channels (or is mono)
  // and is longer than minFrames; nullptr otherwise, and the caller decodes it whole.
  static std::shared_ptr<const EncodedSound> read(const std::string& path, MixerFormat format, long long minFrames);
  long long frames() const { return frames_; }
  int channels() const { return channels_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  long long frames_ = 0;
  int channels_ = 0;
};

// One play's decoder over an encoded sound. fill() runs on the audio thread, nothing else does.
class SoundStream {
 public:
  // Fails with libsndfile's reason when the bytes do not open as a sound.
  static Result<std::unique_ptr<SoundStream>> open(std::shared_ptr<const EncodedSound> sound, int outChannels);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;
  // Writes the next bytes of the sound into out (16-bit, outChannels interleaved, a mono sound
  // on every channel), from the start again after the end; silence where the file yields less
  // than it said.
  void fill(void* out, int bytes);
  // The next fill starts at frame (of the sound); before the stream plays.
  void seek(long long frame);

  // The bytes the decoder reads, and where it reads next.
  struct Source {
    std::shared_ptr<const EncodedSound> sound;
    sf_count_t cursor = 0;
  };

 private:
  SoundStream(std::shared_ptr<const EncodedSound> sound, int outChannels);
  Source source_;
  int outChannels_;
  SNDFILE* file_ = nullptr;
  long long position_ = 0;  // frames of the sound the next fill starts at
  std::vector<float> scratch_;
};

}  // namespace plat
