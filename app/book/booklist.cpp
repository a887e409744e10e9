/*
 * Assembles a complete page of the book from its row of layout figures and its word table:
 * background, clip thumbnail, text block and a hidden record panel. The page leaves with four
 * callbacks bound to the shared sound engine, through which the scene plays, pauses, resumes and
 * clears the reading. The record panel's frame and page text are left out at first and added when
 * the panel is about to be needed. The engine must outlive the pages, since their callbacks hold a
 * reference to it.
 */
#include "app/book/booklist.h"

#include "app/shell/common_controls.h"
#include "app/videos/remote_video.h"

namespace app::book {

namespace {

using A = ClipAnchor;

// The sizes the page is laid out by, as the manifest draws its images.
constexpr plat::Point kThumb = imageSize("content/image/book/video_1.png");
constexpr float kThumbWidth = kThumb.x, kThumbHeight = kThumb.y;
constexpr float kPadHeight = imageSize("content/image/bookmenu/text_area.png").y;
constexpr plat::Point kFrame = imageSize("content/image/record/border.png");
constexpr float kFrameWidth = kFrame.x, kFrameHeight = kFrame.y;
constexpr float kButton = imageSize("content/image/record/record.png").y;
constexpr float kStatusWidth = imageSize("content/image/record/recordingon_blink.png").x;

// s.k counts thumbnail widths from the chosen anchor, and a positive k from the centre goes left.
// With a 100 wide thumbnail, k 0.75 and a width of 480, the three cases give 75, 405 and 165.
float clipCentreX(const PageSpec& s, float width) {
  switch (s.anchor) {
    case A::FromLeft: return kThumbWidth * s.k;
    case A::FromRight: return width - kThumbWidth * s.k;
    case A::FromCentre: return width / 2 - kThumbWidth * s.k;
  }
  return width / 2;
}

// The panel's frame stands a little above the content centre.
plat::Point frameCentre(float W, float H) { return {W / 2, H / 2 - 0.05f * H}; }

RecordGroup buildRecordPanel(plat::Group& page, float W, float H, const plat::Bounds& shown) {
  RecordGroup r;
  r.group = page.add<plat::Group>();
  r.group->setName("recordgroup");
  plat::Group& g = *r.group;

  // Over everything the window shows, strips beside the content area included.
  r.shade = g.add<plat::Rect>(shown.width(), shown.height());
  r.shade->setName("shade");
  // Placed by its centre, which need not be the content's centre: shown from -20 to 500, the
  // middle is 240.
  r.shade->setPosition((shown.xMin + shown.xMax) / 2, (shown.yMin + shown.yMax) / 2);
  r.shade->setFill({0, 0, 0, 1});
  r.shade->setAlpha(0.8f);

  const auto [fx, fy] = frameCentre(W, H);
  const float buttonY = fy + kFrameHeight / 2 - kButton;
  r.record = placeImage(g, "record", "content/image/record/record.png", fx, buttonY);
  // The three record buttons lie on the same spot, as do the two status pictures further left.
  // Only the plain record button starts opaque, and the others are brought up through alpha.
  r.record_off = placeImage(g, "record_off", "content/image/record/record_off.png", fx, buttonY);
  r.record_off->setAlpha(0);
  r.record_stop = placeImage(g, "record_stop", "content/image/record/record_stop.png", fx, buttonY);
  r.record_stop->setAlpha(0);
  const float statusX = fx - kFrameWidth / 2 + kStatusWidth;
  r.record_status = placeImage(g, "record_status", "content/image/record/recordingon_blink.png", statusX, buttonY);
  r.record_status->setAlpha(0);
  r.no_microphone = placeImage(g, "no_microphone", "content/image/record/no_microphone.png", statusX, buttonY);
  r.no_microphone->setAlpha(0);
  r.close = placeImage(g, "close", "content/image/record/close.png", fx + kFrameWidth / 2 - kButton, buttonY);
  g.setVisible(false);
  return r;
}

}  // namespace

void addRecordPanelPictures(PageObject& page, ContentArea area) {
  RecordGroup& r = page.recordgroup;
  const PageSpec* spec = pageSpec(page.number);
  // A set border means the pictures are already in, so touching Recording again on the same page
  // adds nothing.
  if (r.border || !spec) return;
  const auto [fx, fy] = frameCentre(area.width, area.height);
  // Over the shade, beneath the buttons.
  const std::size_t at = r.group->indexOf(*r.shade) + 1;
  // The border goes directly above the shade and the text directly above the border. Appending
  // them instead would cover the buttons, which were added earlier.
  r.border = static_cast<plat::Image*>(r.group->insertAt(
      std::make_unique<plat::Image>("content/image/record/border.png", kFrameWidth, kFrameHeight), at));
  r.border->setName("border");
  r.border->setPosition(fx, fy);
  r.pageText = static_cast<plat::Image*>(r.group->insertAt(
      std::make_unique<plat::Image>("content/image/record/page" + std::to_string(page.number) + "_text.png",
                                    spec->textWidth, spec->textHeight),
      at + 1));
  r.pageText->setName("pageText");
  r.pageText->setPosition(fx, fy - 0.1f * kFrameHeight);
  r.pageText->setScale(0.9f, 0.9f);
}

const PageSpec* pageSpec(int n) {
  // Null marks a number outside the book, and callers rely on it: the scene falls back to page 1,
  // and its search through the narrations ends there.
  if (n < 1 || n > kPageCount) return nullptr;
  return &tables::kPageRows[n - 1];
}

std::string clipPath(int n) { return "Books/Assets/Pebbleby/" + std::to_string(n) + ".m4v"; }

Booklist::Booklist(SyncSound& engine, ContentArea area) : engine_(engine), area_(area) {}

std::unique_ptr<PageObject> Booklist::bookPage(int n) const {
  const PageSpec* spec = pageSpec(n);
  if (!spec) return nullptr;
  const float W = area_.width, H = area_.height;
  const bool wide = area_.wide();
  const std::string num = std::to_string(n);

  auto page = std::make_unique<PageObject>();
  page->setName("page" + num);
  page->number = n;
  page->Bg = placeBackground(*page, "Bg", "content/image/book/pagebg_" + num + ".png", area_);
  page->Textpad = placeImage(*page, "Textpad", "content/image/bookmenu/text_area.png", W / 2, kPadHeight / 2);

  // The clip's centre hangs below the text pad by this share of the thumbnail's height, times the
  // page's own m. For a thumbnail 100 high and m 1, that is 60 on a wide screen and 75 otherwise.
  const float f = wide ? 0.6f : 0.75f;
  page->Video = addImage<VideoThumb>(*page, "content/image/book/video_" + num + ".png");
  page->Video->setName("Video");
  page->Video->setPosition(clipCentreX(*spec, W), kPadHeight + kThumbHeight * f * spec->m);
  page->Video->link = remoteVideoAddress(clipPath(n)).value_or("");

  const std::span<const WordRecord> table = wordTable(n);
  SentenceOptions text;
  text.line = table;
  text.x = 10;
  text.y = wide ? spec->textTopWide : spec->textTopNarrow;
  text.padding = 1;
  text.sentence = 2;
  text.font = "PebbleType";
  text.fontSize = wide ? 14 : 12;
  text.fontColor = {0, 0, 0};
  text.fontColorHi = {255, 0, 0};
  auto block = engine_.addSentence(text);
  block->setName("b_TextBlock");
  // The page owns the block from here on; this pointer only serves to reach it.
  page->b_TextBlock = static_cast<TextBlock*>(page->insert(std::move(block)));

  page->recordgroup = buildRecordPanel(*page, W, H, area_.visible);

  SyncSound& engine = engine_;
  TextBlock* textBlock = page->b_TextBlock;
  const double timeDelay = spec->timeDelay;
  page->readingTimes = table;
  // The times are captured by address and read when the reading starts, because the scene may put
  // a recording's times into readingTimes just before it calls this. The table set above serves
  // until then. The address holds while the page changes owner, since only the unique_ptr moves.
  page->playsentence = [&engine, textBlock, times = &page->readingTimes, timeDelay] {
    engine.saySentence({textBlock, *times, timeDelay});
    return true;
  };
  // These three act on whatever sentence the engine is reading, not on this page in particular.
  // The scene therefore clears the sentence before it removes a page, as the engine was handed
  // that page's text block.
  page->pausesentence = [&engine] { return engine.pauseSentence(); };
  page->resumesentence = [&engine] { return engine.resumeSentence(); };
  page->clearsentence = [&engine] { return engine.clearSentence(); };
  return page;
}

}  // namespace app::book
