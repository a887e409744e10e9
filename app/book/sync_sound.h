#pragma once
// The read-along engine (content.page.syncSound): lays a page's word table out as a text
// block and lights each word up in step with the narration through the shared tween service.
// It plays no sound; the book starts, pauses and stops the narration in the same moments.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/book/word_table.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/time/animator.h"

namespace app::book {

// The running highlight tweens, keyed "a"/"b"/"c"/"d" followed by the record index.
using PageStash = std::map<std::string, plat::TweenId>;

class TextBlock;

// The highlight copy laid exactly over its word text; lit only while its word is.
class HighlightText : public plat::Text {
 public:
  using plat::Text::Text;
  int id = 0;
};

// One record's text inside its sentence group.
class WordText : public plat::Text {
 public:
  using plat::Text::Text;
  int id = 0;        // 1-based record index
  int grp = 1;       // the record's sentence group
  int grpsize = 1;   // the block's sentence count
  bool lineEnd = false;
  HighlightText* activeText = nullptr;
  TextBlock* block = nullptr;
};

// The display group addSentence returns: sentence groups 1..n, then the highlight copies.
class TextBlock : public plat::Group {
 public:
  std::vector<WordText*> text;       // one per record, in table order
  std::vector<plat::Group*> groups;  // groups[0] is sentence group 1
};

struct SentenceOptions {
  std::span<const WordRecord> line;
  float x = 0, y = 0;
  float padding = 0;
  std::string font;
  float fontSize = 12;
  int sentence = 1;
  std::array<int, 3> fontColor{0, 0, 0};
  std::array<int, 3> fontColorHi{255, 0, 0};
};

struct SayOptions {
  TextBlock* textGroup = nullptr;
  std::span<const WordRecord> line;
  std::optional<double> timeDelay;  // ms every highlight is brought forward; 1000 when absent
};

class SyncSound : public plat::DestroyListener {
 public:
  static constexpr double kFadeInLeadMs = 100;
  static constexpr double kFadeBackLagMs = 150;
  static constexpr double kDefaultTimeDelayMs = 1000;

  SyncSound(plat::Animator& tween, PageStash& stash);
  ~SyncSound() override;
  SyncSound(const SyncSound&) = delete;
  SyncSound& operator=(const SyncSound&) = delete;

  // Lays the words out and makes the new block the current one; the caller inserts it.
  std::unique_ptr<TextBlock> addSentence(const SentenceOptions& options);
  // The clock the highlights of the next readings step by (the narration as heard); none: the
  // tween service's own.
  void useReadingClock(std::shared_ptr<const plat::Clock> clock) { readingClock_ = std::move(clock); }
  // Schedules every word's fade-in and fade-back; call as the narration starts.
  void saySentence(const SayOptions& options);
  // Freezes every unfinished highlight where it stands.
  bool pauseSentence();
  // Lets every frozen highlight go on.
  bool resumeSentence();
  // Ends the reading and puts the current block back as it was built; no block, no effect.
  bool clearSentence();

  TextBlock* currentBlock() const { return block_; }

  void objectDestroyed(const plat::DisplayObject& obj) override;

 private:
  void startTween(char letter, int id, plat::DisplayObject& target, float alpha, double durationS,
                  double delayMs, bool groupChange);
  plat::Animator& tween_;
  PageStash& stash_;
  std::shared_ptr<const plat::Clock> readingClock_;
  TextBlock* block_ = nullptr;
  unsigned long blockSerial_ = 0;
};

}  // namespace app::book
