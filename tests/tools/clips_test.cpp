// The generated clips as the player receives them: playable H.264/AAC MP4, five to ten
// seconds, small, with the index up front so playback starts before the whole file has
// arrived, and each a little cartoon of its scene rather than a camera move over a picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tables/counts.h"
#include "tests/tools/zoom_fit.h"

namespace fs = std::filesystem;

namespace {

// Clips land beside the content folder, in the folder the run command serves.
fs::path clipDir() { return fs::path(PEBBLE_TEST_CONTENT_DIR).parent_path() / "videos/Books/Assets/Pebbleby"; }

std::vector<std::string> clipNames() {
  std::vector<std::string> names;
  for (int page = 1; page <= tables::kPageCount; ++page) names.push_back(std::to_string(page) + ".m4v");
  for (int n = 1; n <= 4; ++n) names.push_back("hero" + std::to_string(n) + ".m4v");
  for (int n = 1; n <= 2; ++n) names.push_back("cook" + std::to_string(n) + ".m4v");
  return names;
}

// Returns what the command writes to standard output. Its exit status is dropped, and a pipe that
// cannot be opened gives an empty string, so callers notice a failure only through the text they
// get back.
std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

// The order of the top-level MP4 boxes.
std::vector<std::string> topLevelBoxes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> boxes;
  const auto total = static_cast<std::uint64_t>(fs::file_size(file));
  std::uint64_t at = 0;
  // Eight bytes is the smallest box header, so a shorter tail ends the walk; the cap of 32 bounds
  // it on a malformed file.
  while (at + 8 <= total && boxes.size() < 32) {
    unsigned char head[16];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    // Sizes are big-endian: bytes 0, 0, 1, 4 give 260. The first byte is widened before its shift
    // because 128 or more would overflow an int.
    std::uint64_t size = (std::uint64_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    // A size of 1 means the real one follows the type as a 64-bit number. It is read in behind the
    // first eight bytes, so the type at head + 4 stays intact.
    if (size == 1 && in.read(reinterpret_cast<char*>(head + 8), 8)) {
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
    }
    boxes.emplace_back(reinterpret_cast<char*>(head + 4), 4);
    // A size of 0 means the box runs to the end of the file, so its name is kept and the walk
    // ends.
    if (size < 8) break;
    // The size includes the header: a 32-byte box at 0 puts the next one at 32.
    at += size;
  }
  return boxes;
}

TEST(Clips, EveryClipIsAShortSmallH264AacMp4WithItsIndexFirst) {
  ASSERT_TRUE(fs::is_directory(clipDir())) << clipDir() << " missing: build the pebble_clips target";
  for (const std::string& name : clipNames()) {
    SCOPED_TRACE(name);
    const fs::path file = clipDir() / name;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LT(fs::file_size(file), 400u * 1024) << "clips are streamed to a child's tablet: keep them small";

    const std::string probe = run("ffprobe -v error -print_format json -show_format -show_streams '" +
                                  file.string() + "'");
    auto info = nlohmann::json::parse(probe, nullptr, false);
    ASSERT_FALSE(info.is_discarded()) << probe;
    EXPECT_NE(info["format"]["format_name"].get<std::string>().find("mp4"), std::string::npos);
    const double seconds = std::stod(info["format"]["duration"].get<std::string>());
    EXPECT_GE(seconds, 5.0);
    EXPECT_LE(seconds, 10.0);
    std::string video, audio;
    int width = 0, height = 0;
    std::string pixels;
    for (const auto& s : info["streams"]) {
      if (s["codec_type"] == "video") {
        video = s["codec_name"];
        width = s["width"];
        height = s["height"];
        pixels = s["pix_fmt"];
      }
      if (s["codec_type"] == "audio") audio = s["codec_name"];
    }
    EXPECT_EQ(video, "h264");
    EXPECT_EQ(audio, "aac");
    EXPECT_EQ(pixels, "yuv420p") << "other pixel formats do not play on phones";
    EXPECT_GE(width, 320);
    EXPECT_LE(width, 854);
    EXPECT_GT(height, 0);

    const std::vector<std::string> boxes = topLevelBoxes(file);
    auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov, mdat) << "the index must come before the media data for streaming";
  }
}

// Frames of a clip in grey at 192 x 128, two a second from its start.
std::vector<zoomfit::Grey> framesOf(const fs::path& file) {
  constexpr int kWidth = 192, kHeight = 128;
  const std::string raw = run("ffmpeg -v error -i '" + file.string() + "' -vf fps=2,scale=" + std::to_string(kWidth) +
                              ":" + std::to_string(kHeight) + " -f rawvideo -pix_fmt gray -");
  std::vector<zoomfit::Grey> frames;
  const size_t size = static_cast<size_t>(kWidth) * kHeight;
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  for (size_t at = 0; at + size <= raw.size(); at += size)
    frames.push_back({kWidth, kHeight, std::vector<float>(bytes + at, bytes + at + size)});
  return frames;
}

TEST(Clips, EachClipShowsItsSceneMovingNotACameraMoveOverAPicture) {
  // Between frames a second or more apart, after the zoom and shift that best explain the
  // change, a moving scene still differs over a few per cent of the picture: figures have
  // walked, waved, hopped or flown. A slow zoom over a still picture (the page's, or the
  // thumbnail's with its play badge) leaves under half a per cent. The frames are taken
  // clear of the fades at either end, at 1, 2.5 and 4 s.
  const std::pair<int, int> pairs[] = {{2, 5}, {5, 8}, {2, 8}};
  for (const std::string& name : clipNames()) {
    SCOPED_TRACE(name);
    const std::vector<zoomfit::Grey> frames = framesOf(clipDir() / name);
    ASSERT_GT(frames.size(), 8u);
    double most = 0;
    for (const auto& [early, late] : pairs) most = std::max(most, zoomfit::unexplainedShare(frames[early], frames[late]));
    EXPECT_GT(most, 0.01) << "the clip is a camera move over a still picture";
  }
}

TEST(Clips, ClipsCarrySound) {
  // The tune under the clips is heard, and not clipped.
  const fs::path file = clipDir() / "1.m4v";
  ASSERT_TRUE(fs::exists(file));
  const std::string volume = run("ffmpeg -v info -i '" + file.string() +
                                 "' -af volumedetect -vn -f null - 2>&1 | grep max_volume");
  ASSERT_NE(volume.find("max_volume:"), std::string::npos) << volume;
  const double maxDb = std::stod(volume.substr(volume.find("max_volume:") + 11));
  EXPECT_GT(maxDb, -40.0) << volume;
  EXPECT_LT(maxDb, 0.0) << "clipped audio: " << volume;
}

}  // namespace
