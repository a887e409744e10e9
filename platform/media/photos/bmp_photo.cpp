// BMP through SDL, decoded whole: nobody's phone saves one, so no faster road is worth having.
#include <SDL.h>

#include <cerrno>

#include "platform/media/photos/photo_formats.h"

namespace plat {

Result<PixelImage> decodeBmpPhoto(const std::string& bytes, const ImageHeader& header, const PhotoBox& box,
                                  const DecodeBudget& budget) {
  // SDL holds the picture as read and again as converted, then the shrunk one.
  const PhotoBox shown = fitInto(static_cast<int>(header.width), static_cast<int>(header.height), box);
  if (!DecodeBudget::fits(static_cast<double>(header.width) * header.height * 8 + static_cast<double>(shown.width) * shown.height * 4))
    return DecodeBudget::tooLarge();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!decoded) return Failure{SDL_GetError(), EILSEQ};
  SDL_Surface* rgba = nullptr;
  if (decoded->w == header.width && decoded->h == header.height)
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);  // R, G, B, A bytes in memory
  const bool sizeAsSaid = decoded->w == header.width && decoded->h == header.height;
  SDL_FreeSurface(decoded);
  if (!sizeAsSaid) return Failure{"its picture and its header disagree on its size", EILSEQ};
  if (!rgba) return Failure{SDL_GetError(), ENOMEM};
  const PhotoBox size = fitInto(rgba->w, rgba->h, box);
  SDL_LockSurface(rgba);
  Result<PixelImage> img = shrinkRows(static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h,
                                      static_cast<std::size_t>(rgba->pitch), 4, size.width, size.height, budget);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace plat
