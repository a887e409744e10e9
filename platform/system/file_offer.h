#pragma once
// Handing a file the app wrote to someone outside it: on the desktop it is on the disk where they
// look already; a browser page is given it (a download, the share sheet, or a test's hook).

#include <string>

#include "platform/system/result.h"

namespace plat {

enum class Offer {
  Result,   // a script's dump or screenshot, for whoever runs the script
  Picture,  // a saved picture, for the family
};

// Fails when the file could not be handed over (it stays where it was written).
Result<> offerFile(const std::string& path, Offer kind);

}  // namespace plat
