/*
 * Turns a rectangle of the screen into a stored picture and switches the notice that tells the
 * outcome. The overlays are hidden only around the capture, then the picture is saved and offered
 * to the user. A failed capture and a failed save share one path, which reports on stderr and
 * answers false before the call returns; after a successful save the answer is left to
 * offerPicture.
 */
#include "app/shell/save_to_library.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/media/photos/photo_library.h"
#include "platform/runtime/runtime.h"
#include "platform/system/file_offer.h"

namespace app {

void saveToLibrary(plat::Runtime& rt, const plat::Bounds& contentRect,
                   std::initializer_list<plat::DisplayObject*> hiddenDuringCapture,
                   std::function<void(bool stored)> answered) {
  std::vector<std::pair<plat::DisplayObject*, bool>> hidden;
  for (plat::DisplayObject* o : hiddenDuringCapture) {
    if (!o) continue;
    // The earlier visibility is kept so that an overlay that was already hidden stays hidden
    // afterwards.
    hidden.emplace_back(o, o->isVisible());
    o->setVisible(false);
  }
  // The runtime draws a pending frame first, so what was changed just before the tap is in it.
  const plat::Result<plat::PixelImage> shot = rt.capture(contentRect);
  // Put back before the result is looked at, so a failed capture restores the overlays too.
  for (auto& [o, visible] : hidden) o->setVisible(visible);

  plat::PhotoLibrary& library = rt.photos();
  const plat::Result<std::string> saved =
      shot ? library.save(*shot)
           : plat::Failure{"the screen could not be captured: " + shot.reason(), shot.failure().error};
  if (!saved) {
    std::fprintf(stderr, "pebblelite: the picture could not be saved in %s: %s\n", library.folder().c_str(),
                 saved.reason().c_str());
    answered(false);
    return;
  }
  plat::offerPicture(*saved, std::move(answered));
}

void SaveNotice::show(bool stored) const {
  pad->setAlpha(1);
  saved->setAlpha(stored ? 1 : 0);
  notSaved->setAlpha(stored ? 0 : 1);
}

void SaveNotice::hide() const {
  pad->setAlpha(0);
  saved->setAlpha(0);
  notSaved->setAlpha(0);
}

}  // namespace app
