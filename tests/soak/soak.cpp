// The soak: a long seeded random mix of taps, one- and two-finger touches, back keys,
// suspend/resume and moves between every screen, run headless on the virtual clock through the
// same path as scripted input. Each launch first opens every registered screen once (from its
// picture on the menu where it has one) and fails naming a screen that does not open. It checks
// that the settings file is valid after every suspend and that memory measured on the menu returns
// to its level once every screen has been visited.
//   pebble_soak [--seed N] [--events N] [--content DIR]
// Prints a summary line; exits non-zero on a failed check (sanitizers abort on their own).

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PEBBLE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PEBBLE_ASAN 1
#endif
#ifdef PEBBLE_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "app/shell/launch.h"
#include "app/shell/leave_question.h"
#include "app/shell/options.h"
#include "app/shell/scene_registry.h"
#include "app/shell/screen.h"
#include "app/shell/settings.h"
#include "app/shell/startup.h"
#include "platform/automation/event_script.h"
#include "platform/display/group.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/json_store.h"

namespace {

double allocatedBytes() {
#ifdef PEBBLE_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<double>(mallinfo2().uordblks);
#endif
}

using Cmd = plat::ScriptCommand;
using T = plat::ScriptCommand::Type;

struct Soak {
  explicit Soak(unsigned seed) : rng(seed) {}
  std::mt19937 rng;
  float w = 480, h = 320;
  long events = 0;
  std::vector<std::pair<float, float>> menuEntries;  // where the menu's pictures lead to a screen

  float rx() { return std::uniform_real_distribution<float>(-10, w + 10)(rng); }
  float ry() { return std::uniform_real_distribution<float>(-10, h + 10)(rng); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  Cmd tap(float x, float y) {
    Cmd c;
    c.type = T::Tap;
    c.x = x;
    c.y = y;
    return c;
  }
  Cmd touch(plat::Phase phase, int id, float x, float y) {
    Cmd c;
    c.type = T::Touch;
    c.phase = phase;
    c.id = id;
    c.x = x;
    c.y = y;
    return c;
  }
  Cmd key(Cmd::KeyMotion motion) {
    Cmd c = simple(T::Key, "back");
    c.key = motion;
    return c;
  }
  Cmd simple(T type, std::string arg = {}) {
    Cmd c;
    c.type = type;
    c.arg = std::move(arg);
    return c;
  }

  // The places a child taps most: the menu's pictures, the airship and the mute toggle, the home
  // buttons, the choosers' previews and arrows.
  std::vector<std::pair<float, float>> hotSpots() const {
    std::vector<std::pair<float, float>> spots = menuEntries;
    spots.insert(spots.end(), {{0.31f * w, 0.13f * h},
                               {w - 28.5f, 28.5f},
                               {0.95f * w, 0.1f * h},
                               {w - 18.75f, 22.5f},
                               {0.53f * w, 0.415f * h},
                               {0.53f * w - 61, 0.5f * h + 69.8f},
                               {0.53f * w + 46.9f, 0.5f * h + 64.1f},
                               {0.07f * w, 0.08f * h + 38},
                               {w / 8, h - 20},
                               {2 * w / 8, h - 20},
                               {3 * w / 8, h - 20},
                               {5 * w / 8, h - 20},
                               {6 * w / 8, h - 20},
                               {7 * w / 8, h - 20},
                               {w / 2, h - 26},
                               {w / 2 + 226.25f, h - 26},
                               {w / 2 - 226.25f, h - 26}});
    return spots;
  }

  // One gesture: a burst of commands.
  std::vector<Cmd> next() {
    const int r = pick(1000);  // per mille
    if (r < 300) return {tap(rx(), ry())};
    if (r < 550) {
      const auto spots = hotSpots();
      const auto& s = spots[pick(static_cast<int>(spots.size()))];
      return {tap(s.first, s.second)};
    }
    if (r < 850) {
      const int fingers = pick(3) == 0 ? 2 : 1;
      std::vector<Cmd> out;
      std::vector<std::pair<float, float>> at;
      for (int f = 0; f < fingers; ++f) {
        at.push_back({rx(), ry()});
        out.push_back(touch(plat::Phase::Began, f + 1, at[f].first, at[f].second));
      }
      const int moves = 1 + pick(12);
      for (int m = 0; m < moves; ++m)
        for (int f = 0; f < fingers; ++f) {
          at[f].first += std::uniform_real_distribution<float>(-40, 40)(rng);
          at[f].second += std::uniform_real_distribution<float>(-30, 30)(rng);
          out.push_back(touch(plat::Phase::Moved, f + 1, at[f].first, at[f].second));
        }
      for (int f = 0; f < fingers; ++f)
        out.push_back(touch(pick(10) == 0 ? plat::Phase::Cancelled : plat::Phase::Ended, f + 1, at[f].first,
                            at[f].second));
      return out;
    }
    // A press of the back key only asks (the next tap or key takes the question away); held down
    // long enough on a screen that leaves it to the app, it ends the app. Rare enough that a
    // launch usually tours every screen first.
    if (r < 852) return {simple(T::Key, "back")};
    if (r < 855) return {key(Cmd::KeyMotion::Down), key(Cmd::KeyMotion::Up)};
    if (r < 930) return {simple(T::VideoClose)};
    return {simple(T::Suspend), simple(T::Resume)};
  }
};

int fail(const std::string& why) {
  std::fprintf(stderr, "soak: %s\n", why.c_str());
  return 1;
}

std::pair<float, float> centreOf(const plat::DisplayObject& obj) {
  const plat::Bounds b = obj.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

void settle(plat::Runtime& rt) {
  for (int i = 0; i < 120 && rt.scenes().inTransition(); ++i) rt.step(1000.0 / 60);
}

// Opens every row's screen once from the menu the launch starts on: by a tap on its picture on the
// menu, back by a tap on its home button, or, for a screen another one leads to, straight there and
// back. Returns what went wrong, naming the screen; notes where the menu's pictures are.
std::string walkEveryScreen(plat::Runtime& rt, Soak& soak) {
  soak.menuEntries.clear();
  for (const app::ScreenRow* row : app::screenRows()) {
    const std::string scene = row->scene;
    if (scene == app::kMenuScene) continue;
    if (row->menuEntry) {
      const plat::DisplayObject* entry = plat::findNamed(*rt.scenes().currentView(), row->menuEntry);
      if (!entry) return scene + ": the menu draws no " + row->menuEntry;
      const auto [x, y] = centreOf(*entry);
      soak.menuEntries.push_back({x, y});
      rt.tap(x, y);
    } else {
      rt.scenes().gotoScene(scene, plat::Effect::SlideLeft);
    }
    settle(rt);
    if (rt.scenes().currentName() != scene)
      return scene + " did not open" + (row->menuEntry ? std::string(" from the menu's ") + row->menuEntry : "");
    if (row->menuEntry) {
      const plat::DisplayObject* home = plat::findNamed(*rt.scenes().currentView(), "HomeButton");
      if (!home) return scene + " shows no home button";
      const auto [x, y] = centreOf(*home);
      rt.tap(x, y);
    } else {
      rt.scenes().gotoScene(app::kMenuScene, plat::Effect::SlideRight);
    }
    settle(rt);
    if (rt.scenes().currentName() != app::kMenuScene) return scene + " did not lead back to the menu";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  unsigned seed = 1;
  long wanted = 200000;
  std::string content = PEBBLE_SOAK_CONTENT_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    else if (a == "--events") wanted = std::strtol(argv[i + 1], nullptr, 10);
    else if (a == "--content") content = argv[i + 1];
    else return fail("unknown option " + a);
  }

  // Of this process alone: two soaks of one seed at once (two checkouts on one machine) must not
  // share a settings file.
  const auto home = std::filesystem::temp_directory_path() /
                    ("pebble-soak-" + std::to_string(seed) + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  const std::vector<std::string> args = {"--headless", "--model", "iPhone", "--screen", "480x320", "--content", content,
                                         "--documents", (home / "docs").string(), "--temp", (home / "tmp").string(),
                                         "--pictures", (home / "pics").string()};
  const app::ParsedOptions parsed = app::parseOptions(args, content);
  if (!parsed.error.empty()) return fail(parsed.error);

  Soak soak(seed);
  std::uniform_real_distribution<double> pause(0, 250);
  std::vector<std::string> seen;  // by the random gestures
  long suspends = 0, events = 0, launches = 0, measuredLaunches = 0;
  double worstGrowth = 0;           // on the menu, above its level once a launch had walked every screen
  std::vector<double> betweenLaunches;  // with no runtime alive
  // The back key held on a screen that leaves it to the app ends the app: launch it again, as a child would.
  while (events < wanted) {
    app::Launch launch = app::launchConfig(parsed.options, app::queryDesktop(false));
    if (!launch.error.empty()) return fail(launch.error);
    for (const std::string* f : {&launch.config.folders.documents, &launch.config.folders.temp,
                                 &launch.config.folders.pictures})
      std::filesystem::create_directories(*f);
    const std::string documents = launch.config.folders.documents;
    {
      const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(std::move(launch.config)).value();
      plat::Runtime& rt = *opened;
      app::startApp(rt);
      rt.start();
      ++launches;
      rt.step(1000.0 / 60);
      if (const std::string fault = walkEveryScreen(rt, soak); !fault.empty()) return fail(fault);
      double baseline = -1;
      while (events < wanted && !rt.ended()) {
        for (const Cmd& c : soak.next()) {
          if (rt.ended()) break;
          rt.runCommand(c);
          ++events;
          if (c.type == T::Suspend) {
            ++suspends;
            if (!app::readSettings(documents))
              return fail("settings file not valid after suspend " + std::to_string(suspends));
          }
          const bool holding = c.type == T::Key && c.key == Cmd::KeyMotion::Down;
          if (!rt.ended()) rt.step(holding ? app::kLeaveHoldMs + 100 : c.type == T::Touch ? 16 : pause(soak.rng));
        }
        if (rt.ended()) break;
        const std::string scene = rt.scenes().currentName();
        if (std::find(seen.begin(), seen.end(), scene) == seen.end()) seen.push_back(scene);
        // Every screen has been built in this launch by the walk, so caches hold what they will
        // hold: from now on, coming back to the menu must come back to the same memory.
        if (scene == app::kMenuScene && !rt.scenes().inTransition()) {
          rt.step(500);
          const double level = allocatedBytes();
          if (baseline < 0) {
            baseline = level;
            ++measuredLaunches;
          }
          worstGrowth = std::max(worstGrowth, level - baseline);
        }
      }
    }
    if (!app::readSettings(documents)) return fail("settings file not valid after the app ended");
    betweenLaunches.push_back(allocatedBytes());
  }
  std::printf("soak seed %u: %ld events, %ld launches each opening all %zu screens first, %zu screens seen by the "
              "random events, %ld suspends\n",
              seed, events, launches, app::screenRows().size(), seen.size(), suspends);
  std::printf("soak seed %u: menu memory above its level after a full tour: worst %.2f MB over %ld launches\n", seed,
              worstGrowth / 1e6, measuredLaunches);
  if (worstGrowth > 16e6) return fail("memory on the menu grew by " + std::to_string(worstGrowth / 1e6) + " MB");
  if (betweenLaunches.size() >= 3) {
    const double growth = betweenLaunches.back() - betweenLaunches[1];
    std::printf("soak seed %u: memory with no app running: %.2f MB after launch 2, %.2f MB at the end\n", seed,
                betweenLaunches[1] / 1e6, betweenLaunches.back() / 1e6);
    if (growth > 8e6) return fail("memory left behind by ended launches grew by " + std::to_string(growth / 1e6) + " MB");
  }
  std::filesystem::remove_all(home);
  return 0;
}
