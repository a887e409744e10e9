/*
 * Builds JSON snapshots of the running app from const references, so taking a dump changes nothing
 * in what it reads. dumpScene is the outermost call: it walks the display tree through dumpObject,
 * which calls itself for the children of groups, and adds the display, video and audio sections
 * when their pointers are given. Floating-point values go through rounded, with the number of
 * decimals chosen to suit each field.
 */
#include "platform/automation/dump.h"

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "platform/media/video/video_player.h"
#include "platform/render/viewport.h"

namespace plat {

namespace {

// Rounded numbers keep dumps comparable across renderers; whole values print as integers.
Json rounded(float v, int decimals) {
  double f = std::pow(10.0, decimals);
  // With two decimals, 12.3456 scales to 1234.56, rounds to 1235 and comes back as 12.35.
  double r = std::round(static_cast<double>(v) * f) / f;
  if (r == 0) r = 0;  // no "-0"
  // The size limit keeps the cast within what a long long can hold; larger whole values stay
  // doubles.
  if (std::floor(r) == r && std::fabs(r) < 1e15) return static_cast<long long>(r);
  return r;
}

Json box(const Bounds& b) {
  return {{"xMin", rounded(b.xMin, 2)}, {"yMin", rounded(b.yMin, 2)},
          {"xMax", rounded(b.xMax, 2)}, {"yMax", rounded(b.yMax, 2)}};
}

Json colour(const Color& c) { return Json::array({rounded(c.r, 3), rounded(c.g, 3), rounded(c.b, 3)}); }

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group: return "group";
    case Kind::Image: return "image";
    case Kind::Rect: return "rect";
    case Kind::RoundedRect: return "roundedRect";
    case Kind::Circle: return "circle";
    case Kind::Polyline: return "polyline";
    case Kind::Text: return "text";
    case Kind::ScrollView: return "scrollView";
    case Kind::Slider: return "slider";
  }
  // Every enumerator returns above, so this is reached only by a value outside the enum.
  return "group";
}

}  // namespace

Json dumpObject(const DisplayObject& obj) {
  Json j = Json::object();
  // Optional keys are left out rather than written empty, so a reader must treat a missing
  // "field", "rotation", "taps" or "mask" as unset.
  if (!obj.name().empty()) j["field"] = obj.name();
  j["kind"] = kindName(obj.kind());
  if (obj.kind() == Kind::Image) {
    const auto& img = static_cast<const Image&>(obj);
    if (!img.path().empty()) j["image"] = img.path();
  }
  j["bounds"] = box(obj.contentBounds());
  j["alpha"] = rounded(obj.alpha(), 3);
  j["isVisible"] = obj.isVisible();
  if (obj.rotation() != 0) j["rotation"] = rounded(obj.rotation(), 2);
  if (obj.hasTapHandler()) j["taps"] = true;
  if (obj.hasTouchHandler()) j["touches"] = true;
  // The static casts trust kind(): a class that reports one of these kinds must really be, or
  // derive from, the type it is cast to here.
  switch (obj.kind()) {
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Circle:
      j["color"] = colour(static_cast<const Shape&>(obj).fill());
      break;
    case Kind::Polyline:
      j["color"] = colour(static_cast<const Polyline&>(obj).color());
      break;
    case Kind::Text:
      j["color"] = colour(static_cast<const Text&>(obj).color());
      j["text"] = static_cast<const Text&>(obj).text();
      break;
    case Kind::ScrollView:
      j["scrollX"] = rounded(static_cast<const ScrollView&>(obj).scrollX(), 2);
      break;
    case Kind::Slider:
      j["value"] = rounded(static_cast<const Slider&>(obj).value(), 2);
      break;
    default:
      break;
  }
  if (const Mask* m = obj.mask()) j["mask"] = m->path;
  // Asked of the type rather than the kind, so whatever derives from Group lists its children. An
  // empty group still gets an empty "children" array, which tells it from an object that cannot
  // hold any.
  if (const auto* g = dynamic_cast<const Group*>(&obj)) {
    Json children = Json::array();
    for (std::size_t i = 0; i < g->numChildren(); ++i) children.push_back(dumpObject(g->child(i)));
    j["children"] = std::move(children);
  }
  return j;
}

Json dumpAudio(const Audio& audio) {
  Json channels = Json::array();
  for (int ch = 1; ch <= kChannels; ++ch) {
    // A paused channel still counts as playing here, which is why "playing" below comes from
    // isPaused instead.
    if (!audio.isPlaying(ch)) continue;
    const bool paused = audio.isPaused(ch);
    channels.push_back({{"channel", ch},
                        {"playing", !paused},
                        {"paused", paused},
                        {"volume", rounded(audio.volume(ch), 3)},
                        {"file", audio.channelFile(ch)},
                        {"positionMs", rounded(static_cast<float>(audio.positionMs(ch)), 1)}});
    // back() is the entry pushed just above, so this must stay after the push.
    if (const auto part = audio.partMs(ch)) {
      channels.back()["fromMs"] = rounded(static_cast<float>(part->first), 1);
      channels.back()["untilMs"] = rounded(static_cast<float>(part->second), 1);
    }
  }
  return {{"channels", std::move(channels)}};
}

Json dumpDisplay(const Viewport& v) {
  return {{"width", rounded(v.contentWidth, 2)}, {"height", rounded(v.contentHeight, 2)},
          {"pixelWidth", v.pixelWidth},          {"pixelHeight", v.pixelHeight},
          {"scale", rounded(v.scale, 4)},        {"scaling", scalingName(v.scaling)},
          {"visible", box(v.visibleContent())}};
}

Json dumpScene(const std::string& sceneName, const DisplayObject& root, const VideoPlayer* video,
               const Audio* audio, const Viewport* display) {
  Json j = Json::object();
  j["scene"] = sceneName;
  if (display) j["display"] = dumpDisplay(*display);
  j["root"] = dumpObject(root);
  if (video) {
    Json v = {{"showing", video->isShowing()}};
    // The url is asked for only while the video shows; otherwise the section holds just "showing":
    // false.
    if (video->isShowing()) v["url"] = video->url();
    j["video"] = std::move(v);
  }
  if (audio) j["audio"] = dumpAudio(*audio);
  return j;
}

}  // namespace plat
