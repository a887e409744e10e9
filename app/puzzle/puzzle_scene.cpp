#include "app/puzzle/puzzle_scene.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "app/puzzle/sliderpuzzle_scene.h"
#include "app/shell/scene_registry.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"

namespace app::puzzle {

namespace {
// The puzzle's sounds too: in a browser they come after the menu's first frame.
constexpr std::string_view kFolders[] = {"image/puzzle",   "image/puzzle_out",  "image/booth",
                                         "image/coloring", "image/colorslider", "audio"};
const SceneRegistrar<PuzzleScene> registrar({.scene = kPuzzleScene, .folders = kFolders});

plat::Point centreOf(const plat::Bounds& b) { return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2}; }
}  // namespace

PuzzleScene::PuzzleScene() : LayoutScreen(kPuzzleScene) {}

void PuzzleScene::onCreate(plat::Group& view) {
  ui_ = createUI(view, contentArea(), Appdb(), clock());
  trayX_ = ui_.puzzleTile->x();
  pieces_ = view.add<plat::Group>();
  pieces_->setName("pieces");
  finish_ = loadSound("content/audio/puzzle_finished.mp3");
  right_ = loadSound("content/audio/success_piece.mp3");
  wrong_ = loadSound("content/audio/wrong_piece.mp3");
  useCommonControls(ui_.controls);
  listenTaps({ui_.prev, ui_.next, ui_.Back});
  for (Slot* slot : ui_.tile)
    listenTouch(*slot, [this, slot](const plat::TouchEvent& e) { return pressSlot(*slot, e); });
}

// Only this screen's images stay in memory while the puzzle is played.
void PuzzleScene::onEnter() { removeOtherScenes(); }

void PuzzleScene::onDestroy() { pieces_ = nullptr; }

void PuzzleScene::tapped(plat::DisplayObject& target) {
  if (&target == ui_.Back) {
    goTo(sliderpuzzle::kSliderPuzzleScene, plat::Effect::SlideRight);
  } else if (&target == ui_.next) {
    if (trayX_ > kTrayLastLimit && scrollReady_) scroll(-kScrollStep);
  } else if (&target == ui_.prev) {
    if (trayX_ < kTrayFirstLimit && scrollReady_) scroll(kScrollStep);
  }
}

// The mask moves against the tray so the window stays put on the screen.
void PuzzleScene::scroll(float dx) {
  plat::Group& tray = *ui_.puzzleTile;
  scrollReady_ = false;
  trayX_ += dx;
  plat::TweenSpec spec;
  spec.to = {{plat::Prop::X, trayX_}, {plat::Prop::MaskX, tray.mask()->x - dx}};
  spec.durationS = kScrollSeconds;
  spec.easing = plat::Easing::InOutExpo;
  spec.onComplete = [this](const plat::TweenInfo&) { scrollReady_ = true; };
  tween(tray, std::move(spec));
}

bool PuzzleScene::pressSlot(Slot& slot, const plat::TouchEvent& e) {
  if (e.phase != plat::Phase::Began) return false;
  if (slot._child) return true;  // a slot once taken stays empty
  const PieceSpec& spec = piece(slot.id);
  auto* p = pieces_->add<Piece>(pieceImage(Appdb().puzzlelevel(), slot.id), spec.width, spec.height, slot.id);
  p->setName("piece" + std::to_string(slot.id));
  const plat::Point at = pieces_->contentToLocal({e.x, e.y});
  p->setPosition(at.x, at.y);
  slot.tile->setAlpha(0);
  slot._child = p;
  // Not captured: the piece follows the finger only while the finger stays over it.
  listenTouch(*p, [this, p](const plat::TouchEvent& ev) { return drag(*p, ev); });
  return true;
}

bool PuzzleScene::drag(Piece& piece, const plat::TouchEvent& e) {
  // A placed piece is invisible but still under the finger: let touches reach what lies below.
  if (piece.isPlaced) return false;
  plat::Input& in = input();
  switch (e.phase) {
    case plat::Phase::Began:
      in.setFocus(&piece, e.id);
      piece.toFront();
      break;
    case plat::Phase::Moved: {
      const plat::Point at = pieces_->contentToLocal({e.x, e.y});
      piece.setPosition(at.x, at.y);
      break;
    }
    case plat::Phase::Ended:
    case plat::Phase::Cancelled:
      in.setFocus(nullptr, e.id);
      judge(piece);
      break;
  }
  return true;
}

void PuzzleScene::judge(Piece& piece) {
  Outline& outline = *ui_.Tile[piece.id - 1];
  if (!plat::overlapsStrictly(piece.contentBounds(), outline.contentBounds())) {
    keepInSight(piece);
    audio().stop(kWrongChannel);
    play(kWrongChannel, wrong_);
    return;
  }
  const plat::Point at = pieces_->contentToLocal(centreOf(outline.contentBounds()));
  piece.setPosition(at.x, at.y);
  outline.setAlpha(0);
  piece.setAlpha(0);
  piece.isPlaced = true;
  ++placed_;
  audio().stop(kRightChannel);
  play(kRightChannel, right_, 0, whileVisiting([this](bool) {
    finishIfSolved();
  }));
}

// The mouse's moves go on past the window's edge, and a touch may end or be cancelled out there:
// a piece left where nothing can take it again would leave the puzzle unfinishable. With its
// centre in sight, at least half of it is there to take.
void PuzzleScene::keepInSight(Piece& piece) {
  const plat::Bounds box = piece.contentBounds(), shown = contentArea().visible;
  const plat::Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  const plat::Point kept{std::clamp(centre.x, shown.xMin, shown.xMax), std::clamp(centre.y, shown.yMin, shown.yMax)};
  if (kept.x == centre.x && kept.y == centre.y) return;
  const plat::Point at = pieces_->contentToLocal(kept);
  piece.setPosition(at.x, at.y);
}

// Runs when a right sound ends or is cut. When the twelfth cuts the eleventh's sound the finish
// starts at once, and the twelfth's own end then leaves it playing rather than restarting it.
void PuzzleScene::finishIfSolved() {
  if (placed_ == kPieces && !audio().isPlaying(kFinishChannel)) play(kFinishChannel, finish_);
}

}  // namespace app::puzzle
