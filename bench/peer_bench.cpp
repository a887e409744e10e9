// pebblelite beside Tux Paint, both measured from outside the same way on one X display (Xvfb,
// 1280x800; pebblelite full screen, Tux Paint in its own 800x600 window): exec to the first drawn frame (the screen's first non-black
// pixels), the CPU one 200-move, 2.1 s stroke costs (pressed and moved through xdotool), resident
// memory once ready, and pebblelite's CPU while its book reads page 1. Medians of interleaved runs.
//
//   peer_bench PEBBLELITE_EXE [runs] [--first-frame]   needs DISPLAY, xdotool and tuxpaint on the PATH
//
// With --first-frame only the first frames are timed (each program ended as soon as it drew), and
// the screen pebblelite showed at that moment is kept, for quick turns on the start-up.

#include <X11/Xlib.h>
#include <fcntl.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/app_launch.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStrokeMoves = 200;
constexpr double kStrokeSeconds = 2.1;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
void sleepS(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// Starts a program; its output goes to log (a file), or nowhere without one.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& log = "") {
  std::vector<std::string> a = args;
  std::vector<char*> argv;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  // A variable given here replaces the inherited one of the same name.
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) {
    const std::string inherited = *e;
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; }))
      env.push_back(inherited);
  }
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = log.empty() ? "/dev/null" : log;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

bool running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 100 && running(pid); ++i) sleepS(0.02);
  if (running(pid)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// User and system CPU of a process (all its threads), in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14) utime = std::stod(f);
    if (i == 15) {
      stime = std::stod(f);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double residentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      in >> kb;
      return kb / 1024;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

void xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> all{"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = spawn(all, {});
  if (pid > 0) waitpid(pid, nullptr, 0);
}

void tap(int x, int y) { xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

// One xdotool run: down, 200 moves spread over 2.1 s, up.
void stroke(int x0, int y0, int x1, int y1) {
  std::vector<std::string> a{"mousemove", std::to_string(x0), std::to_string(y0), "mousedown", "1"};
  char pause[32];
  std::snprintf(pause, sizeof pause, "%.4f", kStrokeSeconds / kStrokeMoves);
  for (int i = 1; i <= kStrokeMoves; ++i) {
    const double f = static_cast<double>(i) / kStrokeMoves;
    a.insert(a.end(), {"sleep", pause, "mousemove", std::to_string(x0 + static_cast<int>((x1 - x0) * f)),
                       std::to_string(y0 + static_cast<int>((y1 - y0) * f + 20 * std::sin(f * 12)))});
  }
  a.insert(a.end(), {"mouseup", "1"});
  xdotool(a);
}

// Waits until the screen shows something other than black; seconds since start, or nothing.
std::optional<double> firstFrame(Display* d, Clock::time_point start, pid_t pid, double timeoutS) {
  const Window root = DefaultRootWindow(d);
  XWindowAttributes attrs;
  XGetWindowAttributes(d, root, &attrs);
  while (secondsSince(start) < timeoutS && running(pid)) {
    if (XImage* img = XGetImage(d, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap)) {
      bool drawn = false;
      for (int y = 0; y < attrs.height && !drawn; y += 8)
        for (int x = 0; x < attrs.width && !drawn; x += 8) drawn = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
      XDestroyImage(img);
      if (drawn) return secondsSince(start);
    }
    sleepS(0.002);
  }
  return std::nullopt;
}

// The whole screen as a PPM file, to see what a program that seemed to draw nothing showed.
void saveScreen(Display* d, const std::string& path) {
  const Window root = DefaultRootWindow(d);
  XWindowAttributes attrs;
  XGetWindowAttributes(d, root, &attrs);
  XImage* img = XGetImage(d, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!img) return;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << attrs.width << " " << attrs.height << "\n255\n";
  for (int y = 0; y < attrs.height; ++y)
    for (int x = 0; x < attrs.width; ++x) {
      const unsigned long px = XGetPixel(img, x, y);
      out.put(static_cast<char>((px >> 16) & 0xFF)).put(static_cast<char>((px >> 8) & 0xFF)).put(static_cast<char>(px & 0xFF));
    }
  XDestroyImage(img);
}

// The largest window shown on the screen, in screen pixels.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};
Box largestWindow(Display* d) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  Box best;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return best;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width * a.height > best.w * best.h)
      best = {a.x, a.y, a.width, a.height};
  }
  if (children) XFree(children);
  return best;
}

struct Program {
  std::string name;
  std::function<std::vector<std::string>(const std::string& scratch)> command;
  double readyS;  // from the first frame until it takes input (a splash screen, loading)
  std::function<void()> toCanvas;
  int x0, y0, x1, y1;  // the stroke, on its drawing canvas
  bool fromWindowCentre = false;  // the stroke's points are offsets from the window's centre
};

struct Figures {
  std::vector<double> firstFrame, strokeCpu, memory, bookCpu;
};

void clearScreen(Display* d) {
  XClearWindow(d, DefaultRootWindow(d));
  XSync(d, False);
}

// What a program said before it failed, for the report.
void tellWhy(const std::string& name, const std::string& log, const char* what) {
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
  std::printf("  %s %s; it said: %s\n", name.c_str(), what, text.empty() ? "nothing" : text.c_str());
}

// A program started on a cleared screen in a scratch folder of its own (its HOME too), timed
// from exec to its first drawn frame.
struct Started {
  std::unique_ptr<bench::Scratch> scratch;
  std::string log;
  pid_t pid = -1;
  std::optional<double> first;
};

Started startTimed(Display* d, const Program& p, const std::vector<std::string>& env, const std::string& tag) {
  Started s;
  s.scratch = std::make_unique<bench::Scratch>(tag);
  const std::string home = s.scratch->path() + "/home";
  std::filesystem::create_directories(home);
  std::vector<std::string> e = env;
  e.push_back("HOME=" + home);
  clearScreen(d);
  const auto start = Clock::now();
  s.log = s.scratch->path() + "/output.log";
  s.pid = spawn(p.command(s.scratch->path()), e, s.log);
  if (s.pid > 0) s.first = firstFrame(d, start, s.pid, 20);
  return s;
}

// One run of one program: start, first frame, ready, memory, reach the canvas, stroke.
bool runOnce(Display* d, const Program& p, const std::vector<std::string>& env, Figures& f) {
  const Started s = startTimed(d, p, env, "peer");
  const pid_t pid = s.pid;
  const std::string& log = s.log;
  if (pid < 0) {
    std::printf("  %s could not be started\n", p.name.c_str());
    return false;
  }
  const std::optional<double> first = s.first;
  if (!first) {
    const bool ended = !running(pid);
    const std::string shot = std::filesystem::temp_directory_path() / "peer-bench-nothing-drawn.ppm";
    saveScreen(d, shot);
    stop(pid);
    tellWhy(p.name, log, ended ? "ended before drawing anything" : ("drew nothing in 20 s (the screen: " + shot + ")").c_str());
    return false;
  }
  f.firstFrame.push_back(*first);
  sleepS(p.readyS);
  f.memory.push_back(residentMb(pid));
  p.toCanvas();
  int cx = 0, cy = 0;
  if (p.fromWindowCentre) {
    const Box w = largestWindow(d);
    cx = w.x + w.w / 2;
    cy = w.y + w.h / 2;
  }
  const double before = cpuSeconds(pid);
  stroke(cx + p.x0, cy + p.y0, cx + p.x1, cy + p.y1);
  sleepS(0.5);  // what the last moves left to draw
  const bool alive = running(pid);
  if (alive) f.strokeCpu.push_back(cpuSeconds(pid) - before);
  stop(pid);
  if (!alive) tellWhy(p.name, log, "ended during the stroke");
  return alive;
}

// One start, timed to the first drawn frame, then ended; what was on the screen is kept in shot.
bool firstFrameOnce(Display* d, const Program& p, const std::vector<std::string>& env, std::vector<double>& times,
                    const std::string& shot) {
  const Started s = startTimed(d, p, env, "peer-first");
  if (s.first && !shot.empty()) saveScreen(d, shot);
  if (s.pid > 0) stop(s.pid);
  if (!s.first) {
    tellWhy(p.name, s.log, "drew nothing");
    return false;
  }
  times.push_back(*s.first);
  return true;
}

// pebblelite's book: page 1 being read, words lighting and fading.
bool bookOnce(Display* d, const std::string& exe, const std::vector<std::string>& env, Figures& f) {
  bench::Scratch scratch("peer-book");
  clearScreen(d);
  const auto start = Clock::now();
  const std::string log = scratch.path() + "/output.log";
  const pid_t pid = spawn({exe, "--fullscreen", "--documents", scratch.path() + "/documents", "--temp",
                           scratch.path() + "/tmp", "--pictures", scratch.path() + "/pictures"},
                          env, log);
  if (pid < 0 || !firstFrame(d, start, pid, 20)) {
    if (pid > 0) stop(pid);
    tellWhy("pebblelite (book)", log, "drew nothing");
    return false;
  }
  sleepS(2);
  tap(653, 264);  // the book on the menu
  sleepS(2);      // the slide, then reading begins half a second after the page is built
  const double before = cpuSeconds(pid);
  constexpr double kWindowS = 8;
  sleepS(kWindowS);
  const bool alive = running(pid);
  if (alive) f.bookCpu.push_back((cpuSeconds(pid) - before) / kWindowS);
  stop(pid);
  if (!alive) tellWhy("pebblelite (book)", log, "ended while reading");
  return alive;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto flag = std::find(args.begin(), args.end(), "--first-frame");
  const bool firstFrameOnly = flag != args.end();
  if (firstFrameOnly) args.erase(flag);
  if (args.empty()) {
    std::fprintf(stderr, "usage: peer_bench PEBBLELITE_EXE [runs] [--first-frame]\n");
    return 2;
  }
  const std::string exe = args[0];
  const int runs = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 3;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "peer_bench: no X display\n");
    return 1;
  }
  // 1280x800 full screen: content 512x320 at 2.5 pixels a unit. The menu's colouring icon, then the
  // chooser's preview; the stroke across the picture's middle.
  const Program pebble{"pebblelite",
                       [&](const std::string& s) {
                         return std::vector<std::string>{exe, "--fullscreen", "--documents", s + "/documents", "--temp",
                                                         s + "/tmp", "--pictures", s + "/pictures"};
                       },
                       2.0,
                       [] {
                         tap(845, 643);
                         sleepS(1.5);
                         tap(678, 332);
                         sleepS(2.0);
                       },
                       450, 330, 830, 330};
  const Program tux{"Tux Paint",
                    [](const std::string&) {
                      // Full screen it shows nothing under Xvfb: its own 800x600 window.
                      return std::vector<std::string>{"tuxpaint", "--fullscreen=no"};
                    },
                    8.0,  // its splash screen
                    [] {},
                    -190, -30, 190, -30, true};  // across its canvas, which fills the window's middle
  struct Mode {
    const char* name;
    std::vector<std::string> env;
  };
  const Mode modes[] = {{"GL (llvmpipe)", {"SDL_AUDIODRIVER=dummy"}},
                        {"all-CPU", {"SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}}};
  int failures = 0;
  if (firstFrameOnly) {
    for (const Mode& m : modes) {
      std::vector<double> ours, theirs;
      const std::string shot = std::filesystem::temp_directory_path() /
                               (std::string("peer-bench-first-frame-") + (&m == modes ? "gl" : "cpu") + ".ppm");
      for (int i = 0; i < runs; ++i) {
        if (!firstFrameOnce(d, pebble, m.env, ours, shot)) ++failures;
        if (!firstFrameOnce(d, tux, m.env, theirs, "")) ++failures;
      }
      std::string each;
      for (double t : ours) {
        char one[16];
        std::snprintf(one, sizeof one, each.empty() ? "%.3f" : " %.3f", t);
        each += one;
      }
      const double x = median(ours), y = median(theirs);
      std::printf("%s, exec to the first drawn frame, median of %d: pebblelite %.3f s (%s), Tux Paint %.3f s, %.2fx; "
                  "pebblelite's first frame: %s\n",
                  m.name, runs, x, each.c_str(), y, y > 0 ? x / y : 0.0, shot.c_str());
    }
    XCloseDisplay(d);
    return failures ? 1 : 0;
  }
  for (const Mode& m : modes) {
    Figures ours, theirs;
    for (int i = 0; i < runs; ++i) {
      if (!runOnce(d, pebble, m.env, ours)) ++failures;
      if (!runOnce(d, tux, m.env, theirs)) ++failures;
      if (!bookOnce(d, exe, m.env, ours)) ++failures;
    }
    auto row = [&](const char* what, const std::vector<double>& a, const std::vector<double>& b, const char* unit) {
      const double x = median(a), y = median(b);
      if (b.empty())
        std::printf("  %-40s %9.3f %s %12s\n", what, x, unit, "-");
      else
        std::printf("  %-40s %9.3f %s %9.3f %s   %5.2fx\n", what, x, unit, y, unit, y > 0 ? x / y : 0.0);
    };
    std::printf("%s, medians of %d interleaved runs:      pebblelite    Tux Paint   ratio\n", m.name, runs);
    row("exec to the first drawn frame", ours.firstFrame, theirs.firstFrame, "s ");
    row("CPU of one 200-move, 2.1 s stroke", ours.strokeCpu, theirs.strokeCpu, "s ");
    row("resident memory when ready", ours.memory, theirs.memory, "MB");
    std::vector<double> bookPercent;
    for (double c : ours.bookCpu) bookPercent.push_back(c * 100);
    row("CPU while the book reads page 1", bookPercent, {}, "% ");
  }
  XCloseDisplay(d);
  if (failures) std::printf("%d runs could not finish (a program did not start or ended early)\n", failures);
  return failures ? 1 : 0;
}
