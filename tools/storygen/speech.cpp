#include "tools/storygen/speech.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace storygen {
namespace {

namespace fs = std::filesystem;

// A folder of our own for one synthesis, removed when done.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "storygen-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder for Festival's output");
    path = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::string schemeString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Selects the voice, sets its speed, speaks the text into wave, then prints one line per
// token: "token" followed by the start and end of each of its words.
std::string scriptFor(const std::string& text, const Voice& voice, const fs::path& wave) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.4f", voice.rate);
  std::string s;
  s += "(voice_" + voice.name + ")\n";
  s += "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " + std::string(rate) + "))))\n";
  s += "(set! page (Utterance Text " + schemeString(text) + "))\n";
  s += "(utt.synth page)\n";
  s += "(utt.save.wave page " + schemeString(wave.string()) + " 'riff)\n";
  // Tokens are the top of the Token tree: walk them with item.next, their words are the daughters.
  // Punctuation also hangs there as words without syllables; only spoken words are listed.
  s += "(set! tok (utt.relation.first page 'Token))\n"
       "(while tok\n"
       "  (format t \"token\")\n"
       "  (mapcar (lambda (w)\n"
       "            (if (item.relation.daughter1 w 'SylStructure)\n"
       "                (format t \" %f %f\"\n"
       "                        (item.feat w \"R:SylStructure.daughter1.daughter1.segment_start\")\n"
       "                        (item.feat w \"R:SylStructure.word_end\"))))\n"
       "          (item.daughters tok))\n"
       "  (format t \"\\n\")\n"
       "  (set! tok (item.next tok)))\n";
  return s;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::uint32_t le32(const std::string& b, size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The samples of a RIFF wave that must be mono 16-bit PCM at kSpeechRate.
std::vector<std::int16_t> readWave(const fs::path& path) {
  const std::string b = readAll(path);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error("Festival wrote no wave file");
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = le32(b, at + 4);
    const size_t body = at + 8;
    if (size > b.size() - body) break;
    if (id == "fmt " && size >= 16) {
      if (le16(b, body) != 1 || le16(b, body + 2) != 1 || le32(b, body + 4) != kSpeechRate || le16(b, body + 14) != 16)
        throw std::runtime_error("Festival's wave is not mono 16-bit PCM at 32000 Hz");
      format = true;
    } else if (id == "data" && format) {
      std::vector<std::int16_t> samples(size / 2);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
      return samples;
    }
    at = body + size + (size & 1);
  }
  throw std::runtime_error("Festival's wave holds no samples");
}

std::vector<SpokenToken> parseTokens(const std::string& listing) {
  std::vector<SpokenToken> tokens;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string head;
    if (!(fields >> head) || head != "token") continue;
    SpokenToken& t = tokens.emplace_back();
    for (SpokenWord w; fields >> w.start >> w.end;) t.words.push_back(w);
  }
  return tokens;
}

// Runs festival on the script with stdout into listing; stderr is Festival's own.
void runFestival(const fs::path& script, const fs::path& listing) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start festival");
  if (pid == 0) {
    std::FILE* out = std::freopen(listing.c_str(), "w", stdout);
    if (out) execlp("festival", "festival", "-b", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
    throw std::runtime_error("festival could not be run (is the festival package installed?)");
  // A Scheme error (an unknown voice among them) ends festival with a non-zero status.
  if (WEXITSTATUS(status) != 0) throw std::runtime_error("festival failed on the speech script");
}

}  // namespace

Speech speak(const std::string& text, const Voice& voice) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) throw std::runtime_error("speech text must be plain ASCII");
  const ScratchFolder scratch;
  const fs::path wave = scratch.path / "speech.wav", script = scratch.path / "speak.scm",
                 listing = scratch.path / "tokens.txt";
  std::ofstream(script) << scriptFor(text, voice, wave);
  runFestival(script, listing);
  Speech speech;
  speech.samples = readWave(wave);
  speech.tokens = parseTokens(readAll(listing));
  return speech;
}

}  // namespace storygen
