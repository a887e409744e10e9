#include "app/shell/save_to_library.h"

#include <optional>

#include "platform/media/camera.h"
#include "platform/runtime/runtime.h"

namespace app {

bool saveToLibrary(const plat::Bounds& contentRect) {
  plat::Runtime& rt = plat::Runtime::get();
  // The runtime draws a pending frame first, so what was changed just before the tap is in it.
  std::optional<plat::PixelImage> shot = rt.capture(contentRect);
  return shot && rt.photos().save(*shot);
}

}  // namespace app
