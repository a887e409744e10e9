#include "app/puzzle/sliderpuzzle_scene.h"

#include "app/puzzle/puzzle_scene.h"
#include "app/shell/globals.h"
#include "app/shell/scene_registry.h"

namespace app::sliderpuzzle {

namespace {
const SceneRegistrar<SliderPuzzleScene> registrar(kSliderPuzzleScene);
}  // namespace

SliderPuzzleScene::SliderPuzzleScene() : Screen(kSliderPuzzleScene) {}

void SliderPuzzleScene::onCreate(plat::Group& view) {
  ui_ = createUI(view);
  useCommonControls(ui_.HomeButton, &ui_.AudioIcon);
  listenTaps({ui_.slide_next, ui_.slide_prev, ui_.image1});
}

void SliderPuzzleScene::onDestroy() { ui_ = {}; }

void SliderPuzzleScene::tapped(plat::DisplayObject& target) {
  const int level = Appdb.puzzlelevel();
  if (&target == ui_.image1) {
    goTo(puzzle::kPuzzleScene, plat::Effect::SlideLeft);
  } else if (&target == ui_.slide_next) {
    if (level < kPuzzleCount) show(level + 1);
  } else if (&target == ui_.slide_prev) {
    if (level > 1) show(level - 1);
  }
}

// The old preview's handler goes with it (the base forgets destroyed objects).
void SliderPuzzleScene::show(int level) {
  Appdb.setPuzzlelevel(level);
  replacePreview(ui_, level);
  listenTaps({ui_.image1});
}

}  // namespace app::sliderpuzzle
