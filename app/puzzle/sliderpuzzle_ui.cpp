#include "app/puzzle/sliderpuzzle_ui.h"

#include <memory>
#include <string>

#include "app/shell/config.h"
#include "app/shell/globals.h"

namespace app::sliderpuzzle {

namespace {

constexpr float kBoardWidth = 244, kBoardHeight = 314;
constexpr float kArrowSide = 28, kArrowScale = 0.85f;

plat::Image* place(plat::Group& g, const char* field, const std::string& path, float w, float h, float x, float y) {
  auto* img = g.add<plat::Image>(path, w, h);
  img->setName(field);
  img->setPosition(x, y);
  return img;
}

std::string previewImage(int level) {
  return "content/image/puzzleslider/image_" + std::to_string(level) + ".png";
}

plat::Rect* hitArea(plat::Group& g, const char* field, float x, float y) {
  auto* r = g.add<plat::Rect>(kArrowSide, kArrowSide);
  r->setName(field);
  r->setScale(kArrowScale, kArrowScale);
  r->setAlpha(0);
  r->setPosition(x, y);
  return r;
}

}  // namespace

SliderPuzzleUI createUI(plat::Group& parent) {
  const ContentArea a = contentArea();
  const float w = a.width, h = a.height;
  SliderPuzzleUI ui;
  ui.group = parent.add<plat::Group>();
  plat::Group& g = *ui.group;
  ui.Bg = place(g, "Bg", "content/image/menu/bg.png", 570, 360, a.centreX(), a.centreY());
  ui.image1 = place(g, "image1", previewImage(Appdb.puzzlelevel()), 211, 156, 0.53f * w, 0.415f * h);
  const float bx = 0.53f * w, by = 0.5f * h;
  ui.board = place(g, "board", "content/image/colorslider/board.png", kBoardWidth, kBoardHeight, bx, by);
  ui.girl = place(g, "girl", "content/image/puzzleslider/girl.png", 146, 228, 0.77f * w, 0.73f * h);
  ui.slide_prev = hitArea(g, "slide_prev", bx - kBoardWidth / 4, by + kBoardHeight / 4.5f);
  ui.slide_next = hitArea(g, "slide_next", bx + kBoardWidth / 5.2f, by + kBoardHeight / 4.9f);
  const plat::Point home = homeButtonPlace();
  ui.HomeButton = makeHomeButton(g, home.x, home.y);
  const plat::Point logo = logoPlace();
  ui.Logo = makeLogo(g, logo.x, logo.y);
  ui.puzzle_icon = place(g, "puzzle_icon", "content/image/puzzleslider/puzzle_icon.png", 90, 82, 0.12f * w, 0.26f * h);
  const plat::Point toggle = audioIconPlace();
  ui.AudioIcon = makeAudioIcon(g, toggle.x, toggle.y);
  return ui;
}

void replacePreview(SliderPuzzleUI& ui, int level) {
  plat::Image& old = *ui.image1;
  plat::Group& g = *ui.group;
  auto fresh = std::make_unique<plat::Image>(previewImage(level), old.width(), old.height());
  fresh->setName("image1");
  fresh->setPosition(old.x(), old.y());
  const std::size_t index = g.indexOf(old);
  g.remove(old);
  ui.image1 = static_cast<plat::Image*>(g.insertAt(std::move(fresh), index));
}

}  // namespace app::sliderpuzzle
