#pragma once
// The photo library's modal gallery: thumbnails of the given files in a sideways-scrolling grid.

#include <string>
#include <vector>

#include "platform/media/camera.h"

namespace plat {

// Files that do not decode are left out; a tap on a thumbnail answers with that picture
// (decoded anew, at most 8192 pixels a side), the cancel button or the back key with none.
void showGallery(const ModalHost& host, const std::vector<std::string>& files, PictureCallback done);

}  // namespace plat
