#pragma once
// Damage: the content-space boxes whose pixels may have changed since the renderer last drew.
// Only objects under the stage the renderer draws record any; a tree being built off the stage
// costs nothing until it is inserted, which damages its box once.

#include <vector>

#include "platform/display/geometry.h"

namespace plat {

class DisplayObject;

// What changed since the last take: boxes in content units, or everything.
struct Damage {
  bool all = false;
  std::vector<Bounds> boxes;
};

// Takes the damage recorded under root since the last take; everything when root was not the
// root of the last take (a new stage), or when damageAll was called.
Damage takeDamage(const DisplayObject& root);
// The next take reports everything (a new window size, a forced full redraw).
void damageAll();

// An object is about to change: its box as it shows now is damaged, and again as it shows at
// the next take. Cheap on repeats within one frame.
void damageBeforeChange(const DisplayObject& o);
// The box an object shows now (inserted, or about to be removed).
void damageNow(const DisplayObject& o);
// A box in an object's local units (a line's new segment), where the object shows.
void damageLocal(const DisplayObject& o, const Bounds& local);
// An object's own box in local units with the stroke that straddles its edge.
Bounds drawnLocalBox(const DisplayObject& o);
// What an object draws, in content units: its box with strokes, clipped by the scroll views
// it sits in. Empty when neither it nor its ancestors show.
bool drawnBounds(const DisplayObject& o, Bounds& out);

}  // namespace plat
