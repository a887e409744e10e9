#pragma once
// The photo library: a folder of pictures, saved into without overwriting and picked from
// through a modal gallery.

#include <string>
#include <vector>

#include "platform/media/overlay/modal_host.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/system/result.h"

namespace plat {

// The photo library is a folder.
class PhotoLibrary {
 public:
  // cacheFolder keeps the gallery's thumbnails between openings; empty: they are decoded anew.
  explicit PhotoLibrary(std::string folder, std::string cacheFolder = "");
  const std::string& folder() const { return folder_; }
  // Saves under a new unique name, never overwriting: the new picture's path. Fails with why there
  // is none ("No space left on device"); nothing half-written is left then.
  Result<std::string> save(const PixelImage& img);
  // Image files in the folder (JPEG, HEIC/HEIF, AVIF, WebP, PNG, BMP), newest first; none while
  // there is no folder. Fails with the reason the folder cannot be read.
  Result<std::vector<std::string>> list() const;
  // Modal picker: on the desktop the in-app gallery of the folder (thumbnails in a scrollable
  // grid, a tap picks), in a browser the browser's own file chooser (the device's photos and
  // camera roll); cancel returns none. The picture comes back no larger than shownWidth x
  // shownHeight content units (0: the content area), the size it is shown stretched to.
  void pick(PictureCallback done, float shownWidth = 0, float shownHeight = 0);
  void pick(const ModalHost& host, PictureCallback done, float shownWidth = 0, float shownHeight = 0);

 private:
  std::string folder_;
  std::string thumbnailFolder_;
};

}  // namespace plat
