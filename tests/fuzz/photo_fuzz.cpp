// Any bytes as a picked photo: decoding yields nothing or a bounded image, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/media/pixel_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/pebble-photo-fuzz-" + std::to_string(getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  auto img = plat::loadImageDefensively(path, 512);
  if (img && (img->width <= 0 || img->height <= 0 || img->width > 512 || img->height > 512 ||
              img->rgba.size() != static_cast<std::size_t>(img->width) * img->height))
    __builtin_trap();
  return 0;
}
