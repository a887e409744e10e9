#pragma once
// What a photo that cannot be shown looks like in a picker: its frame crossed out, and a word,
// so a parent sees why the photo is not there.

#include "platform/display/group.h"

namespace plat {

// Adds the mark, named "unreadable", centred in tile, a square cell units a side.
void addUnreadableMark(Group& tile, float cell);

}  // namespace plat
