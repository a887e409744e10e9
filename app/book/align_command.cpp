#include "app/book/align_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Looked at without waiting: a FIFO or a device would hold the reader until someone writes.
bool isRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace

int printAlignment(const std::string& page, const std::string& file, const std::string& contentDir) {
  int n = 0;
  const auto [end, ec] = std::from_chars(page.data(), page.data() + page.size(), n);
  if (page.empty() || ec != std::errc() || end != page.data() + page.size() || n < 1 || n > kPageCount) {
    std::fprintf(stderr, "pebblelite: --align wants a page from 1 to %d, not '%s'\n", kPageCount, page.c_str());
    return kExitRefused;
  }
  const auto samples = isRegularFile(file) ? plat::speech::readSpeechSamples(file) : std::nullopt;
  if (!samples) {
    std::fprintf(stderr, "pebblelite: cannot read the recording %s (AIFF or WAV, at most %.0f minutes)\n",
                 file.c_str(), plat::speech::kMaxSpeechSeconds / 60);
    return kExitRefused;
  }
  plat::speech::ForcedAligner aligner(storySpeechModel(contentDir));
  const auto followed = alignToRecording(wordTable(n), aligner, *samples);
  if (!followed) {
    std::fprintf(stderr, "pebblelite: too little of page %d was heard in %s to follow it\n", n, file.c_str());
    return kExitTooLittleHeard;
  }
  plat::Json out = plat::Json::array();
  for (size_t i = 0; i < followed->table.size(); ++i) {
    const WordRecord& r = followed->table[i];
    out.push_back({{"name", std::string(r.name)}, {"start", r.start}, {"out", r.out}});
    if (i >= followed->litRecords) out.back()["lit"] = false;  // after the recording ended
  }
  std::printf("%s\n", plat::encodeJson(out).c_str());
  return kExitOk;
}

}  // namespace app::book
