/*
 * Runs the voice aligner over one recorded page from the command line and prints what it found.
 * The page number is checked first, then the recording is read, and the speech model is built only
 * once both are good. Each failure returns at once with its message on stderr, so stdout carries
 * nothing but the JSON.
 */
#include "app/book/align_command.h"

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "app/book/voice_alignment.h"
#include "app/shell/options.h"
#include "platform/speech/speech_samples.h"
#include "platform/system/json_store.h"

namespace app::book {

plat::speech::SpeechModel storySpeechModel(const std::string& contentDir) {
  return plat::speech::systemSpeechModel(contentDir + "/speech/pronunciations.dict");
}

int printAlignment(const std::string& page, const std::string& file, const std::string& contentDir) {
  int n = 0;
  const auto [end, ec] = std::from_chars(page.data(), page.data() + page.size(), n);
  // The whole argument must be the number: "3x" stops before the end and is refused, as are "+3"
  // and a number too large for an int.
  if (page.empty() || ec != std::errc() || end != page.data() + page.size() || n < 1 || n > kPageCount) {
    std::fprintf(stderr, "pebblelite: --align wants a page from 1 to %d, not '%s'\n", kPageCount, page.c_str());
    return kExitRefused;
  }
  // A FIFO or a device in its place is refused without waiting for a writer.
  const plat::Result<std::vector<int16_t>> samples = plat::speech::readSpeechSamples(file);
  if (!samples) {
    std::fprintf(stderr, "pebblelite: cannot read the recording %s: %s (AIFF or WAV, at most %.0f minutes)\n",
                 file.c_str(), samples.reason().c_str(), plat::speech::kMaxSpeechSeconds / 60);
    return kExitRefused;
  }
  plat::speech::ForcedAligner aligner(storySpeechModel(contentDir));
  const plat::Result<FollowedReading> followed = alignToRecording(wordTable(n), aligner, *samples);
  if (!followed && followed.failure().error == ENODATA) {
    std::fprintf(stderr, "pebblelite: too little of page %d was heard in %s to follow it (%s)\n", n, file.c_str(),
                 followed.reason().c_str());
    return kExitTooLittleHeard;
  }
  if (!followed) {
    std::fprintf(stderr, "pebblelite: page %d cannot be followed in %s: %s\n", n, file.c_str(), followed.reason().c_str());
    return kExitTooLittleHeard;
  }
  plat::Json out = plat::Json::array();
  for (size_t i = 0; i < followed->table.size(); ++i) {
    const WordRecord& r = followed->table[i];
    out.push_back({{"name", std::string(r.name)}, {"start", r.start}, {"out", r.out}});
    // Records before litRecords carry no "lit" key. With 42 records and litRecords 40, the entries
    // at index 40 and 41 say false.
    if (i >= followed->litRecords) out.back()["lit"] = false;  // after the recording ended
  }
  std::printf("%s\n", plat::encodeJson(out).c_str());
  return kExitOk;
}

}  // namespace app::book
