/*
 * Holds a fixed row for each scene name and finds one by a linear scan; Screen::enter uses it to
 * decide whether to swallow keys.
 */
#include "app/shell/screen_table.h"

#include <array>

#include "app/shell/scene_names.h"

namespace app {

namespace {
// With the size at 9, an extra row does not compile, while a missing one leaves a last row with an
// empty name.
constexpr std::array<ScreenControls, 9> kScreens{{
    {kMenuScene, Keys::PlatformDefault},
    {book::kBookScene, Keys::Consumed},
    {slidercolor::kChooserScene, Keys::PlatformDefault},
    {slidercolor::kColouringScene, Keys::PlatformDefault},
    {sliderpuzzle::kSliderPuzzleScene, Keys::PlatformDefault},
    {puzzle::kPuzzleScene, Keys::PlatformDefault},
    {booth::kBoothScene, Keys::PlatformDefault},
    {training::kSceneName, Keys::Consumed},
    {videopage::kSceneName, Keys::Consumed},
}};
}  // namespace

std::span<const ScreenControls> screenTable() { return kScreens; }

const ScreenControls* controlsOf(std::string_view scene) {
  for (const ScreenControls& s : kScreens)
    if (s.scene == scene) return &s;
  return nullptr;
}

}  // namespace app
