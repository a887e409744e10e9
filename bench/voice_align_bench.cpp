// How closely and how fast the voice aligner follows a reading: for each test reading, and for
// every cell of the grid of voices, pitches and speeds (each cell reading all fourteen pages),
// how far the aligned starts lie from the synthesiser's own; and the time to align each page's
// narration, from its file to the retimed table, on one core.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/book/voice_alignment.h"
#include "platform/speech/speech_samples.h"
#include "tests/support/reading_grid.h"
#include "tests/support/reading_set.h"

namespace {

namespace ts = test_support;
using Clock = std::chrono::steady_clock;

// Only printGrid compares against these. A cell past one of them is marked OVER and counted, but
// the exit status does not change. The heading main prints for the single readings spells out 60
// and 150 itself, so a new value here must be repeated there.
constexpr double kMedianLimitMs = 60, kP90LimitMs = 150, kWorstLimitMs = 400;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

plat::speech::SpeechModel storyModel() {
  return plat::speech::systemSpeechModel(std::string(PEBBLE_BENCH_CONTENT_DIR) + "/speech/pronunciations.dict");
}

// Prints one line for the reading whatever happens: a reading that cannot be made or aligned is
// reported and left, so the rest of the list still runs.
void measure(const ts::Reading& reading, plat::speech::ForcedAligner& aligner, const std::string& work) {
  const auto table = app::book::wordTable(reading.page);
  const auto spoken = ts::makeReading(reading, work);
  if (!spoken) {
    std::printf("  %-62s could not be made\n", reading.name);
    return;
  }
  const auto aligned = app::book::alignToRecording(table, aligner, spoken->samples);
  if (!aligned) {
    std::printf("  %-62s page %2d: no alignment (the narrator's times would light it)\n", reading.name, reading.page);
    return;
  }
  const ts::StartErrors e = ts::startErrors(table, *spoken, aligned->table);
  std::printf("  %-62s page %2d: median %4.0f ms, 90th percentile %5.0f ms, worst %5.0f ms over %zu words\n",
              reading.name, reading.page, e.medianMs, e.p90Ms, e.worstMs, e.words);
}

// What one cell of the grid heard over its pages.
struct CellResult {
  // The errors of all the cell's pages in one pool, so its median and percentile weigh each word
  // alike, however the words are spread over pages.
  std::vector<double> errorsMs;
  double worstMs = 0;
  // Stays 0 until some word has an error above 0. Pages count from 1, so printGrid reads 0 as "no
  // worst word" and prints a dash.
  int worstPage = 0;
  // An index into wordTable(worstPage), with no meaning while worstPage is 0.
  size_t worstRecord = 0;
  ts::ReadingEdit worstEdit = ts::ReadingEdit::None;
  std::vector<int> unaligned;  // pages the aligner gave up on
  std::vector<int> unmade;     // pages the synthesiser or sox could not make
};

// Every page of every cell, on every core: a voice's reading at one speed is made once and
// raised to each pitch.
std::vector<CellResult> runGrid(const std::vector<ts::GridCell>& cells, const std::vector<int>& pages,
                                const std::string& work) {
  // One synthesis job. Pitch is left out because cells that differ only in pitch share the same
  // voiced reading: 2 voices, 3 speeds and 14 pages make 84 tasks, whatever the number of pitches.
  struct Task {
    int voice;
    double speed;
    int page;
  };
  std::vector<Task> tasks;
  for (int v = 0; v < static_cast<int>(ts::kGridVoices.size()); ++v)
    for (double speed : ts::kGridSpeeds)
      for (int page : pages) tasks.push_back({v, speed, page});
  // Sized before any worker starts and never resized, so results[c] belongs to cells[c] throughout
  // and a reference into it stays valid.
  std::vector<CellResult> results(cells.size());
  std::mutex resultsLock;
  // fetch_add hands each index to exactly one worker. Every worker stops at its first index past
  // the end, so 10 tasks on 4 threads leave this at 14.
  std::atomic<size_t> next{0};
  auto worker = [&](int id) {
    // Workers make their readings at the same time, so each has a folder of its own and none
    // writes over another's files.
    const std::string folder = work + "/worker" + std::to_string(id);
    std::filesystem::create_directories(folder);
    // Built once per worker and used for all its tasks: the model is not set up again for each
    // page, and no aligner is shared between threads.
    plat::speech::ForcedAligner aligner(storyModel());
    for (size_t t; (t = next.fetch_add(1)) < tasks.size();) {
      const Task& task = tasks[t];
      const auto voiced = ts::voiceReading(task.voice, task.speed, task.page, folder);
      const auto table = app::book::wordTable(task.page);
      for (size_t c = 0; c < cells.size(); ++c) {
        const ts::GridCell& cell = cells[c];
        // The speeds are compared exactly, with no tolerance. A cell whose speed is not the very
        // double in kGridSpeeds would match no task and end with no words.
        if (cell.voice != task.voice || cell.speed != task.speed) continue;
        const ts::GridReading reading{cell, task.page, ts::gridEdit(cell, task.page)};
        // When the voice itself could not be made, every pitch of it counts as not made for this
        // page.
        const auto spoken = voiced ? ts::gridReading(*voiced, reading, folder) : std::nullopt;
        // The failure only fills the type when there is no reading; the test of spoken below
        // leaves before it is looked at.
        const plat::Result<app::book::FollowedReading> aligned =
            spoken ? app::book::alignToRecording(table, aligner, spoken->samples)
                   : plat::Failure{"the reading was not made", ENODATA};
        // Taken after the slow work, so workers wait for each other only while storing. It is
        // needed because two workers may finish different pages of the same cell together. Pages
        // are stored as they finish, so the lists below need not be in page order.
        const std::lock_guard hold(resultsLock);
        CellResult& r = results[c];
        if (!spoken) {
          r.unmade.push_back(task.page);
          continue;
        }
        if (!aligned) {
          r.unaligned.push_back(task.page);
          continue;
        }
        for (const ts::WordError& e : ts::wordStartErrors(table, *spoken, aligned->table)) {
          r.errorsMs.push_back(e.ms);
          // Only a larger error replaces the worst: of 40, 90 and 90 ms the first 90 is kept.
          if (e.ms <= r.worstMs) continue;
          r.worstMs = e.ms;
          r.worstPage = task.page;
          r.worstRecord = e.record;
          r.worstEdit = reading.edit;
        }
      }
    }
  };
  // hardware_concurrency may return 0 when the number is unknown, and with no threads the grid
  // would come back empty.
  const unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < jobs; ++i) threads.emplace_back(worker, static_cast<int>(i));
  // Every worker must end before results is read, and destroying a thread not yet joined would
  // terminate the program.
  for (auto& t : threads) t.join();
  return results;
}

std::string pageList(const std::vector<int>& pages) {
  std::string text;
  for (int p : pages) text += (text.empty() ? "" : ",") + std::to_string(p);
  return text;
}

void printGrid(const std::vector<ts::GridCell>& cells, const std::vector<CellResult>& results) {
  std::printf("the grid: %zu voices x %zu pitches x %zu speeds, the pages in each cell, a pause, a skipped or a"
              " repeated word on some pages (limits per cell: median %.0f ms, 90th percentile %.0f ms, worst word"
              " %.0f ms)\n",
              ts::kGridVoices.size(), ts::kGridCents.size(), ts::kGridSpeeds.size(), kMedianLimitMs, kP90LimitMs,
              kWorstLimitMs);
  size_t worstCell = 0, over = 0;
  // The 90th percentile starts below zero so that the first cell is taken even when its own is 0.
  double worstP90 = -1, worstWord = 0, worstMedian = 0;
  std::vector<double> all;
  for (size_t c = 0; c < cells.size(); ++c) {
    const CellResult& r = results[c];
    const ts::StartErrors e = ts::summarise(r.errorsMs);
    all.insert(all.end(), r.errorsMs.begin(), r.errorsMs.end());
    // A page that was not made or not aligned puts the cell over by itself, since its missing
    // words add no errors and the remaining pages alone could look within the limits.
    const bool within = e.medianMs <= kMedianLimitMs && e.p90Ms <= kP90LimitMs && e.worstMs <= kWorstLimitMs &&
                        r.unaligned.empty() && r.unmade.empty();
    if (!within) ++over;
    std::string worst = "-";
    if (r.worstPage) {
      const auto name = app::book::wordTable(r.worstPage)[r.worstRecord].name;
      const std::string edit = ts::describe(r.worstEdit);
      worst = "page " + std::to_string(r.worstPage) + " \"" + std::string(name) + "\"" + (edit.empty() ? "" : ", " + edit);
    }
    std::printf("  %-34s median %4.0f, 90th %4.0f, worst %5.0f ms (%s)%s%s%s%s%s\n", ts::describe(cells[c]).c_str(),
                e.medianMs, e.p90Ms, e.worstMs, worst.c_str(), r.unaligned.empty() ? "" : "; not aligned: pages ",
                pageList(r.unaligned).c_str(), r.unmade.empty() ? "" : "; not made: pages ", pageList(r.unmade).c_str(),
                within ? "" : "  OVER");
    // Cells with equal percentiles leave the first of them as the worst.
    if (e.p90Ms > worstP90) {
      worstP90 = e.p90Ms;
      worstCell = c;
    }
    worstWord = std::max(worstWord, e.worstMs);
    worstMedian = std::max(worstMedian, e.medianMs);
  }
  const ts::StartErrors overall = ts::summarise(all);
  std::printf("  over the grid (%zu words): median %.0f ms, 90th percentile %.0f ms; the highest cell median %.0f ms,"
              " the worst word %.0f ms; %zu of %zu cells past a limit\n",
              overall.words, overall.medianMs, overall.p90Ms, worstMedian, worstWord, over, cells.size());
  std::printf("  the worst cell (by its 90th percentile): %s, 90th percentile %.0f ms\n",
              ts::describe(cells[worstCell]).c_str(), worstP90);
}

// Every record of one grid reading: when the reader began it, when it is lit, and whether the
// recogniser heard it, for looking into a cell.
int printReading(const ts::GridReading& reading, const std::string& work) {
  const auto table = app::book::wordTable(reading.page);
  const auto spoken = ts::makeGridReading(reading, work);
  if (!spoken) return 1;
  plat::speech::ForcedAligner aligner(storyModel());
  // Started once the aligner is constructed and read before retimed, so the time printed is that
  // of align alone.
  const auto start = Clock::now();
  const auto heard = aligner.align(spoken->samples, ts::pageWords(table));
  const double ms = msSince(start);
  if (!heard) {
    std::printf("%s: no alignment\n", ts::describe(reading).c_str());
    return 1;
  }
  const app::book::FollowedReading followed = app::book::retimed(table, *heard);
  std::printf("%s: warp %.2f, %zu words read, %.0f %% heard, %s, %.0f ms\n", ts::describe(reading).c_str(), heard->warp,
              heard->wordsRead, heard->heardShare * 100, followed.partlyAligned ? "partly aligned" : "aligned", ms);
  // Counts spoken words while r counts table records, as a record may hold several words or none.
  // With records of 1, 0 and 2 words, word is 0, 1 and 1 at their turns and 3 at the end.
  size_t word = 0;
  for (size_t r = 0; r < table.size(); ++r) {
    const size_t count = app::book::spokenWords(table[r].name).size();
    // A record of several words is judged by its first. No truth is printed for a record without
    // spoken words, or for a word that has no start in the reading.
    const auto truth = count && word < spoken->starts.size() ? spoken->starts[word] : std::nullopt;
    // Without the test of count, a record with no words would show what was heard for the word
    // after it.
    const bool wasHeard = count && heard->words[word].has_value();
    // The arrow marks a record lit more than 150 ms early or late: for a truth of 1200, lit at
    // 1400 is marked and lit at 1350 is not.
    std::printf("  %3zu %-14s truth %7s  lit %7.0f-%-7.0f %s%s\n", r, std::string(table[r].name).c_str(),
                truth ? std::to_string(static_cast<int>(*truth)).c_str() : "-", followed.table[r].start, followed.table[r].out,
                wasHeard ? "heard" : "     ", truth && std::fabs(*truth - followed.table[r].start) > 150 ? "  <<" : "");
    word += count;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Seven counts the program's name and the word "reading" besides the five values.
  if (argc == 7 && std::string(argv[1]) == "reading") {
    // reading VOICE CENTS SPEED PAGE EDIT: one grid reading, word by word.
    const ts::GridReading reading{{std::atoi(argv[2]), std::atof(argv[3]), std::atof(argv[4])}, std::atoi(argv[5]),
                                  static_cast<ts::ReadingEdit>(std::atoi(argv[6]))};
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("pebble-align-reading-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    // Kept so that the folder can be removed before returning.
    const int status = printReading(reading, work.string());
    std::filesystem::remove_all(work);
    return status;
  }
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("pebble-align-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  plat::speech::ForcedAligner aligner(storyModel());
  // Asked before anything is measured, so a model that does not load is reported once, with its
  // reason, and not as a failure of each reading.
  if (const plat::Result<> ready = aligner.ready(); !ready) {
    std::fprintf(stderr, "the recogniser's model did not load: %s\n", ready.reason().c_str());
    return 1;
  }
  // "grid [PAGE ...]": the grid alone, over the pages given (all of them when none are).
  const bool gridOnly = argc > 1 && std::string(argv[1]) == "grid";
  std::vector<int> pages;
  for (int i = 2; gridOnly && i < argc; ++i) pages.push_back(std::atoi(argv[i]));
  if (pages.empty())
    for (int page = 1; page <= app::book::kPageCount; ++page) pages.push_back(page);
  if (!gridOnly) {
    std::printf("aligned word starts against the synthesiser's (limits: median 60 ms, 90th percentile 150 ms)\n");
    for (const auto& reading : ts::alignmentReadings()) measure(reading, aligner, work.string());
    std::printf("known to be hard, not held to the limits:\n");
    for (const auto& reading : ts::hardReadings()) measure(reading, aligner, work.string());
  }
  const auto gridStart = Clock::now();
  const std::vector<ts::GridCell> cells = ts::gridCells();
  // runGrid finishes before printGrid is entered, so nothing of the grid is printed until all of
  // it is done.
  printGrid(cells, runGrid(cells, pages, work.string()));
  std::printf("  (the grid took %.0f s on %u threads)\n", msSince(gridStart) / 1000,
              std::max(1u, std::thread::hardware_concurrency()));
  std::filesystem::remove_all(work);
  if (gridOnly) return 0;

  // One core, as a phone's worker would have it while the screen goes on.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  // Done only after the grid: threads inherit the affinity of the thread that starts them, so
  // pinning earlier would squeeze all the workers onto one core.
  sched_setaffinity(0, sizeof one, &one);
  std::printf("aligning each page's narration on one core, from its file to the retimed table (limit for page 1:"
              " 2000 ms):\n");
  // Turns false when a page cannot be read or aligned, and alone decides the exit status here; a
  // slow page only shows in its printed time.
  bool all = true;
  for (int page = 1; page <= app::book::kPageCount; ++page) {
    const std::string narration = std::string(PEBBLE_BENCH_CONTENT_DIR) + "/audio/page" + std::to_string(page) + ".mp3";
    const auto start = Clock::now();
    const auto samples = plat::speech::readSpeechSamples(narration);
    const double readMs = msSince(start);
    // A new aligner for each page, made while the clock runs, so every page's total includes
    // setting up the model.
    plat::speech::ForcedAligner fresh(storyModel());
    const plat::Result<app::book::FollowedReading> aligned =
        samples ? app::book::alignToRecording(app::book::wordTable(page), fresh, *samples) : samples.failure();
    const double totalMs = msSince(start);
    const double seconds = samples ? samples->size() / static_cast<double>(plat::speech::kAlignRate) : 0;
    std::printf("  page %2d (%4.1f s): %5.0f ms in all (reading the file %3.0f, loading the model and listening %5.0f)%s\n",
                page, seconds, totalMs, readMs, totalMs - readMs, aligned ? "" : (", no alignment: " + aligned.reason()).c_str());
    all = all && aligned;
  }
  return all ? 0 : 1;
}
