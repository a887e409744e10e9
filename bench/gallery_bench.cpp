// The photo booth's library gallery over a phone's camera roll of 120 photos (12 MP JPEGs of
// every orientation, HEIC, WebP, 49 MP PNGs, broken files), in the app as it runs headless at
// 1024x640 and held to two cores: how soon the gallery's first frame is drawn after the pick,
// how long until every tile has its thumbnail (decoded, then from the kept thumbnails), the
// longest turn of the event loop meanwhile, and resident memory above the booth's.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell/startup.h"
#include "bench/app_launch.h"
#include "platform/display/group.h"
#include "platform/input/input.h"
#include "platform/media/camera/camera.h"
#include "platform/media/photos/photo_library.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/media/photos/photo_samples.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;

double msSince(SteadyClock::time_point t0) { return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count(); }

plat::DisplayObject* findNamed(plat::Group& g, const std::string& name) {
  for (std::size_t i = 0; i < g.numChildren(); ++i) {
    plat::DisplayObject& c = g.child(i);
    if (c.name() == name) return &c;
    if (auto* sub = dynamic_cast<plat::Group*>(&c))
      if (auto* found = findNamed(*sub, name)) return found;
  }
  return nullptr;
}

int settledTiles(plat::Group& stage) {
  int n = 0;
  for (int i = 1; i <= 120; ++i) {
    auto* tile = dynamic_cast<plat::Group*>(findNamed(stage, "thumb" + std::to_string(i)));
    n += tile && (findNamed(*tile, "thumbnail") || findNamed(*tile, "unreadable"));
  }
  return n;
}

// Keeps this process on the first two processors it may use.
int holdToTwoCores() {
  cpu_set_t allowed, two;
  CPU_ZERO(&two);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &two);
      ++taken;
    }
  return sched_setaffinity(0, sizeof two, &two) == 0 ? taken : 0;
}

struct Opening {
  double firstFrameMs = 0, allTilesMs = 0, longestTurnMs = 0;
  long peakKb = 0;
  int tiles = 0;
};

Opening openGallery(plat::Runtime& rt) {
  Opening o;
  bool answered = false;
  const auto t0 = SteadyClock::now();
  rt.photos().pick([&](std::shared_ptr<plat::PixelImage>) { answered = true; }, 378.18f, 238.37f);
  rt.step(kFrameMs);
  (void)rt.capture({0, 0, 1, 1});  // reading a pixel back waits until the frame is really drawn
  o.firstFrameMs = msSince(t0);
  o.longestTurnMs = o.firstFrameMs;
  while (settledTiles(rt.stage()) < 120 && msSince(t0) < 120000) {
    const auto t = SteadyClock::now();
    rt.step(kFrameMs);
    o.longestTurnMs = std::max(o.longestTurnMs, msSince(t));
    o.peakKb = std::max(o.peakKb, bench::residentKb());
  }
  o.allTilesMs = msSince(t0);
  o.tiles = settledTiles(rt.stage());
  plat::DisplayObject* cancel = findNamed(rt.stage(), "cancel");
  if (cancel) {
    const plat::Bounds b = cancel->contentBounds();
    rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  for (int i = 0; i < 10 && !answered; ++i) rt.step(kFrameMs);
  return o;
}

}  // namespace

int main() {
  const int cores = holdToTwoCores();
  const std::string root = std::filesystem::path(PEBBLE_BENCH_CONTENT_DIR).parent_path().string();
  const auto madeAt = SteadyClock::now();
  const auto roll = mediatest::cameraRoll(root);
  const double madeMs = msSince(madeAt);

  bench::Scratch scratch("gallery");
  plat::RuntimeConfig config = bench::appConfig(true, scratch);
  config.folders.pictures = std::filesystem::path(roll.front().path).parent_path().string();
  config.folders.cache = scratch.path() + "/cache";
  const std::unique_ptr<plat::Runtime> opened = plat::Runtime::open(std::move(config)).value();
  plat::Runtime& rt = *opened;
  app::startApp(rt);
  rt.start();
  for (int i = 0; i < 30; ++i) rt.step(kFrameMs);
  if (!rt.scenes().gotoScene("content.page.photobooth", plat::Effect::SlideLeft)) return 1;
  for (int i = 0; i < 90; ++i) rt.step(kFrameMs);
  const long boothKb = bench::residentKb();

  std::printf("photo gallery over a camera roll of %zu photos, headless 1024x640, held to %d cores%s\n", roll.size(), cores,
              madeMs > 1000 ? " (camera roll made first)" : "");
  std::printf("%-22s %12s %14s %14s %16s\n", "opening", "first frame", "every tile", "longest turn", "memory over booth");
  for (const char* which : {"first (decoding)", "second (kept)"}) {
    const Opening o = openGallery(rt);
    std::printf("%-22s %9.1f ms %11.2f s%s %11.1f ms %13.1f MB\n", which, o.firstFrameMs, o.allTilesMs / 1000,
                o.tiles == 120 ? " " : "!", o.longestTurnMs, (o.peakKb - boothKb) / 1024.0);
    if (o.tiles != 120) std::printf("  only %d of 120 tiles settled\n", o.tiles);
  }
  rt.requestExit();
  return 0;
}
