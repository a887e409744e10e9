/*
 * Picks a landscape content size for a device, maps it onto a window, and reduces viewports to
 * what layouts read. The ContentChoice from chooseContentArea feeds viewportFor, and contentArea
 * takes finished viewports. Nothing here keeps state.
 */
#include "app/shell/config.h"

#include <algorithm>

namespace app {

ContentChoice chooseContentArea(const std::string& model, int screenWidthPx, int screenHeightPx) {
  const int longSide = std::max(screenWidthPx, screenHeightPx);
  const int shortSide = std::min(screenWidthPx, screenHeightPx);
  if (model.starts_with("iPad")) return {DeviceClass::IPad, 480, 360, plat::Scaling::Letterbox};
  // "iPad" also starts with "iP", so the iPad test must come first.
  if (model.starts_with("iP")) {
    if (longSide > 960) return {DeviceClass::TallIPhone, 568, 320, plat::Scaling::Letterbox};
    return {DeviceClass::IPhone, 480, 320, plat::Scaling::Letterbox};
  }
  // A 1920x1080 screen gives 1.78 and is tall; 1024x640 gives 1.6 and falls through. The shortSide
  // test prevents a division by zero.
  if (shortSide > 0 && static_cast<double>(longSide) / shortSide > 1.72)
    return {DeviceClass::TallOther, 570, 320, plat::Scaling::Letterbox};
  return {DeviceClass::Other, 512, 320, plat::Scaling::Letterbox};
}

plat::Viewport viewportFor(const ContentChoice& choice, int windowWidthPx, int windowHeightPx) {
  return plat::computeViewport(choice.width, choice.height, choice.scaling, windowWidthPx, windowHeightPx);
}

const char* deviceClassName(DeviceClass c) {
  switch (c) {
    case DeviceClass::IPad: return "iPad";
    case DeviceClass::TallIPhone: return "tall iPhone";
    case DeviceClass::IPhone: return "iPhone";
    case DeviceClass::TallOther: return "tall other";
    case DeviceClass::Other: return "other";
  }
  return "other";
}

// Size comes from configured, the visible bounds from shown.
ContentArea contentArea(const plat::Viewport& configured, const plat::Viewport& shown) {
  return {configured.contentWidth, configured.contentHeight, shown.visibleContent()};
}

}  // namespace app
