#pragma once
// A grid of readings that stand for children's: several voices, raised in pitch by up to 500
// cents and read from 0.7 to 1.3 times their own pace, some with a long pause, a skipped word or
// a word said twice. The bench reads every page in every cell; the tests a spread of it.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/spoken_page.h"

namespace test_support {

// The voices of the grid, by index: Festival's slt (HTS) and kal (diphone), and espeak-ng voices.
inline constexpr std::array<const char*, 5> kGridVoices = {"festival slt", "festival kal", "espeak-ng en+f2",
                                                           "espeak-ng en+f4", "espeak-ng en+m3"};
inline constexpr std::array<double, 6> kGridCents = {0, 100, 200, 300, 400, 500};
inline constexpr std::array<double, 5> kGridSpeeds = {0.7, 0.85, 1.0, 1.15, 1.3};

// What a reading does besides reading the page through.
enum class ReadingEdit { None, Pause, Skip, Repeat };

struct GridCell {
  int voice;      // index into kGridVoices
  double cents;   // how much higher than the voice's own
  double speed;   // times the voice's own pace
  bool operator==(const GridCell&) const = default;
};

struct GridReading {
  GridCell cell;
  int page;
  ReadingEdit edit;
};

// Every cell: each voice at each pitch and speed.
std::vector<GridCell> gridCells();
// A spread of the grid for the tests: every page, every voice, the lowest and highest pitch and
// speed and the edits, each reading a cell of its own.
const std::vector<GridReading>& gridSpread();
// The edit page brings in cell: the edits take turns over the pages and cells, so each cell has
// a few of each and each page is paused, skipped and repeated in some cell.
ReadingEdit gridEdit(const GridCell& cell, int page);
// "festival kal +300 cents 0.85x", with the edit after it when there is one.
std::string describe(const GridCell& cell);
// "a pause", "a word skipped", "a word said twice", or nothing.
const char* describe(ReadingEdit edit);
std::string describe(const GridReading& reading);
// How the tests name a reading they are given.
void PrintTo(const GridReading& reading, std::ostream* out);

// The voice's reading of page at the cell's speed, before its pitch is raised: the part of a
// reading cells of one voice and speed share.
std::optional<SpokenPage> voiceReading(int voice, double speed, int page, const std::string& workFolder);
// That reading raised and edited as reading says.
std::optional<SpokenPage> gridReading(const SpokenPage& voiced, const GridReading& reading,
                                      const std::string& workFolder);
// Both steps at once.
std::optional<SpokenPage> makeGridReading(const GridReading& reading, const std::string& workFolder);

}  // namespace test_support
