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

float clipCentreX(const PageSpec& s, float width) {
  switch (s.anchor) {
    case A::FromLeft: return kThumbWidth * s.k;
    case A::FromRight: return width - kThumbWidth * s.k;
    case A::FromCentre: return width / 2 - kThumbWidth * s.k;
  }
  return width / 2;
}

RecordGroup buildRecordPanel(plat::Group& page, int n, float W, float H) {
  RecordGroup r;
  r.group = page.add<plat::Group>();
  r.group->setName("recordgroup");
  plat::Group& g = *r.group;

  r.shade = g.add<plat::Rect>(W, H);
  r.shade->setName("shade");
  r.shade->setPosition(W / 2, H / 2);
  r.shade->setFill({0, 0, 0, 1});
  r.shade->setAlpha(0.8f);

  const float fx = W / 2, fy = H / 2 - 0.05f * H;
  r.border = placeImage(g, "border", "content/image/record/border.png", fx, fy);
  r.pageText = placeImage(g, "pageText", "content/image/record/page" + std::to_string(n) + "_text.png", fx,
                          fy - 0.1f * kFrameHeight);
  r.pageText->setScale(0.9f, 0.9f);

  const float buttonY = fy + kFrameHeight / 2 - kButton;
  r.record = placeImage(g, "record", "content/image/record/record.png", fx, buttonY);
  r.record_stop = placeImage(g, "record_stop", "content/image/record/record_stop.png", fx, buttonY);
  r.record_stop->setAlpha(0);
  r.record_status = placeImage(g, "record_status", "content/image/record/recordingon_blink.png",
                               fx - kFrameWidth / 2 + kStatusWidth, buttonY);
  r.record_status->setAlpha(0);
  r.close = placeImage(g, "close", "content/image/record/close.png", fx + kFrameWidth / 2 - kButton, buttonY);
  g.setVisible(false);
  return r;
}

}  // namespace

const PageSpec* pageSpec(int n) {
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
  page->Bg = placeImage(*page, "Bg", "content/image/book/pagebg_" + num + ".png", W / 2, H / 2);
  page->Textpad = placeImage(*page, "Textpad", "content/image/bookmenu/text_area.png", W / 2, kPadHeight / 2);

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
  page->b_TextBlock = static_cast<TextBlock*>(page->insert(std::move(block)));

  page->recordgroup = buildRecordPanel(*page, n, W, H);

  SyncSound& engine = engine_;
  TextBlock* textBlock = page->b_TextBlock;
  const double timeDelay = spec->timeDelay;
  page->readingTimes = table;
  page->playsentence = [&engine, textBlock, times = &page->readingTimes, timeDelay] {
    engine.saySentence({textBlock, *times, timeDelay});
    return true;
  };
  page->pausesentence = [&engine] { return engine.pauseSentence(); };
  page->resumesentence = [&engine] { return engine.resumeSentence(); };
  page->clearsentence = [&engine] { return engine.clearSentence(); };
  return page;
}

}  // namespace app::book
