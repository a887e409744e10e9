/*
 * Checks an AIFF file writer by reading its output with two independent readers, libsndfile and
 * SDL_mixer. A test makes the file itself with created() and hands the descriptor to open; append
 * then adds samples, commit makes what is there so far readable, and finish completes the file. A
 * writer that is destroyed without finish must leave a readable file too.
 */
#include "platform/media/recorder/aiff_writer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>

#include <cstdlib>

#include "platform/media/media_fixtures.h"

namespace plat {
namespace {

using mediatest::TempDir;

// O_EXCL makes this fail with -1 if the name exists, and the writer's open refuses -1, so a test
// cannot write over an earlier file.
int created(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }

std::vector<short> readAll(const std::string& path, SF_INFO& info) {
  // libsndfile wants the info zeroed before a file is opened for reading. A frame holds one sample
  // per channel, hence the product below.
  info = {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<short> s(static_cast<std::size_t>(info.frames * info.channels));
  sf_read_short(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
  return s;
}

TEST(AiffWriter, SampleRatesAsExtendedNumbers) {
  struct Case {
    double rate;
    std::uint8_t bytes[10];
  };
  // Two bytes of exponent, biased by 16383, then the mantissa with its leading 1 written out.
  // 44100 lies between 2^15 and 2^16, so the exponent is 16383 + 15 = 0x400E and 0xAC44 already
  // has its top bit set; 8000 = 0x1F40 shifts left three places to 0xFA00.
  const Case cases[] = {
      {44100, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
      {22050, {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
      {8000, {0x40, 0x0B, 0xFA, 0x00, 0, 0, 0, 0, 0, 0}},
      {48000, {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}},
      {1, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::uint8_t out[10];
    toExtended80(c.rate, out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 10), std::vector<std::uint8_t>(c.bytes, c.bytes + 10)) << c.rate;
  }
}

TEST(AiffWriter, WrittenInPiecesReadsBackSampleForSample) {
  TempDir dir;
  std::string path = dir.file("page3.aif");
  auto samples = testsounds::tone(10001);
  samples[5] = -32768;
  samples[6] = 32767;
  AiffWriter w;
  ASSERT_TRUE(w.open(created(path), 44100, 1));
  ASSERT_TRUE(w.append(samples.data(), 4000));
  ASSERT_TRUE(w.commit());
  // Cut off here (a killed process), the file already reads as the part committed.
  SF_INFO partial;
  EXPECT_EQ(readAll(path, partial), std::vector<short>(samples.begin(), samples.begin() + 4000));
  ASSERT_TRUE(w.append(samples.data() + 4000, samples.size() - 4000));
  ASSERT_TRUE(w.finish());
  std::string bytes = mediatest::bytesOf(path);
  EXPECT_EQ(bytes.substr(0, 4), "FORM");
  EXPECT_EQ(bytes.substr(8, 8), "AIFFCOMM");
  EXPECT_EQ(bytes.substr(38, 4), "SSND");
  // 12 bytes of FORM header, 26 of COMM and 16 of SSND make 54; 10001 samples of two bytes bring
  // the file to 20056.
  EXPECT_EQ(bytes.size(), 54 + samples.size() * 2);
  SF_INFO info;
  auto back = readAll(path, info);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ((info.format & SF_FORMAT_TYPEMASK), SF_FORMAT_AIFF);
  EXPECT_EQ(back, std::vector<short>(samples.begin(), samples.end()));
}

TEST(AiffWriter, TheMixerPlaysItBack) {
  TempDir dir;
  std::string path = dir.file("r.aif");
  auto samples = testsounds::tone(22050, 22050);
  AiffWriter w;
  ASSERT_TRUE(w.open(created(path), 22050, 1));
  ASSERT_TRUE(w.append(samples.data(), samples.size()));
  ASSERT_TRUE(w.finish());
  // Chosen before audio starts, so that no sound hardware is needed.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  EXPECT_NEAR(chunk->alen / 4.0 / 44.1, 1000.0, 1.0);  // one second, resampled to the mixer's rate
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AiffWriter, FailuresAreReportedAndAnUnfinishedFileIsStillReadable) {
  TempDir dir;
  AiffWriter w;
  EXPECT_FALSE(w.open(-1, 44100, 1));
  EXPECT_FALSE(w.append(nullptr, 0));
  EXPECT_FALSE(w.commit());
  EXPECT_FALSE(w.finish());
  // A descriptor that cannot be written: open fails and lets it go.
  EXPECT_FALSE(w.open(::open("/dev/null", O_RDONLY | O_CLOEXEC), 44100, 1));
  EXPECT_FALSE(w.isOpen());
  const std::int16_t s[4] = {1, 2, 3, 4};
  {
    AiffWriter unfinished;
    ASSERT_TRUE(unfinished.open(created(dir.file("u.aif")), 44100, 2));
    // The count is of samples, not frames: four make two stereo frames.
    ASSERT_TRUE(unfinished.append(s, 4));
  }  // left without finish: what was written is kept, sizes included
  SF_INFO info;
  EXPECT_EQ(readAll(dir.file("u.aif"), info), std::vector<short>(s, s + 4));
  EXPECT_EQ(info.channels, 2);
}

}  // namespace
}  // namespace plat
