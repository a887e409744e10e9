// Photo files made to cost a decoder gigabytes or minutes: each is decoded in a process of its
// own, held to little more address space than the decode budget, and must end there, in time,
// within the budget; and a decode that is no longer wanted stops at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/media/photos/decode_probe.h"
#include "platform/media/photos/hostile_photos.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/photos/photo_formats.h"

namespace plat {
namespace {

using mediatest::TempDir;

struct Hostile {
  const char* what;
  std::string bytes;
  PhotoBox box;
  bool shown;     // a picture is in it, and it is to be shown
  bool realSize;  // a photo as large as real ones come, which must still show: its time is its size's
};

TEST(HostilePhotos, EachDecodesWithinTheBudgetWhateverItsFileSays) {
  const PhotoBox thumbnail{256, 256, true}, picked{946, 596, false};
  const std::string grid = mediatest::heicGrid(64, 1, 1, 32000, 1, 32000, 32000);
  ASSERT_FALSE(grid.empty()) << "libheif has no HEVC encoder here";
  const Hostile files[] = {
      {"PNG with 1,100 zTXt chunks of 7.5 MB each", mediatest::pngWithTextBombs(1100), thumbnail, true, false},
      {"baseline JPEG of 120 MP, one scan per colour", mediatest::jpegScanPerComponent(10944, 10944), thumbnail, false, false},
      {"progressive JPEG of 24 MP in 488 scans", mediatest::jpegWithManyScans(6000, 4000, 488), thumbnail, false, false},
      {"HEIC grid saying 32000 x 1 with a canvas of 32000 x 32000", grid, picked, false, false},
      {"baseline JPEG of 12 MP, one scan per colour", mediatest::jpegScanPerComponent(4032, 3024), picked, true, true},
      {"baseline JPEG of 120 MP, one interleaved scan", mediatest::jpegInterleaved(10944, 10944), picked, true, true},
      // A phone's largest photo, 8064 x 6048 in 16 x 12 tiles.
      {"HEIC grid of 48 MP in 192 tiles", mediatest::heicGrid(512, 12, 16, 8064, 6048, 8064, 6048), picked, true, true},
  };
  TempDir dir;
  for (const Hostile& h : files) {
    SCOPED_TRACE(h.what);
    mediatest::writeBytes(dir.file("photo"), h.bytes);
    const auto r = mediatest::probeDecode({PEBBLE_PHOTO_PROBE, "decode"}, dir.file("photo"), h.box, 1024);
    ASSERT_TRUE(r.finished) << "the decode failed on its memory or hung: " << r.output;
    EXPECT_EQ(r.decoded, h.shown) << r.output;
    EXPECT_LT(r.peakKb, static_cast<long>(kMaxDecodeBytes / 1024)) << r.output;
    if (!h.realSize) {
      EXPECT_LT(r.ms, static_cast<double>(kMaxDecodeTime.count())) << r.output;
    }
  }
}

TEST(HostilePhotos, ADecodeNoLongerWantedStopsWithin100Milliseconds) {
  const auto roll = mediatest::cameraRoll(std::filesystem::path(PEBBLE_BINARY).parent_path().string());
  struct Slow {
    const char* what;
    std::string bytes;
    PhotoBox box;
  };
  const Slow files[] = {
      {"progressive JPEG of 24 MP in 90 scans", mediatest::jpegWithManyScans(6000, 4000, 90), {256, 256, true}},
      {"baseline JPEG of 120 MP", mediatest::jpegInterleaved(10944, 10944), {946, 596, false}},
      {"PNG of 49 MP", mediatest::bytesOf(roll[112].path), {256, 256, true}},
      {"WebP of 12 MP", mediatest::webpOf(mediatest::sensorNoise(4000, 3000), 4000, 3000), {946, 596, false}},
  };
  for (const Slow& s : files) {
    SCOPED_TRACE(s.what);
    std::atomic<bool> cancel{false}, done{false};
    std::chrono::steady_clock::time_point returned;
    std::shared_ptr<PixelImage> img;
    std::thread decoding([&] {
      img = decodePhotoBytes(s.bytes, s.box, &cancel).valueOr(nullptr);
      returned = std::chrono::steady_clock::now();
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool wasRunning = !done;
    const auto cancelled = std::chrono::steady_clock::now();
    cancel = true;
    decoding.join();
    ASSERT_TRUE(wasRunning) << "decoded before it could be cancelled: too small to show anything";
    EXPECT_EQ(img, nullptr);
    const double stoppedMs = std::chrono::duration<double, std::milli>(returned - cancelled).count();
    EXPECT_LT(stoppedMs, 100.0);
  }
}

}  // namespace
}  // namespace plat
