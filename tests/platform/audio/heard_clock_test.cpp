#include "platform/audio/heard_clock.h"

#include <gtest/gtest.h>

#include "platform/audio/heard_audio.h"
#include "platform/audio/test_sounds.h"

namespace plat {
namespace {

using testsounds::DeviceClock;
using testsounds::HeardAudio;

struct HeardClockTest : ::testing::Test {
  testsounds::TempDir dir;
  VirtualClock app;
  DeviceClock device{app, 0.99};
  HeardAudio audio{device, dir.path.string()};
  SoundId sound = audio.load(testsounds::writeWavMs(dir.file("two-seconds.wav"), 2000)).valueOr(0);

  // The app's clock moves on by ms; the device plays 0.99 ms of sound in each.
  void wait(double ms) { app.advance(ms); }
};

TEST_F(HeardClockTest, RunsWithTheSoundHeardFromTheMomentItStarted) {
  app.advance(10000);
  ASSERT_TRUE(audio.play(15, sound, 0, {}));
  audio.latencyMs = 20;
  auto clock = heardClock(audio, 15, app);
  ASSERT_TRUE(clock);
  EXPECT_DOUBLE_EQ(clock->nowMs(), 10000);
  wait(10);  // nothing heard yet: the first sound is still on its way
  EXPECT_DOUBLE_EQ(clock->nowMs(), 10000);
  wait(990);
  EXPECT_NEAR(clock->nowMs(), 10000 + 0.99 * 1000 - 20, 1e-6);
}

TEST_F(HeardClockTest, StandsWhileTheSoundIsPausedAndGoesOnWithIt) {
  ASSERT_TRUE(audio.play(15, sound, 0, {}));
  auto clock = heardClock(audio, 15, app);
  wait(500);
  audio.pause(15);
  const double paused = clock->nowMs();
  EXPECT_NEAR(paused, 495, 1e-6);
  EXPECT_NEAR(clock->holdMs(), paused, 1e-6) << "this device has nothing left to drain";
  wait(3000);
  EXPECT_DOUBLE_EQ(clock->nowMs(), paused);
  audio.resume(15);
  wait(100);
  EXPECT_NEAR(clock->nowMs(), paused + 99, 1e-6);
}

TEST_F(HeardClockTest, CarriesOnAtTheAppsPaceOnceTheSoundIsNoLongerHeardAndNeverRunsBack) {
  ASSERT_TRUE(audio.play(15, sound, 0, {}));
  auto clock = heardClock(audio, 15, app);
  wait(1000);
  const double heard = clock->nowMs();
  audio.stop(15);
  wait(400);
  EXPECT_NEAR(clock->nowMs(), heard + 400, 1e-6);
  // A later sound on the channel belongs to another reading: this clock stays on the app's pace.
  ASSERT_TRUE(audio.play(15, sound, 0, {}));
  wait(100);
  EXPECT_NEAR(clock->nowMs(), heard + 500, 1e-6);
}

TEST_F(HeardClockTest, NoneWhereNothingIsHeard) {
  SimulatedAudio silent(app, dir.path.string());
  const SoundId s = silent.load(dir.file("two-seconds.wav")).valueOr(0);
  ASSERT_TRUE(silent.play(15, s, 0, {}));
  EXPECT_EQ(heardClock(silent, 15, app), nullptr);
  EXPECT_EQ(heardClock(audio, 15, app), nullptr) << "nothing is playing on the channel";
}

}  // namespace
}  // namespace plat
