#include "app/shell/screen_table.h"

#include <array>

#include "app/shell/scene_names.h"

namespace app {

namespace {
using F = std::string_view;
constexpr F kMenu[] = {"image/menu"};
// The book's narration is not among them: each page's comes when that page is read.
constexpr F kBook[] = {"image/book", "image/bookmenu", "image/record", "fonts"};
constexpr F kColourChooser[] = {"image/colorslider", "image/coloring"};
constexpr F kPuzzleChooser[] = {"image/colorslider", "image/puzzleslider"};
constexpr F kPuzzle[] = {"image/puzzle",   "image/puzzle_out",  "image/booth",
                         "image/coloring", "image/colorslider", "audio"};
constexpr F kBooth[] = {"image/booth", "image/photo", "image/coloring", "image/colorslider"};
constexpr F kTraining[] = {"image/training"};
constexpr F kVideoPage[] = {"image/video"};

constexpr std::array<ScreenControls, 9> kScreens{{
    {kMenuScene, Keys::PlatformDefault, kMenu},
    {book::kBookScene, Keys::Consumed, kBook},
    {slidercolor::kChooserScene, Keys::PlatformDefault, kColourChooser},
    {slidercolor::kColouringScene, Keys::PlatformDefault, kColourChooser},
    {sliderpuzzle::kSliderPuzzleScene, Keys::PlatformDefault, kPuzzleChooser},
    {puzzle::kPuzzleScene, Keys::PlatformDefault, kPuzzle},
    {booth::kBoothScene, Keys::PlatformDefault, kBooth},
    {training::kSceneName, Keys::Consumed, kTraining},
    {videopage::kSceneName, Keys::Consumed, kVideoPage},
}};
}  // namespace

std::span<const ScreenControls> screenTable() { return kScreens; }

const ScreenControls* controlsOf(std::string_view scene) {
  for (const ScreenControls& s : kScreens)
    if (s.scene == scene) return &s;
  return nullptr;
}

}  // namespace app
