// Photo files made to cost a decoder far more than their size (text bombs in a PNG, JPEG scan
// scripts that make libjpeg keep or revisit every coefficient, a HEIC grid whose canvas is far
// beyond its declared size), and photos as large as real ones come: each decoded as a gallery
// thumbnail and as the picked photo, in a process of its own held to 4 GB of address space,
// with its time and peak resident memory; then the worst of the hostile ones, and how long a
// decode takes to stop once it is no longer wanted.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/app_launch.h"
#include "tests/platform/media/photos/decode_probe.h"
#include "tests/platform/media/photos/hostile_photos.h"
#include "tests/platform/media/media_fixtures.h"

namespace {

constexpr long kHeadroomMb = 4096;

struct Photo {
  const char* what;
  std::string bytes;
  bool hostile;
};

struct Box {
  const char* what;
  plat::PhotoBox box;
};

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// How long after its cancel a decode of the bytes returns, cancelled 50 ms into it; negative
// when it was done before.
double stopMs(const std::string& bytes, const plat::PhotoBox& box) {
  std::atomic<bool> cancel{false}, done{false};
  std::chrono::steady_clock::time_point returned;
  std::thread decoding([&] {
    (void)plat::decodePhotoBytes(bytes, box, &cancel);
    returned = std::chrono::steady_clock::now();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool running = !done;
  const auto cancelled = std::chrono::steady_clock::now();
  cancel = true;
  decoding.join();
  return running ? std::chrono::duration<double, std::milli>(returned - cancelled).count() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "--probe") == 0) {
    const plat::PhotoBox box{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) != 0};
    return mediatest::runDecodeProbe(argv[2], box, std::atol(argv[6]));
  }
  const auto madeAt = std::chrono::steady_clock::now();
  const std::vector<Photo> photos = {
      {"PNG, 1,100 zTXt chunks of 7.5 MB", mediatest::pngWithTextBombs(1100), true},
      {"baseline JPEG 120 MP, a scan per colour", mediatest::jpegScanPerComponent(10944, 10944), true},
      {"progressive JPEG 24 MP, 488 scans", mediatest::jpegWithManyScans(6000, 4000, 488), true},
      {"HEIC grid 32000 x 1, canvas 32000 x 32000", mediatest::heicGrid(64, 1, 1, 32000, 1, 32000, 32000), true},
      {"baseline JPEG 12 MP, a scan per colour", mediatest::jpegScanPerComponent(4032, 3024), false},
      {"baseline JPEG 120 MP, one scan", mediatest::jpegInterleaved(10944, 10944), false},
      {"HEIC grid 48 MP, 192 tiles", mediatest::heicGrid(512, 12, 16, 8064, 6048, 8064, 6048), false},
  };
  const Box boxes[] = {{"thumbnail", {256, 256, true}}, {"picked", {946, 596, false}}};
  bench::Scratch scratch("hostile-photos");
  std::printf("photo decodes, each in a process of its own held to %ld MB of address space (made in %.1f s)\n", kHeadroomMb,
              msSince(madeAt) / 1000);
  std::printf("%-44s %10s %-10s %-9s %10s %12s\n", "file", "size", "box", "result", "time", "peak memory");
  double worstMs = 0, worstMb = 0;
  const char *worstTime = "", *worstMemory = "";
  for (const Photo& p : photos) {
    if (p.bytes.empty()) {
      std::printf("%-44s not made: this libheif has no HEVC encoder\n", p.what);
      continue;
    }
    const std::string file = scratch.path() + "/photo";
    mediatest::writeBytes(file, p.bytes);
    for (const Box& b : boxes) {
      const auto r = mediatest::probeDecode({"/proc/self/exe", "--probe"}, file, b.box, kHeadroomMb);
      const double mb = r.peakKb / 1024.0;
      if (!r.finished) {
        std::printf("%-44s %7.1f KB %-10s failed (over its address space, or killed after 120 s)\n", p.what,
                    p.bytes.size() / 1024.0, b.what);
      } else {
        std::printf("%-44s %7.1f KB %-10s %-9s %7.1f ms %9.1f MB\n", p.what, p.bytes.size() / 1024.0, b.what,
                    r.decoded ? "shown" : "refused", r.ms, mb);
      }
      if (!p.hostile) continue;
      const double ms = r.finished ? r.ms : 120000, held = r.finished ? mb : kHeadroomMb;
      if (ms > worstMs) worstMs = ms, worstTime = p.what;
      if (held > worstMb) worstMb = held, worstMemory = p.what;
    }
  }
  std::printf("worst hostile decode: %.1f ms (%s), %.1f MB (%s)\n", worstMs, worstTime, worstMb, worstMemory);

  std::printf("\na decode cancelled 50 ms in, until it returns\n");
  const auto roll = mediatest::cameraRoll(std::filesystem::path(PEBBLE_BENCH_CONTENT_DIR).parent_path().string());
  const std::pair<const char*, std::string> slow[] = {
      {"progressive JPEG 24 MP, 90 scans", mediatest::jpegWithManyScans(6000, 4000, 90)},
      {"baseline JPEG 120 MP, one scan", mediatest::jpegInterleaved(10944, 10944)},
      {"PNG 49 MP", mediatest::bytesOf(roll[112].path)},
      {"WebP 12 MP of sensor noise", mediatest::webpOf(mediatest::sensorNoise(4000, 3000), 4000, 3000)},
  };
  for (const auto& [what, bytes] : slow) {
    const double ms = stopMs(bytes, {946, 596, false});
    if (ms < 0) {
      std::printf("  %-44s decoded within 50 ms\n", what);
    } else {
      std::printf("  %-44s %7.1f ms\n", what, ms);
    }
  }
  return 0;
}
