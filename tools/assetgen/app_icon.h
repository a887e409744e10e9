#pragma once
// The app's own icon for the desktop's menu: the Puffin over an open story book on a sky tile.

#include <cairo.h>

#include <filesystem>
#include <string>

#include "tools/assetgen/manifest.h"

namespace art {

// The pixel sizes the desktop's icon theme gets, besides the scalable SVG; a browser's home
// screen takes the 192 and 512.
inline constexpr int kAppIconSizes[] = {48, 64, 128, 192, 256, 512};

// Paints the icon filling the entry's width x height.
void paintAppIcon(cairo_t* cr, const assets::ManifestEntry& e);
// Writes hicolor/<N>x<N>/apps/<id>.png for every size and hicolor/scalable/apps/<id>.svg; an error text or "".
std::string writeAppIcons(const std::filesystem::path& hicolor, const std::string& id);

}  // namespace art
