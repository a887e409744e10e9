#pragma once
// The book screen's furniture (com.pagemodule.bookUI): background, the layer for the open page,
// the thumbnail strip, the control bar, the home button, the text arrows and the bookmark tag.
// It only builds and places; every reaction belongs to the book scene.

#include <array>

#include "app/book/word_table.h"
#include "app/shell/common_controls.h"
#include "app/shell/config.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"

namespace app::book {

struct BookUI : Layout {
  plat::Group* PageGroup = nullptr;

  plat::ScrollView* navSlider = nullptr;
  float navY1 = 0, navY2 = 0;  // the strip's hidden and shown centre heights
  plat::Rect* rect = nullptr;
  plat::Group* slideGroup = nullptr;
  std::array<plat::Group*, kPageCount> thumbs{};  // "Image1".."Image14"; each one's name is its page number

  plat::Group* ControlGroup = nullptr;
  plat::Image* ControlPad = nullptr;
  plat::Image* AirShip = nullptr;
  plat::Group* IconGroup = nullptr;
  plat::Image* Bookmark = nullptr;
  plat::Image* Navigation = nullptr;
  plat::Group* playpause = nullptr;
  plat::Image* Pause = nullptr;
  plat::Image* Play = nullptr;
  plat::Image* Stop = nullptr;
  plat::Image* Recording = nullptr;
  plat::Image* MyVoice = nullptr;
  plat::Image* MyVoiceTick = nullptr;

  // controls: HomeButton alone, after the control bar, in the book's own corner
  plat::Image* Down = nullptr;
  plat::Image* Textpad = nullptr;
  plat::Image* Up = nullptr;
  plat::Image* BookmarkTag = nullptr;
  float tagY1 = 0, tagY2 = 0;  // the tag's top edge hidden above the screen and hanging in
};

// Builds the layout into a new group at the top of view. The strip's thumbnails and mask wait for
// fillStrip.
BookUI createUI(plat::Group& view, ContentArea area);
// Puts the thumbnails' pictures and the strip's mask in, once: the strip holds them only from the
// first time it comes up, rather than for every visit.
void fillStrip(BookUI& ui);

}  // namespace app::book
