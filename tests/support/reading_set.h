#pragma once
// The readings a child's reading is modelled by, for measuring the voice aligner: other voices than
// the narrator's, at other paces and pitches, with the pauses, skips and repeats of reading aloud.

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/book/word_table.h"
#include "tests/support/spoken_page.h"

namespace test_support {

struct Reading {
  const char* name;
  int page;
  std::function<std::optional<SpokenPage>(const std::string& text, const std::vector<std::string>& words,
                                          const std::string& workFolder)>
      make;
};

// How the tests name a reading they are given.
inline void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name << ", page " << reading.page; }

// The readings the aligner must follow closely.
const std::vector<Reading>& alignmentReadings();
// Readings it is known to follow less well, measured by the bench only.
const std::vector<Reading>& hardReadings();

// The recogniser's words of a page's table, in order.
std::vector<std::string> pageWords(std::span<const app::book::WordRecord> table);
// Page page read as reading makes it, in workFolder.
std::optional<SpokenPage> makeReading(const Reading& reading, const std::string& workFolder);

// How far an aligned record's start lies from when the reader began the record's first word.
struct WordError {
  size_t record;
  double ms;
};
// One for every record whose first word the reader said.
std::vector<WordError> wordStartErrors(std::span<const app::book::WordRecord> table, const SpokenPage& spoken,
                                       std::span<const app::book::WordRecord> aligned);

struct StartErrors {
  double medianMs = 0, p90Ms = 0, worstMs = 0;
  size_t words = 0;  // records measured
};
StartErrors summarise(std::vector<double> errorsMs);
StartErrors startErrors(std::span<const app::book::WordRecord> table, const SpokenPage& spoken,
                        std::span<const app::book::WordRecord> aligned);

}  // namespace test_support
