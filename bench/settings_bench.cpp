// The settings file at the size the loader takes (1 MB), in the shapes that cost a JSON reader
// the most: how long the start takes with it (the start event: the file read, decoded and taken
// as the record, the menu built) against a start without one, the read alone, and the save.
//
//   settings_bench [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/settings.h"
#include "app/shell/startup.h"
#include "bench/app_launch.h"
#include "platform/runtime/runtime.h"
#include "platform/system/json_store.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
// Taken from the store itself, so the shapes grow or shrink with the loader's limit.
constexpr std::size_t kLimit = plat::JsonStore::kMaxBytes;
// Ends just after the "x" name with two objects open, so every text built on it must add one value
// and then "}}".
constexpr const char* kHead = R"({"Appdb":{"volume":0,"bookMark":5,"colorlevel":1,"puzzlelevel":1,"x":)";

// kHead, then items joined by commas inside open/close, as many as fit in the limit.
std::string filled(const std::string& open, const std::function<std::string(int)>& item, const std::string& close) {
  std::string text = kHead + open;
  // Room held back for the ending, so the finished text never passes kLimit. It falls short by
  // less than one item and its comma: with 500-byte items, at most 500 bytes stay unused.
  const std::size_t end = close.size() + 2;  // and "}}"
  for (int i = 0;; ++i) {
    const std::string next = (i ? "," : "") + item(i);
    if (text.size() + next.size() + end > kLimit) break;
    text += next;
  }
  return text + close + "}}";
}

struct Shape {
  const char* name;
  std::string text;
};

std::vector<Shape> shapes() {
  // 500 bytes an item; with the array around the items and the two objects of kHead, the nesting
  // reaches 253.
  const std::string deep = std::string(250, '[') + std::string(250, ']');
  std::string deepObjects;
  for (int i = 0; i < 250; ++i) deepObjects += "{\"a\":";
  deepObjects += "0" + std::string(250, '}');
  // The number items multiply in int: at about 8 bytes each, 1 MB holds some 130,000, and 130,000
  // * 7919 is about 1.03 billion, below INT_MAX. A much larger limit would need wider arithmetic.
  // The long string fills the limit exactly, its 4 being two quotes and two braces.
  return {
      {"an object of empty objects", filled("{", [](int i) { return "\"k" + std::to_string(i) + "\":{}"; }, "}")},
      {"the same name again and again", filled("{", [](int) { return std::string("\"k\":{}"); }, "}")},
      {"an array of empty objects", filled("[", [](int) { return std::string("{}"); }, "]")},
      {"an array of empty arrays", filled("[", [](int) { return std::string("[]"); }, "]")},
      {"arrays 250 deep, side by side", filled("[", [&](int) { return deep; }, "]")},
      {"objects 250 deep, side by side", filled("[", [&](int) { return deepObjects; }, "]")},
      {"numbers", filled("[", [](int i) { return std::to_string(i * 7919 % 100000) + ".5"; }, "]")},
      {"zeros", filled("[", [](int) { return std::string("0"); }, "]")},
      {"one long string", std::string(kHead) + "\"" + std::string(kLimit - std::string(kHead).size() - 4, 's') + "\"}}"},
  };
}

double msSince(SteadyClock::time_point t) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value: 1,
// 2, 3, 4 gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The start as main makes it, headless: the runtime, the app, the start event and its first frame.
double startMs(const std::string* settings) {
  // Declared before the runtime, so it is destroyed after it.
  bench::Scratch scratch("settings-bench");
  plat::RuntimeConfig config = bench::appConfig(true, scratch);
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the clock starts.
  if (settings) std::ofstream(config.folders.documents + "/" + app::kSettingsFile, std::ios::binary) << *settings;
  const auto t0 = SteadyClock::now();
  const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(std::move(config)).value();
  plat::Runtime& rt = *opened;
  app::startApp(rt);
  rt.start();
  rt.step(1000.0 / 60);
  // Taken before the locals are destroyed, so shutting the runtime down is not counted.
  return msSince(t0);
}

}  // namespace

int main(int argc, char** argv) {
  // Zero, a negative number or text that is no number becomes one run, so no median is taken of
  // nothing.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<double> bare;
  for (int i = 0; i < runs; ++i) bare.push_back(startMs(nullptr));
  std::printf("start without a settings file: %.1f ms (median of %d)\n", median(bare), runs);
  std::printf("with a settings file of %zu bytes (median of %d):\n", kLimit, runs);
  double worst = 0;
  for (const Shape& s : shapes()) {
    std::vector<double> start, read, save;
    bench::Scratch scratch("settings-bench-file");
    const std::string path = scratch.path() + "/" + app::kSettingsFile;
    for (int i = 0; i < runs; ++i) {
      start.push_back(startMs(&s.text));
      // Written anew each run, so the read meets this shape's text and not what the last save
      // left.
      std::ofstream(path, std::ios::binary) << s.text;
      app::SettingsFile file(scratch.path());
      auto t = SteadyClock::now();
      std::optional<app::AppRecord> record = file.read();
      read.push_back(msSince(t));
      // A refused file would make the start figure meaningless, so the whole benchmark ends here.
      if (!record) {
        std::printf("  %s: not read (%zu bytes)\n", s.name, s.text.size());
        return 1;
      }
      t = SteadyClock::now();
      const bool saved = file.write(*record);
      save.push_back(msSince(t));
      if (!saved) {
        std::printf("  %s: not saved\n", s.name);
        return 1;
      }
    }
    worst = std::max(worst, median(start));
    std::printf("  %-32s start %7.1f ms (%+.1f ms on the bare start), read %6.1f ms, save %6.1f ms\n", s.name,
                median(start), median(start) - median(bare), median(read), median(save));
  }
  // The aim is only printed; a slower start still exits with 0.
  std::printf("slowest start with a settings file at the limit: %.1f ms (the aim: under 1000 ms)\n", worst);
  return 0;
}
