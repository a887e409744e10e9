#pragma once
// The display tree as JSON for tests and outside checks: every object with its field name,
// kind, image path, content bounds, alpha, visibility, colour and text, in drawing order.

#include <string>

#include "platform/system/json_store.h"

namespace plat {

class DisplayObject;
class VideoPlayer;

Json dumpObject(const DisplayObject& obj);
// {"scene": name, "root": {...}, "video": {"showing": bool, "url": ...}} (video only when given)
Json dumpScene(const std::string& sceneName, const DisplayObject& root, const VideoPlayer* video = nullptr);

}  // namespace plat
