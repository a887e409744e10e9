#pragma once
// What decoding an image item of a HEIF file will make room for, read from the file's own boxes
// before libheif is handed it. A grid or an overlay names a canvas of its own in its item data,
// apart from the size the item declares (its ispe), and libheif 1.15 bounds that canvas only
// by one side limit for both sides: a 1 KB file can ask for a 32000 x 32000 canvas.

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct HeifCanvas {
  long long width = 0, height = 0;  // the picture the item decodes to
  double codedPixels = 0;           // the coded pictures decoded for it (a grid's tiles, an overlay's layers, its alpha)
  double sampleBytes = 6;           // bytes a pixel of its coded planes takes (1.5 for 8-bit 4:2:0; 6 when unknown)
};

// The canvas of item itemId; nothing for an item that is missing, not an image, without a size,
// or derived from derived images (which libheif would decode recursively).
std::optional<HeifCanvas> heifCanvas(const std::string& file, std::uint32_t itemId);

// The file's primary image, as its pitm box names it; nothing when it names none.
std::optional<std::uint32_t> heifPrimaryItem(const std::string& file);

}  // namespace plat
