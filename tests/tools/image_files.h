#pragma once
// Small readers for the generated content: PNG sizes from the file header, and whole images
// as straight (not premultiplied) RGBA through SDL_image.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testimg {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// Width and height from a PNG's IHDR chunk, or nothing when the file is missing or no PNG.
inline std::optional<Size> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, b) || std::string(b + 12, b + 16) != "IHDR") return std::nullopt;
  auto be = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
  return Size{be(16), be(20)};
}

struct Rgba {
  uint8_t r, g, b, a;
};

struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

inline std::optional<Image> load(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return std::nullopt;
  Image img{s->w, s->h, std::vector<Rgba>(static_cast<size_t>(s->w) * s->h)};
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) img.px[static_cast<size_t>(y) * s->w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
  SDL_FreeSurface(s);
  return img;
}

}  // namespace testimg
