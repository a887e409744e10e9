#pragma once
// The real executable in a window of a private Xvfb, run to its end while another thread of the
// test, with a connection of its own to the server, changes the window from outside as a person
// (and a window manager) would: made larger and smaller, full screen, iconified. The two sides
// meet through the files the app's --events script writes (a dump written at a known point of
// the script tells the outside thread to act).

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/child_run.h"
#include "tests/e2e/xvfb_server.h"

#include "tests/e2e/x_window.h"  // last: Xlib's names

namespace e2e {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the outside thread has: its connection, the app's window, and a wait for a file the app
// writes (its writes are renamed into place whole), false when the app ended first.
struct Outside {
  Display* display;
  Window window;
  std::function<bool(const fs::path&)> waitFor;
};

struct WindowRun {
  ChildResult result;
  std::string stderrText;
};

// The renderer the app runs with: GL as it starts with no driver asked for (SDL's software
// renderer draws the first frame and hands over), or SDL's software renderer drawing into the
// window's own buffer.
enum class Drawing { DefaultGl, Software };

inline void PrintTo(Drawing d, std::ostream* os) { *os << (d == Drawing::DefaultGl ? "default GL" : "software"); }

// Runs the app in `dir` (documents, temp and pictures folders made there) with `args` after the
// folders, while `outside` runs on its own thread once the window shows.
inline WindowRun runWhileChangingTheWindow(const XvfbServer& xvfb, Drawing drawing, const fs::path& dir,
                                           const std::vector<std::string>& args,
                                           const std::function<void(const Outside&)>& outside,
                                           std::chrono::seconds limit) {
  std::vector<std::string> argv = {PEBBLE_BINARY,           "--content", PEBBLE_TEST_CONTENT_DIR,
                                    "--documents",           (dir / "documents").string(),
                                    "--temp",                (dir / "temp").string(),
                                    "--pictures",            (dir / "pictures").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::pair<std::string, std::string>> env = {
      {"SDL_VIDEODRIVER", "x11"},
      {"DISPLAY", xvfb.display()},
      {"LIBGL_ALWAYS_SOFTWARE", "1"},
      {"SDL_AUDIODRIVER", "dummy"},
      {"ASAN_OPTIONS", "detect_leaks=0"}};  // the GL driver's own allocations outlive the process
  std::vector<std::string> unset = {"PEBBLE_VIDEO_SERVER", "SDL_FRAMEBUFFER_ACCELERATION"};
  if (drawing == Drawing::Software) {
    env.push_back({"SDL_RENDER_DRIVER", "software"});
    env.push_back({"SDL_FRAMEBUFFER_ACCELERATION", "0"});
    unset.pop_back();
  } else {
    unset.push_back("SDL_RENDER_DRIVER");
  }
  std::atomic<bool> ended{false};
  const auto waitFor = [&ended](const fs::path& file) {
    while (!fs::exists(file)) {
      if (ended) return fs::exists(file);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  };
  std::thread changer([&] {
    Display* d = XOpenDisplay(xvfb.display().c_str());
    if (!d) return;
    // The app's window goes with the app, which may end early: a change then fails, and the
    // app's exit tells the test what happened, where Xlib's own handler would end the test.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window w = 0;
    while (!ended && (w = shownWindow(d)) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (w) outside({d, w, waitFor});
    XCloseDisplay(d);
    XSetErrorHandler(previous);
  });
  WindowRun run;
  run.result = runChild(argv, env, unset, (dir / "stdout.txt").string(), (dir / "stderr.txt").string(), limit);
  ended = true;
  changer.join();
  run.stderrText = readText(dir / "stderr.txt");
  return run;
}

}  // namespace e2e
