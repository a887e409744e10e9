#pragma once
// content.page.puzzle: take pieces from the tray, drag them onto their places, scroll the tray.
// Nothing of a visit is kept: every visit starts with all the pieces in a newly shuffled tray.

#include <memory>

#include "app/puzzle/puzzle_ui.h"
#include "app/shell/screen.h"

namespace app::puzzle {

inline constexpr const char* kPuzzleScene = "content.page.puzzle";

inline constexpr int kFinishChannel = 1, kRightChannel = 2, kWrongChannel = 3;
inline constexpr float kScrollStep = 150;
inline constexpr double kScrollSeconds = 0.6;
inline constexpr float kTrayFirstLimit = 120, kTrayLastLimit = -475;  // scrolls only while inside these

class PuzzleScene : public LayoutScreen<PuzzleUI> {
 public:
  PuzzleScene();
  // The group above the layout that holds the full-size pieces.
  plat::Group* pieceLayer() const { return pieces_; }
  int placedCount() const { return placed_; }
  bool scrollReady() const { return scrollReady_; }

 private:
  void onCreate(plat::Group& view) override;
  void onEnter() override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;
  bool pressSlot(Slot& slot, const plat::TouchEvent& e);
  bool drag(Piece& piece, const plat::TouchEvent& e);
  void judge(Piece& piece);
  // Moves a piece let go with its centre out of the window back to the window's edge.
  void keepInSight(Piece& piece);
  void finishIfSolved();
  void scroll(float dx);

  plat::Group* pieces_ = nullptr;
  int placed_ = 0;
  bool scrollReady_ = true;  // the tray is at rest
  float trayX_ = 0;          // where the tray rests, or is heading while it scrolls
  plat::SoundId finish_ = 0, right_ = 0, wrong_ = 0;
  // Lives for one visit: completions that arrive after the visit find it gone and do nothing.
};

}  // namespace app::puzzle
