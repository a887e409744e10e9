/*
 * Checks the simulated audio device against a clock the tests move by hand, so playback timing is
 * exact and no real time has to pass. The fixture writes and loads a 500 ms sound, half, and its
 * run() alternates clock.advance with audio->pump. Time alone changes what isPlaying and
 * positionMs answer, while completion callbacks and loadAsync answers wait for a pump. Calls
 * collects what the callbacks report: true for a play that reached its end, false for one cut
 * short by a stop, a release or a new play on its channel.
 */
#include "platform/audio/simulated/simulated_audio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio.h"
#include "platform/time/clock.h"
#include "platform/audio/test_sounds.h"

namespace plat {
namespace {

using testsounds::TempDir;

struct Calls {
  // One entry per callback, so the size also shows a callback that came twice or not at all.
  std::vector<bool> results;
  // The callback keeps a bare pointer to this object, so a Calls must stay where it is and outlive
  // each pump that may still deliver to it.
  std::function<void(bool)> record() {
    return [this](bool completed) { results.push_back(completed); };
  }
};

class SimulatedAudioTest : public ::testing::Test {
 protected:
  // Members are built in the order declared: the audio needs the clock and the folder, and half is
  // loaded through the audio. They are destroyed in reverse, so the audio goes before the clock
  // and folder it was given.
  TempDir dir;
  VirtualClock clock;
  std::unique_ptr<Audio> audio = makeSimulatedAudio(clock, dir.path.string());
  // 500 ms become 500 * 44.1 + 0.5, cut to 22050 frames. A failed load leaves 0, an id that play
  // refuses.
  SoundId half = audio->load(testsounds::writeWavMs(dir.file("half.wav"), 500)).valueOr(0);
  // Steps the clock frame by frame as the runtime does, pumping after each.
  void run(double ms) {
    for (double t = 0; t < ms; t += 10) {
      // The last step is shortened to land exactly on ms: run(495) makes 49 steps of 10 ms and one
      // of 5.
      clock.advance(std::min(10.0, ms - t));
      audio->pump();
    }
  }
};

TEST_F(SimulatedAudioTest, DurationComesFromTheDecodedFile) {
  ASSERT_NE(half, 0);
  EXPECT_NEAR(audio->durationMs(half), 500.0, 0.05);
  // 11025 frames at 22050 Hz also last 500 ms. Taken as 44100 Hz they would give 250, so the rate
  // has to come from the file.
  SoundId other =
      audio->load(testsounds::writeWav(dir.file("r22.wav"), testsounds::tone(11025, 22050), 22050)).valueOr(0);
  EXPECT_NEAR(audio->durationMs(other), 500.0, 0.05);
}

// A file that is broken or missing fails to load with the decoder's reason; a play of nothing,
// or on a channel that is not there, is refused saying which.
TEST_F(SimulatedAudioTest, BrokenOrMissingFilesFailToLoadSayingWhy) {
  std::ofstream(dir.file("junk.mp3")) << "this is not a sound at all, just text";
  // The text file is refused for its content despite the .mp3 name. A missing file gives the same
  // reason for an absolute path and for a content path.
  const std::pair<std::string, const char*> files[] = {
      {dir.file("junk.mp3"), "Format not recognised"},
      {dir.file("missing.wav"), "No such file or directory"},
      {"content/audio/none.mp3", "No such file or directory"},
  };
  for (const auto& [file, why] : files) {
    const Result<SoundId> loaded = audio->load(file);
    ASSERT_FALSE(loaded) << file;
    EXPECT_NE(loaded.reason().find(why), std::string::npos) << file << ": " << loaded.reason();
  }
  EXPECT_EQ(audio->play(1, 0).reason(), "no sound 0 is loaded");
  EXPECT_EQ(audio->play(0, half).reason(), "there is no channel 0");
  // Channels count from 1 and kChannels is 16, so 0 and 17 are the nearest numbers outside the
  // range.
  EXPECT_EQ(audio->play(kChannels + 1, half).reason(), "there is no channel 17");
  EXPECT_FALSE(audio->isPlaying(1));
}

// The content/ prefix stands for the folder handed to makeSimulatedAudio, so
// content/audio/page1.wav is read from audio/page1.wav under dir.
TEST_F(SimulatedAudioTest, ContentPathsResolveInsideTheContentFolder) {
  std::filesystem::create_directories(dir.path / "audio");
  testsounds::writeWavMs(dir.file("audio/page1.wav"), 250);
  SoundId id = audio->load("content/audio/page1.wav").valueOr(0);
  ASSERT_NE(id, 0);
  EXPECT_NEAR(audio->durationMs(id), 250.0, 0.05);
}

TEST_F(SimulatedAudioTest, PlaysOnceAndCompletesAtItsEndOnlyFromPump) {
  Calls calls;
  ASSERT_TRUE(audio->play(15, half, 0, calls.record()));
  run(490);
  EXPECT_TRUE(audio->isPlaying(15));
  EXPECT_NEAR(audio->positionMs(15), 490, 0.01);
  // Goes to 510 ms without a pump, which separates the two effects of reaching the end: the state
  // changes at once, the callback still waits.
  clock.advance(20);
  EXPECT_FALSE(audio->isPlaying(15));  // the state follows the clock even before the pump
  EXPECT_TRUE(calls.results.empty());
  audio->pump();
  EXPECT_EQ(calls.results, std::vector<bool>{true});
  // Later pumps must not report the same end again, and a channel with nothing on it answers
  // position 0.
  run(1000);
  EXPECT_EQ(calls.results.size(), 1u);
  EXPECT_EQ(audio->positionMs(15), 0);
}

TEST_F(SimulatedAudioTest, APartPlaysFromItsStartToItsEndOnce) {
  Calls calls;
  ASSERT_TRUE(audio->playPart(14, half, 100, 300, calls.record()));
  EXPECT_EQ(audio->partMs(14), std::pair(100.0, 300.0));
  // Positions count from the start of the sound, not of the part: 150 ms into a part that begins
  // at 100 is 250. Another 60 ms would be 310, past the part's end at 300.
  EXPECT_NEAR(audio->positionMs(14), 100, 0.01);
  run(150);
  EXPECT_NEAR(audio->positionMs(14), 250, 0.01);
  run(60);
  EXPECT_FALSE(audio->isPlaying(14));
  EXPECT_FALSE(audio->partMs(14));
  EXPECT_EQ(calls.results, std::vector<bool>{true});
  // Clamped to the sound; nothing to play is refused.
  ASSERT_TRUE(audio->playPart(14, half, 400, 900));
  EXPECT_EQ(audio->partMs(14), std::pair(400.0, 500.0));
  EXPECT_FALSE(audio->playPart(13, half, 300, 300));
  EXPECT_EQ(audio->playPart(13, half, 600, 700).reason(), "the part 600-700 ms holds none of the sound");
  EXPECT_EQ(audio->playPart(17, half, 0, 100).reason(), "there is no channel 17");
  // A whole play on the channel is whole again.
  ASSERT_TRUE(audio->play(14, half));
  EXPECT_FALSE(audio->partMs(14));
}

TEST_F(SimulatedAudioTest, LoopCountsAndEndlessLoops) {
  // loops counts the repeats after the first pass: 2 means three passes or 1500 ms, so 1490 is
  // still playing and 1510 is done. -1 repeats without end.
  struct Case { int loops; double runMs; bool expectDone; };
  const Case cases[] = {{0, 510, true}, {2, 1490, false}, {2, 1510, true}, {-1, 10000, false}};
  for (const auto& c : cases) {
    Calls calls;
    ASSERT_TRUE(audio->play(3, half, c.loops, calls.record()));
    run(c.runMs);
    EXPECT_EQ(calls.results.size(), c.expectDone ? 1u : 0u) << "loops " << c.loops << " after " << c.runMs;
    EXPECT_EQ(audio->isPlaying(3), !c.expectDone) << "loops " << c.loops;
    // calls dies with this round of the loop, so an unfinished play is stopped and its callback
    // delivered here, while calls still exists. After a finished play the stop does nothing.
    audio->stop(3);
    audio->pump();
  }
}

TEST_F(SimulatedAudioTest, EndlessLoopPositionWrapsWithinTheSound) {
  ASSERT_TRUE(audio->play(10, half, -1));
  // Three whole passes take 1500 ms, which leaves 1730 - 1500 = 230 in the fourth.
  run(1730);
  EXPECT_NEAR(audio->positionMs(10), 230, 0.01);
}

TEST_F(SimulatedAudioTest, PauseDelaysTheCompletion) {
  Calls calls;
  EXPECT_TRUE(audio->play(2, half, 0, calls.record()));
  run(200);
  audio->pause(2);
  // Paused time adds nothing to the position, however long it lasts, and a paused channel still
  // counts as playing.
  run(5000);
  EXPECT_TRUE(audio->isPlaying(2));
  EXPECT_TRUE(audio->isPaused(2));
  EXPECT_NEAR(audio->positionMs(2), 200, 0.01);
  EXPECT_TRUE(calls.results.empty());
  audio->resume(2);
  // 200 ms before the pause and 290 after it make 490, just short of the end; the next 20 cross
  // 500.
  run(290);
  EXPECT_TRUE(calls.results.empty());
  run(20);
  EXPECT_EQ(calls.results, std::vector<bool>{true});
}

TEST_F(SimulatedAudioTest, StopCallsBackStoppedOnTheNextPump) {
  Calls calls;
  EXPECT_TRUE(audio->play(2, half, 0, calls.record()));
  run(100);
  audio->stop(2);
  EXPECT_FALSE(audio->isPlaying(2));
  EXPECT_TRUE(calls.results.empty());
  audio->pump();
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  audio->stop(2);  // stopping an idle channel says nothing
  run(1000);
  EXPECT_EQ(calls.results.size(), 1u);
}

TEST_F(SimulatedAudioTest, ReplayingAChannelEndsTheOldPlayOnlyWithItsOwnCallback) {
  Calls first, second;
  EXPECT_TRUE(audio->play(2, half, 0, first.record()));
  run(100);
  // The new play counts from its own start: 495 ms later it still runs, 505 ms later it has ended.
  // The old play's false must reach first and not second.
  EXPECT_TRUE(audio->play(2, half, 0, second.record()));
  audio->pump();
  EXPECT_EQ(first.results, std::vector<bool>{false});
  EXPECT_TRUE(second.results.empty());
  run(495);
  EXPECT_TRUE(second.results.empty());
  run(10);
  EXPECT_EQ(second.results, std::vector<bool>{true});
  EXPECT_EQ(first.results.size(), 1u);
}

TEST_F(SimulatedAudioTest, ReleaseWhilePlayingStopsAndForgetsTheSound) {
  Calls calls;
  EXPECT_TRUE(audio->play(1, half, -1, calls.record()));
  EXPECT_TRUE(audio->play(2, half, 0));
  run(100);
  // Releasing a sound ends it on both channels that hold it. The id is dead afterwards: play
  // refuses it and its duration is 0.
  audio->release(half);
  EXPECT_FALSE(audio->isPlaying(1));
  EXPECT_FALSE(audio->isPlaying(2));
  audio->pump();
  EXPECT_EQ(calls.results, std::vector<bool>{false});
  EXPECT_FALSE(audio->play(1, half));
  EXPECT_EQ(audio->durationMs(half), 0);
  audio->release(half);  // twice is harmless
}

TEST_F(SimulatedAudioTest, CallbackMayStartTheNextSound) {
  // A completion handler that plays on another channel (a finishing sound after the last piece).
  SoundId quick = audio->load(testsounds::writeWavMs(dir.file("quick.wav"), 100)).valueOr(0);
  Calls finish;
  // The handler calls play from inside pump, so pump must cope with a channel starting while it
  // hands out callbacks. It has run by 110 ms, so the 500 ms of half are over by 610.
  EXPECT_TRUE(audio->play(2, quick, 0, [&](bool) { EXPECT_TRUE(audio->play(1, half, 0, finish.record())); }));
  run(110);
  EXPECT_TRUE(audio->isPlaying(1));
  run(500);
  EXPECT_EQ(finish.results, std::vector<bool>{true});
}

TEST_F(SimulatedAudioTest, VolumeIsClampedAndKeptPerChannelAcrossPlays) {
  EXPECT_EQ(audio->volume(10), 1.0f);
  // Volumes may be set before anything plays on the channel, and they outlast stop and play. 7 is
  // cut down to 1.
  audio->setVolume(10, 0);
  audio->setVolume(11, 0.25f);
  audio->setVolume(12, 7);
  EXPECT_TRUE(audio->play(10, half, -1));
  audio->stop(10);
  EXPECT_TRUE(audio->play(10, half, -1));
  EXPECT_EQ(audio->volume(10), 0.0f);
  EXPECT_EQ(audio->volume(11), 0.25f);
  EXPECT_EQ(audio->volume(12), 1.0f);
}

TEST_F(SimulatedAudioTest, LoadAsyncAnswersOnALaterPump) {
  std::vector<Result<SoundId>> got;
  // The handlers write to got by reference, so got must live until the pump that answers. One pump
  // answers both requests in the order they were made, the failed one with its reason.
  audio->loadAsync(dir.file("half.wav"), [&](Result<SoundId> id) { got.push_back(std::move(id)); });
  audio->loadAsync(dir.file("nothing.wav"), [&](Result<SoundId> id) { got.push_back(std::move(id)); });
  EXPECT_TRUE(got.empty());
  audio->pump();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0]);
  EXPECT_NEAR(audio->durationMs(*got[0]), 500, 0.05);
  ASSERT_FALSE(got[1]);
  EXPECT_NE(got[1].reason().find("No such file or directory"), std::string::npos) << got[1].reason();
}

}  // namespace
}  // namespace plat
