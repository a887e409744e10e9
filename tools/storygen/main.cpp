// storygen: from the story source to the narrations, the word tables and the
// page text cards. Refuses a story that breaks the page rules, naming the page.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/mp3_writer.h"
#include "tools/storygen/line_fit.h"
#include "tools/storygen/narration.h"
#include "tools/storygen/output_file.h"
#include "tools/storygen/page_rules.h"
#include "tools/storygen/story.h"
#include "tools/storygen/table_source.h"
#include "tools/storygen/text_image.h"

namespace {

using namespace storygen;

// The narrator: Festival's HTS voice of a clear, warm American English reader; its speed is
// fitted per page.
Voice storyVoice() { return Voice{"cmu_us_slt_arctic_hts", 1.0}; }

struct Options {
  std::string story, font, content, generated;
  bool checkOnly = false;
};

[[noreturn]] void usage() {
  std::cerr << "usage: storygen --story FILE --font FILE.ttf [--check | --content DIR --generated DIR]\n";
  std::exit(2);
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    if (a == "--story") o.story = value();
    else if (a == "--font") o.font = value();
    else if (a == "--content") o.content = value();
    else if (a == "--generated") o.generated = value();
    else if (a == "--check") o.checkOnly = true;
    else usage();
  }
  if (o.story.empty() || o.font.empty() || (!o.checkOnly && (o.content.empty() || o.generated.empty()))) usage();
  return o;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One write per message, so the lines of pages made in parallel do not mix.
void say(std::FILE* to, const std::string& line) {
  const std::string text = "storygen: " + line + "\n";
  std::fwrite(text.data(), 1, text.size(), to);
  std::fflush(to);
}

bool report(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) say(stderr, p);
  return problems.empty();
}

// The narration's MP3 at a VBR quality that keeps speech clear and the files small.
void writeNarration(const std::string& path, const std::vector<float>& samples) {
  const sound::Mp3 mp3 = sound::encodeMp3(samples, {}, 4);
  if (!mp3.error.empty()) throw std::runtime_error("lame: " + mp3.error);
  writeOutputFile(path, std::string(mp3.bytes.begin(), mp3.bytes.end()));
}

// Everything one page produces; runs in its own process.
int generatePage(const StoryPage& page, const Options& o) {
  const PageShape& shape = pageShape(page.number);
  const Narration n = narratePage(page, storyVoice(), shape.lengthMs);
  if (!report(checkTimings(page.number, n.records))) return 1;
  const std::string number = std::to_string(page.number);
  writeNarration(o.content + "/audio/page" + number + ".mp3", n.samples);
  writeTextImage(page, o.font, shape.textWidth, shape.textHeight,
                 o.content + "/image/record/page" + number + "_text.png");
  writeOutputFile(o.generated + "/book/word_table_page" + number + ".cpp", pageTableSource(page.number, n.records));
  int words = 0;
  for (const StoryRecord& r : page.records) words += wordCount(r.name);
  char line[192];
  std::snprintf(line, sizeof line,
                "page %d: %.0f words a minute, HTS speed %.2f, sentence pauses +%.0f ms, %.1f LUFS, peak %.2f, "
                "narration %.1f ms (page needs %.0f)",
                page.number, words * 60000.0 / shape.lengthMs, n.rate, n.sentencePauseMs, n.loudness, n.peak,
                n.records.back().out, shape.lengthMs);
  say(stdout, line);
  return 0;
}

// Each page in a process of its own (each runs its own festival), a few at a time.
bool generateAll(const Story& story, const Options& o) {
  std::fflush(stdout);
  const int parallel = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
  int running = 0;
  bool ok = true;
  auto reap = [&] {
    int status = 0;
    pid_t done;
    while ((done = wait(&status)) < 0 && errno == EINTR) {
    }
    if (done < 0) {  // no child left to wait for: none can still be running
      running = 0;
      ok = false;
      return;
    }
    --running;
    ok &= WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  for (const StoryPage& page : story.pages) {
    if (running == parallel) reap();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a process for page " + std::to_string(page.number));
    if (pid == 0) {
      int rc = 1;
      try {
        rc = generatePage(page, o);
      } catch (const std::exception& e) {
        say(stderr, "page " + std::to_string(page.number) + ": " + e.what());
      }
      std::fflush(nullptr);
      _exit(rc);
    }
    ++running;
  }
  while (running > 0) reap();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  try {
    const Story story = parseStory(readFile(o.story));
    if (!report(checkStory(story))) return 1;
    if (!report(checkLineFit(story, o.font))) return 1;
    if (o.checkOnly) return 0;
    if (!generateAll(story, o)) return 1;
    // Written last: its presence means every page was made.
    writeOutputFile(o.generated + "/book/word_tables.cpp", wordTableSource(kPages));
  } catch (const std::exception& e) {
    say(stderr, e.what());
    return 1;
  }
  return 0;
}
