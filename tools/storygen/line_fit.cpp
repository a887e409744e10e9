/*
 * Lays out each story line by measured text widths and reports those that end past the pad's right
 * limit. Every page is measured once per layout with the font opened at that layout's size.
 * Running totals build up over the records, and a record with newline set closes the line, which
 * is when it is judged.
 */
#include "tools/storygen/line_fit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace storygen {
namespace {

// The pad is 568 wide and centred; the text starts at x 10 and keeps as much room on the right.
constexpr double kOriginX = 10, kPadding = 1, kPadWidth = 568;

struct Layout {
  const char* name;
  double contentWidth;
  int fontSize;
};
constexpr Layout kLayouts[] = {{"narrow", 480, 12}, {"wide", 570, 14}};

double rightLimit(const Layout& l) {
  // Narrow gives min(480, 524) - 10 = 470; wide gives min(570, 569) - 10 = 559.
  const double padRight = std::min(l.contentWidth, l.contentWidth / 2 + kPadWidth / 2);
  return padRight - kOriginX;
}

// Lets unique_ptr close the font at the end of each layout and also when a throw leaves the loop.
struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

}  // namespace

std::vector<std::string> checkLineFit(const Story& story, const std::string& fontPath) {
  if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
  std::vector<std::string> problems;
  for (const Layout& layout : kLayouts) {
    std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFont(fontPath.c_str(), layout.fontSize));
    if (!font) throw std::runtime_error("cannot open font " + fontPath + ": " + TTF_GetError());
    const double gap = layout.fontSize / 5.0;
    for (const StoryPage& page : story.pages) {
      double advance = 0, right = 0;
      int line = 1, group = 1;
      for (const StoryRecord& r : page.records) {
        if (r.group != group) {
          group = r.group;
          line = 1;
        }
        int w = 0, h = 0;
        if (!r.name.empty() && TTF_SizeUTF8(font.get(), r.name.c_str(), &w, &h) != 0)
          throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
        // At size 12, records 100 and 50 wide end at 111 and then at 11 + 112.4 + 50 = 173.4.
        right = std::max(right, kOriginX + kPadding + advance + w);
        advance += w * 1.1 + gap;
        if (r.newline) {
          if (right > rightLimit(layout)) {
            char detail[160];
            std::snprintf(detail, sizeof detail, "page %d: line fit: group %d line %d ends at %.1f, past %.1f (%s, size %d)",
                          page.number, group, line, right, rightLimit(layout), layout.name, layout.fontSize);
            problems.emplace_back(detail);
          }
          advance = right = 0;
          ++line;
        }
      }
    }
  }
  return problems;
}

}  // namespace storygen
