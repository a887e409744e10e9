/*
 * Tells a picture's format and claimed pixel size from its bytes, without decoding them. The two
 * public functions work apart: sniffImageFormat compares signatures, while readImageHeader tries
 * the PNG, JPEG and BMP parsers in turn and returns the first answer. Each parser checks its own
 * signature, so foreign bytes yield nullopt and the next one runs. The byte readers check no
 * bounds; their callers compare with b.size() first. Zero or negative sizes can come back as the
 * file states them, and decodePhotoBytes turns those away.
 */
#include "platform/media/photos/image_header.h"

#include <cstdint>

namespace plat {

namespace {

// A plain char may be signed, and 0xFF would then widen to a huge unsigned value instead of 255.
unsigned byteAt(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned long be16(const std::string& b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
unsigned long be32(const std::string& b, std::size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
unsigned long le16(const std::string& b, std::size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
// Narrowing to 32 bits before taking the sign makes the bytes FE FF FF FF come out as -2.
long long le32s(const std::string& b, std::size_t i) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(le16(b, i) | le16(b, i + 2) << 16));
}

// Every chunk lies whole inside the file and the last is IEND. libpng, handed a chunk whose length
// runs past the end, can spin for minutes on a file of a few hundred bytes.
bool pngChunksFit(const std::string& b) {
  // Skips the 8-byte signature. Each chunk then costs 12 bytes besides its data: length, type and
  // checksum, 4 each.
  std::size_t pos = 8;
  while (pos + 12 <= b.size()) {
    const unsigned long length = be32(b, pos);
    // The loop condition keeps this subtraction from wrapping. With 100 bytes and pos 33, a length
    // of 55 fits and 56 does not.
    if (length > b.size() - pos - 12) return false;
    if (b.compare(pos + 4, 4, "IEND") == 0) return true;
    pos += 12 + length;
  }
  return false;
}

std::optional<ImageHeader> png(const std::string& b) {
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  if (!pngChunksFit(b)) return std::nullopt;
  return ImageHeader{ImageFormat::Png, static_cast<long long>(be32(b, 16)), static_cast<long long>(be32(b, 20))};
}

std::optional<ImageHeader> jpeg(const std::string& b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (byteAt(b, i) != 0xFF) return std::nullopt;
    unsigned marker = byteAt(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
    // The length counts its own two bytes but not the marker, hence the extra 2 when stepping on:
    // a segment at 2 with length 16 puts the next one at 20.
    std::size_t length = be16(b, i + 2);
    // C4, C8 and CC lie in the frame header range but start no frame: they are Huffman tables, a
    // reserved code and arithmetic coding conditions.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After marker and length come one precision byte, then height at i + 5 and width at i + 7,
      // so nine bytes must be present.
      if (length < 7 || i + 9 > b.size()) return std::nullopt;
      return ImageHeader{ImageFormat::Jpeg, static_cast<long long>(be16(b, i + 7)), static_cast<long long>(be16(b, i + 5))};
    }
    if (length < 2) return std::nullopt;
    i += 2 + length;
  }
  return std::nullopt;
}

std::optional<ImageHeader> bmp(const std::string& b) {
  if (b.size() < 26 || b.compare(0, 2, "BM") != 0) return std::nullopt;
  long long infoSize = le32s(b, 14);
  // The 12-byte info header stores its sides as 16-bit numbers; the longer ones use signed 32-bit
  // fields.
  if (infoSize == 12) return ImageHeader{ImageFormat::Bmp, static_cast<long long>(le16(b, 18)), static_cast<long long>(le16(b, 20))};
  // A negative height marks rows stored top-down: -600 means 600 rows. In long long even the
  // lowest 32-bit value can be negated.
  long long h = le32s(b, 22);
  return ImageHeader{ImageFormat::Bmp, le32s(b, 18), h < 0 ? -h : h};
}

// ISO base media files whose major or compatible brands name a still image libheif reads.
bool heifBrands(const std::string& b) {
  if (b.size() < 16 || b.compare(4, 4, "ftyp") != 0) return false;
  // 16 bytes hold the box size, type, major brand and minor version; compatible brands follow in
  // steps of 4 up to boxSize.
  std::size_t boxSize = be32(b, 0);
  if (boxSize < 16 || boxSize > b.size()) return false;
  for (std::size_t at = 8; at + 4 <= boxSize; at += 4) {
    if (at == 12) continue;  // the minor version
    std::string brand = b.substr(at, 4);
    for (const char* known : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif"})
      if (brand == known) return true;
  }
  return false;
}

}  // namespace

std::optional<ImageFormat> sniffImageFormat(const std::string& b) {
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return ImageFormat::Png;
  if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8 && byteAt(b, 2) == 0xFF) return ImageFormat::Jpeg;
  if (b.size() >= 2 && b.compare(0, 2, "BM") == 0) return ImageFormat::Bmp;
  if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WEBP") == 0) return ImageFormat::Webp;
  if (heifBrands(b)) return ImageFormat::Heif;
  return std::nullopt;
}

std::optional<ImageHeader> readImageHeader(const std::string& bytes) {
  if (auto h = png(bytes)) return h;
  if (auto h = jpeg(bytes)) return h;
  return bmp(bytes);
}

}  // namespace plat
