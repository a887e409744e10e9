// The tune and the puzzle sounds as the app's mixer hears them: decoded by SDL_mixer at 44100 Hz.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Decoded {
  std::vector<float> left, right;  // -1..1
  double seconds() const { return static_cast<double>(left.size()) / kRate; }
};

class GeneratedSounds : public ::testing::Test {
 protected:
  static inline std::map<std::string, Decoded> sounds;
  static inline std::string failure;

  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
      failure = std::string("audio did not open: ") + SDL_GetError();
      return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kRate || format != AUDIO_S16SYS || channels != 2) failure = "mixer opened in another format";
    for (const char* name : {"main", "puzzle_finished", "success_piece", "wrong_piece"}) {
      if (!failure.empty()) break;
      std::string path = std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/" + name + ".mp3";
      Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) {
        failure = "cannot decode " + path + ": " + Mix_GetError();
        break;
      }
      const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
      size_t frames = chunk->alen / 4;
      Decoded d;
      for (size_t i = 0; i < frames; ++i) {
        d.left.push_back(s[2 * i] / 32768.f);
        d.right.push_back(s[2 * i + 1] / 32768.f);
      }
      sounds[name] = std::move(d);
      Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void SetUp() override {
    if (!failure.empty()) FAIL() << failure;
  }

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
    EXPECT_GT(rms(x, n - edge, n), middle / 10);
    EXPECT_GT(rms(x, 0, edge), middle / 10);
    // and the step from the last sample to the first is an ordinary step of the waveform
    double step = (meanStep(x, n - edge, n) + meanStep(x, 0, edge)) / 2;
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
    EXPECT_LT(first * 1000.0 / kRate, 5.0) << "the sound must be heard the moment it is played";
    float peak = 0;
    for (size_t i = 0; i < d.left.size(); ++i) peak = std::max({peak, std::fabs(d.left[i]), std::fabs(d.right[i])});
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(std::fabs(d.left.back()) + std::fabs(d.right.back()), 0.01f) << "ends with a click";
  }
}

TEST(GeneratedSoundFiles, KeepTheLameTagSoDecodersTrimTheEncoderDelay) {
  for (const char* name : {"main", "puzzle_finished", "success_piece", "wrong_piece"}) {
    std::ifstream in(std::string(PEBBLE_TEST_CONTENT_DIR) + "/audio/" + name + ".mp3", std::ios::binary);
    std::string head(400, '\0');
    in.read(head.data(), head.size());
    ASSERT_TRUE(in) << name;
    EXPECT_EQ(static_cast<unsigned char>(head[0]), 0xff) << name << ": the first frame starts the file";
    EXPECT_TRUE(head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos) << name;
    EXPECT_NE(head.find("LAME"), std::string::npos) << name;
  }
}

}  // namespace
