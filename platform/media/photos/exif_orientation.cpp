#include "platform/media/photos/exif_orientation.h"

#include <cstdint>

namespace plat {

namespace {

unsigned byteAt(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

// The orientation in a TIFF structure of size bytes at b[base...]; every offset is checked
// against the block, which comes from the file.
int tiffOrientation(const std::string& b, std::size_t base, std::size_t size) {
  if (size < 8) return 1;
  const bool little = b.compare(base, 2, "II") == 0;
  if (!little && b.compare(base, 2, "MM") != 0) return 1;
  auto u16 = [&](std::size_t at) -> std::uint32_t {
    unsigned a = byteAt(b, base + at), c = byteAt(b, base + at + 1);
    return little ? (a | c << 8) : (a << 8 | c);
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
  };
  if (u16(2) != 42) return 1;
  const std::uint32_t ifd = u32(4);
  if (ifd > size - 2) return 1;
  const std::uint32_t entries = u16(ifd);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t e = ifd + 2 + static_cast<std::size_t>(i) * 12;
    if (e + 12 > size) return 1;
    if (u16(e) != 0x0112) continue;
    if (u16(e + 2) != 3 || u32(e + 4) < 1) return 1;  // a SHORT, inline in the entry
    const std::uint32_t v = u16(e + 8);
    return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
  }
  return 1;
}

}  // namespace

int jpegOrientation(const std::string& b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return 1;
  std::size_t i = 2;
  while (i + 4 <= b.size() && byteAt(b, i) == 0xFF) {
    const unsigned marker = byteAt(b, i + 1);
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // the EXIF block comes before the image data
    const std::size_t length = byteAt(b, i + 2) << 8 | byteAt(b, i + 3);
    if (length < 2 || i + 2 + length > b.size()) break;
    if (marker == 0xE1 && length >= 8 && b.compare(i + 4, 6, std::string("Exif\0\0", 6)) == 0)
      return tiffOrientation(b, i + 10, length - 8);
    i += 2 + length;
  }
  return 1;
}

}  // namespace plat
