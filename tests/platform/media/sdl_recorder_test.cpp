/*
 * Records from SDL's disk driver, which feeds a known tone from a file, and compares the resulting
 * AIFF with that tone sample by sample. The fixture chooses driver and input through environment
 * variables, so they must be set before a recorder opens the device. Other tests check that a
 * failed start leaves nothing recording, that the device can be used afterwards, and that a
 * missing driver creates no file.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/media/media_fixtures.h"
#include "platform/media/recorder.h"

namespace plat {
namespace {

using mediatest::TempDir;
using namespace std::chrono_literals;

// SDL's disk driver plays a raw file into the capture device in real time: a microphone that
// says exactly what the test wants.
class DiskMicrophone : public ::testing::Test {
 protected:
  void SetUp() override {
    // With audio already started, changing the environment would no longer change the driver, so
    // the test is skipped.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already open in this process with another driver";
    speech = testsounds::tone(13230, 44100, 300);  // 0.3 s
    std::string raw = dir.file("speech.raw");
    std::FILE* f = std::fopen(raw.c_str(), "wb");
    // Bare 16-bit samples without a header, since the disk driver passes the bytes on as they are.
    std::fwrite(speech.data(), 2, speech.size(), f);
    std::fclose(f);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", raw.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  // Googletest runs this after a skipped or failed test as well, so later tests do not inherit the
  // disk driver.
  void TearDown() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILEIN");
  }
  TempDir dir;
  std::vector<std::int16_t> speech;
};

TEST_F(DiskMicrophone, RecordsWhatTheMicrophoneHearsIntoAnAiff) {
  auto recorder = makeSdlRecorder();
  std::string path = dir.file("page2.aif");
  ASSERT_TRUE(recorder->start(path));
  EXPECT_TRUE(recorder->isRecording());
  EXPECT_FALSE(recorder->start(dir.file("other.aif")));  // one recording at a time
  // Twice the length of the tone, which leaves time for the device to start and still hear it
  // whole.
  std::this_thread::sleep_for(600ms);
  ASSERT_TRUE(recorder->stop());
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_FALSE(recorder->stop());

  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 1);
  // This has to stop the test when it fails: the comparison below takes speech.size() samples from
  // the front of got.
  ASSERT_GE(info.frames, static_cast<sf_count_t>(speech.size()));
  std::vector<short> got(static_cast<std::size_t>(info.frames));
  sf_read_short(f, got.data(), info.frames);
  sf_close(f);
  EXPECT_EQ(std::vector<short>(got.begin(), got.begin() + speech.size()), std::vector<short>(speech.begin(), speech.end()));
  // After the file ends the disk microphone hears silence.
  for (std::size_t i = speech.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
}

TEST_F(DiskMicrophone, AnUnwritableFileRecordsNothing) {
  auto recorder = makeSdlRecorder();
  EXPECT_FALSE(recorder->start(dir.file("no/such/folder/page1.aif")));
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_FALSE(recorder->stop());
  // The device was let go: a later recording works.
  ASSERT_TRUE(recorder->start(dir.file("page1.aif")));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(recorder->stop());
}

// A plain test without the fixture, so the disk driver's settings are not made here.
TEST(Recorder, NoCaptureDeviceMeansNoRecording) {
  TempDir dir;
  // SDL knows no driver of this name, so audio cannot start and the recorder has no device to
  // open.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto recorder = makeSdlRecorder();
  EXPECT_FALSE(recorder->start(dir.file("p.aif")));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(recorder->isRecording());
  // A start that fails must not leave an empty recording behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("p.aif")));
  auto none = makeNullRecorder();
  EXPECT_FALSE(none->start(dir.file("p.aif")));
  EXPECT_FALSE(none->stop());
  EXPECT_FALSE(none->isRecording());
}

}  // namespace
}  // namespace plat
