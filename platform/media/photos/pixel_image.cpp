/*
 * Encodes a packed picture as PNG into a string and hands that string to the atomic file writer;
 * loading goes to the shared photo decoder. encodePng wraps the pixels in an SDL surface without
 * copying them and fills an SDL_RWops with the mem functions below, which find their MemoryWriter
 * through hidden.unknown.data1. That writer lives on encodePng's stack, so the stream must be
 * closed before the function returns.
 */
#include "platform/media/photos/pixel_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/media/photos/photo_decoder.h"
#include "platform/system/atomic_file.h"

namespace plat {

namespace {

// An SDL stream that writes into a string, so the PNG is whole in memory before it touches the disk.
struct MemoryWriter {
  std::string bytes;
  std::size_t pos = 0;
};

Sint64 memSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<MemoryWriter*>(rw->hidden.unknown.data1)->bytes.size()); }

// A position past the end is allowed; memWrite fills the gap with zeros. With 10 bytes held, a
// seek to 12 and a write of 3 leave 15 bytes, of which 10 and 11 are zero.
Sint64 memSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* m = static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->pos) : static_cast<Sint64>(m->bytes.size());
  if (base + offset < 0) return SDL_SetError("seek before start");
  m->pos = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(m->pos);
}

size_t memRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t memWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* m = static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
  std::size_t n = size * count;
  if (m->bytes.size() < m->pos + n) m->bytes.resize(m->pos + n);
  std::memcpy(m->bytes.data() + m->pos, data, n);
  m->pos += n;
  return count;
}

// Frees only the stream: the bytes belong to encodePng, which still reads them after the close.
int memClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The image's pixels as they lie, for an image checked to be whole.
SDL_Surface* surfaceOf(const PixelImage& img) {
  // 0xRRGGBBAA words are SDL's packed RGBA8888.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(img.rgba.data()), img.width, img.height, 32,
                                            img.width * 4, SDL_PIXELFORMAT_RGBA8888);
}

}  // namespace

Result<std::string> encodePng(const PixelImage& img) {
  // The surface reads width x height words straight from the vector, so a shorter one would be
  // read past its end.
  if (img.width <= 0 || img.height <= 0 || img.rgba.size() != static_cast<std::size_t>(img.width) * img.height)
    return Failure{"the picture is empty or its pixels do not fill it", EINVAL};
  SDL_Surface* surface = surfaceOf(img);
  if (!surface) return Failure{SDL_GetError(), ENOMEM};
  MemoryWriter out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(surface);
    return Failure{SDL_GetError(), ENOMEM};
  }
  rw->size = memSize;
  rw->seek = memSeek;
  rw->read = memRead;
  rw->write = memWrite;
  rw->close = memClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  // The last argument hands rw over: SDL_image closes it through memClose, so it is not freed
  // here.
  const bool encoded = IMG_SavePNG_RW(surface, rw, 1) == 0;
  SDL_FreeSurface(surface);
  if (!encoded) return Failure{IMG_GetError(), EIO};
  if (out.bytes.empty()) return Failure{"the PNG encoder wrote nothing", EIO};
  return std::move(out.bytes);
}

Result<> savePngAtomically(const PixelImage& img, const std::string& path) {
  const Result<std::string> png = encodePng(img);
  if (!png) return png.failure();
  return writeFileAtomically(path, *png);
}

Result<std::shared_ptr<PixelImage>> loadImageDefensively(const std::string& path, int maxSide) {
  // A maxSide of 0 or less asks for a 1 x 1 box.
  return decodePhotoFile(path, PhotoBox{std::max(maxSide, 1), std::max(maxSide, 1), true});
}

}  // namespace plat
