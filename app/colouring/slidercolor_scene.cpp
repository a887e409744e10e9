/*
 * Registers the colouring picture chooser during static initialisation, handing the shared chooser
 * code a table of what to show and open.
 */
#include "app/colouring/slidercolor_scene.h"

#include "app/colouring/colouring_scene.h"
#include "app/shell/chooser_scene.h"

namespace app::slidercolor {

namespace {

// The level accessors share AppRecord's colorlevel with the colouring screen, whose layout loads
// the picture of that number.
const ChooserTable kChooser{
    .layout = {.previewPrefix = "content/image/colorslider/image_",
               .byBoard = {{"Brush", "content/image/colorslider/brush.png", 0.72f, 0.76f}},
               .byControls = {}},
    .count = kPictureCount,
    .level = &AppRecord::colorlevel,
    .setLevel = &AppRecord::setColorlevel,
    .opens = colouring::kColouringScene,
    .openDelayMs = kOpenDelayMs,
};

const bool registered = registerChooser(
    {.scene = kSliderColorScene, .folders = kColouringFolders, .menuEntry = "coloring_button"}, kChooser);

}  // namespace

}  // namespace app::slidercolor
