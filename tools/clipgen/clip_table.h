#pragma once
// The clips the video server hands out, one for each page of the book and six videos: which
// scene each shows and how the camera moves over it. The scenes are the story pages' and the
// video thumbnails' own, drawn by the art tool's painters at every moment of the clip. A page's
// camera stands in its row of content-src/book/pages.txt.

#include <optional>
#include <string>

namespace clips {

enum class Scene { StoryPage, Video };

// A point of the scene's 570 x 360 frame the camera looks at, and how close it is.
struct Shot {
  double x, y, zoom;
};

struct Clip {
  std::string name;  // the clip's file name without ".m4v"
  Scene scene;
  int number;        // the story page, or the video scene 1..6 (training 1..4, cooking 5..6)
  Shot from, to;     // the camera at the start and at the end
};

// The clip of that name ("7", "hero2", "cook1"), if there is one.
std::optional<Clip> findClip(const std::string& name);

}  // namespace clips
