/*
 * Builds text blocks from small word tables and checks where words are placed and when they light
 * up. The usual path is addSentence, which lays out the block, then saySentence, which queues the
 * fades, then rig.at, which moves the time on so that alphas can be read at chosen moments. The
 * checks read the alphas and visibility of the block's nodes, and rig.stash, which holds
 * unfinished tweens by key. Later tests pause, clear or destroy a block midway, and the last one
 * swaps the engine's clock for one that follows a playing sound.
 */
#include "app/book/sync_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/book/book_test_support.h"
#include "platform/audio/heard_audio.h"
#include "platform/audio/heard_clock.h"
#include "platform/audio/test_sounds.h"

namespace app::book {
namespace {

using testing::EngineRig;

// With the block at (10, 8) and a padding of 1, the first word of a line is expected at x 11 and
// the first line at y 9. sentence sets how many sentence groups the block gets, even if the table
// leaves one empty. The span only views the caller's table, which has to outlive it.
SentenceOptions options(std::span<const WordRecord> line, float fontSize = 12, int sentence = 2) {
  SentenceOptions o;
  o.line = line;
  o.x = 10;
  o.y = 8;
  o.padding = 1;
  o.font = "PebbleType";
  o.fontSize = fontSize;
  o.sentence = sentence;
  return o;
}

// Expected distances for one font size. In both cases used here lineStep is 1.6625 times the size
// and wordGap 0.2 times it: 12 gives 19.95 and 2.4, 14 gives 23.275 and 2.8.
struct LayoutCase {
  float fontSize, lineStep, wordGap;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "size " << c.fontSize; }

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, WordsAdvanceByWidthAndGapAndLinesStepDown) {
  const LayoutCase c = GetParam();
  // The sixth column ends the line after its word: "cde" has it, so "f" drops to the second line.
  // The seventh is lineEnd, which matters during a reading.
  const WordRecord table[] = {
      {0, 0, 0, "ab", 1, false, false},
      {0, 0, 0, "cde", 1, true, false},
      {0, 0, 0, "f", 1, false, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table, c.fontSize));
  ASSERT_EQ(block->text.size(), 3u);
  const float w = 0.5f * c.fontSize;  // one character
  const WordText& a = *block->text[0];
  const WordText& b = *block->text[1];
  const WordText& f = *block->text[2];
  EXPECT_FLOAT_EQ(a.x(), 11);
  EXPECT_FLOAT_EQ(a.y(), 9);
  // At size 12 "ab" is 2 * 6 = 12 wide, stretched by 1.1 to 13.2. With the gap of 2.4, the block's
  // x of 10 and the padding of 1, "cde" starts at 26.6.
  EXPECT_FLOAT_EQ(b.x(), 10 + 2 * w * 1.1f + c.wordGap + 1);
  EXPECT_FLOAT_EQ(b.y(), 9);
  EXPECT_FLOAT_EQ(f.x(), 11);
  EXPECT_NEAR(f.y(), 8 + c.lineStep + 1, 1e-4);
  for (const WordText* word : block->text) {
    EXPECT_EQ(word->anchorX(), 0);
    EXPECT_EQ(word->anchorY(), 0);
    EXPECT_EQ(word->activeText->x(), word->x());
    EXPECT_EQ(word->activeText->y(), word->y());
  }
}

INSTANTIATE_TEST_SUITE_P(BookSizes, LayoutTest,
                         ::testing::Values(LayoutCase{12, 19.95f, 2.4f}, LayoutCase{14, 23.275f, 2.8f}));

TEST(SyncSoundLayout, BlockHoldsSentenceGroupsThenHighlightCopies) {
  const WordRecord table[] = {
      {0, 0, 0, "One", 1, false, false},
      {0, 0, 0, "two.", 1, true, true},
      {0, 0, 0, "Three", 2, false, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  ASSERT_EQ(block->numChildren(), 2u + 3u);
  ASSERT_EQ(block->groups.size(), 2u);
  EXPECT_EQ(&block->child(0), block->groups[0]);
  EXPECT_EQ(&block->child(1), block->groups[1]);
  EXPECT_TRUE(block->groups[0]->isVisible());
  EXPECT_FALSE(block->groups[1]->isVisible());
  EXPECT_EQ(block->groups[0]->numChildren(), 2u);
  EXPECT_EQ(block->groups[1]->numChildren(), 1u);

  for (std::size_t i = 0; i < 3; ++i) {
    const WordText& word = *block->text[i];
    EXPECT_EQ(word.id, static_cast<int>(i) + 1);
    EXPECT_EQ(word.grpsize, 2);
    EXPECT_EQ(word.alpha(), 1);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(word.color(), (plat::Color{0, 0, 0, 1}));
    // The copy lives in the block itself, so hiding a sentence group never hides it.
    EXPECT_EQ(&block->child(2 + i), word.activeText);
    EXPECT_EQ(word.activeText->id, word.id);
    EXPECT_EQ(word.activeText->alpha(), 0);
    EXPECT_EQ(word.activeText->color(), (plat::Color{1, 0, 0, 1}));
    EXPECT_EQ(word.activeText->text(), word.text());
  }
  EXPECT_EQ(block->text[1]->grp, 1);
  EXPECT_TRUE(block->text[1]->lineEnd);
  EXPECT_FALSE(block->text[0]->lineEnd);
  // A new sentence group starts again at the block's origin.
  EXPECT_EQ(block->text[2]->grp, 2);
  EXPECT_FLOAT_EQ(block->text[2]->x(), 11);
  EXPECT_FLOAT_EQ(block->text[2]->y(), 9);
  EXPECT_EQ(rig.engine.currentBlock(), block.get());
}

TEST(SyncSoundLayout, SpacersEndLinesAndLeaveBlankLines) {
  const WordRecord table[] = {
      {0, 0, 0, "end", 1, false, false},
      {0, 0, 0, "", 1, true, false},   // ends the line
      {0, 0, 0, "", 1, true, false},   // a blank line
      {0, 0, 0, "next", 1, false, false},
      {0, 0, 0, "", 1, false, false},  // shows nothing and takes only the gap
      {0, 0, 0, "last", 1, false, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  const auto& t = block->text;
  EXPECT_FLOAT_EQ(t[1]->y(), 9);
  EXPECT_FLOAT_EQ(t[1]->width(), 0);
  EXPECT_NEAR(t[3]->y(), 8 + 2 * 19.95f + 1, 1e-4);
  EXPECT_FLOAT_EQ(t[3]->x(), 11);
  // "next" is four characters of 6, stretched to 26.4, followed by its own gap and the empty
  // record's gap: 11 + 26.4 + 2.4 + 2.4 = 42.2.
  EXPECT_FLOAT_EQ(t[5]->x(), 11 + 4 * 6 * 1.1f + 2.4f + 2.4f);
}

// Alpha of a word's highlight copy and of the word itself at a moment of the reading.
struct Lit {
  float word, copy;
};
// Moves the whole rig to ms before reading the alphas, so a call advances the other words too; the
// tests call it in rising order of time.
Lit litAt(EngineRig& rig, const TextBlock& block, std::size_t i, double ms) {
  rig.at(ms);
  return {block.text[i]->alpha(), block.text[i]->activeText->alpha()};
}

// Expected fade times for one record. The highlight comes in from start - 100 - delay, held at 0
// when that is negative, and goes back from out + 150 - delay. For 1000 to 1500 with delay 10 that
// is 890 and 1640; with no delay given 1000 is used, so 2500 to 2600 gives 1400 and 1750.
struct FadeCase {
  double start, out;
  std::optional<double> timeDelay;
  double fadeInFrom, fadeBackFrom;
};

void PrintTo(const FadeCase& c, std::ostream* os) {
  *os << "start " << c.start << " out " << c.out << " delay " << (c.timeDelay ? std::to_string(*c.timeDelay) : "absent");
}

class FadeTimesTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeTimesTest, WordLightsBeforeItsStartAndFadesBackAfterItsEnd) {
  const FadeCase c = GetParam();
  const WordRecord table[] = {{c.start, c.out, 0, "word", 1, false, false}};
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  rig.engine.saySentence({block.get(), table, c.timeDelay});
  // A word has four tweens, keyed by a letter and the word's id, which starts at 1. The a and b
  // tweens are gone once the fade-in ends, c and d once the fade back does, so an empty stash
  // means the reading has run out.
  EXPECT_EQ(rig.stash.size(), 4u);
  for (const char* key : {"a1", "b1", "c1", "d1"}) EXPECT_TRUE(rig.stash.count(key)) << key;

  if (c.fadeInFrom > 0) {
    Lit before = litAt(rig, *block, 0, c.fadeInFrom - 1);
    EXPECT_FLOAT_EQ(before.word, 1);
    EXPECT_FLOAT_EQ(before.copy, 0);
  }
  Lit half = litAt(rig, *block, 0, c.fadeInFrom + 50);
  EXPECT_NEAR(half.copy, 0.5, 1e-3);
  EXPECT_NEAR(half.word, 0.5, 1e-3);
  Lit lit = litAt(rig, *block, 0, c.fadeInFrom + 100);
  EXPECT_FLOAT_EQ(lit.copy, 1);
  EXPECT_FLOAT_EQ(lit.word, 0);
  EXPECT_FALSE(rig.stash.count("a1"));
  EXPECT_FALSE(rig.stash.count("b1"));

  // The fade back takes 150 ms against 100 for the fade-in, so its middle is 75 ms in: 1715 for
  // the first case, with the word whole again at 1790.
  Lit fading = litAt(rig, *block, 0, c.fadeBackFrom + 75);
  EXPECT_NEAR(fading.copy, 0.5, 1e-3);
  Lit back = litAt(rig, *block, 0, c.fadeBackFrom + 150);
  EXPECT_FLOAT_EQ(back.copy, 0);
  EXPECT_FLOAT_EQ(back.word, 1);
  EXPECT_TRUE(rig.stash.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Delays, FadeTimesTest,
    ::testing::Values(FadeCase{1000, 1500, 10, 890, 1640},  // the worked example
                      FadeCase{0, 0, 10, 0, 140},           // a word at the very start
                      FadeCase{60, 300, 10, 0, 440},        // start below 100 + delay: fades in at once
                      FadeCase{2500, 2600, std::nullopt, 1400, 1750}));  // 1000 when absent

TEST(SyncSoundReading, NeighbouringWordsAreLitTogetherForAMoment) {
  const WordRecord table[] = {
      {1000, 1500, 0, "one", 1, false, false},
      {1500, 1800, 0, "two", 1, false, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  rig.engine.saySentence({block.get(), table, 10});
  // "two" starts fading in at 1390, 250 ms before "one" starts fading back at 1640.
  EXPECT_FLOAT_EQ(litAt(rig, *block, 1, 1389).copy, 0);
  rig.at(1500);
  EXPECT_FLOAT_EQ(block->text[0]->activeText->alpha(), 1);
  EXPECT_FLOAT_EQ(block->text[1]->activeText->alpha(), 1);
}

TEST(SyncSoundReading, PauseFreezesFadesAndDelaysAndResumeUsesTheTimeLeft) {
  const WordRecord table[] = {
      {1000, 1500, 0, "one", 1, false, false},
      {1400, 1600, 0, "two", 1, false, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  rig.engine.saySentence({block.get(), table, 10});
  // The fade-in of "one" runs from 890 to 990, so the pause at 940 lands in its middle, while
  // "two" is still waiting for its own.
  Lit half = litAt(rig, *block, 0, 940);
  ASSERT_NEAR(half.copy, 0.5, 1e-3);

  EXPECT_TRUE(rig.engine.pauseSentence());
  Lit frozen = litAt(rig, *block, 0, 3940);
  EXPECT_NEAR(frozen.copy, 0.5, 1e-3);
  EXPECT_NEAR(frozen.word, 0.5, 1e-3);
  EXPECT_FLOAT_EQ(block->text[1]->activeText->alpha(), 0);

  EXPECT_TRUE(rig.engine.resumeSentence());
  // 50 ms of the fade were left.
  EXPECT_FLOAT_EQ(litAt(rig, *block, 0, 3990).copy, 1);
  // "two" was 350 ms from its fade-in (at 1290) when the pause came.
  EXPECT_FLOAT_EQ(litAt(rig, *block, 1, 3940 + 349).copy, 0);
  EXPECT_NEAR(litAt(rig, *block, 1, 3940 + 400).copy, 0.5, 1e-3);
}

TEST(SyncSoundReading, ClearDuringAReadingPutsTheBlockBackAsBuilt) {
  const WordRecord table[] = {
      {200, 300, 0, "one", 1, true, true},
      {1000, 1200, 0, "two", 2, false, false},
      {1300, 1400, 0, "three", 2, false, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  rig.engine.saySentence({block.get(), table, 10});
  rig.at(1000);  // group 2 shown, "two" lit
  // The lineEnd of "one" swapped the groups when its fade back ended at 590, and "two" has been
  // lit since 990, so clear has both visibility and alphas to undo.
  ASSERT_TRUE(block->groups[1]->isVisible());
  ASSERT_FLOAT_EQ(block->text[1]->activeText->alpha(), 1);

  EXPECT_TRUE(rig.engine.clearSentence());
  auto expectBuilt = [&] {
    EXPECT_TRUE(block->groups[0]->isVisible());
    EXPECT_FALSE(block->groups[1]->isVisible());
    for (const WordText* word : block->text) {
      EXPECT_FLOAT_EQ(word->alpha(), 1);
      EXPECT_EQ(word->color(), (plat::Color{0, 0, 0, 1}));
      EXPECT_FLOAT_EQ(word->activeText->alpha(), 0);
      EXPECT_EQ(word->activeText->color(), (plat::Color{1, 0, 0, 1}));
    }
  };
  expectBuilt();
  EXPECT_TRUE(rig.stash.empty());
  // Nothing is left to resume: the old tweens never come back.
  rig.engine.resumeSentence();
  rig.at(5000);
  expectBuilt();

  // The cleared block reads again from its beginning.
  rig.engine.saySentence({block.get(), table, 10});
  // Three words with four tweens each. Times count from the saySentence call, so "one" fades in
  // from 5000 + 90 and is full at 5190.
  EXPECT_EQ(rig.stash.size(), 12u);
  rig.at(5000 + 190);
  EXPECT_FLOAT_EQ(block->text[0]->activeText->alpha(), 1);
}

// The groups swap when the fade back of a lineEnd word finishes, not at its out time: "two." ends
// at 500 and the swap comes at 500 + 140 + 150 = 790. An earlier swap would hide the word while it
// is still fading back in.
TEST(SyncSoundReading, LineEndRecordSwapsTheSentenceGroupsAfterItsFadeBack) {
  const WordRecord table[] = {
      {200, 300, 0, "one", 1, false, false},
      {400, 500, 0, "two.", 1, true, true},
      {600, 700, 0, "three", 2, false, false},
      {800, 900, 0, "four.", 2, true, true},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  rig.engine.saySentence({block.get(), table, 10});
  // "two." fades back from 640 to 790.
  rig.at(789);
  EXPECT_TRUE(block->groups[0]->isVisible());
  EXPECT_FALSE(block->groups[1]->isVisible());
  rig.at(790);
  EXPECT_FALSE(block->groups[0]->isVisible());
  EXPECT_TRUE(block->groups[1]->isVisible());
  // The last group's lineEnd hides it and shows none.
  rig.at(1190);
  EXPECT_FALSE(block->groups[0]->isVisible());
  EXPECT_FALSE(block->groups[1]->isVisible());
  EXPECT_TRUE(rig.stash.empty());

  rig.engine.clearSentence();
  EXPECT_TRUE(block->groups[0]->isVisible());
  EXPECT_FALSE(block->groups[1]->isVisible());
}

TEST(SyncSoundReading, UnusedSecondGroupStaysHiddenThroughAWholeReading) {
  const WordRecord table[] = {
      {200, 300, 0, "one", 1, false, false},
      {400, 500, 0, "two.", 1, true, false},
  };
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  // No record is in group 2, yet the group exists because the options ask for two. The table has
  // no lineEnd, so nothing in the reading swaps it in.
  ASSERT_EQ(block->groups[1]->numChildren(), 0u);
  rig.engine.saySentence({block.get(), table, 10});
  for (double ms = 0; ms <= 2000; ms += 50) {
    rig.at(ms);
    ASSERT_FALSE(block->groups[1]->isVisible()) << ms;
  }
  EXPECT_TRUE(block->groups[0]->isVisible());
}

TEST(SyncSoundReading, ASecondBlockBecomesTheOneThatClearActsOn) {
  const WordRecord table[] = {
      {200, 300, 0, "one", 1, true, true},
      {400, 500, 0, "two", 2, false, false},
  };
  EngineRig rig;
  auto first = rig.engine.addSentence(options(table));
  rig.engine.saySentence({first.get(), table, 10});
  rig.at(600);
  ASSERT_TRUE(first->groups[1]->isVisible());

  auto second = rig.engine.addSentence(options(table));
  EXPECT_EQ(rig.engine.currentBlock(), second.get());
  // Hidden by hand to give clear something to put back. The first block swapped its groups at 590
  // and has to stay that way, which shows that clear left it alone.
  second->groups[0]->setVisible(false);
  rig.engine.clearSentence();
  EXPECT_TRUE(second->groups[0]->isVisible());
  EXPECT_TRUE(first->groups[1]->isVisible());
  EXPECT_FALSE(first->groups[0]->isVisible());
}

TEST(SyncSoundReading, DestroyedBlockIsForgottenAndItsTweensNeverFire) {
  const WordRecord table[] = {{200, 300, 0, "one", 1, true, true}};
  EngineRig rig;
  auto block = rig.engine.addSentence(options(table));
  rig.engine.saySentence({block.get(), table, 10});
  // In the middle of the fade-in, which runs from 90 to 190, with the fade back and the group swap
  // still to come.
  rig.at(150);
  block.reset();
  EXPECT_EQ(rig.engine.currentBlock(), nullptr);
  rig.at(2000);  // would touch the destroyed texts if their tweens lived on
  EXPECT_TRUE(rig.engine.pauseSentence());
  EXPECT_TRUE(rig.engine.clearSentence());
  EXPECT_TRUE(rig.stash.empty());
}


// A reading whose narration plays on a device with a clock of its own (1 % slow or fast, and
// 30 ms of output latency), paused for 3 s on the way: every highlight keeps to the sound heard.
class HeardReadingTest : public ::testing::TestWithParam<double> {};

TEST_P(HeardReadingTest, HighlightFollowsTheSoundHeardNotTheAppsClock) {
  const double rate = GetParam();
  const WordRecord table[] = {
      {20000, 20400, 0, "early", 1, false, false},
      {40000, 40500, 0, "late", 1, false, false},
  };
  EngineRig rig;
  testsounds::TempDir dir;
  testsounds::DeviceClock device(rig.clock, rate);
  testsounds::HeardAudio audio(device, dir.path.string());
  audio.latencyMs = 30;
  const plat::SoundId narration = audio.load(testsounds::writeWavMs(dir.file("narration.wav"), 45000)).valueOr(0);
  auto block = rig.engine.addSentence(options(table));
  ASSERT_TRUE(audio.play(15, narration, 0, {}));
  auto heard = plat::heardClock(audio, 15, rig.clock);
  ASSERT_TRUE(heard);
  // Set before saySentence, so that the fades are timed from the start by the sound on channel 15
  // and not by the rig's clock.
  rig.engine.useReadingClock(heard);
  rig.engine.saySentence({block.get(), table, 10});

  // The app's time at which the listener hears sound position ms, with the pause below.
  constexpr double kPauseAt = 10000, kPauseMs = 3000;
  // Dividing by rate turns the device's time into the app's, and the latency delays what is heard.
  // At rate 0.99, position 19940 is heard at 19970 / 0.99 + 3000, about 23172. The pause is added
  // whole, so this holds only for positions heard after it.
  auto appTimeHeard = [&](double ms) { return (ms + audio.latencyMs) / rate + kPauseMs; };
  rig.at(kPauseAt);
  audio.pause(15);
  EXPECT_TRUE(rig.engine.pauseSentence());
  rig.at(kPauseAt + kPauseMs);
  audio.resume(15);
  EXPECT_TRUE(rig.engine.resumeSentence());

  // Each fade-in begins 110 ms before the record's start. The second word comes about twice as
  // late, so a drift that grows with time shows more clearly there.
  for (const auto& [i, fadeInFrom] : {std::pair<std::size_t, double>{0, 19890}, {1, 39890}}) {
    const double onAppsClock = fadeInFrom + 50 + kPauseMs;  // half lit, if the app's clock were followed
    const double halfLit = appTimeHeard(fadeInFrom + 50);
    // Ten seconds of a 1 % fast or slow device part the two by 100 ms or more.
    ASSERT_GT(std::abs(halfLit - onAppsClock), 99 * (fadeInFrom / 10000 - 1));
    EXPECT_FLOAT_EQ(litAt(rig, *block, i, appTimeHeard(fadeInFrom) - 1).copy, 0) << "word " << i;
    EXPECT_NEAR(litAt(rig, *block, i, halfLit).copy, 0.5, 1e-3) << "word " << i;
    EXPECT_FLOAT_EQ(litAt(rig, *block, i, appTimeHeard(fadeInFrom + 100)).copy, 1) << "word " << i;
  }
  // The fade back starts at out + 150 less the delay of 10, position 40640, and ends 150 ms later
  // at 40790, inside the 45 s recording.
  const double endOfLate = appTimeHeard(40500 + 150 - 10 + 150);
  EXPECT_FLOAT_EQ(litAt(rig, *block, 1, endOfLate).copy, 0);
  EXPECT_TRUE(rig.stash.empty());
}

// GoogleTest does not accept a dot in a test name, so the rate is spelled out and not printed as
// 0.99.
INSTANTIATE_TEST_SUITE_P(DeviceClocks, HeardReadingTest, ::testing::Values(0.99, 1.01),
                         [](const auto& info) { return info.param < 1 ? "OnePercentSlow" : "OnePercentFast"; });

}  // namespace
}  // namespace app::book
