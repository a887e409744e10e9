// The desktop's photo library is its folder: the in-app gallery picks from it.
#include <cstdio>

#include "platform/media/photos/gallery_picker.h"
#include "platform/media/photos/new_picture_file.h"
#include "platform/media/photos/photo_library.h"

namespace plat {

void PhotoLibrary::pick(const ModalHost& host, PictureCallback done, float shownWidth, float shownHeight) {
  sweepStalePictureParts(folder_);  // what a save cut short by a crash left behind
  Result<std::vector<std::string>> files = list();
  // The gallery opens empty then, as for a library with nothing in it yet.
  if (!files) std::fprintf(stderr, "pebblelite: cannot look into the photo library %s (%s)\n", folder_.c_str(), files.reason().c_str());
  showGallery(host, std::move(files).valueOr({}), std::move(done), GalleryOptions{shownWidth, shownHeight, thumbnailFolder_});
}

}  // namespace plat
