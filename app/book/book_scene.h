#pragma once
// The story book screen (content.page.book): opens the bookmarked page, reads it aloud with
// the word highlighting, and lets the child pause, stop, turn pages, keep a bookmark, hide the
// text, watch the page's clip and read the page in their own voice.

#include <memory>
#include <optional>
#include <string>

#include "app/book/book_operations.h"
#include "app/book/book_ui.h"
#include "app/book/booklist.h"
#include "app/book/reading_table.h"
#include "app/book/recording.h"
#include "app/book/sync_sound.h"
#include "app/book/word_touch.h"
#include "app/shell/screen.h"
#include "platform/media/recorder/recorder.h"

namespace app::book {

inline constexpr const char* kBookScene = "content.page.book";
inline constexpr int kNarrationChannel = 15;

// "content/audio/page<n>.mp3".
std::string narrationPath(int page);
// The page a stored bookmark opens: itself when it is a page, else page 1.
int pageForBookmark(int bookMark);

class BookScene : public LayoutScreen<BookUI>, private BookOperations {
 public:
  static constexpr double kStartDelayMs = 500;
  static constexpr double kBarHideMs = 3000;
  static constexpr double kSlideMs = 200;
  static constexpr double kTagMs = 500;
  static constexpr float kSwipeDistance = 100;

  BookScene();
  ~BookScene() override;

  // Clears the open page, builds page n and starts its reading 500 ms later.
  void openPage(int n);
  // Resets the controls and the voice, releases the sound and removes the open page.
  void clearPage();
  // The one way the reading moves: kReadingTable's row for the state and e says where to, and
  // which of the reading operations below to do on the way.
  void readingEvent(ReadingEvent e, WordText* touched = nullptr) override;

  int currentPage() const override { return currentPage_; }
  ContentArea bookArea() const override { return contentArea(); }
  ReadingState readingState() const { return reading_; }
  bool isStopped() const { return reading_ == ReadingState::Stopped; }
  // The loaded sound for the open page, 0 for none (also while it is still loading).
  plat::SoundId pageSound() const { return pageSound_; }
  // A page sound that is loaded or on its way.
  bool hasPageSound() const { return pageSound_ != 0 || soundLoading(); }
  // The page sound is on its way: its content still arriving, or the sound loading.
  bool soundLoading() const { return contentAwaited_ || pageLoad_ != 0; }
  PageObject* page() const { return page_; }
  const OwnVoice* ownVoice() const { return voice_ ? &*voice_ : nullptr; }
  // Where the child's voice is captured: the runtime's recorder unless a harness picks another.
  void useRecorder(plat::Recorder& recorder) { recorder_ = &recorder; }
  plat::Recorder& recorder() override;

 private:
  PageObject* shownPage() const override { return page_; }
  BookUI& controls() override { return ui_; }
  void barDownOneStep() override;
  void raiseBar() override { moveBar(0, 1); }
  void usePageSound(const std::string& path, const std::string& fallback) override {
    replacePageSound(path, fallback);
  }
  plat::TimerId afterMs(double delayMs, std::function<void()> f) override { return after(delayMs, std::move(f)); }
  void cancelVisitTimer(plat::TimerId id) override { cancelTimer(id); }

  void onCreate(plat::Group& view) override;
  void onEnter() override;
  void onExit() override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;
  bool touched(const plat::TouchEvent& e);
  // {"reading": {"timing": ...}}: whose times the page's sound lights the words by.
  plat::Json dumpState() const override;
  // The reading operations, each done by the rows of kReadingTable that name it.
  void act(ReadingAction a, WordText* touched);
  void startTimer();
  void cancelStart();
  void beginReading();
  void pauseReading();
  void resumeReading();
  void stopReading();
  // Said in the voice the page is read in, when the page has a sound and the text shows.
  void sayWord(WordText& word);
  // What the table's guards ask of the moment.
  ReadingFacts readingFacts() const;

  // Releases the page sound (stopping the narration) and loads path in its place, off the event
  // thread; fallback, when given, is loaded instead if path does not load.
  void replacePageSound(const std::string& path, const std::string& fallback = {});
  void loadPageSound(const std::string& path, const std::string& fallback);
  void startPageSoundLoad(const std::string& path, const std::string& fallback);
  void dropPageSound();
  void moveBar(float offset, float iconAlpha);
  void lowerBar() { moveBar(barStep_, 0); }
  enum class Bar { Raised, Lowered };        // where the control bar rests or is heading
  enum class Strip { Hidden, Shown };        // the page strip, likewise
  enum class Tag { Off, On };                // the bookmark tag on this page
  // True once the bar has come to rest raised.
  bool barRaised() const;
  void moveStrip(Strip to);
  void moveTag(float y, float alpha);
  void tapBookmark();
  void playClip();
  void showText(bool shown);
  void setArrows(TextArrows a) override;

  std::unique_ptr<SyncSound> engine_;
  std::unique_ptr<Booklist> booklist_;
  std::optional<OwnVoice> voice_;
  std::optional<WordTouch> wordTouch_;
  plat::Recorder* recorder_ = nullptr;
  PageObject* page_ = nullptr;
  int currentPage_ = 1;
  ReadingState reading_ = ReadingState::Waiting;
  float barStep_ = 0;  // a quarter of the control bar's height

  plat::SoundId pageSound_ = 0;
  std::string pageSoundPath_;  // the file pageSound_ was loaded from
  SoundLoad pageLoad_ = 0;  // the page sound on its way, 0 for none
  unsigned long pageSoundAsks_ = 0;  // a page sound's content arriving for an earlier ask is not loaded
  bool contentAwaited_ = false;      // the page sound's content is still to arrive

  plat::TimerId startTimer_ = 0;
  plat::TimerId barTimer_ = 0;
  plat::TweenId barTween_ = 0, iconTween_ = 0, stripTween_ = 0, tagTween_ = 0;
  Bar bar_ = Bar::Raised;
  Strip strip_ = Strip::Hidden;
  Tag tag_ = Tag::Off;
  TextArrows arrows_ = TextArrows::OfferHide;
};

}  // namespace app::book
