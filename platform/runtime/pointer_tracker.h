#pragma once
// Turns pointers (the mouse, SDL fingers, scripted taps) into touches with small ids and into
// taps: a pointer that goes down and up without travelling far is also a tap.

#include <cstdint>
#include <map>

#include "platform/input/events.h"

namespace plat {

class Input;

class PointerTracker {
 public:
  // Further than this (content units) between down and up, a release is not a tap.
  static constexpr float kTapSlop = 10;
  // The mouse is always finger 1; other pointers get the smallest free id from 2.
  static constexpr std::int64_t kMouse = -1;

  explicit PointerTracker(Input& input) : input_(input) {}
  void down(std::int64_t pointer, float x, float y);
  void move(std::int64_t pointer, float x, float y);
  void up(std::int64_t pointer, float x, float y);
  void cancel(std::int64_t pointer, float x, float y);
  bool isDown(std::int64_t pointer) const { return pointers_.count(pointer) != 0; }

 private:
  struct Down {
    int id;
    float x0, y0;
    bool far;
  };
  int freeId() const;
  Input& input_;
  std::map<std::int64_t, Down> pointers_;
};

}  // namespace plat
