/*
 * Turns float samples into a variable bitrate MP3 with LAME, first wholly in memory and then on
 * disk. Errors travel as text in the result, and an empty text means success. The file is opened
 * only after encoding has succeeded, so a failed encode leaves an existing file as it was.
 */
#include "tools/soundgen/mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace sound {

namespace {

Mp3 failed(std::string why) { return Mp3{{}, std::move(why)}; }

}  // namespace

Mp3 encodeMp3(const std::vector<float>& left, const std::vector<float>& right, int vbrQuality) {
  // An empty right channel means mono; otherwise both channels must have the same length, because
  // the loop reads them with one index.
  bool stereo = !right.empty();
  if (stereo && right.size() != left.size()) return failed("left and right differ in length");
  // The deleter closes the encoder on each early return below.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> gf(lame_init(), lame_close);
  if (!gf) return failed("lame_init failed");
  lame_set_in_samplerate(gf.get(), kSampleRate);
  lame_set_out_samplerate(gf.get(), kSampleRate);
  lame_set_num_channels(gf.get(), stereo ? 2 : 1);
  lame_set_mode(gf.get(), stereo ? JOINT_STEREO : MONO);
  lame_set_VBR(gf.get(), vbr_default);
  lame_set_VBR_q(gf.get(), vbrQuality);
  lame_set_quality(gf.get(), 2);
  lame_set_bWriteVbrTag(gf.get(), 1);
  if (lame_init_params(gf.get()) < 0) return failed("lame_init_params failed");

  Mp3 out;
  std::vector<unsigned char>& mp3 = out.bytes;
  const size_t chunk = 8192;
  // Room for LAME's stated worst case, 1.25 bytes per sample plus 7200: 17440 bytes for a chunk of
  // 8192.
  std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
  for (size_t at = 0; at < left.size(); at += chunk) {
    int n = static_cast<int>(std::min(chunk, left.size() - at));
    int got = lame_encode_buffer_ieee_float(gf.get(), left.data() + at, stereo ? right.data() + at : left.data() + at,
                                            n, buf.data(), static_cast<int>(buf.size()));
    if (got < 0) return failed("lame_encode_buffer failed");
    mp3.insert(mp3.end(), buf.begin(), buf.begin() + got);
  }
  // The encoder still holds back samples after the last chunk; without the flush the end of the
  // sound would be missing.
  int got = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
  if (got < 0) return failed("lame_encode_flush failed");
  mp3.insert(mp3.end(), buf.begin(), buf.begin() + got);

  // lame left an empty frame at the start: put the finished tag there
  unsigned char tag[4096];
  // The tag describes the whole stream, so it can be fetched only after the flush. It overwrites
  // the reserved frame in place, and the size checks keep the copy within both buffers.
  size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
  if (tagSize == 0 || tagSize > sizeof tag || tagSize > mp3.size()) return failed("no LAME tag frame");
  std::copy(tag, tag + tagSize, mp3.begin());
  return out;
}

std::string writeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                     int vbrQuality) {
  const Mp3 mp3 = encodeMp3(left, right, vbrQuality);
  if (!mp3.error.empty()) return mp3.error;
  std::unique_ptr<FILE, decltype(&fclose)> f(std::fopen(path.c_str(), "wb"), fclose);
  if (!f) return "cannot write " + path;
  if (std::fwrite(mp3.bytes.data(), 1, mp3.bytes.size(), f.get()) != mp3.bytes.size()) return "short write to " + path;
  return "";
}

}  // namespace sound
