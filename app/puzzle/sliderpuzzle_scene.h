#pragma once
// content.page.sliderpuzzle: step through the five puzzles and open the one on show.

#include "app/puzzle/sliderpuzzle_ui.h"
#include "app/shell/screen.h"

namespace app::sliderpuzzle {

class SliderPuzzleScene : public Screen {
 public:
  SliderPuzzleScene();
  // The layout of the current visit (empty outside create..destroy).
  const SliderPuzzleUI& ui() const { return ui_; }

 private:
  void onCreate(plat::Group& view) override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;
  void step(int delta);

  SliderPuzzleUI ui_;
};

}  // namespace app::sliderpuzzle
