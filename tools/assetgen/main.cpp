// Draws every image of the manifest at 1x and 2x into the content folder.
// usage: pebble_assetgen --manifest FILE --out CONTENT_DIR [--group NAME]... [--stamp FILE]
//    or: pebble_assetgen --app-icon ID --out HICOLOR_DIR   (the desktop icons, apart from the content)

#include <cairo.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/painters.h"

namespace fs = std::filesystem;

namespace {

// Entry points into main's list of manifest entries, so that list must outlive the tasks and stay
// unchanged while they exist.
struct Task {
  const assets::ManifestEntry* entry;
  int scale;
};

// Draws one entry at one scale and writes its PNG; returns an error text or "".
std::string render(const Task& t, const fs::path& outDir) {
  const auto& e = *t.entry;
  art::Painter paint = art::findPainter(e.painter);
  if (!paint) return "manifest line " + std::to_string(e.line) + ": unknown painter '" + e.painter + "'";
  int pw = e.pixelWidth(t.scale), ph = e.pixelHeight(t.scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  // Scales by the rounded pixel size rather than by t.scale, so the drawing fills the image to its
  // edges: a width of 10.3 at 2x gives 21 pixels and a factor of about 2.04.
  cairo_scale(cr, pw / e.width, ph / e.height);
  paint(cr, e);
  std::string error;
  // A cairo context keeps its first error, so one check after painting covers every drawing call;
  // it has to come before the context is destroyed.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = e.path + ": " + cairo_status_to_string(cairo_status(cr));
  cairo_destroy(cr);
  fs::path file = outDir / (t.scale == 1 ? e.relative() : e.relative2x());
  std::error_code ec;
  // The error code keeps a failure here from throwing inside a worker thread; a folder that is
  // still absent shows up as a failed write below.
  fs::create_directories(file.parent_path(), ec);
  if (error.empty() && cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
    error = "cannot write " + file.string();
  cairo_surface_destroy(surface);
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifest, stamp, appIcon;
  fs::path outDir;
  std::set<std::string> groups;
  // Flags and values are read in pairs; --group adds to a set, while any other option given twice
  // keeps its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--manifest") manifest = value;
    else if (flag == "--out") outDir = value;
    else if (flag == "--group") groups.insert(value);
    else if (flag == "--stamp") stamp = value;
    else if (flag == "--app-icon") appIcon = value;
    else {
      std::cerr << "pebble_assetgen: unknown option " << flag << "\n";
      return 2;
    }
  }
  // Icon mode returns here, so it needs no manifest and draws none of the content images.
  if (!appIcon.empty() && !outDir.empty()) {
    const std::string error = art::writeAppIcons(outDir, appIcon);
    if (!error.empty()) std::cerr << "pebble_assetgen: " << error << "\n";
    return error.empty() ? 0 : 1;
  }
  if (manifest.empty() || outDir.empty()) {
    std::cerr << "usage: pebble_assetgen --manifest FILE --out DIR [--group NAME]... [--stamp FILE]\n";
    return 2;
  }
  std::vector<assets::ManifestEntry> entries;
  try {
    entries = assets::loadManifest(manifest);
  } catch (const std::exception& ex) {
    std::cerr << "pebble_assetgen: " << ex.what() << "\n";
    return 1;
  }
  // Every mismatch is printed before stopping, and no image is drawn until there are none.
  const std::vector<std::string> problems = art::tableDrawingProblems(entries);
  for (const std::string& p : problems) std::cerr << "pebble_assetgen: " << p << "\n";
  if (!problems.empty()) return 1;
  std::vector<Task> tasks;
  for (const auto& e : entries) {
    // With no --group given the set is empty and every group is drawn.
    if (e.madeElsewhere() || (!groups.empty() && !groups.count(e.group()))) continue;
    tasks.push_back({&e, 2});
    tasks.push_back({&e, 1});
  }
  std::atomic<size_t> next{0};
  std::mutex errorsLock;
  std::vector<std::string> errors;
  // hardware_concurrency may return 0 when unknown, hence the floor of one; 16 threads would give
  // 8 workers.
  unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      // The atomic counter hands each index to one worker only, and a worker ends when its index
      // reaches the task count.
      for (size_t i; (i = next++) < tasks.size();) {
        std::string err = render(tasks[i], outDir);
        if (!err.empty()) {
          std::lock_guard<std::mutex> lock(errorsLock);
          errors.push_back(err);
        }
      }
    });
  }
  // Joining first lets the errors be read without the lock.
  for (auto& t : pool) t.join();
  for (const auto& err : errors) std::cerr << "pebble_assetgen: " << err << "\n";
  if (!errors.empty()) return 1;
  // Reached only when every task succeeded; 30 entries drawn give "60 images", one for each scale.
  if (!stamp.empty()) std::ofstream(stamp) << tasks.size() << " images\n";
  return 0;
}
