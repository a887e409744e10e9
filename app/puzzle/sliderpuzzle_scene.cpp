/*
 * Sets up the puzzle chooser as data for the shared ChooserScene: its pictures, how the level is
 * read and stored, and the scene a tap opens. Registration happens while the program's statics are
 * initialised.
 */
#include "app/puzzle/sliderpuzzle_scene.h"

#include <string_view>

#include "app/puzzle/puzzle_scene.h"
#include "app/shell/chooser_scene.h"

namespace app::sliderpuzzle {

namespace {

constexpr std::string_view kFolders[] = {"image/colorslider", "image/puzzleslider"};

const ChooserTable kChooser{
    .layout = {.previewPrefix = "content/image/puzzleslider/image_",
               .byBoard = {{"girl", "content/image/puzzleslider/girl.png", 0.77f, 0.73f}},
               .byControls = {{"puzzle_icon", "content/image/puzzleslider/puzzle_icon.png", 0.12f, 0.26f}}},
    .count = kPuzzleCount,
    .level = &AppRecord::puzzlelevel,
    .setLevel = &AppRecord::setPuzzlelevel,
    .opens = puzzle::kPuzzleScene,
    .openDelayMs = 0,
};

// The registered factory keeps a reference to kChooser, so the table must stay a static, not
// become a local or a temporary.
const bool registered =
    registerChooser({.scene = kSliderPuzzleScene, .folders = kFolders, .menuEntry = "puzzle_button"}, kChooser);

}  // namespace

}  // namespace app::sliderpuzzle
