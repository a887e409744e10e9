#include "tools/clipgen/clip_table.h"

#include "tables/pages.h"

namespace clips {

namespace {

// Each camera starts on the whole picture or on the one who acts first, and ends close to
// where the scene's story goes; points are in the 570 x 360 frame. The pages' cameras are in the
// page table.
struct VideoClip {
  const char* name;
  int number;
  Shot from, to;
};
constexpr VideoClip kVideos[] = {
    {"hero1", 1, {285, 180, 1.0}, {300, 150, 1.1}},
    {"hero2", 2, {330, 180, 1.08}, {285, 180, 1.0}},
    {"hero3", 3, {285, 180, 1.0}, {260, 230, 1.1}},
    {"hero4", 4, {330, 250, 1.1}, {285, 180, 1.0}},
    {"cook1", 5, {285, 180, 1.0}, {330, 190, 1.12}},
    {"cook2", 6, {285, 180, 1.0}, {290, 200, 1.12}},
};

}  // namespace

std::optional<Clip> findClip(const std::string& name) {
  for (const tables::PageRow& p : tables::kPageRows)
    if (name == std::to_string(p.number))
      return Clip{name, Scene::StoryPage, p.number, {p.from.x, p.from.y, p.from.zoom}, {p.to.x, p.to.y, p.to.zoom}};
  for (const VideoClip& v : kVideos)
    if (name == v.name) return Clip{name, Scene::Video, v.number, v.from, v.to};
  return std::nullopt;
}

}  // namespace clips
