#pragma once
// The story's page catalogue (content.page.booklist): builds any of the book's pages on demand
// from one template and the page table, content-src/book/pages.txt.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/book/sync_sound.h"
#include "app/book/word_table.h"
#include "app/shell/config.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "tables/pages.h"

namespace app::book {

using tables::ClipAnchor;

// One row of the page table.
using PageSpec = tables::PageRow;

// Page n's row, or nullptr outside 1..kPageCount.
const PageSpec* pageSpec(int n);
// "Books/Assets/Pebbleby/<n>.m4v", the clip's path on the video server.
std::string clipPath(int n);

// The page's video thumbnail; link is the clip's full address (empty when the server was refused).
class VideoThumb : public plat::Image {
 public:
  using plat::Image::Image;
  std::string link;
};

// The hidden panel in which the child records their own reading of the page.
struct RecordGroup {
  plat::Group* group = nullptr;
  plat::Rect* shade = nullptr;  // the dark layer over all the window shows
  plat::Image* border = nullptr;    // with pageText, only once addRecordPanelPictures has run
  plat::Image* pageText = nullptr;
  plat::Image* record = nullptr;
  plat::Image* record_off = nullptr;  // over record, shown when there is nothing to record with
  plat::Image* record_stop = nullptr;
  plat::Image* record_status = nullptr;
  plat::Image* no_microphone = nullptr;  // in record_status's place, with record_off
  plat::Image* close = nullptr;
};

// One story page: its picture, text pad, clip thumbnail, text block and record panel, bottom to top.
class PageObject : public plat::Group {
 public:
  int number = 0;
  plat::Image* Bg = nullptr;
  plat::Image* Textpad = nullptr;
  VideoThumb* Video = nullptr;
  TextBlock* b_TextBlock = nullptr;
  RecordGroup recordgroup;
  // The times a reading lights the words by: the page's own table, or the child's reading of it.
  std::span<const WordRecord> readingTimes;
  std::function<bool()> playsentence;
  std::function<bool()> pausesentence;
  std::function<bool()> resumesentence;
  std::function<bool()> clearsentence;
};

// Adds the record panel's frame and the page's text picture to page, once. Until the panel is
// wanted they would only hold a few megabytes of pictures nobody sees.
void addRecordPanelPictures(PageObject& page, ContentArea area);

class Booklist {
 public:
  Booklist(SyncSound& engine, ContentArea area);
  // Builds page n (1..kPageCount) and makes its text block the engine's current one; nothing for any other n.
  std::unique_ptr<PageObject> bookPage(int n) const;

 private:
  SyncSound& engine_;
  ContentArea area_;
};

}  // namespace app::book
