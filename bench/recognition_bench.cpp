// How well an unconstrained speech recogniser (pocketsphinx, Debian's en-us model and
// dictionary) understands each page's narration: its word error rate against the page's text.

#include <cstdio>
#include <exception>
#include <future>
#include <string>
#include <vector>

#include "app/book/word_table.h"
#include "tools/storygen/recognition.h"

// A page that cannot be scored ends the run with status 1; a high error rate is only printed and
// does not change the status.
int main() {
  std::vector<std::future<std::string>> heard;
  // std::launch::async starts a thread per page at once, so the pages are recognised side by side
  // while the loop below scores them in page order.
  for (int page = 1; page <= app::book::kPageCount; ++page)
    heard.push_back(std::async(std::launch::async, [page] {
      return storygen::recognise(std::string(PEBBLE_BENCH_CONTENT_DIR) + "/audio/page" + std::to_string(page) + ".mp3");
    }));
  double sum = 0, worst = 0;
  for (int page = 1; page <= app::book::kPageCount; ++page) {
    std::string text;
    for (const app::book::WordRecord& r : app::book::wordTable(page)) text += std::string(r.name) + " ";
    try {
      const auto reference = storygen::wordsForScoring(text);
      // Pages count from 1 and futures from 0. get() waits for that page and rethrows what its
      // recogniser threw, so the catch below covers both threads.
      const double rate = storygen::wordErrorRate(reference, storygen::wordsForScoring(heard[page - 1].get()));
      std::printf("page %2d: word error rate %.3f (%zu words)\n", page, rate, reference.size());
      sum += rate;
      worst = std::max(worst, rate);
    } catch (const std::exception& e) {
      std::printf("page %2d: %s\n", page, e.what());
      return 1;
    }
  }
  std::printf("book: mean word error rate %.3f, worst page %.3f\n", sum / app::book::kPageCount, worst);
  return 0;
}
