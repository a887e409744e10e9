// Touching a word while the page is not reading says it alone and lights it while it sounds,
// driven through --events and seen in the dumps. Content area 480 x 320: the menu's book at
// (244, 105); the bar's play/pause at (180, 300) and Stop at (300, 300); page 1's clip at (100, 200).

#include <gtest/gtest.h>

#include <string>

#include "app/book/word_table.h"
#include "tests/app/book/book_run.h"

namespace app::book {
namespace {

using testing::BookRun;
using testing::channel;

constexpr int kNarration = 15, kWordChannel = 14;
constexpr double kWithinMs = 30;
// Page 1's word touched: its record and its text.
constexpr size_t kWord = 11;
const std::string kWordText = "Pebbleby.";

// The text nodes showing text: the word itself (inside its sentence group) and its highlight
// copy (laid over it, directly in the text block).
struct WordNodes {
  plat::Json word, light;
};

void findWord(const plat::Json& node, const std::string& text, bool inSentence, WordNodes& found) {
  if (!node.is_object()) return;
  if (node.value("text", "") == text) (inSentence ? found.word : found.light) = node;
  const bool sentence = inSentence || node.value("field", "").rfind("sentence", 0) == 0;
  if (node.contains("children"))
    for (const plat::Json& c : node["children"]) findWord(c, text, sentence, found);
}

WordNodes wordNodes(const plat::Json& dump) {
  WordNodes found;
  findWord(dump["root"], kWordText, false, found);
  return found;
}

// Where on the screen the word stands, from a dump of the open page.
std::string wordTap() {
  static const std::string at = [] {
    const BookRun run("at 1000 tap 244 105\nat 1800 dump page.json\n");
    const plat::Json bounds = wordNodes(run.dump("page.json")).word["bounds"];
    const double x = (bounds["xMin"].get<double>() + bounds["xMax"].get<double>()) / 2;
    const double y = (bounds["yMin"].get<double>() + bounds["yMax"].get<double>()) / 2;
    return std::to_string(x) + " " + std::to_string(y);
  }();
  return at;
}

double wordLight(const plat::Json& dump) { return wordNodes(dump).light.value("alpha", -1.0); }

TEST(TouchAWord, StoppedThePageSaysTheTouchedWordAloneAndLightsItWhileItSounds) {
  const WordRecord& times = wordTable(1)[kWord];
  ASSERT_EQ(times.name, kWordText);
  const double sayAt = 3000, lastsMs = times.out - times.start;
  const BookRun run("at 1000 tap 244 105\n"
                    "at 2500 tap 300 300\n"  // Stop
                    "at 2800 dump stopped.json\n"
                    "at " + std::to_string(sayAt) + " tap " + wordTap() + "\n"
                    "at " + std::to_string(sayAt + lastsMs / 2) + " dump saying.json\n"
                    "at " + std::to_string(sayAt + lastsMs + 300) + " dump said.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  EXPECT_EQ(wordLight(run.dump("stopped.json")), 0);

  const plat::Json saying = run.dump("saying.json");
  const plat::Json word = channel(saying, kWordChannel);
  EXPECT_EQ(word.value("file", ""), "content/audio/page1.mp3");
  EXPECT_EQ(word.value("playing", false), true);
  EXPECT_NEAR(word.value("fromMs", -1.0), times.start, kWithinMs);
  EXPECT_NEAR(word.value("untilMs", -1.0), times.out, kWithinMs);
  EXPECT_NEAR(word.value("positionMs", -1.0), times.start + lastsMs / 2, 100);
  EXPECT_TRUE(channel(saying, kNarration).empty()) << "the reading stays stopped";
  EXPECT_EQ(wordLight(saying), 1);
  EXPECT_EQ(wordNodes(saying).word.value("alpha", -1.0), 0);

  const plat::Json said = run.dump("said.json");
  EXPECT_TRUE(channel(said, kWordChannel).empty()) << "the word alone, then silence";
  EXPECT_EQ(wordLight(said), 0);
  EXPECT_EQ(wordNodes(said).word.value("alpha", -1.0), 1);
}

TEST(TouchAWord, APausedReadingKeepsItsPlaceWhileTheWordIsSaidAndPlayGoesOnFromThere) {
  const BookRun run("at 1000 tap 244 105\n"
                    "at 2500 tap 180 300\n"  // Pause
                    "at 2700 dump paused.json\n"
                    "at 3000 tap " + wordTap() + "\n"
                    "at 3100 dump saying.json\n"
                    "at 3200 tap 180 300\n"  // Play, while the word still sounds
                    "at 3300 dump playing.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  const double pausedAt = channel(run.dump("paused.json"), kNarration).value("positionMs", -1.0);
  const plat::Json saying = run.dump("saying.json");
  EXPECT_EQ(channel(saying, kWordChannel).value("playing", false), true);
  EXPECT_EQ(channel(saying, kNarration).value("paused", false), true);
  EXPECT_NEAR(channel(saying, kNarration).value("positionMs", -1.0), pausedAt, 1);
  const plat::Json playing = run.dump("playing.json");
  EXPECT_TRUE(channel(playing, kWordChannel).empty()) << "the reading ends the word";
  EXPECT_EQ(channel(playing, kNarration).value("playing", false), true);
  EXPECT_NEAR(channel(playing, kNarration).value("positionMs", -1.0), pausedAt + 100, 40);
  EXPECT_EQ(wordLight(playing), 0);
}

TEST(TouchAWord, AReadingThatTheClipsEndSetGoingBehindPlayIsNotTalkedOver) {
  // Paused, then the clip: its end lets the reading go on while Play is still shown.
  const BookRun run("at 1000 tap 244 105\n"
                    "at 2500 tap 180 300\n"  // Pause
                    "at 2600 tap 100 200\n"  // page 1's clip
                    "at 3000 video-close\n"
                    "at 3200 tap " + wordTap() + "\n"
                    "at 3300 dump going-on.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  const plat::Json goingOn = run.dump("going-on.json");
  EXPECT_EQ(channel(goingOn, kNarration).value("playing", false), true);
  EXPECT_EQ(channel(goingOn, kNarration).value("paused", true), false);
  EXPECT_EQ(testing::field(goingOn["root"], "Play")["alpha"], 1);
  EXPECT_TRUE(channel(goingOn, kWordChannel).empty()) << channel(goingOn, kWordChannel);
}

TEST(TouchAWord, ATapDuringAReadingChangesNothingAndASwipeOverAWordStillTurnsThePage) {
  const std::string word = wordTap();
  const std::string x = word.substr(0, word.find(' ')), y = word.substr(word.find(' ') + 1);
  const BookRun run("at 1000 tap 244 105\n"
                    "at 2600 tap " + word + "\n"  // reading
                    "at 2700 dump reading.json\n"
                    "at 2800 tap 300 300\n"  // Stop
                    "at 3000 touch began 1 " + x + " " + y + "\n"
                    "at 3050 touch moved 1 " + std::to_string(std::stod(x) - 100) + " " + y + "\n"
                    "at 3100 touch ended 1 " + std::to_string(std::stod(x) - 200) + " " + y + "\n"
                    "at 3300 dump swiped.json\n");
  ASSERT_EQ(run.code(), 0) << run.output();
  const plat::Json reading = run.dump("reading.json");
  EXPECT_TRUE(channel(reading, kWordChannel).empty());
  EXPECT_EQ(channel(reading, kNarration).value("playing", false), true);
  const plat::Json swiped = run.dump("swiped.json");
  EXPECT_TRUE(channel(swiped, kWordChannel).empty());
  EXPECT_EQ(testing::field(testing::field(swiped["root"], "PageGroup"), "Bg").value("image", ""),
            "content/image/book/pagebg_2.png");
}

}  // namespace
}  // namespace app::book
