#pragma once
// Whole pictures of Pebbleby: the landscape every screen shares, the story's pages,
// the puzzle pictures and the backgrounds of the video screens. Each is composed in a
// 570 x 360 frame and scaled to cover the size asked for. The story pages and the video
// scenes also play out in the clips: drawn at a moment of a clip they move, and at rest (no
// moment given) they are the pictures.

#include <cairo.h>

#include <string_view>
#include <vector>

#include "tools/assetgen/motion.h"

namespace art {

void drawMenuBackground(cairo_t* cr, double w, double h);
// Page 1..tables::kPageCount: the scene its row of content-src/book/pages.txt names. Throws
// std::out_of_range for another page, or a scene of that name not among storySceneNames().
void drawStoryPage(cairo_t* cr, double w, double h, int page, const Moment& at = {});
// The names of the story's scenes, as the page table gives them.
std::vector<std::string_view> storySceneNames();
void drawPuzzlePicture(cairo_t* cr, double w, double h, int n);  // 1..5
void drawTrainingBackground(cairo_t* cr, double w, double h);
void drawKitchen(cairo_t* cr, double w, double h, const Moment& at = {});
// A scene from the friends' videos: training 1..4, cooking 5..6.
void drawVideoScene(cairo_t* cr, double w, double h, int n, const Moment& at = {});

}  // namespace art
