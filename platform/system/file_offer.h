#pragma once
// Handing a file the app wrote to someone outside it: on the desktop it is on the disk where they
// look already; a browser page is given it (a download, the share sheet, or a test's hook).

#include <functional>
#include <string>

#include "platform/system/result.h"

namespace plat {

// A script's dump or screenshot, for whoever runs the script; fails when it could not be handed
// over (it stays where it was written).
Result<> offerResult(const std::string& path);

// A saved picture, for the family. answered(true) once they have it, answered(false) when they
// turned it down or it could not reach them; on the event thread, at once where nothing asks
// them (the desktop), later where a share sheet does.
void offerPicture(const std::string& path, std::function<void(bool handedOver)> answered);

}  // namespace plat
