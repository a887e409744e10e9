#include "app/puzzle/sliderpuzzle_scene.h"

#include "app/shell/chooser_scene.h"

namespace app::sliderpuzzle {

namespace {

const ChooserTable kChooser{
    .sceneName = kSliderPuzzleScene,
    .layout = {.previewPrefix = "content/image/puzzleslider/image_",
               .byBoard = {{"girl", "content/image/puzzleslider/girl.png", 0.77f, 0.73f}},
               .byControls = {{"puzzle_icon", "content/image/puzzleslider/puzzle_icon.png", 0.12f, 0.26f}}},
    .count = kPuzzleCount,
    .level = &AppRecord::puzzlelevel,
    .setLevel = &AppRecord::setPuzzlelevel,
    .opens = puzzle::kPuzzleScene,
    .openDelayMs = 0,
};

const bool registered = registerChooser(kChooser);

}  // namespace

}  // namespace app::sliderpuzzle
