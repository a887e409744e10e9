#pragma once
// The display tree as JSON for tests and outside checks: every object with its field name,
// kind, image path, content bounds, alpha, visibility, its own rotation, colour and text, and
// whether it takes taps or touches, in drawing order; how the content area is shown; and the
// sound channels that hold a sound.

#include <string>

#include "platform/system/json_store.h"

namespace plat {

class Audio;
class DisplayObject;
class VideoPlayer;
struct Viewport;

Json dumpObject(const DisplayObject& obj);
// {"channels": [{"channel", "playing", "paused", "volume", "file", "positionMs"}, ...]} for every
// channel holding a sound, paused ones included; "playing" means the sound is running on. A
// channel playing a part of its sound adds "fromMs" and "untilMs", and its positionMs is in the sound.
Json dumpAudio(const Audio& audio);
// {"width", "height" (the content area), "pixelWidth", "pixelHeight", "scale", "scaling",
//  "visible": {"xMin", "yMin", "xMax", "yMax"}}: the part of content coordinates on screen.
Json dumpDisplay(const Viewport& viewport);
// {"scene": name, "display": {...}, "root": {...}, "video": {"showing": bool, "url": ...},
//  "audio": {...}} (display, video and audio only when given); the runtime adds the scene's own
//  "state" where it has one.
Json dumpScene(const std::string& sceneName, const DisplayObject& root, const VideoPlayer* video = nullptr,
               const Audio* audio = nullptr, const Viewport* display = nullptr);

}  // namespace plat
