#pragma once
// Reading a screen as a person would: the dump's objects in drawing order with what actually
// shows of them, and a screenshot's pixels compared with an image's own high-resolution file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/photos/pixel_image.h"
#include "platform/render/viewport.h"

namespace e2e {

struct DrawnObject {
  std::string field, kind, image, text;
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float alpha = 1;        // opacity times every ancestor's
  bool shown = true;      // it and every ancestor visible, and alpha above zero
  bool clipped = false;   // inside a mask or a scrolling view: what shows is not its whole box
  bool leaf = true;       // draws pixels of its own (not a group)
  bool control = false;   // takes taps or touches of its own
  // A transparent shape that takes taps for a part of a picture drawn beneath it (every parent shown).
  bool hitArea = false;
  float rotation = 0;     // degrees, its own and every ancestor's
  std::vector<float> color;
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// Every object of a dump, in the order in which it is drawn.
inline std::vector<DrawnObject> drawnObjects(const nlohmann::json& dump) {
  std::vector<DrawnObject> out;
  std::function<void(const nlohmann::json&, float, bool, bool, float)> walk = [&](const nlohmann::json& o, float alpha,
                                                                                 bool shown, bool clipped,
                                                                                 float rotation) {
    DrawnObject d;
    d.field = o.value("field", "");
    d.kind = o.value("kind", "");
    d.image = o.value("image", "");
    d.text = o.value("text", "");
    const auto& b = o.at("bounds");
    d.xMin = b.at("xMin").get<float>();
    d.yMin = b.at("yMin").get<float>();
    d.xMax = b.at("xMax").get<float>();
    d.yMax = b.at("yMax").get<float>();
    d.alpha = alpha * o.value("alpha", 1.0f);
    d.shown = shown && o.value("isVisible", true) && d.alpha > 0.001f;
    d.clipped = clipped || o.contains("mask") || d.kind == "scrollView";
    d.control = o.value("taps", false) || o.value("touches", false);
    d.hitArea = d.control && shown && o.value("isVisible", true) && o.value("alpha", 1.0f) <= 0.001f &&
                (d.kind == "rect" || d.kind == "circle" || d.kind == "roundedRect");
    d.rotation = rotation + o.value("rotation", 0.0f);
    if (o.contains("color")) d.color = o.at("color").get<std::vector<float>>();
    const bool hasChildren = o.contains("children");
    d.leaf = !hasChildren && d.kind != "group";
    out.push_back(d);
    if (hasChildren)
      for (const auto& c : o.at("children")) walk(c, d.alpha, d.shown, d.clipped, d.rotation);
  };
  walk(dump.at("root"), 1.0f, true, false, 0.0f);
  return out;
}

// How a dump's content coordinates map onto its screenshot's pixels, as the app reports it in
// the dump's "display".
inline plat::Viewport shownViewport(const nlohmann::json& dump) {
  const nlohmann::json& d = dump.at("display");
  plat::Viewport vp;
  vp.contentWidth = d.at("width").get<float>();
  vp.contentHeight = d.at("height").get<float>();
  vp.pixelWidth = d.at("pixelWidth").get<int>();
  vp.pixelHeight = d.at("pixelHeight").get<int>();
  vp.scale = d.at("scale").get<float>();
  vp.offsetX = -d.at("visible").at("xMin").get<float>() * vp.scale;
  vp.offsetY = -d.at("visible").at("yMin").get<float>() * vp.scale;
  return vp;
}

// Index of the first object whose field (or, failing that, image path) is name; -1 if none.
inline int findObject(const std::vector<DrawnObject>& objects, const std::string& name) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i].field == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i].image == name) return static_cast<int>(i);
  return -1;
}

// "content/image/menu/bg.png" -> CONTENT/image/menu/bg@2x.png
inline std::string highResFile(const std::string& contentDir, const std::string& assetPath) {
  std::string rel = assetPath.rfind("content/", 0) == 0 ? assetPath.substr(8) : assetPath;
  const auto dot = rel.rfind('.');
  return contentDir + "/" + rel.substr(0, dot) + "@2x" + rel.substr(dot);
}

// The high-resolution files of the images on a screen, each read once.
class AssetFiles {
 public:
  explicit AssetFiles(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  // Nullptr when the file does not decode.
  const plat::PixelImage* get(const std::string& assetPath) {
    auto it = files_.find(assetPath);
    if (it == files_.end())
      it = files_.emplace(assetPath, plat::loadImageDefensively(highResFile(contentDir_, assetPath)).valueOr(nullptr))
               .first;
    return it->second.get();
  }

 private:
  std::string contentDir_;
  std::map<std::string, std::shared_ptr<plat::PixelImage>> files_;
};

struct PixelAgreement {
  int compared = 0, matched = 0;
  double share() const { return compared ? static_cast<double>(matched) / compared : 0; }
};

inline int channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

// The part of an object's box that shows something: for an image, its box less the clear rows
// and columns at the edges of its file (turned with it by whole quarter turns); for anything
// else, and for images turned otherwise or without a readable file, the whole box.
inline plat::Bounds drawnBox(const DrawnObject& o, AssetFiles& files) {
  const plat::Bounds box{o.xMin, o.yMin, o.xMax, o.yMax};
  const plat::PixelImage* file = o.image.empty() ? nullptr : files.get(o.image);
  const int quarter = static_cast<int>(std::lround(o.rotation / 90.0f));
  const bool quarterTurns = std::fabs(o.rotation - 90.0f * static_cast<float>(quarter)) <= 0.01f;
  if (!file || file->width <= 0 || file->height <= 0 || !quarterTurns) return box;
  int left = file->width, right = -1, top = file->height, bottom = -1;
  for (int y = 0; y < file->height; ++y)
    for (int x = 0; x < file->width; ++x)
      if (channel(file->at(x, y), 0) >= 8) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return box;
  // The clear share of the file on each side: left, top, right, bottom.
  const float fw = static_cast<float>(file->width), fh = static_cast<float>(file->height);
  const float clear[4] = {static_cast<float>(left) / fw, static_cast<float>(top) / fh,
                          static_cast<float>(file->width - 1 - right) / fw,
                          static_cast<float>(file->height - 1 - bottom) / fh};
  // Each clockwise quarter turn puts the file's left side on top, its top on the right, and so on.
  const int turns = ((quarter % 4) + 4) % 4;
  float shown[4];
  for (int side = 0; side < 4; ++side) shown[(side + turns) % 4] = clear[side];
  const float w = box.width(), h = box.height();
  return {box.xMin + shown[0] * w, box.yMin + shown[1] * h, box.xMax - shown[2] * w, box.yMax - shown[3] * h};
}

inline bool closeColour(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {24, 16, 8})
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  return true;
}

// The file pixel under a content point of an image drawn unrotated over its box.
inline std::uint32_t filePixel(const DrawnObject& o, const plat::PixelImage& file, float cx, float cy) {
  const int u = std::clamp(static_cast<int>((cx - o.xMin) / (o.xMax - o.xMin) * static_cast<float>(file.width)), 0, file.width - 1);
  const int v = std::clamp(static_cast<int>((cy - o.yMin) / (o.yMax - o.yMin) * static_cast<float>(file.height)), 0, file.height - 1);
  return file.at(u, v);
}

// Whether a shown object drawn above may hide the point: an image where its file is not clear
// there (also turned half round, so an image turned by 180 degrees counts too), anything else
// anywhere in its box.
inline bool mayCover(const DrawnObject& o, float cx, float cy, AssetFiles& files) {
  if (!o.leaf || !o.shown || !o.contains(cx, cy)) return false;
  const plat::PixelImage* file = o.image.empty() ? nullptr : files.get(o.image);
  if (!file || o.xMax <= o.xMin || o.yMax <= o.yMin) return true;
  return channel(filePixel(o, *file, cx, cy), 0) >= 8 ||
         channel(filePixel(o, *file, o.xMin + o.xMax - cx, o.yMin + o.yMax - cy), 0) >= 8;
}

// Samples a grid of window pixels inside the object's box where the image's file is opaque (and,
// unless told otherwise, nothing drawn later may cover the point), and counts those whose
// screenshot colour is the file's (within tolerance, at the sampled file pixel or a neighbour,
// which absorbs the filtering).
inline PixelAgreement compareWithAsset(const std::vector<DrawnObject>& objects, int index, const plat::PixelImage& shot,
                                       const plat::Viewport& vp, AssetFiles& files, bool onlyUncovered = true,
                                       int grid = 32, int tolerance = 24) {
  PixelAgreement r;
  const DrawnObject& o = objects[static_cast<std::size_t>(index)];
  const plat::PixelImage* asset = files.get(o.image);
  const float w = o.xMax - o.xMin, h = o.yMax - o.yMin;
  if (!asset || w <= 0 || h <= 0 || asset->width <= 0 || asset->height <= 0) return r;
  for (int gy = 0; gy < grid; ++gy) {
    for (int gx = 0; gx < grid; ++gx) {
      // Grid points in the inner 90 % of the box: edges blend with what lies beneath.
      const float cx = o.xMin + w * (0.05f + 0.9f * (static_cast<float>(gx) + 0.5f) / static_cast<float>(grid));
      const float cy = o.yMin + h * (0.05f + 0.9f * (static_cast<float>(gy) + 0.5f) / static_cast<float>(grid));
      const plat::Point p = vp.toPixels({cx, cy});
      const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
      if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
      bool covered = false;
      for (std::size_t j = static_cast<std::size_t>(index) + 1; onlyUncovered && j < objects.size() && !covered; ++j)
        covered = mayCover(objects[j], cx, cy, files);
      if (covered) continue;
      const int u = std::clamp(static_cast<int>((cx - o.xMin) / w * static_cast<float>(asset->width)), 0, asset->width - 1);
      const int v = std::clamp(static_cast<int>((cy - o.yMin) / h * static_cast<float>(asset->height)), 0, asset->height - 1);
      if (channel(asset->at(u, v), 0) < 250) continue;  // only where the file is opaque
      ++r.compared;
      bool match = false;
      for (int dy = -1; dy <= 1 && !match; ++dy)
        for (int dx = -1; dx <= 1 && !match; ++dx) {
          const int uu = std::clamp(u + dx, 0, asset->width - 1), vv = std::clamp(v + dy, 0, asset->height - 1);
          match = closeColour(shot.at(px, py), asset->at(uu, vv), tolerance);
        }
      if (match) ++r.matched;
    }
  }
  return r;
}

// Share of pixels that differ clearly between two screenshots of the same size.
inline double differingShare(const plat::PixelImage& a, const plat::PixelImage& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    if (!closeColour(a.rgba[i], b.rgba[i], 40)) ++differ;
  return static_cast<double>(differ) / static_cast<double>(a.rgba.size());
}

}  // namespace e2e
