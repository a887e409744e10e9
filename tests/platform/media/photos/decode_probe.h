#pragma once
// One photo decode measured in a process of its own, for the photo tests and the hostile photo
// benchmark: its peak resident memory above what the process held before it, and its time. The
// process holds itself to an address space that little above its own, so a decode that would
// take gigabytes fails there (the probe ends abnormally) instead of taking them from the machine.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/photos/photo_decoder.h"
#include "platform/system/atomic_file.h"

namespace mediatest {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM", "VmSize").
inline long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// In the probe process: decodes file into the box, holding the process to headroomMb of address
// space over what it has, and prints "decoded|refused WIDTH HEIGHT MS PEAK_KB".
inline int runDecodeProbe(const std::string& file, const plat::PhotoBox& box, long headroomMb) {
  const auto bytes = plat::readFile(file, 1u << 30);
  if (!bytes) return 3;
  const rlim_t limit = static_cast<rlim_t>(statusKb("VmSize") + headroomMb * 1024) * 1024;
  const rlimit held{limit, limit};
  if (::setrlimit(RLIMIT_AS, &held) != 0) return 4;
  const long before = statusKb("VmRSS");
  const auto t0 = std::chrono::steady_clock::now();
  const auto img = plat::decodePhotoBytes(*bytes, box).valueOr(nullptr);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s %d %d %.1f %ld\n", img ? "decoded" : "refused", img ? img->width : 0, img ? img->height : 0, ms,
              statusKb("VmHWM") - before);
  return 0;
}

struct ProbeResult {
  bool finished = false;  // the probe ran to its end (it did not die on memory, or hang)
  bool decoded = false;
  int width = 0, height = 0;
  double ms = 0;
  long peakKb = 0;
  std::string output;  // what the probe printed, for messages
};

// Runs `argv... FILE W H KEEP HEADROOM_MB` (the probe's command line) and reads what it measured;
// a probe still running after limitSeconds is killed. The sanitizers' quarantine is off in it,
// so that freed memory does not count as held.
inline ProbeResult probeDecode(std::vector<std::string> argv, const std::string& file, const plat::PhotoBox& box,
                               long headroomMb, int limitSeconds = 120) {
  for (const std::string& a : {file, std::to_string(box.width), std::to_string(box.height),
                               std::string(box.keepAspect ? "1" : "0"), std::to_string(headroomMb)})
    argv.push_back(a);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::string asan = "ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0";
  std::vector<std::string> environment{asan};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  int out[2];
  ProbeResult r;
  if (::pipe(out) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {  // only what is safe between fork and exec: everything was prepared before
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  int status = 0;
  bool done = false;
  char buf[256];
  while (!done) {
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<std::size_t>(n));
    done = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!done && std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  std::istringstream fields(r.output);
  std::string verdict;
  if (done && WIFEXITED(status) && WEXITSTATUS(status) == 0 && fields >> verdict >> r.width >> r.height >> r.ms >> r.peakKb) {
    r.finished = true;
    r.decoded = verdict == "decoded";
  }
  return r;
}

}  // namespace mediatest
