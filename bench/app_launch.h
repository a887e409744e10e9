#pragma once
// What the app benchmarks share: the app launched the way its executable launches it, in a
// scratch folder of its own, and a few figures read from the process.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/launch.h"
#include "app/shell/options.h"
#include "app/videos/remote_video.h"
#include "app/videos/video_address.h"
#include "platform/runtime/runtime.h"
#include "platform/system/private_folder.h"
#include "platform/system/system.h"

namespace bench {

// A fresh folder for the documents, temporary files and pictures of one run; removed with it.
class Scratch {
 public:
  explicit Scratch(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() / ("pebble-" + tag + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The runtime configuration main() builds from the command line, headless (virtual clock,
// simulated mixer) or not (real clock, SDL_mixer, a window of the default size on SDL's video
// driver), keeping everything it writes inside the scratch folder. windowSize ("1280x800") replaces
// the default window size when given.
inline plat::RuntimeConfig appConfig(bool headless, const Scratch& scratch, const std::string& windowSize = {}) {
  std::vector<std::string> args{"--documents", scratch.path() + "/documents", "--temp", scratch.path() + "/tmp",
                                "--pictures", scratch.path() + "/pictures"};
  if (headless) args.push_back("--headless");
  if (!windowSize.empty()) args.insert(args.end(), {"--window", windowSize});
  const app::ParsedOptions parsed = app::parseOptions(args, PEBBLE_BENCH_CONTENT_DIR);
  app::Launch launch = app::launchConfig(parsed.options, app::queryDesktop(false));
  app::setVideoServer(app::chooseVideoBase(parsed.options.videoServer, std::getenv(app::kVideoServerEnv)));
  const plat::Folders& folders = launch.config.folders;
  (void)plat::ensureFolder(folders.documents);
  (void)plat::ensureFolder(folders.pictures);
  (void)plat::PrivateFolder::prepare(folders.temp);
  return std::move(launch.config);
}

// VmRSS of this process in kB, 0 when /proc cannot tell.
inline long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

// The value below which a fraction q (0..1) of the samples lie (nearest rank); 0 for none.
inline double percentile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const double n = static_cast<double>(samples.size());
  const auto rank = static_cast<std::size_t>(std::clamp(std::ceil(q * n), 1.0, n));
  return samples[rank - 1];
}

}  // namespace bench
