/*
 * Turns a PixelImage into PNG bytes and an image file back into a PixelImage, through SDL and
 * SDL_image. Encoding lays a surface over the image's own pixels and saves it into a memory
 * stream, whose callbacks share one MemoryWriter. Loading checks the header first, then decodes,
 * converts to the packed RGBA layout, shrinks what is too large and copies the rows out. Failures
 * come back as an empty optional, false or a null pointer, without a reason.
 */
#include "platform/media/pixel_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/media/image_header.h"
#include "platform/system/atomic_file.h"

namespace plat {

namespace {

// 67,108,864 bytes, which also fits the int that decode casts the size to.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// An SDL stream that writes into a string, so the PNG is whole in memory before it touches the disk.
struct MemoryWriter {
  std::string bytes;
  // Where the next write lands; a seek may leave it past the end, and memWrite's resize then fills
  // the gap with zeros.
  std::size_t pos = 0;
};

Sint64 memSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<MemoryWriter*>(rw->hidden.unknown.data1)->bytes.size()); }

Sint64 memSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* m = static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->pos) : static_cast<Sint64>(m->bytes.size());
  // SDL_SetError returns -1, and pos stays where it was.
  if (base + offset < 0) return SDL_SetError("seek before start");
  m->pos = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(m->pos);
}

size_t memRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t memWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* m = static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
  std::size_t n = size * count;
  // Grows only when the write passes the end, so bytes written after seeking back replace old
  // ones: with 100 bytes held and pos 90, writing 20 makes 110.
  if (m->bytes.size() < m->pos + n) m->bytes.resize(m->pos + n);
  std::memcpy(m->bytes.data() + m->pos, data, n);
  m->pos += n;
  return count;
}

// Frees only the stream object; the MemoryWriter lives on encodePng's stack, which still needs its
// bytes.
int memClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The surface borrows img's pixels, so img must outlive it, and freeing it leaves them alone. An
// empty image, or one whose pixel count doesn't match its sides, gives nullptr.
SDL_Surface* surfaceOf(const PixelImage& img) {
  if (img.width <= 0 || img.height <= 0 || img.rgba.size() != static_cast<std::size_t>(img.width) * img.height) return nullptr;
  // 0xRRGGBBAA words are SDL's packed RGBA8888.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(img.rgba.data()), img.width, img.height, 32,
                                            img.width * 4, SDL_PIXELFORMAT_RGBA8888);
}

SDL_Surface* decode(const std::string& bytes, ImageFormat format) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = nullptr;
  switch (format) {
    case ImageFormat::Png: s = IMG_LoadPNG_RW(rw); break;
    case ImageFormat::Jpeg: s = IMG_LoadJPG_RW(rw); break;
    // The 0 leaves rw open, as the other two loaders do, so the one close below serves all three.
    case ImageFormat::Bmp: s = SDL_LoadBMP_RW(rw, 0); break;
  }
  SDL_RWclose(rw);
  return s;
}

}  // namespace

std::optional<std::string> encodePng(const PixelImage& img) {
  SDL_Surface* surface = surfaceOf(img);
  if (!surface) return std::nullopt;
  MemoryWriter out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(surface);
    return std::nullopt;
  }
  rw->size = memSize;
  rw->seek = memSeek;
  rw->read = memRead;
  rw->write = memWrite;
  rw->close = memClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  // The 1 hands rw over to be closed, which runs memClose; closing it here as well would free it
  // twice.
  bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
  SDL_FreeSurface(surface);
  if (!ok || out.bytes.empty()) return std::nullopt;
  return std::move(out.bytes);
}

bool savePngAtomically(const PixelImage& img, const std::string& path) {
  auto png = encodePng(img);
  return png && writeFileAtomically(path, *png);
}

std::shared_ptr<PixelImage> loadImageDefensively(const std::string& path, int maxSide) {
  auto bytes = readWholeFile(path, kMaxFileBytes);
  if (!bytes) return nullptr;
  // The header's size is checked before anything is decoded, so no file can ask for huge buffers.
  auto header = readImageHeader(*bytes);
  if (!header || !header->plausible()) return nullptr;
  SDL_Surface* decoded = decode(*bytes, header->format);
  if (!decoded) return nullptr;
  // The limits were checked on the header's size, so a picture decoded to another size is refused.
  if (decoded->w != header->width || decoded->h != header->height) {
    SDL_FreeSurface(decoded);
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA8888, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) return nullptr;
  maxSide = std::max(maxSide, 1);
  int w = rgba->w, h = rgba->h;
  if (w > maxSide || h > maxSide) {
    // One factor for both sides keeps the proportions: 4000x3000 with maxSide 1000 gives k = 0.25
    // and 1000x750. A very thin picture keeps at least one pixel across.
    double k = static_cast<double>(maxSide) / std::max(w, h);
    int sw = std::max(1, static_cast<int>(w * k + 0.5)), sh = std::max(1, static_cast<int>(h * k + 0.5));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!scaled || SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
      SDL_FreeSurface(scaled);
      SDL_FreeSurface(rgba);
      return nullptr;
    }
    SDL_FreeSurface(rgba);
    rgba = scaled;
  }
  auto img = std::make_shared<PixelImage>();
  img->width = rgba->w;
  img->height = rgba->h;
  img->rgba.resize(static_cast<std::size_t>(img->width) * img->height);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be wider than its pixels.
  for (int y = 0; y < img->height; ++y)
    std::memcpy(&img->rgba[static_cast<std::size_t>(y) * img->width], static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(img->width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace plat
