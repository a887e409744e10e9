#pragma once
// The orientation a camera wrote into a JPEG's EXIF block: how the stored picture must be
// turned or mirrored to stand upright.

#include <string>

namespace plat {

// 1 to 8 as the TIFF Orientation tag (0x0112) of the first EXIF block says; 1 when there is
// none or it is malformed.
int jpegOrientation(const std::string& jpeg);

}  // namespace plat
