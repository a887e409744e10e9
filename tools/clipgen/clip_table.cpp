#include "tools/clipgen/clip_table.h"

#include <array>

namespace clips {

namespace {

using S = Scene;

// Each camera starts on the whole picture or on the one who acts first, and ends close to
// where the scene's story goes; points are in the 570 x 360 frame, the page's actors 32 units
// above their feet there.
constexpr std::array kClips{
    Clip{"1", S::StoryPage, 1, {285, 180, 1.0}, {360, 250, 1.15}},
    Clip{"2", S::StoryPage, 2, {190, 240, 1.14}, {290, 200, 1.04}},
    Clip{"3", S::StoryPage, 3, {235, 235, 1.18}, {340, 170, 1.02}},
    Clip{"4", S::StoryPage, 4, {230, 260, 1.12}, {220, 170, 1.02}},
    Clip{"5", S::StoryPage, 5, {250, 170, 1.1}, {330, 150, 1.12}},
    Clip{"6", S::StoryPage, 6, {285, 160, 1.0}, {240, 220, 1.18}},
    Clip{"7", S::StoryPage, 7, {285, 180, 1.0}, {180, 170, 1.15}},
    Clip{"8", S::StoryPage, 8, {230, 200, 1.04}, {190, 190, 1.16}},
    Clip{"9", S::StoryPage, 9, {170, 160, 1.12}, {300, 170, 1.06}},
    Clip{"10", S::StoryPage, 10, {380, 120, 1.02}, {420, 190, 1.16}},
    Clip{"11", S::StoryPage, 11, {285, 180, 1.0}, {440, 200, 1.2}},
    Clip{"12", S::StoryPage, 12, {285, 180, 1.0}, {210, 250, 1.15}},
    Clip{"13", S::StoryPage, 13, {200, 240, 1.12}, {360, 240, 1.12}},
    Clip{"14", S::StoryPage, 14, {285, 180, 1.0}, {140, 185, 1.3}},
    Clip{"hero1", S::Video, 1, {285, 180, 1.0}, {300, 150, 1.1}},
    Clip{"hero2", S::Video, 2, {330, 180, 1.08}, {285, 180, 1.0}},
    Clip{"hero3", S::Video, 3, {285, 180, 1.0}, {260, 230, 1.1}},
    Clip{"hero4", S::Video, 4, {330, 250, 1.1}, {285, 180, 1.0}},
    Clip{"cook1", S::Video, 5, {285, 180, 1.0}, {330, 190, 1.12}},
    Clip{"cook2", S::Video, 6, {285, 180, 1.0}, {290, 200, 1.12}},
};

}  // namespace

std::optional<Clip> findClip(const std::string& name) {
  for (const Clip& c : kClips)
    if (name == c.name) return c;
  return std::nullopt;
}

}  // namespace clips
