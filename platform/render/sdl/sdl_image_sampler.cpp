/*
 * Answers size and alpha queries about image files from memory. Both go through plane(), which
 * decodes a path when it is first asked for and keeps just its alpha bytes; later queries are a
 * map lookup.
 */
#include "platform/render/sdl/sdl_image_sampler.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace plat {

SdlImageSampler::SdlImageSampler(std::string contentDir) { folders_.content = std::move(contentDir); }

const SdlImageSampler::AlphaPlane* SdlImageSampler::plane(const std::string& path) {
  auto it = planes_.find(path);
  if (it == planes_.end()) {
    AlphaPlane p;
    if (SDL_Surface* loaded = IMG_Load(folders_.resolve(path).c_str())) {
      if (SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
        p.width = s->w;
        p.height = s->h;
        p.alpha.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
          // Rows lie pitch bytes apart, which may be more than width x 4; RGBA32 puts alpha fourth
          // in each pixel on any byte order.
          const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
          for (int x = 0; x < s->w; ++x) p.alpha[static_cast<std::size_t>(y) * s->w + x] = row[x * 4 + 3];
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
      }
      SDL_FreeSurface(loaded);
    }
    // A failed load is stored too, with width 0, so it is not tried again. Adding to the map
    // leaves earlier planes where they are.
    it = planes_.emplace(path, std::move(p)).first;
  }
  return it->second.width > 0 ? &it->second : nullptr;
}

std::optional<Point> SdlImageSampler::size(const std::string& path) {
  const AlphaPlane* p = plane(path);
  if (!p) return std::nullopt;
  return Point{static_cast<float>(p->width), static_cast<float>(p->height)};
}

std::optional<float> SdlImageSampler::alpha(const std::string& path, float u, float v) {
  const AlphaPlane* p = plane(path);
  if (!p) return std::nullopt;
  // u = 1 would land one past the last column: at width 10, 0.55 picks column 5 and 1.0 is clamped
  // to 9.
  int x = std::clamp(static_cast<int>(u * static_cast<float>(p->width)), 0, p->width - 1);
  int y = std::clamp(static_cast<int>(v * static_cast<float>(p->height)), 0, p->height - 1);
  return static_cast<float>(p->alpha[static_cast<std::size_t>(y) * p->width + x]) / 255.0f;
}

}  // namespace plat
