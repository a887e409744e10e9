// Any bytes as a photo, in every decoder (JPEG with its EXIF block, HEIC/HEIF, WebP, PNG, BMP)
// and every kind of box: decoding yields nothing or a bounded, consistent image, never a crash,
// and keeps to its budget (scripts/fuzz.sh holds the fuzzer to memory and time limits above it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/media/photos/exif_orientation.h"
#include "platform/media/photos/photo_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const int orientation = plat::jpegOrientation(bytes);
  if (orientation < 1 || orientation > 8) __builtin_trap();
  // A thumbnail, a stretched picked photo and a whole one.
  for (plat::PhotoBox box : {plat::PhotoBox{64, 64, true}, plat::PhotoBox{300, 90, false}, plat::PhotoBox{512, 512, true}}) {
    auto img = plat::decodePhotoBytes(bytes, box).valueOr(nullptr);
    if (img && (img->width <= 0 || img->height <= 0 || img->width > box.width || img->height > box.height ||
                img->rgba.size() != static_cast<std::size_t>(img->width) * img->height))
      __builtin_trap();
  }
  return 0;
}
