// The book's art leaves room for what the layout lays over it: the words on the text pad, the
// record panel's buttons on its frame, the airship handle beneath the record button. Each check
// maps the real layout's boxes into the generated images, at 1x and 2x.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/sdl/fonts.h"
#include "tests/app/book/book_harness.h"
#include "tests/tools/image_files.h"

namespace app::book {
namespace {

using testing::BookHarness;
using testing::kFrame;

const app::testing::EmulatedDevice kNarrow{"iPhone3,1", 960, 640}, kWide{"iPhone5,1", 1136, 640};

struct Art {
  std::string suffix;
  float scale;
};
const Art kScales[] = {{".png", 1}, {"@2x.png", 2}};

// "content/image/x/y.png" -> the generated "<content>/image/x/y@2x.png" (or ".png").
std::string artFile(const plat::Image& img, const Art& art) {
  std::string rel = img.path().substr(std::string("content/").size());
  rel.resize(rel.size() - std::string(".png").size());
  return std::string(PEBBLE_TEST_CONTENT_DIR) + "/" + rel + art.suffix;
}

bool dark(const testimg::Rgba& p) { return p.a > 128 && (p.r + p.g + p.b) / 3 < 120; }

// Calls f(pixel, x, y) for the pixels of img's file that lie under box (content units).
template <class F>
void eachPixelUnder(const plat::Image& img, const Art& art, plat::Bounds box, F f) {
  const std::optional<testimg::Image> file = testimg::load(artFile(img, art));
  ASSERT_TRUE(file) << artFile(img, art);
  const plat::Bounds at = img.contentBounds();
  const float kx = file->w / (at.xMax - at.xMin), ky = file->h / (at.yMax - at.yMin);
  const int x0 = std::max(0, static_cast<int>(std::floor((box.xMin - at.xMin) * kx)));
  const int x1 = std::min(file->w, static_cast<int>(std::ceil((box.xMax - at.xMin) * kx)));
  const int y0 = std::max(0, static_cast<int>(std::floor((box.yMin - at.yMin) * ky)));
  const int y1 = std::min(file->h, static_cast<int>(std::ceil((box.yMax - at.yMin) * ky)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) f(file->at(x, y), x, y);
}

// Where a word's letters put ink, in content units, as the renderer draws them at a scale.
template <class F>
void eachInkPoint(plat::Fonts& fonts, const WordText& word, float scale, F f) {
  const plat::Result<TTF_Font*> opened = fonts.open(word.font(), static_cast<int>(std::lround(word.size() * scale)));
  ASSERT_TRUE(opened) << opened.reason();
  TTF_Font* font = *opened;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, word.text().c_str(), {255, 255, 255, 255});
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  const plat::Bounds box = word.contentBounds();
  const float kx = (box.xMax - box.xMin) / s->w, ky = (box.yMax - box.yMin) / s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[4 * x + 3] > 32) f(box.xMin + (x + 0.5f) * kx, box.yMin + (y + 0.5f) * ky);
  }
  SDL_FreeSurface(s);
}

class TextPadArt : public ::testing::TestWithParam<bool> {};

TEST_P(TextPadArt, EveryLetterOfEveryPageStandsOnThePaper) {
  const bool wide = GetParam();
  BookHarness b(1, wide ? kWide : kNarrow);
  plat::Fonts fonts(PEBBLE_TEST_CONTENT_DIR);
  for (const Art& art : kScales) {
    const std::optional<testimg::Image> pad = testimg::load(artFile(*b.page().Textpad, art));
    ASSERT_TRUE(pad);
    for (int n = 1; n <= kPageCount; ++n) {
      b.book().openPage(n);
      const plat::Bounds at = b.page().Textpad->contentBounds();
      int off = 0;
      std::string first;
      for (const WordText* word : b.page().b_TextBlock->text) {
        if (word->text().find_first_not_of(' ') == std::string::npos) continue;
        eachInkPoint(fonts, *word, art.scale, [&](float x, float y) {
          const int px = static_cast<int>((x - at.xMin) * art.scale), py = static_cast<int>((y - at.yMin) * art.scale);
          // Letters above the screen's top edge (the pad's top rim lies on it) are not seen.
          if (py < 0) return;
          const bool onPaper = px >= 0 && px < pad->w && py < pad->h && pad->at(px, py).a >= 200 && !dark(pad->at(px, py));
          if (!onPaper && off++ == 0) first = "\"" + word->text() + "\" at pixel " + std::to_string(px) + "," + std::to_string(py);
        });
      }
      EXPECT_EQ(off, 0) << "page " << n << art.suffix << ": letters off the paper, first of " << first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, TextPadArt, ::testing::Bool());

TEST(RecordPanelArt, TheLabelAndTheAirshipKeepClearOfTheButtons) {
  BookHarness b(12, kNarrow);
  // The panel opened over a raised bar lowers it by only a quarter: the airship comes closest.
  b.tap(*b.ui().Recording);
  b.step(200 + kFrame);
  const RecordGroup& panel = b.page().recordgroup;
  const plat::Bounds frame = panel.border->contentBounds();
  for (const Art& art : kScales) {
    SCOPED_TRACE(art.suffix);
    // The frame's label is dark ink on the cream strip along its bottom (from 12 units in from
    // its left edge to 13 from its right, 44 to 8 above its lower edge, with corners of radius
    // 10): none of it may lie under a button, the "recording" light or the missing microphone.
    const plat::Bounds strip{frame.xMin + 12 + 10, frame.yMax - 44 + 3, frame.xMax - 13 - 10, frame.yMax - 8 - 3};
    for (const plat::Image* over :
         {panel.record, panel.record_off, panel.close, panel.record_status, panel.no_microphone}) {
      plat::Bounds box = over->contentBounds();
      box = {std::max(box.xMin, strip.xMin), std::max(box.yMin, strip.yMin), std::min(box.xMax, strip.xMax),
             std::min(box.yMax, strip.yMax)};
      int ink = 0;
      eachPixelUnder(*panel.border, art, box, [&](const testimg::Rgba& p, int, int) { ink += dark(p); });
      EXPECT_EQ(ink, 0) << over->name() << " covers the label";
    }
    // Where the airship's image overlaps the record button it must be clear.
    const plat::Bounds ship = b.ui().AirShip->contentBounds(), button = panel.record->contentBounds();
    ASSERT_GT(button.yMax, ship.yMin) << "the boxes do not meet: nothing to check";
    const plat::Bounds overlap{std::max(ship.xMin, button.xMin), ship.yMin, std::min(ship.xMax, button.xMax),
                               button.yMax};
    int drawn = 0;
    eachPixelUnder(*b.ui().AirShip, art, overlap, [&](const testimg::Rgba& p, int, int) { drawn += p.a > 8; });
    EXPECT_EQ(drawn, 0) << "the airship covers the record button";
  }
}

}  // namespace
}  // namespace app::book
