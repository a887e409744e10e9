/*
 * Encodes mono samples to MP3 in memory, then hands the finished bytes to writeOutputFile. The
 * encoder must be configured before lame_init_params, fed in chunks, flushed, and only then asked
 * for its tag. Any failure on the way throws before the output is written.
 */
#include "tools/storygen/mp3_writer.h"

#include <lame/lame.h>

#include <fstream>
#include <memory>
#include <stdexcept>

#include "tools/storygen/output_file.h"

namespace storygen {
namespace {

// Frees the encoder on every way out, including the throws.
struct LameCloser {
  void operator()(lame_global_flags* l) const { lame_close(l); }
};

constexpr int kChunk = 8192;

}  // namespace

void writeMp3(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
  std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
  if (!lame) throw std::runtime_error("lame: cannot start the encoder");
  lame_set_in_samplerate(lame.get(), sampleRate);
  lame_set_out_samplerate(lame.get(), sampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_VBR(lame.get(), vbr_default);
  lame_set_VBR_quality(lame.get(), 4);
  // The tag carries the encoder delay and padding, so the decoded sound starts at sample 0.
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame: bad encoder parameters");

  std::vector<unsigned char> mp3;
  // LAME's worst case for one chunk, 1.25 times the samples plus 7200: 17440 bytes here.
  std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * kChunk + 7200));
  for (size_t i = 0; i < samples.size(); i += kChunk) {
    // The last chunk may be short: 20000 samples go in as 8192, 8192 and 3616.
    const int n = static_cast<int>(std::min<size_t>(kChunk, samples.size() - i));
    const int bytes = lame_encode_buffer(lame.get(), samples.data() + i, samples.data() + i, n, buffer.data(),
                                         static_cast<int>(buffer.size()));
    if (bytes < 0) throw std::runtime_error("lame: encoding failed");
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
  }
  // LAME holds samples back until a frame is full, so the end of the sound comes out here.
  const int bytes = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (bytes < 0) throw std::runtime_error("lame: flushing failed");
  mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);

  // LAME left an empty frame at the start for the tag; fill it in now that the stream is complete.
  const size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  // When the buffer is too small LAME returns the size it needs, so the size is checked before
  // copying.
  if (tagSize == 0 || tagSize > buffer.size() || tagSize > mp3.size())
    throw std::runtime_error("lame: no LAME tag frame");
  std::copy(buffer.begin(), buffer.begin() + tagSize, mp3.begin());
  writeOutputFile(path, std::string(mp3.begin(), mp3.end()));
}

}  // namespace storygen
