// The desktop's photo library is its folder: the in-app gallery picks from it.
#include "platform/media/photos/gallery_picker.h"
#include "platform/media/photos/new_picture_file.h"
#include "platform/media/photos/photo_library.h"

namespace plat {

void PhotoLibrary::pick(const ModalHost& host, PictureCallback done, float shownWidth, float shownHeight) {
  sweepStalePictureParts(folder_);  // what a save cut short by a crash left behind
  showGallery(host, list(), std::move(done), GalleryOptions{shownWidth, shownHeight, thumbnailFolder_});
}

}  // namespace plat
