#pragma once
// Input events as handlers receive them; positions in content units.

#include <string>

namespace plat {

class DisplayObject;

enum class Phase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  Phase phase = Phase::Began;
  int id = 1;               // the finger; the mouse is finger 1
  float x = 0, y = 0;       // where the finger is now
  float xStart = 0, yStart = 0;  // where it went down
  DisplayObject* target = nullptr;  // the object whose handler is called
};

struct TapEvent {
  float x = 0, y = 0;
  DisplayObject* target = nullptr;
};

// "back" for Escape and the Android back key; other keys by their SDL name.
struct KeyEvent {
  std::string name;
  bool down = true;
};

}  // namespace plat
