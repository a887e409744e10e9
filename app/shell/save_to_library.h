#pragma once
// Saving a part of the screen as a picture in the photo library (the colouring screen's and the
// photo booth's save buttons), and the notice that answers a save.

#include <functional>
#include <initializer_list>

#include "platform/display/display_object.h"
#include "platform/display/geometry.h"

namespace plat {
class Runtime;
}

namespace app {

// Captures the content rectangle as rt's screen shows it now, at the screen's pixel density, with
// the overlays (notices, popups) hidden for the capture alone, stores it in rt's photo library
// and hands it to the family. answered(true) once they have it: at once on the desktop, where the
// library is theirs; in a browser when the download started or the share sheet took it.
// answered(false) when it could not be stored (stderr names the folder and the reason) or the
// share sheet was closed without taking it. Screens call it as Screen::saveToLibrary.
void saveToLibrary(plat::Runtime& rt, const plat::Bounds& contentRect,
                   std::initializer_list<plat::DisplayObject*> hiddenDuringCapture,
                   std::function<void(bool stored)> answered);

// The pad with "Saved" on it, or with the could-not-be-saved label in its place.
struct SaveNotice {
  plat::DisplayObject* pad;
  plat::DisplayObject* saved;
  plat::DisplayObject* notSaved;
  // Shows the pad and the label for this outcome, hiding the other label.
  void show(bool stored) const;
  void hide() const;
};

}  // namespace app
