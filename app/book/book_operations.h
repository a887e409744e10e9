#pragma once
// What the own-voice part may ask of the book it belongs to, and nothing more.

#include <functional>
#include <string>

#include "app/book/book_ui.h"
#include "app/book/booklist.h"
#include "app/book/reading_table.h"
#include "platform/media/recorder/recorder.h"
#include "platform/time/timers.h"

namespace app::book {

// Which text arrow answers: the one that hides the text, the one that shows it, or neither
// (dimmed, while the record panel is open).
enum class TextArrows { OfferHide, OfferShow, Dimmed };

class BookOperations {
 public:
  virtual int currentPage() const = 0;
  // The content area the book is laid out in.
  virtual ContentArea bookArea() const = 0;
  // The page on show; nullptr between pages.
  virtual PageObject* shownPage() const = 0;
  // The book's controls, for the own-voice switch and the home button's dimming.
  virtual BookUI& controls() = 0;
  // The control bar one step further down (the record panel opening), or back up raised.
  virtual void barDownOneStep() = 0;
  virtual void raiseBar() = 0;
  virtual void setArrows(TextArrows a) = 0;
  // Tells the reading what happened (the table in reading_table.h answers); touched: the word,
  // for WordTouched.
  virtual void readingEvent(ReadingEvent e, WordText* touched = nullptr) = 0;
  // Replaces the page sound by path (fallback if it does not load), loaded off the event thread.
  virtual void usePageSound(const std::string& path, const std::string& fallback) = 0;
  virtual plat::Recorder& recorder() = 0;
  // A timer of the book's visit.
  virtual plat::TimerId afterMs(double delayMs, std::function<void()> f) = 0;
  virtual void cancelVisitTimer(plat::TimerId id) = 0;

 protected:
  ~BookOperations() = default;
};

}  // namespace app::book
