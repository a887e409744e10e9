#include "platform/audio/sdlmixer/sdl_mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/simulated/simulated_audio.h"
#include "platform/audio/test_sounds.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using testsounds::TempDir;

// SDL's dummy driver has no sound card behind it but plays in real time on its own thread.
// Every behaviour holds alike for sounds decoded whole and for sounds decoded while they play
// (the parameter: how long a sound must be to stream).
class SdlMixerAudioTest : public ::testing::TestWithParam<double> {
 protected:
  // A skip raised here keeps the test body from running, so the bodies use audio without checking
  // it for null.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Result<std::unique_ptr<SdlMixerAudio>> opened = SdlMixerAudio::open(dir.path.string(), GetParam());
    if (!opened) GTEST_SKIP() << "the dummy audio driver did not open: " << opened.reason();
    audio = std::move(opened).value();
  }
  // Pumps until pred holds or the deadline passes.
  template <class Pred>
  bool pumpUntil(Pred pred, std::chrono::milliseconds limit = 3000ms) {
    // The predicate is tested after each pump, since the callbacks it usually waits for run inside
    // pump(). The deadline is on the steady clock, so a change of the system time cannot shorten
    // or stretch it.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      audio->pump();
      if (pred()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  // Members are destroyed in reverse order, so the folder declared first outlives the audio that
  // loads files from it.
  TempDir dir;
  std::unique_ptr<Audio> audio;
};

// Records how one play ended. The closure from record() holds this object's address, so an Outcome
// must stay where it is for as long as its play can still report.
struct Outcome {
  int calls = 0;
  bool completed = false;
  std::thread::id thread;
  std::function<void(bool)> record() {
    return [this](bool c) {
      ++calls;
      completed = c;
      thread = std::this_thread::get_id();
    };
  }
};

// The sleep is four times the sound's length, so the sound has ended while the count is still 0:
// the end is noticed without a pump but not reported. The second pump shows that the report is not
// repeated.
TEST_P(SdlMixerAudioTest, NaturalEndIsDeliveredOnlyByPumpOnTheCallingThread) {
  SoundId quick = audio->load(testsounds::writeWavMs(dir.file("quick.wav"), 100)).valueOr(0);
  ASSERT_NE(quick, 0);
  // At 44100 frames a second one frame lasts about 0.023 ms, so this allows an error of about two
  // frames.
  EXPECT_NEAR(audio->durationMs(quick), 100, 0.05);
  Outcome out;
  ASSERT_TRUE(audio->play(1, quick, 0, out.record()));
  std::this_thread::sleep_for(400ms);  // the audio thread has finished the sound by now
  EXPECT_FALSE(audio->isPlaying(1));
  EXPECT_EQ(out.calls, 0);
  audio->pump();
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.completed);
  EXPECT_EQ(out.thread, std::this_thread::get_id());
  audio->pump();
  EXPECT_EQ(out.calls, 1);
}

// Playing on a busy channel ends the earlier play, which must be reported as not completed to its
// own callback and not to the newer one. Both the replacement and the stop wait for the next pump
// before anything is called.
TEST_P(SdlMixerAudioTest, StopAndReplayEachCallBackForTheirOwnPlay) {
  SoundId longSound = audio->load(testsounds::writeWavMs(dir.file("long.wav"), 3000)).valueOr(0);
  Outcome first, second;
  ASSERT_TRUE(audio->play(4, longSound, 0, first.record()));
  ASSERT_TRUE(audio->play(4, longSound, 0, second.record()));  // re-used before any pump
  audio->pump();
  EXPECT_EQ(first.calls, 1);
  EXPECT_FALSE(first.completed);
  EXPECT_EQ(second.calls, 0);
  EXPECT_TRUE(audio->isPlaying(4));
  audio->stop(4);
  EXPECT_EQ(second.calls, 0);
  audio->pump();
  EXPECT_EQ(second.calls, 1);
  EXPECT_FALSE(second.completed);
  EXPECT_EQ(first.calls, 1);
}

// About 200 ms of sound are left at the pause and the wait is 500 ms, so a pause that failed to
// hold would let the sound end and the pump report it. A paused channel still counts as playing.
TEST_P(SdlMixerAudioTest, PauseHoldsTheSoundAndItsPosition) {
  SoundId sound = audio->load(testsounds::writeWavMs(dir.file("s.wav"), 300)).valueOr(0);
  Outcome out;
  EXPECT_TRUE(audio->play(2, sound, 0, out.record()));
  std::this_thread::sleep_for(100ms);
  audio->pause(2);
  double held = audio->positionMs(2);
  std::this_thread::sleep_for(500ms);
  audio->pump();
  EXPECT_EQ(out.calls, 0);
  EXPECT_TRUE(audio->isPlaying(2));
  EXPECT_TRUE(audio->isPaused(2));
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 300);
  EXPECT_NEAR(audio->positionMs(2), held, 30);  // at most the buffer being mixed when paused
  audio->resume(2);
  EXPECT_TRUE(pumpUntil([&] { return out.calls > 0; }));
  EXPECT_TRUE(out.completed);
}

TEST_P(SdlMixerAudioTest, HeardSoundTrailsThePlayedCountSmoothlyAndCatchesUpWhilePaused) {
  SoundId sound = audio->load(testsounds::writeWavMs(dir.file("s.wav"), 3000)).valueOr(0);
  EXPECT_FALSE(audio->heardMs(3)) << "nothing plays on the channel";
  ASSERT_TRUE(audio->play(3, sound, 0, {}));
  std::this_thread::sleep_for(300ms);
  // Read every 2 ms or so for a while: between the mixer's 23 ms buffers the heard time moves
  // with the real clock instead of jumping a buffer at a time.
  auto realMs = [] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  // A leap is the sound time gained beyond the real time between two reads. If heardMs moved a
  // whole buffer at once, two reads 2 ms apart would show about 23 - 2 = 21 ms, well over the
  // limit of 12.
  double previous = *audio->heardMs(3), previousAt = realMs(), biggestLeap = 0;
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(2ms);
    const double heard = *audio->heardMs(3), at = realMs();
    biggestLeap = std::max(biggestLeap, (heard - previous) - (at - previousAt));
    previous = heard, previousAt = at;
  }
  EXPECT_LT(biggestLeap, 12) << "ms of sound beyond the real time between two reads";
  const double played = audio->positionMs(3), heard = *audio->heardMs(3);
  EXPECT_GT(heard, 200);
  // Two buffers behind at most: the one leaving the mixer and the one the output holds.
  EXPECT_LE(heard, played);
  // Two buffers of 1024 frames at 44100 Hz are about 46.4 ms, and 1 ms is slack: with 320 ms
  // played, at least about 272.6 must have been heard.
  EXPECT_GE(heard, played - 2 * 1024 * 1000.0 / 44100 - 1);
  audio->pause(3);
  std::this_thread::sleep_for(200ms);
  EXPECT_NEAR(*audio->heardMs(3), audio->positionMs(3), 1e-6) << "the output has drained by now";
  audio->stop(3);
  EXPECT_FALSE(audio->heardMs(3));
}

// The play loops with -1, SDL_mixer's count for repeating without end, so its callback can only
// come from the release. That end is reported as not completed, like a stop.
TEST_P(SdlMixerAudioTest, ReleaseStopsItsChannelsAndBadInputIsRefused) {
  SoundId sound = audio->load(testsounds::writeWavMs(dir.file("s.wav"), 2000)).valueOr(0);
  Outcome out;
  EXPECT_TRUE(audio->play(7, sound, -1, out.record()));
  audio->setVolume(7, 0.5f);
  // SDL_mixer keeps volume in steps of 1/128, about 0.008, so the tolerance covers one step of
  // rounding.
  EXPECT_NEAR(audio->volume(7), 0.5f, 0.01f);
  audio->release(sound);
  EXPECT_FALSE(audio->isPlaying(7));
  audio->pump();
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.completed);
  EXPECT_EQ(audio->play(7, sound).reason(), "no sound " + std::to_string(sound) + " is loaded");
  EXPECT_EQ(audio->play(7, 0).reason(), "no sound 0 is loaded");
  // The file is loaded again because the earlier id was released; with a valid sound, the refusal
  // can only be about the channel.
  EXPECT_EQ(audio->play(17, audio->load(dir.file("s.wav")).valueOr(0)).reason(), "there is no channel 17");
  const Result<SoundId> absent = audio->load(dir.file("absent.mp3"));
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.reason(), "No such file or directory");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load below reads it.
  std::ofstream(dir.file("text.wav")) << "not a sound";
  const Result<SoundId> text = audio->load(dir.file("text.wav"));
  ASSERT_FALSE(text);
  EXPECT_FALSE(text.reason().empty()) << "SDL_mixer's reason";
}

// The checks by index also require the results to arrive in the order of the requests, the failed
// load after the good one. A failure comes through the same callback as a success.
TEST_P(SdlMixerAudioTest, LoadAsyncHandsTheSoundOverInPump) {
  testsounds::writeWavMs(dir.file("a.wav"), 750);
  std::vector<Result<SoundId>> got;
  audio->loadAsync(dir.file("a.wav"), [&](Result<SoundId> id) { got.push_back(std::move(id)); });
  audio->loadAsync(dir.file("absent.wav"), [&](Result<SoundId> id) { got.push_back(std::move(id)); });
  ASSERT_TRUE(pumpUntil([&] { return got.size() == 2; }));
  ASSERT_TRUE(got[0]) << got[0].reason();
  EXPECT_NEAR(audio->durationMs(*got[0]), 750, 0.05);
  ASSERT_FALSE(got[1]);
  EXPECT_EQ(got[1].reason(), "No such file or directory");
  EXPECT_TRUE(audio->play(1, *got[0]));
}

// Streams play at the mixer's rate as they stand: a file at another rate is resampled whole.
TEST_P(SdlMixerAudioTest, AFileAtAnotherRateKeepsItsLength) {
  // 11025 frames at 22050 Hz last 500 ms. Taken as 44100 Hz without resampling they would last 250
  // ms and fail the check below.
  const std::string path = testsounds::writeWav(dir.file("slow.wav"), testsounds::tone(11025, 22050), 22050);
  const SoundId sound = audio->load(path).valueOr(0);
  ASSERT_NE(sound, 0);
  EXPECT_NEAR(audio->durationMs(sound), 500, 1);
  Outcome out;
  ASSERT_TRUE(audio->play(6, sound, 0, out.record()));
  EXPECT_TRUE(pumpUntil([&] { return out.calls > 0; }));
  EXPECT_TRUE(out.completed);
}

TEST_P(SdlMixerAudioTest, APartPlaysOnceFromItsStartAndTellsWhereItStands) {
  const SoundId sound = audio->load(testsounds::writeWavMs(dir.file("long.wav"), 3000)).valueOr(0);
  ASSERT_NE(sound, 0);
  Outcome out;
  ASSERT_TRUE(audio->playPart(3, sound, 1000, 1300, out.record()));
  const auto part = audio->partMs(3);
  ASSERT_TRUE(part);
  EXPECT_NEAR(part->first, 1000, 0.05);
  EXPECT_NEAR(part->second, 1300, 0.05);
  EXPECT_GE(audio->positionMs(3), 1000);
  EXPECT_LE(audio->positionMs(3), 1300);
  // From 1000 ms the whole sound has 2000 ms left, so a play that ignored the part's end would
  // outlast the 1500 ms limit.
  EXPECT_TRUE(pumpUntil([&] { return out.calls > 0; }, 1500ms)) << "a 300 ms part is still playing";
  EXPECT_TRUE(out.completed);
  EXPECT_FALSE(audio->partMs(3));
  // A whole play after it is the whole again; an empty or reversed part plays nothing.
  ASSERT_TRUE(audio->play(3, sound));
  EXPECT_FALSE(audio->partMs(3));
  EXPECT_EQ(audio->playPart(4, sound, 500, 500).reason(), "the part 500-500 ms holds none of the sound");
  EXPECT_FALSE(audio->playPart(4, sound, 600, 100));
  // The part itself is valid here, so the refusal is about the sound id.
  EXPECT_EQ(audio->playPart(4, 0, 0, 100).reason(), "no sound 0 is loaded");
}

// A threshold of 0 makes every sound stream. The test names rely on kStreamAboveMs being above 0,
// and the whole-decoding case needs it to be longer than the sounds used.
INSTANTIATE_TEST_SUITE_P(WholeAndStreamed, SdlMixerAudioTest, ::testing::Values(SdlMixerAudio::kStreamAboveMs, 0.0),
                         [](const auto& info) { return info.param > 0 ? "Whole" : "Streamed"; });

// What SDL's disk driver wrote, as mono samples (the left channel), once the mixer is closed.
std::vector<std::int16_t> leftChannel(const std::string& raw) {
  // Each frame is read as two 16-bit samples in the host's byte order. A partial frame at the end
  // fails the read and is dropped.
  std::ifstream in(raw, std::ios::binary);
  std::vector<std::int16_t> left;
  std::int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  return left;
}

// The output is the file's own samples, in place: a mono file on both channels, a looped play
// gapless from its end into its start again, the sound's length to the frame.
TEST(SdlMixerStreaming, TheDeviceHearsTheFileSampleForSampleAcrossALoop) {
  TempDir dir;
  // 13000 frames last about 295 ms, over the 100 ms threshold given to open below, so this sound
  // is streamed.
  const std::vector<std::int16_t> tone = testsounds::tone(13000, 44100, 523);
  const std::string wav = testsounds::writeWav(dir.file("tone.wav"), tone);
  const std::string raw = dir.file("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  {
    Result<std::unique_ptr<SdlMixerAudio>> opened = SdlMixerAudio::open(dir.path.string(), 100);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!opened) GTEST_SKIP() << "the disk audio driver did not open: " << opened.reason();
    // The reference points into opened, which still owns the mixer. Leaving this block closes it,
    // and the raw file is read after that.
    const std::unique_ptr<SdlMixerAudio>& audio = *opened;
    const SoundId sound = audio->load(wav).valueOr(0);
    ASSERT_NE(sound, 0);
    EXPECT_NEAR(audio->durationMs(sound), 13000 / 44.1, 0.05);
    bool ended = false;
    // A loop count of 1 means one repeat after the first pass, so the tone is heard twice.
    ASSERT_TRUE(audio->play(5, sound, 1, [&](bool completed) { ended = completed; }));
    const auto limit = std::chrono::steady_clock::now() + 3s;
    while (!ended && std::chrono::steady_clock::now() < limit) {
      audio->pump();
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(ended);
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::vector<std::int16_t> heard = leftChannel(raw);
  const auto first = std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; });
  // The tone may itself open with zero samples, which cannot be told from the silence before it.
  // Its first non-zero sample is therefore lined up with the first one heard: if that is sample 1
  // of the tone and sample 1001 of the output, the tone starts at 1000.
  const auto toneFirst = std::find_if(tone.begin(), tone.end(), [](std::int16_t s) { return s != 0; });
  ASSERT_NE(first, heard.end()) << "nothing was heard";
  const auto start = first - (toneFirst - tone.begin());
  ASSERT_GE(start, heard.begin());
  // The extra sample is the one after the second pass, which is read below to check for silence.
  ASSERT_GE(heard.end() - start, static_cast<long>(2 * tone.size() + 1));
  std::vector<std::int16_t> twice(tone);
  twice.insert(twice.end(), tone.begin(), tone.end());
  EXPECT_TRUE(std::equal(twice.begin(), twice.end(), start)) << "the output differs from the file played twice";
  EXPECT_EQ(*(start + static_cast<long>(twice.size())), 0) << "the sound runs on past its length";
  // Both channels carry the mono file.
  std::ifstream in(raw, std::ios::binary);
  std::int16_t frame[2];
  long unequal = 0;
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) unequal += frame[0] != frame[1];
  EXPECT_EQ(unequal, 0);
}

// A part is the file's own samples from its first frame to its last, decoded whole or streamed.
TEST(SdlMixerStreaming, TheDeviceHearsAPartSampleForSample) {
  TempDir dir;
  const std::vector<std::int16_t> tone = testsounds::tone(13000, 44100, 523);
  const std::string wav = testsounds::writeWav(dir.file("tone.wav"), tone);
  // At 44.1 frames a millisecond, 100 ms is frame 4410 and 200 ms is frame 8820. kEnd is
  // exclusive, so the part has 4410 frames.
  constexpr size_t kFirst = 4410, kEnd = 8820;  // 100 ms to 200 ms
  for (double streamAboveMs : {SdlMixerAudio::kStreamAboveMs, 100.0}) {
    SCOPED_TRACE(streamAboveMs);
    // Each threshold writes to its own file, so one pass cannot be judged by the output of the
    // other.
    const std::string raw = dir.file("part" + std::to_string(static_cast<int>(streamAboveMs)) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
      Result<std::unique_ptr<SdlMixerAudio>> opened = SdlMixerAudio::open(dir.path.string(), streamAboveMs);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!opened) GTEST_SKIP() << "the disk audio driver did not open: " << opened.reason();
      const std::unique_ptr<SdlMixerAudio>& audio = *opened;
      const SoundId sound = audio->load(wav).valueOr(0);
      ASSERT_NE(sound, 0);
      bool ended = false;
      ASSERT_TRUE(audio->playPart(5, sound, 100, 200, [&](bool completed) { ended = completed; }));
      const auto limit = std::chrono::steady_clock::now() + 3s;
      while (!ended && std::chrono::steady_clock::now() < limit) {
        audio->pump();
        std::this_thread::sleep_for(5ms);
      }
      ASSERT_TRUE(ended);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<std::int16_t> heard = leftChannel(raw);
    const std::vector<std::int16_t> part(tone.begin() + kFirst, tone.begin() + kEnd);
    // The part starts in the middle of the tone, so it is found by its first 64 samples instead of
    // by the first sound. If playback began too early, the search would pass over the extra
    // samples, which is why everything before the match must be silent.
    const auto start = std::search(heard.begin(), heard.end(), part.begin(), part.begin() + 64);
    ASSERT_NE(start, heard.end()) << "the part's opening was not heard";
    ASSERT_GE(heard.end() - start, static_cast<long>(part.size() + 1));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), start)) << "the output differs from the part";
    EXPECT_EQ(*(start + static_cast<long>(part.size())), 0) << "the part runs on past its end";
    EXPECT_TRUE(std::all_of(heard.begin(), start, [](std::int16_t s) { return s == 0; })) << "sound before the part";
  }
}

// With a driver name SDL does not know, the factory must still return a working audio object. The
// cast shows which kind it is, and the load and play show that callers can use it as usual.
TEST(SdlMixerFallback, NoDeviceMeansTheSimulatedMixer) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = makeSdlMixerAudio("/nonexistent");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_NE(audio, nullptr);
  EXPECT_NE(dynamic_cast<SimulatedAudio*>(audio.get()), nullptr);
  TempDir dir;
  SoundId s = audio->load(testsounds::writeWavMs(dir.file("x.wav"), 50)).valueOr(0);
  EXPECT_TRUE(audio->play(1, s));
}

}  // namespace
}  // namespace plat
