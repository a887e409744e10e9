#pragma once
// Small photo files made to cost a decoder far more than their size, as a hostile file on a
// shared computer would: a PNG of compressed text bombs, JPEGs whose scans make libjpeg keep or
// revisit every coefficient of a huge picture, and a HEIC grid whose canvas is far beyond the
// size it declares. All are written byte by byte (a flat grey picture codes to a few bits a
// block), so that making them costs the tests nothing of what decoding them would.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/photos/photo_samples.h"

namespace mediatest {

inline std::string be16(unsigned v) { return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)}; }
inline std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// RGB bytes of grain a camera's sensor leaves at night: every pixel its own, so that a
// compressed picture of it spends its bytes evenly over its rows.
inline std::vector<std::uint8_t> sensorNoise(int w, int h) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  std::uint32_t x = 2463534242u;
  for (auto& byte : rgb) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    byte = static_cast<std::uint8_t>(x);
  }
  return rgb;
}

// ---------------------------------------------------------------------------------------- PNG

inline std::string pngChunk(const std::string& type, const std::string& data) {
  std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc);
}

// A 64 x 48 PNG with chunks zTXt chunks after its header, each a comment of inflatedKb
// kilobytes of spaces that deflate to a thousandth of that (kept whole by a reader that keeps
// text: under libpng's 8 MB chunk limit).
inline std::string pngWithTextBombs(int chunks, int inflatedKb = 7680) {
  const std::string text(static_cast<std::size_t>(inflatedKb) << 10, ' ');
  uLongf packedSize = compressBound(static_cast<uLong>(text.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  packed.resize(packedSize);
  const std::string bomb = pngChunk("zTXt", std::string("Comment\0\0", 9) + packed);
  const std::string plain = *plat::encodePng(quartersImage(64, 48));
  std::string png = plain.substr(0, 33);  // signature and IHDR
  png.reserve(plain.size() + bomb.size() * static_cast<std::size_t>(chunks));
  for (int i = 0; i < chunks; ++i) png += bomb;
  return png + plain.substr(33);
}

// --------------------------------------------------------------------------------------- JPEG

// Bits into an entropy-coded segment, most significant first, with the 0x00 stuffed after
// every 0xFF byte that a marker would otherwise be read from.
class JpegBits {
 public:
  void put(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) {
      byte_ = static_cast<std::uint8_t>(byte_ << 1 | (code >> i & 1));
      if (++filled_ == 8) flushByte();
    }
  }
  // The segment, its last byte padded with ones.
  std::string finish() {
    while (filled_ != 0) put(1, 1);
    return std::move(out_);
  }

 private:
  void flushByte() {
    out_ += static_cast<char>(byte_);
    if (byte_ == 0xFF) out_ += '\0';
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  std::uint8_t byte_ = 0;
  int filled_ = 0;
};

struct JpegScan {
  std::vector<int> components;  // 0 to 2
  int ss = 0, se = 63, ah = 0, al = 0;
};

// A flat grey w x h JPEG of three 1x1-sampled components coded in the given scans: sequential
// (every scan the whole spectrum, one scan per component for a baseline libjpeg must buffer
// whole) or progressive. Every coefficient is zero, so a block costs one or two bits of its
// scan and a run of up to 32,767 blocks of an AC scan 18 bits.
inline std::string flatJpeg(int w, int h, bool progressive, const std::vector<JpegScan>& scans) {
  auto segment = [](unsigned marker, const std::string& body) { return be16(marker) + be16(static_cast<unsigned>(body.size() + 2)) + body; };
  std::string jpeg = be16(0xFFD8);
  jpeg += segment(0xFFDB, std::string(1, '\0') + std::string(64, '\1'));  // one table, every step 1
  std::string frame = std::string(1, '\x08') + be16(static_cast<unsigned>(h)) + be16(static_cast<unsigned>(w)) + '\x03';
  for (int c = 1; c <= 3; ++c) frame += std::string{static_cast<char>(c), '\x11', '\0'};
  jpeg += segment(progressive ? 0xFFC2 : 0xFFC0, frame);
  // DC: the difference category 0 as the 1-bit code 0. AC: the end-of-block runs EOB0 to EOB14
  // (symbols 0x00 to 0xE0) as 4-bit codes 0000 to 1110.
  std::string dc = std::string("\x00\x01", 2) + std::string(15, '\0') + '\0';
  std::string acCounts(16, '\0');
  acCounts[3] = 15;
  std::string ac = std::string(1, '\x10') + acCounts;
  for (int r = 0; r <= 14; ++r) ac += static_cast<char>(r << 4);
  jpeg += segment(0xFFC4, dc + ac);
  const long long blocks = static_cast<long long>((w + 7) / 8) * ((h + 7) / 8);
  for (const JpegScan& scan : scans) {
    std::string header(1, static_cast<char>(scan.components.size()));
    for (int c : scan.components) header += std::string{static_cast<char>(c + 1), '\0'};
    header += std::string{static_cast<char>(scan.ss), static_cast<char>(scan.se), static_cast<char>(scan.ah << 4 | scan.al)};
    jpeg += segment(0xFFDA, header);
    JpegBits bits;
    if (!progressive || scan.ss == 0) {
      // Each block's DC difference (and, sequential, its end of block at once).
      for (long long b = 0; b < blocks; ++b)
        for (std::size_t c = 0; c < scan.components.size(); ++c) {
          bits.put(0, 1);
          if (!progressive) bits.put(0, 4);
        }
    } else {
      for (long long left = blocks; left > 0;) {
        const long long run = std::min<long long>(left, 32767);
        int r = 0;
        while ((2LL << r) <= run) ++r;
        bits.put(static_cast<std::uint32_t>(r), 4);
        bits.put(static_cast<std::uint32_t>(run - (1LL << r)), r);
        left -= run;
      }
    }
    jpeg += bits.finish();
  }
  return jpeg + be16(0xFFD9);
}

// A baseline JPEG with one full-spectrum scan per colour: streamable to the eye, but libjpeg
// holds every coefficient of the picture before it can give out the first row.
inline std::string jpegScanPerComponent(int w, int h) { return flatJpeg(w, h, false, {{{0}}, {{1}}, {{2}}}); }

// The same picture as one interleaved scan, which libjpeg gives out row by row.
inline std::string jpegInterleaved(int w, int h) { return flatJpeg(w, h, false, {{{0, 1, 2}}}); }

// A progressive JPEG of the given number of scans (at most 1 + 3 x 63 x 14): the DC of all
// three components, then each AC coefficient of each component on its own, in successive
// approximation steps, so that every scan is one libjpeg accepts without a warning.
inline std::string jpegWithManyScans(int w, int h, int scans) {
  std::vector<JpegScan> script{{{0, 1, 2}, 0, 0, 0, 0}};
  const int bands = 3 * 63, extra = scans - 1 - bands;  // every band once, then extra steps spread over them
  for (int band = 0; band < bands; ++band) {
    const int steps = extra / bands + (band < extra % bands ? 1 : 0);  // refinements after its first scan
    const int c = band / 63, k = band % 63 + 1;
    script.push_back({{c}, k, k, 0, steps});
    for (int al = steps - 1; al >= 0; --al) script.push_back({{c}, k, k, al + 1, al});
  }
  return flatJpeg(w, h, true, script);
}

// --------------------------------------------------------------------------------------- HEIC

inline std::string isoBox(const std::string& type, const std::string& body) {
  return be32(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}
inline std::string isoFullBox(const std::string& type, int version, std::uint32_t flags, const std::string& body) {
  return isoBox(type, std::string(1, static_cast<char>(version)) + be32(flags).substr(1) + body);
}

// The body of the first box of that type among the boxes in b[from, to), or "".
inline std::string isoChild(const std::string& b, const std::string& type, std::size_t from = 0, std::size_t to = std::string::npos) {
  to = std::min(to, b.size());
  for (std::size_t at = from; at + 8 <= to;) {
    const std::uint32_t size = static_cast<std::uint8_t>(b[at]) << 24 | static_cast<std::uint8_t>(b[at + 1]) << 16 |
                               static_cast<std::uint8_t>(b[at + 2]) << 8 | static_cast<std::uint8_t>(b[at + 3]);
    if (size < 8 || at + size > to) return "";
    if (b.compare(at + 4, 4, type) == 0) return b.substr(at + 8, size - 8);
    at += size;
  }
  return "";
}

// A HEIC whose primary item is a grid of rows x columns tiles of side x side pixels (items of
// their own that share one HEVC picture of libheif's own encoder) that declares itself
// declaredW x declaredH (its ispe) while its grid data asks for a canvas of canvasW x canvasH,
// as a phone writes a large photo (with the sizes alike); "" when this libheif has no encoder.
inline std::string heicGrid(int side, int rows, int columns, std::uint32_t declaredW, std::uint32_t declaredH, std::uint32_t canvasW,
                            std::uint32_t canvasH) {
  const std::string tile = heicOf(storedQuarters(side, side, 1), side, side, 0);
  if (tile.empty()) return "";
  // What libheif wrote: one coded item, its decoder configuration, and its data in one extent.
  const std::string meta = isoChild(tile, "meta");
  const std::string ipco = isoChild(isoChild(meta, "iprp", 4), "ipco");
  const std::string hvcC = isoChild(ipco, "hvcC");
  const std::string iloc = isoChild(meta, "iloc", 4);
  if (meta.empty() || hvcC.empty() || iloc.size() < 8) return "";
  auto u = [&](std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<std::uint8_t>(iloc[at + i]);
    return v;
  };
  const int version = static_cast<std::uint8_t>(iloc[0]);
  const int offsetSize = static_cast<std::uint8_t>(iloc[4]) >> 4, lengthSize = iloc[4] & 0xF;
  const int baseSize = static_cast<std::uint8_t>(iloc[5]) >> 4, indexSize = version >= 1 ? iloc[5] & 0xF : 0;
  std::size_t at = 6 + (version < 2 ? 2 : 4) + (version < 2 ? 2 : 4);  // past the item count, at the first item's fields
  if (version >= 1) at += 2;  // construction method
  at += 2;                    // data reference index
  const std::uint64_t base = u(at, baseSize);
  at += baseSize + 2 + indexSize;  // extent count, extent index
  const std::uint64_t offset = base + u(at, offsetSize), length = u(at + offsetSize, lengthSize);
  if (offset + length > tile.size()) return "";
  const std::string coded = tile.substr(offset, length);
  const std::string grid = std::string("\0\x01", 2) + static_cast<char>(rows - 1) + static_cast<char>(columns - 1) + be32(canvasW) +
                           be32(canvasH);  // 32-bit sizes

  // Item 1 is the grid, items 2 on its tiles.
  const unsigned tiles = static_cast<unsigned>(rows * columns), items = tiles + 1;
  auto ispe = [](std::uint32_t w, std::uint32_t h) { return isoFullBox("ispe", 0, 0, be32(w) + be32(h)); };
  auto buildMeta = [&](std::uint32_t dataAt) {
    const std::uint32_t gridAt = dataAt + static_cast<std::uint32_t>(coded.size());
    std::string infe = isoFullBox("infe", 2, 0, be16(1) + be16(0) + "grid" + '\0');
    std::string locations = be16(items) + be16(1) + be16(0) + be16(1) + be32(gridAt) + be32(static_cast<std::uint32_t>(grid.size()));
    std::string references = be16(1) + be16(tiles);
    std::string associations = be32(items) + be16(1) + '\x01' + '\x03';
    for (unsigned id = 2; id <= items; ++id) {
      infe += isoFullBox("infe", 2, 1, be16(id) + be16(0) + "hvc1" + '\0');  // hidden
      locations += be16(id) + be16(0) + be16(1) + be32(dataAt) + be32(static_cast<std::uint32_t>(coded.size()));
      references += be16(id);
      associations += be16(id) + '\x02' + '\x81' + '\x02';
    }
    std::string properties = isoBox("ipco", isoBox("hvcC", hvcC) + ispe(side, side) + ispe(declaredW, declaredH));
    return isoFullBox("meta", 0, 0,
                      isoFullBox("hdlr", 0, 0, be32(0) + "pict" + std::string(12, '\0') + '\0') + isoFullBox("pitm", 0, 0, be16(1)) +
                          isoFullBox("iloc", 0, 0, std::string("\x44\0", 2) + locations) +
                          isoFullBox("iinf", 0, 0, be16(items) + infe) + isoFullBox("iref", 0, 0, isoBox("dimg", references)) +
                          isoBox("iprp", properties + isoFullBox("ipma", 0, 0, associations)));
  };
  const std::string ftyp = isoBox("ftyp", std::string("heic") + be32(0) + "mif1heic");
  const std::uint32_t dataAt = static_cast<std::uint32_t>(ftyp.size() + buildMeta(0).size() + 8);
  return ftyp + buildMeta(dataAt) + isoBox("mdat", coded + grid);
}

}  // namespace mediatest
