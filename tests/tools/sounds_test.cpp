// The tune and the puzzle sounds as the app's mixer hears them: decoded by SDL_mixer at 44100 Hz.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/mixer_decode.h"

namespace {

constexpr int kRate = testsound::kMixerRate;

struct Decoded {
  std::vector<float> left, right;  // -1..1
  // The left channel can stand for both, because the two gain their samples in pairs.
  double seconds() const { return static_cast<double>(left.size()) / kRate; }
};

class GeneratedSounds : public ::testing::Test {
 protected:
  static inline std::map<std::string, Decoded> sounds;
  static inline std::string failure;

  // Decoding runs once for the whole suite and fills the static map, keyed by file name without
  // extension. A failure is kept as text here and reported by SetUp.
  static void SetUpTestSuite() {
    const std::vector<std::string> names = {"main", "puzzle_finished", "success_piece", "wrong_piece"};
    std::vector<std::string> paths;
    for (const std::string& name : names)
      paths.push_back(std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/" + name + ".mp3");
    const testsound::MixerDecode decoded = testsound::decodeWithMixer(paths);
    failure = decoded.failure;
    // The decoder checks the rate and sample format but not the channel count, and the loop below
    // relies on left and right alternating.
    if (failure.empty() && decoded.channels != 2) failure = "mixer opened in another format";
    // After a failure decoded.samples can be shorter than names, so it must not be indexed.
    if (!failure.empty()) return;
    for (size_t n = 0; n < names.size(); ++n) {
      const std::vector<float>& pcm = decoded.samples[n];
      Decoded d;
      for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        d.left.push_back(pcm[i]);
        d.right.push_back(pcm[i + 1]);
      }
      sounds[names[n]] = std::move(d);
    }
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the at() lookups never meet an
    // empty map.
    if (!failure.empty()) FAIL() << failure;
  }

  // The mean absolute difference between neighbouring samples. A range of n samples has n - 1
  // steps, so it must hold at least two.
  static double meanStep(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i + 1 < to; ++i) sum += std::fabs(x[i + 1] - x[i]);
    return sum / (to - from - 1);
  }
  static double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / (to - from));
  }
};

TEST_F(GeneratedSounds, TuneLastsAMinuteAndLoopsWithoutASeam) {
  const Decoded& tune = sounds.at("main");
  EXPECT_GE(tune.seconds(), 60.0);
  const size_t n = tune.left.size(), edge = 4410;  // 100 ms either side of the seam
  for (const auto* ch : {&tune.left, &tune.right}) {
    const auto& x = *ch;
    // no encoder padding or fade: the music is as loud at both ends as in the middle
    double middle = rms(x, n / 2 - 44100, n / 2 + 44100);
    // A tenth of the middle level is 20 dB down, which leaves room for quieter music but not for
    // padding with silence.
    EXPECT_GT(rms(x, n - edge, n), middle / 10);
    EXPECT_GT(rms(x, 0, edge), middle / 10);
    // and the step from the last sample to the first is an ordinary step of the waveform
    double step = (meanStep(x, n - edge, n) + meanStep(x, 0, edge)) / 2;
    // The small constant keeps the limit above zero where both ends are nearly silent and the mean
    // step vanishes.
    EXPECT_LT(std::fabs(x.front() - x.back()), 4 * step + 1e-3);
  }
}

TEST_F(GeneratedSounds, PuzzleSoundsStartAtOnceAndEndInSilence) {
  for (const char* name : {"puzzle_finished", "success_piece", "wrong_piece"}) {
    SCOPED_TRACE(name);
    const Decoded& d = sounds.at(name);
    ASSERT_GT(d.left.size(), 1000u);
    EXPECT_LT(d.seconds(), 3.0);
    size_t first = 0;
    while (first < d.left.size() && std::fabs(d.left[first]) < 0.01f && std::fabs(d.right[first]) < 0.01f) ++first;
    // At 44100 Hz up to 220 quiet samples pass (4.99 ms) and 221 fail (5.01 ms). A file with no
    // loud sample leaves first at the end and fails as well.
    EXPECT_LT(first * 1000.0 / kRate, 5.0) << "the sound must be heard the moment it is played";
    float peak = 0;
    for (size_t i = 0; i < d.left.size(); ++i) peak = std::max({peak, std::fabs(d.left[i]), std::fabs(d.right[i])});
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(std::fabs(d.left.back()) + std::fabs(d.right.back()), 0.01f) << "ends with a click";
  }
}

// This reads the raw bytes, since the decoded samples no longer show whether the tag was there.
TEST(GeneratedSoundFiles, KeepTheLameTagSoDecodersTrimTheEncoderDelay) {
  for (const char* name : {"main", "puzzle_finished", "success_piece", "wrong_piece"}) {
    std::ifstream in(std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/" + name + ".mp3", std::ios::binary);
    std::string head(400, '\0');
    in.read(head.data(), head.size());
    // read() fails for a missing file and also for one shorter than 400 bytes.
    ASSERT_TRUE(in) << name;
    EXPECT_EQ(static_cast<unsigned char>(head[0]), 0xff) << name << ": the first frame starts the file";
    // The tag is named Xing in variable bit rate files and Info in constant bit rate ones, so
    // either will do.
    EXPECT_TRUE(head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos) << name;
    EXPECT_NE(head.find("LAME"), std::string::npos) << name;
  }
}

}  // namespace
