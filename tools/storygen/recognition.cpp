/*
 * Transcribes audio with two outside programs and scores one word list against another. recognise
 * runs ffmpeg and then pocketsphinx_continuous through run, passing the data between them as files
 * in a scratch folder, and returns the raw transcript. The caller joins the steps: wordsForScoring
 * turns text into comparable words, and wordErrorRate takes two such lists.
 */
#include "tools/storygen/recognition.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace storygen {
namespace {

namespace fs = std::filesystem;

// Runs a command (no shell) with stdout into a file and stderr discarded; its exit status.
int run(const std::vector<std::string>& argv, const fs::path& output) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal gives -1, so only 0 counts as success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<std::string> wordsForScoring(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    // The curly apostrophe takes three bytes; it becomes a plain one so that both spellings of a
    // word match.
    if (text.compare(i, 3, "\u2019") == 0) {
      plain += '\'';
      i += 2;
    } else if (std::isalnum(c) || c == '\'') {
      plain += static_cast<char>(std::tolower(c));
    } else {
      plain += ' ';
    }
  }
  std::vector<std::string> words;
  std::istringstream in(plain);
  for (std::string w; in >> w;) {
    // Strips quotes around a word but keeps inner apostrophes; a run of apostrophes alone is
    // dropped.
    const size_t a = w.find_first_not_of('\''), b = w.find_last_not_of('\'');
    if (a != std::string::npos) words.push_back(w.substr(a, b - a + 1));
  }
  return words;
}

double wordErrorRate(const std::vector<std::string>& reference, const std::vector<std::string>& heard) {
  if (reference.empty()) return heard.empty() ? 0 : 1;
  std::vector<size_t> row(heard.size() + 1), previous(heard.size() + 1);
  for (size_t j = 0; j <= heard.size(); ++j) row[j] = j;
  // Two rows suffice, as each cell needs only its left, upper and upper-left neighbours. For "once
  // upon a time" heard as "once a time" the distance is 1 and the rate 0.25. Extra heard words can
  // push the rate above 1.
  for (size_t i = 1; i <= reference.size(); ++i) {
    std::swap(row, previous);
    row[0] = i;
    for (size_t j = 1; j <= heard.size(); ++j)
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (reference[i - 1] != heard[j - 1])});
  }
  return double(row[heard.size()]) / reference.size();
}

std::string recognise(const std::string& audioPath) {
  std::string dir = (fs::temp_directory_path() / "recognise-XXXXXX").string();
  if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a scratch folder");
  const fs::path wave = fs::path(dir) / "speech.wav", text = fs::path(dir) / "heard.txt";
  const int decoded = run({"ffmpeg", "-nostdin", "-loglevel", "error", "-i", audioPath, "-ar", "16000", "-ac", "1",
                           "-c:a", "pcm_s16le", wave.string()},
                          fs::path(dir) / "ffmpeg.txt");
  const int heard = decoded == 0 ? run({"pocketsphinx_continuous", "-infile", wave.string(), "-logfn", "/dev/null"}, text) : -1;
  std::ifstream in(text);
  std::stringstream ss;
  ss << in.rdbuf();
  std::error_code ignored;
  // The transcript is read before this and the errors are thrown after it, so a failed program
  // leaves no folder behind.
  fs::remove_all(dir, ignored);
  if (decoded != 0) throw std::runtime_error("ffmpeg could not decode " + audioPath);
  if (heard != 0) throw std::runtime_error("pocketsphinx_continuous failed on " + audioPath);
  return ss.str();
}

}  // namespace storygen
