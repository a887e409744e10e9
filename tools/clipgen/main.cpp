// Draws the frames of one clip: its scene at every moment of the clip, seen through the
// clip's camera, written to stdout as raw BGRA frames for the encoder (make_clip.sh).
// usage: pebble_clipgen NAME --seconds S --fps F --size WxH

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/motion.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/scenes.h"
#include "tools/clipgen/clip_table.h"

namespace {

// Camera points, the edge limits in drawFrame and the size passed to the painters all use these
// units, whatever the output size.
constexpr double kFrameW = 570, kFrameH = 360;  // the scenes' own frame

// Zero means not given: parse refuses any number still at zero.
struct Options {
  std::string name;
  double seconds = 0;
  int fps = 0, width = 0, height = 0;
};

bool parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.name = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--seconds") {
      o.seconds = std::atof(value.c_str());
    } else if (flag == "--fps") {
      o.fps = std::atoi(value.c_str());
    } else if (flag != "--size" || std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2) {
      return false;
    }
  }
  // Text without a leading number reads as 0 through atof and atoi, so it is refused here too.
  return o.seconds > 0 && o.fps > 0 && o.width > 0 && o.height > 0;
}

// Eases 0..1 with zero slope at both ends, so the camera starts and stops gently: 0.25 gives
// 0.156, 0.5 stays 0.5.
double smooth(double x) { return x * x * (3 - 2 * x); }

// One frame: the camera moves smoothly from its first shot to its last, never showing past
// the edges of the scene.
void drawFrame(cairo_t* cr, const clips::Clip& clip, double w, double h, const art::Moment& m) {
  const double k = smooth(m.progress());
  const double zoom = clip.from.zoom + (clip.to.zoom - clip.from.zoom) * k;
  // The larger ratio makes the scene cover the output, and a zoom below 1 counts as 1, which keeps
  // the lower clamp limits below from passing the upper ones. At 1140x720 and zoom 1.1 the scale
  // is 2.2 and halfH 163.6, so a camera y of 150 becomes 163.6.
  const double scale = std::max(w / kFrameW, h / kFrameH) * std::max(1.0, zoom);
  const double halfW = w / 2 / scale, halfH = h / 2 / scale;
  const double x = std::clamp(clip.from.x + (clip.to.x - clip.from.x) * k, halfW, kFrameW - halfW);
  const double y = std::clamp(clip.from.y + (clip.to.y - clip.from.y) * k, halfH, kFrameH - halfH);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Cairo applies these to scene points last call first: (x, y) goes to the origin, is scaled,
  // then lands at the output's centre.
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -x, -y);
  if (clip.scene == clips::Scene::StoryPage)
    art::drawStoryPage(cr, kFrameW, kFrameH, clip.number, m);
  else
    art::drawVideoScene(cr, kFrameW, kFrameH, clip.number, m);
}

// write may take only part of the data, as a pipe often does, so the rest is offered again until
// none is left.
bool writeAll(const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::cerr << "usage: pebble_clipgen NAME --seconds S --fps F --size WxH\n";
    return 2;
  }
  const auto clip = clips::findClip(o.name);
  if (!clip) {
    std::cerr << "pebble_clipgen: no clip named '" << o.name << "'\n";
    return 2;
  }
  const std::vector<std::string> problems = art::tableDrawingProblems({});
  for (const std::string& p : problems) std::cerr << "pebble_clipgen: " << p << "\n";
  if (!problems.empty()) return 1;
  // Rounds to the nearest frame, so a product just under a whole number loses none.
  const int frames = static_cast<int>(o.seconds * o.fps + 0.5);
  // Frames are drawn a batch at a time, one per worker, and written in order.
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::vector<cairo_surface_t*> surfaces;
  for (int i = 0; i < workers; ++i) surfaces.push_back(cairo_image_surface_create(CAIRO_FORMAT_RGB24, o.width, o.height));
  std::atomic<bool> ok{true};
  // The last batch may be short: 10 frames with 4 workers go as 4, 4 and 2.
  for (int first = 0; ok && first < frames; first += workers) {
    const int batch = std::min(workers, frames - first);
    std::vector<std::thread> pool;
    for (int i = 0; i < batch; ++i) {
      // The index is copied because the loop changes it while threads run; first stays put until
      // they are joined.
      pool.emplace_back([&, i] {
        cairo_t* cr = cairo_create(surfaces[i]);
        drawFrame(cr, *clip, o.width, o.height, {.t = static_cast<double>(first + i) / o.fps, .length = o.seconds});
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
          std::cerr << "pebble_clipgen: " << o.name << ": " << cairo_status_to_string(cairo_status(cr)) << "\n";
          ok = false;
        }
        cairo_destroy(cr);
        // Cairo needs this before the pixels are read directly.
        cairo_surface_flush(surfaces[i]);
      });
    }
    // One failed frame keeps its whole batch out of the stream.
    for (auto& t : pool) t.join();
    for (int i = 0; ok && i < batch; ++i) {
      const int stride = cairo_image_surface_get_stride(surfaces[i]);
      const unsigned char* pixels = cairo_image_surface_get_data(surfaces[i]);
      // Rows go out singly because the stride may be wider than the pixels.
      for (int row = 0; ok && row < o.height; ++row)
        ok = writeAll(pixels + static_cast<size_t>(row) * stride, static_cast<size_t>(o.width) * 4);
    }
  }
  for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
  if (!ok) std::cerr << "pebble_clipgen: " << o.name << ": frames not written\n";
  return ok ? 0 : 1;
}
