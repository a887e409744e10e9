/*
 * Lets libsndfile decode a sound from bytes in memory and turns its floats into the mixer's 16-bit
 * samples. EncodedSound::read loads the file and opens it once just to check its rate, channels
 * and length. SoundStream::open then makes a decoder with a cursor of its own, so several plays
 * can share the same bytes. A seek before playing sets the first frame, and each fill carries on
 * from position_.
 */
#include "platform/audio/sdlmixer/sound_stream.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/audio/sound_file.h"

namespace plat {

namespace {

constexpr long long kScratchFrames = 2048;

// libsndfile reads the held bytes as if they were the file.
sf_count_t sourceLength(void* user) {
  return static_cast<sf_count_t>(static_cast<SoundStream::Source*>(user)->sound->bytes().size());
}

// The cursor is kept between 0 and the length, so sourceRead never starts outside the bytes: with
// 1000 bytes, SEEK_END and offset 50 lands on 1000.
sf_count_t sourceSeek(sf_count_t offset, int whence, void* user) {
  auto* source = static_cast<SoundStream::Source*>(user);
  const sf_count_t length = sourceLength(user);
  const sf_count_t base = whence == SEEK_CUR ? source->cursor : whence == SEEK_END ? length : 0;
  source->cursor = std::clamp<sf_count_t>(base + offset, 0, length);
  return source->cursor;
}

sf_count_t sourceRead(void* out, sf_count_t count, void* user) {
  auto* source = static_cast<SoundStream::Source*>(user);
  const std::string& bytes = source->sound->bytes();
  const sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(bytes.size()) - source->cursor, 0, count);
  std::copy_n(bytes.data() + source->cursor, n, static_cast<char*>(out));
  source->cursor += n;
  return n;
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t sourceTell(void* user) { return static_cast<SoundStream::Source*>(user)->cursor; }

SF_VIRTUAL_IO sourceIo{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};

// libsndfile keeps the address of source for its callbacks, so source must neither move nor die
// before sf_close. For reading, info has to be zeroed first.
SNDFILE* openSource(SoundStream::Source& source, SF_INFO& info) {
  info = {};
  return sf_open_virtual(&sourceIo, SFM_READ, &info, &source);
}

// libsndfile reads 16-bit files as sample / 32768, so this gives their samples back exactly.
std::int16_t toSample(float v) { return static_cast<std::int16_t>(std::clamp(std::lrint(v * 32768.0f), -32768l, 32767l)); }

}  // namespace

std::shared_ptr<const EncodedSound> EncodedSound::read(const std::string& path, MixerFormat format, long long minFrames) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto sound = std::make_shared<EncodedSound>();
  sound->bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  SoundStream::Source source{sound};
  SF_INFO info;
  SNDFILE* file = openSource(source, info);
  if (!file) return nullptr;
  sf_close(file);
  // A length libsndfile cannot tell comes back as its largest count, and a mixer chunk's length
  // is 32-bit: such files are decoded whole.
  const long long maxFrames = std::numeric_limits<std::uint32_t>::max() / (2ll * std::max(1, format.channels));
  // For stereo, maxFrames is 4294967295 / 4 = 1073741823. A file of exactly minFrames is refused
  // too.
  const bool fits = info.samplerate == format.rate && (info.channels == 1 || info.channels == format.channels) &&
                    info.frames > minFrames && info.frames <= maxFrames;
  if (!fits) return nullptr;
  sound->frames_ = info.frames;
  sound->channels_ = info.channels;
  return sound;
}

SoundStream::SoundStream(std::shared_ptr<const EncodedSound> sound, int outChannels)
    : source_{std::move(sound)}, outChannels_(outChannels) {}

Result<std::unique_ptr<SoundStream>> SoundStream::open(std::shared_ptr<const EncodedSound> sound, int outChannels) {
  if (!sound || outChannels <= 0) return Failure{"no sound to stream", EINVAL};
  std::unique_ptr<SoundStream> stream(new SoundStream(std::move(sound), outChannels));
  SF_INFO info;
  stream->file_ = openSource(stream->source_, info);
  if (!stream->file_) return soundFileFailure();
  // Reserved here so that the audio thread never allocates.
  stream->scratch_.resize(static_cast<std::size_t>(kScratchFrames * info.channels));
  return stream;
}

// The decoder is closed before source_, which its callbacks read, is destroyed.
SoundStream::~SoundStream() {
  if (file_) sf_close(file_);
}

// A frame equal to the sound's length is accepted; the next fill then wraps to the start.
void SoundStream::seek(long long frame) {
  position_ = std::clamp(frame, 0ll, source_.sound->frames());
  if (sf_seek(file_, position_, SEEK_SET) < 0) position_ = 0;
}

void SoundStream::fill(void* buffer, int bytes) {
  auto* out = static_cast<std::int16_t*>(buffer);
  long long frames = bytes / (2 * outChannels_);
  const EncodedSound& sound = *source_.sound;
  const int in = sound.channels();
  // Each pass ends at the request, the sound's end or the scratch size, whichever is nearest. With
  // 3000 frames, position_ 2500 and 1024 asked for, the first pass writes 500 and, after the wrap,
  // the second writes 524.
  while (frames > 0) {
    if (position_ >= sound.frames()) {
      sf_seek(file_, 0, SEEK_SET);
      position_ = 0;
    }
    const long long n = std::min({frames, sound.frames() - position_, kScratchFrames});
    const long long got = std::max<sf_count_t>(0, sf_readf_float(file_, scratch_.data(), n));
    for (long long f = 0; f < got; ++f)
      for (int c = 0; c < outChannels_; ++c) out[f * outChannels_ + c] = toSample(scratch_[f * in + (in == 1 ? 0 : c)]);
    std::fill(out + got * outChannels_, out + n * outChannels_, std::int16_t{0});
    out += n * outChannels_;
    frames -= n;
    // Advances by n, not got, so a short decode keeps the play in step with the sound's stated
    // length.
    position_ += n;
  }
}

}  // namespace plat
