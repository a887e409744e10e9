// The narrator as a listener who does not know the story hears it: an unconstrained speech
// recogniser's transcript of every page against the page's text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "app/book/word_table.h"
#include "tools/storygen/recognition.h"

namespace {

using storygen::wordErrorRate;
using storygen::wordsForScoring;

// The expected rates are word edits divided by the number of reference words, so the reference
// sets the scale and the transcript does not. One wrong, missing or extra word in four gives 0.25.
// For "a b" heard as "c d e f", two substitutions and two insertions over two words give 2.0.
TEST(WordErrorRate, CountsSubstitutionsDeletionsAndInsertionsAgainstTheReference) {
  const struct {
    const char* reference;
    const char* heard;
    double rate;
  } cases[] = {
      {"The hat, the HAT!", "the hat the hat", 0.0},  // case and punctuation do not count
      {"one two three four", "one too three four", 0.25},
      {"one two three four", "one three four", 0.25},
      {"one two three four", "one two two three four", 0.25},
      {"one two three four", "", 1.0},
      {"a b", "c d e f", 2.0},  // insertions can push it past 1
      {"I can\u2019t see", "i can't see", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " / " + c.heard);
    EXPECT_DOUBLE_EQ(wordErrorRate(wordsForScoring(c.reference), wordsForScoring(c.heard)), c.rate);
  }
}

TEST(WordErrorRate, KeepsInnerApostrophesAndSplitsAtEverythingElse) {
  // The apostrophe between letters stays in "don't" and "tess's", while the curly quotes around
  // the latter fall away. The dash and the ellipsis must leave no empty words behind.
  EXPECT_EQ(wordsForScoring("\u201cDon't worry, Granny,\u201d says Pip. \u2018Tess's\u2019 \u2013 hat\u2026"),
            (std::vector<std::string>{"don't", "worry", "granny", "says", "pip", "tess's", "hat"}));
}

TEST(NarrationRecognition, EveryPageIsUnderstoodByARecogniserThatDoesNotKnowTheStory) {
  // Pages are transcribed side by side, one task per page, and the results are collected below in
  // page order.
  std::vector<std::future<std::string>> heard;
  const int pages = app::book::kPageCount;
  for (int page = 1; page <= pages; ++page)
    heard.push_back(std::async(std::launch::async, [page] {
      // The page number is captured by value because the loop variable moves on while the task
      // runs.
      return storygen::recognise(std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/page" + std::to_string(page) + ".mp3");
    }));
  double sum = 0;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::string transcript;
    // get() rethrows whatever the task threw, which makes a recogniser error a failure of the page
    // named in the trace.
    ASSERT_NO_THROW(transcript = heard[page - 1].get());
    std::string text;
    // The space after each name keeps neighbouring records from running together into one word.
    for (const app::book::WordRecord& r : app::book::wordTable(page)) text += std::string(r.name) + " ";
    const auto reference = wordsForScoring(text);
    ASSERT_FALSE(reference.empty());
    const double rate = wordErrorRate(reference, wordsForScoring(transcript));
    std::printf("page %2d: word error rate %.3f (%zu words)\n", page, rate, reference.size());
    EXPECT_LE(rate, 0.45);
    sum += rate;
  }
  std::printf("book: mean word error rate %.3f\n", sum / pages);
  // The mean is stricter than the limit for a page, so a few hard pages may come near 0.45 but not
  // the whole book. Each page weighs the same, however many words it has.
  EXPECT_LE(sum / pages, 0.35);
}

}  // namespace
