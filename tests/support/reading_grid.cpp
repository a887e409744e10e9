/*
 * Turns a cell of the reading grid into audio with known word starts. A voice first reads the page
 * at the cell's speed; that result is then raised in pitch and given its edit. The two steps are
 * separate so that a caller can synthesise once for a voice, speed and page and reuse the result
 * for each pitch. Both give nullopt when an outside program or a synthesiser fails, and
 * makeGridReading passes that on.
 */
#include "tests/support/reading_grid.h"

#include <cstdio>

#include "app/book/word_table.h"

namespace test_support {
namespace {

// espeak-ng's pace at speed 1, in words a minute, and each voice's own pitch (0..99).
constexpr int kEspeakWordsPerMinute = 160;
// Indexed like kEspeakVoice, by grid voice minus 2, so the two arrays must keep the same order.
constexpr std::array<int, 3> kEspeakPitch = {70, 65, 50};
constexpr std::array<const char*, 3> kEspeakVoice = {"en+f2", "en+f4", "en+m3"};
constexpr double kPauseMs = 2000;

std::vector<std::string> recordNames(int page) {
  std::vector<std::string> names;
  for (const app::book::WordRecord& r : app::book::wordTable(page)) names.emplace_back(r.name);
  return names;
}

}  // namespace

std::vector<GridCell> gridCells() {
  std::vector<GridCell> cells;
  // Speed varies fastest and voice slowest: 5 voices, 6 pitches and 5 speeds give 150 cells.
  for (int v = 0; v < static_cast<int>(kGridVoices.size()); ++v)
    for (double cents : kGridCents)
      for (double speed : kGridSpeeds) cells.push_back({v, cents, speed});
  return cells;
}

const std::vector<GridReading>& gridSpread() {
  using E = ReadingEdit;
  // These stand for indices into kGridVoices and must follow its order.
  enum { Slt, Kal, F2, F4, M3 };
  static const std::vector<GridReading> spread = {
      {{Slt, 0, 1.0}, 1, E::None},     {{Kal, 100, 0.7}, 2, E::Pause},  {{F2, 200, 1.3}, 3, E::Skip},
      {{F4, 300, 0.85}, 4, E::Repeat}, {{M3, 400, 1.15}, 5, E::None},   {{Slt, 500, 0.7}, 6, E::Repeat},
      {{Kal, 500, 1.3}, 7, E::Skip},   {{F2, 0, 0.85}, 8, E::Pause},    {{F4, 100, 1.15}, 9, E::None},
      {{M3, 200, 0.7}, 10, E::Repeat}, {{Slt, 300, 1.3}, 11, E::Pause}, {{Kal, 400, 1.0}, 12, E::Skip},
      {{F2, 500, 1.15}, 13, E::Repeat}, {{F4, 500, 1.3}, 14, E::Pause}, {{M3, 0, 1.3}, 7, E::Skip},
      // A child's voice a third higher, read slowly, on the pages that say a phrase twice.
      {{Slt, 400, 0.85}, 5, E::None},  {{Slt, 300, 0.85}, 7, E::None},
  };
  return spread;
}

ReadingEdit gridEdit(const GridCell& cell, int page) {
  const int pitchStep = static_cast<int>(cell.cents / 100);
  // Adding 0.5 before the cast rounds to the nearest step, since 0.15 is not exact in binary: 0.85
  // gives about 1.5, hence step 1. Voice 1 at 300 cents and 0.85x on page 4 sums to 4 + 1 + 3 + 2
  // = 10, and 10 % 4 = 2 is Skip.
  const int speedStep = static_cast<int>((cell.speed - 0.7) / 0.15 + 0.5);
  return static_cast<ReadingEdit>((page + cell.voice + pitchStep + 2 * speedStep) % 4);
}

std::string describe(const GridCell& cell) {
  char text[96];
  std::snprintf(text, sizeof text, "%s +%.0f cents %.2fx", kGridVoices[static_cast<size_t>(cell.voice)], cell.cents,
                cell.speed);
  return text;
}

const char* describe(ReadingEdit edit) {
  static constexpr std::array<const char*, 4> kEdits = {"", "a pause", "a word skipped", "a word said twice"};
  return kEdits[static_cast<size_t>(edit)];
}

std::string describe(const GridReading& reading) {
  const std::string edit = describe(reading.edit);
  return describe(reading.cell) + " page " + std::to_string(reading.page) + (edit.empty() ? "" : ", " + edit);
}

void PrintTo(const GridReading& reading, std::ostream* out) { *out << describe(reading); }

std::optional<SpokenPage> voiceReading(int voice, double speed, int page, const std::string& workFolder) {
  const std::vector<std::string> names = recordNames(page);
  const std::string text = readableText(names);
  const std::vector<std::string> words = saidWords(names);
  if (voice == 0) return festivalReading(text, words, "cmu_us_slt_arctic_hts", workFolder, speed);
  if (voice == 1) return festivalReading(text, words, "kal_diphone", workFolder, speed);
  const auto e = static_cast<size_t>(voice - 2);
  // Speed scales the words a minute, rounded to a whole number: 0.85 gives 136 and 1.3 gives 208.
  return espeakReading(text, words, kEspeakVoice[e], static_cast<int>(kEspeakWordsPerMinute * speed + 0.5),
                       kEspeakPitch[e], workFolder);
}

std::optional<SpokenPage> gridReading(const SpokenPage& voiced, const GridReading& reading,
                                      const std::string& workFolder) {
  // At 0 cents the voiced page is copied as it is, without a run of sox.
  std::optional<SpokenPage> raised = reading.cell.cents > 0 ? withTempoAndPitch(voiced, 1.0, reading.cell.cents, workFolder)
                                                            : std::optional(voiced);
  if (!raised) return std::nullopt;
  // Each page has its edit at another point of its text.
  const double at = 0.3 + 0.4 * static_cast<double>(reading.page % 5) / 4;
  // The fraction runs from 0.3 to 0.7 by page % 5: page 7 gives 0.3 + 0.4 * 2 / 4 = 0.5, the
  // middle of the text.
  const size_t word = saidWordNear(*raised, at);
  switch (reading.edit) {
    case ReadingEdit::None: return raised;
    case ReadingEdit::Pause: return withPauseBefore(*raised, word, kPauseMs);
    case ReadingEdit::Skip: return withWordSkipped(*raised, word);
    case ReadingEdit::Repeat: return withWordRepeated(*raised, word);
  }
  return raised;
}

std::optional<SpokenPage> makeGridReading(const GridReading& reading, const std::string& workFolder) {
  const auto voiced = voiceReading(reading.cell.voice, reading.cell.speed, reading.page, workFolder);
  if (!voiced) return std::nullopt;
  return gridReading(*voiced, reading, workFolder);
}

}  // namespace test_support
