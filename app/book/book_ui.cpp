/*
 * Builds the controls that stay on screen while pages change, and works out the resting heights
 * between which the book scene slides the strip and the bookmark tag. Parts are added back to
 * front: the page layer first, so that the strip, the bar, the arrows and the tag lie over it. The
 * thumbnails start as empty groups that can already be listened to, and a later call gives them
 * their pictures.
 */
#include "app/book/book_ui.h"

#include <algorithm>
#include <string>

#include "app/shell/common_controls.h"

namespace app::book {

namespace {

constexpr plat::Point kThumb = imageSize("content/image/book/thumb_1.png");
constexpr float kThumbW = kThumb.x, kThumbH = kThumb.y, kThumbStep = 96.25f;
constexpr float kStripHeight = 60;

// shownBottom: the lowest point the window shows, below the content area where it leaves a strip.
void buildStrip(BookUI& ui, float W, float H, float shownBottom) {
  // Both heights are for the strip's centre, and the strip is 60 high. Hidden, its top edge lies
  // 42 below the lowest point shown; shown, it covers H - 99 to H - 39.
  ui.navY1 = shownBottom + 72;
  ui.navY2 = H - 69;
  ui.navSlider = ui.group->add<plat::ScrollView>(W, kStripHeight);
  ui.navSlider->setName("navSlider");
  ui.navSlider->setPosition(W / 2, ui.navY1);
  ui.navSlider->setBackground({0.05f, 0.05f, 0.05f, 1});

  plat::Group& content = ui.navSlider->content();
  // Steps run from centre to centre, so the row is one step fewer than the pages plus one
  // thumbnail's width. The first centre is at 30, which puts the row's left edge half a thumbnail
  // before it.
  const float rowWidth = (kPageCount - 1) * kThumbStep + kThumbW;
  const float rowLeft = 30 - kThumbW / 2;
  ui.rect = content.add<plat::Rect>(rowWidth, kThumbH * 1.5f);
  ui.rect->setName("rect");
  ui.rect->setFill({0, 0, 0, 1});
  ui.rect->setAlpha(0.8f);
  ui.rect->setPosition(rowLeft + rowWidth / 2, 29.4f);

  ui.slideGroup = content.add<plat::Group>();
  ui.slideGroup->setName("slideGroup");
  ui.slideGroup->setPosition(30, 29.4f);
  for (int i = 1; i <= kPageCount; ++i) {
    plat::Group* thumb = ui.slideGroup->add<plat::Group>();
    thumb->setName(std::to_string(i));
    thumb->setPosition((i - 1) * kThumbStep, 0);
    ui.thumbs[i - 1] = thumb;
  }
}

void buildControlBar(BookUI& ui, float W, float H) {
  ui.ControlGroup = ui.group->add<plat::Group>();
  ui.ControlGroup->setName("ControlGroup");
  plat::Group& bar = *ui.ControlGroup;
  ui.ControlPad = placeImage(bar, "ControlPad", "content/image/bookmenu/control_pad.png", W / 2, H - 20);
  ui.AirShip = placeImage(bar, "AirShip", "content/image/bookmenu/airship.png", W / 2, H - 40 - 8.3f);

  ui.IconGroup = bar.add<plat::Group>();
  ui.IconGroup->setName("IconGroup");
  plat::Group& icons = *ui.IconGroup;
  const float y = H - 20;
  // Eighths of the width: at 480 wide, slot(2) is 120. Slot 4 is skipped because the airship
  // stands at the middle.
  auto slot = [W](int n) { return W / 8 * n; };
  ui.Bookmark = placeImage(icons, "Bookmark", "content/image/bookmenu/bookmark_icon.png", slot(1), y);
  ui.Navigation = placeImage(icons, "Navigation", "content/image/bookmenu/nav_icon.png", slot(2), y);
  ui.playpause = icons.add<plat::Group>();
  ui.playpause->setName("playpause");
  ui.playpause->setPosition(slot(3), y);
  // Pause and Play share one spot, and the scene shows one of them through alpha. Taps are
  // listened for on the group, so they work whichever is showing.
  ui.Pause = placeImage(*ui.playpause, "Pause", "content/image/bookmenu/pause_icon.png", 0, 0);
  ui.Play = placeImage(*ui.playpause, "Play", "content/image/bookmenu/play_icon.png", 0, 0);
  ui.Play->setAlpha(0);
  ui.Stop = placeImage(icons, "Stop", "content/image/bookmenu/stop_icon.png", slot(5), y);
  ui.Recording =
      placeImage(icons, "Recording", "content/image/bookmenu/recording_icon.png", slot(6), y);
  ui.MyVoice = placeImage(icons, "MyVoice", "content/image/bookmenu/myvoice.png", slot(7), y);
  ui.MyVoiceTick = placeImage(icons, "MyVoiceTick", "content/image/bookmenu/myvoice_tick.png", slot(7), y);
  ui.MyVoiceTick->setAlpha(0);
}

}  // namespace

void fillStrip(BookUI& ui) {
  // The mask doubles as the mark that the strip is filled. The scene calls this each time the
  // strip comes up, and without the check every call would add another set of pictures.
  if (ui.navSlider->mask()) return;
  ui.navSlider->setMask("content/image/book/mask.png");
  for (int i = 1; i <= kPageCount; ++i)
    addImage(*ui.thumbs[i - 1], "content/image/book/thumb_" + std::to_string(i) + ".png");
}

BookUI createUI(plat::Group& view, ContentArea area) {
  const float W = area.width, H = area.height;
  BookUI ui;
  beginLayout(view, area, ui).setName("bookUI");
  ui.PageGroup = ui.group->add<plat::Group>();
  ui.PageGroup->setName("PageGroup");
  buildStrip(ui, W, H, std::max(H, area.visible.yMax));
  buildControlBar(ui, W, H);

  addCommonControls(*ui.group, area, ui.controls, {Control::HomeButton}, {.home = bookHomeButtonPlace(area)});
  ui.Down = placeImage(*ui.group, "Down", "content/image/bookmenu/appledown.png", 17.4f, 20.4f);
  ui.Down->setAlpha(0);
  ui.Textpad = placeImage(*ui.group, "Textpad", "content/image/bookmenu/text_area.png", W / 2, 58);
  ui.Textpad->setAlpha(0);
  ui.Textpad->setHitTestable(false);
  ui.Up = placeImage(*ui.group, "Up", "content/image/bookmenu/arrowup.png", W - 17.4f, 116 - 20.4f);

  // The tag hangs from the top of what the window shows, above a strip over the content area too.
  const float shownTop = std::min(0.f, area.visible.yMin);
  // These are top edges, which is why the tag is anchored at its top left corner below. Hidden,
  // its bottom edge just meets the top of the window; shown, its first 28.8 stay cut off. With
  // visible.yMin at -20, tagY2 is -48.8.
  ui.tagY1 = shownTop - imageSize("content/image/bookmenu/bookmark.png").y;
  ui.tagY2 = shownTop - 28.8f;
  ui.BookmarkTag = placeImage(*ui.group, "BookmarkTag", "content/image/bookmenu/bookmark.png", -2.4f, ui.tagY1);
  ui.BookmarkTag->setAnchor(0, 0);
  return ui;
}

}  // namespace app::book
