#pragma once
// Image textures by resolved file, with the "@2x" rule, a placeholder for missing files and
// textures for pixels in memory. Files are decoded off the event thread: a file asked for is not
// drawn until it has landed. Textures of files a live object uses stay; the others are kept only
// within a small budget, the least recently drawn freed first.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/media/photos/pixel_image.h"
#include "platform/render/sdl/image_decoder.h"
#include "platform/render/sdl/owned_texture.h"
#include "platform/render/renderer.h"
#include "platform/system/system.h"

namespace plat {

// What a file is drawn with; the texture is the cache's.
struct ImageTexture {
  SDL_Texture* texture = nullptr;
  float width1x = 0, height1x = 0;  // the 1x file's pixel size (a @2x file counts half)
  bool placeholder = false;
};

// "a/b.png" -> "a/b@2x.png"
std::string highResName(const std::string& path);

// Starts decoding every PNG image in a content folder ("content/image/menu"), each file chosen as
// the cache chooses it (its "@2x" file when highRes and there is one), before a screen asks.
void prefetchImageFolder(const Folders& folders, const std::string& folder, bool highRes);

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string contentDir, std::size_t idleBudgetBytes = 32u << 20);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Told of every texture just before it is destroyed.
  void onDestroy(std::function<void(SDL_Texture*)> f) { onDestroy_ = std::move(f); }
  // A live object took or dropped an image path; the first use starts its decoding.
  void use(const std::string& path, bool highRes);
  void unuse(const std::string& path);
  // The texture for an image path; nullptr while it is being decoded; the placeholder (logged
  // once) when the file does not load.
  const ImageTexture* image(const std::string& path, bool highRes);
  SDL_Texture* pixels(const std::shared_ptr<const PixelImage>& img);
  // Makes textures of the files decoded so far.
  void collect();
  // Waits for every file being decoded and makes its texture.
  void finishDecodes();
  // Frees textures of pixels that are gone, and of files no one uses beyond the idle budget.
  void endFrame();
  // From now on each decoded file's pixels are kept beside its texture, for a renderer that
  // takes these images over (attach).
  void keepSurfaces() { keepSurfaces_ = true; }
  // Every texture goes, ahead of the renderer they were made with; what is known of each file
  // stays.
  void detach();
  // Textures again, made with `renderer` from the kept pixels; a file without them is decoded
  // again. Pixels are no longer kept.
  void attach(SDL_Renderer* renderer);
  // Bytes of every texture held now.
  std::size_t bytes() const { return bytes_; }
  // The file and pixel textures held, and their bytes.
  RenderStats stats() const;

 private:
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
  };
  using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
  struct FileEntry {
    ImageTexture tex;
    OwnedTexture owned;  // tex's texture, unless that is the shared placeholder
    Surface kept;        // its decoded pixels, while surfaces are kept
    std::string path;  // the image path it was asked for
    bool highResFile = false;
    bool pending = true;
    std::size_t bytes = 0;
    unsigned long lastUsed = 0;
  };
  struct PixelEntry {
    std::weak_ptr<const PixelImage> source;
    OwnedTexture texture;
    std::size_t bytes = 0;
    unsigned long lastUsed = 0;
  };
  std::string chooseFile(const std::string& path, bool highRes);
  void request(const std::string& path, bool highRes);
  void land(ImageDecoder::Decoded& d);
  bool makeTexture(FileEntry& e, SDL_Surface* s);
  void release(FileEntry& e);
  SDL_Texture* placeholder();

  SDL_Renderer* renderer_;
  Folders folders_;
  std::size_t idleBudget_, bytes_ = 0;
  bool keepSurfaces_ = false;
  unsigned long frame_ = 1;
  std::map<std::pair<std::string, bool>, std::string> chosen_;
  std::map<std::string, FileEntry> files_;
  std::map<std::string, int> users_;  // live objects per image path
  std::map<const PixelImage*, PixelEntry> pixels_;
  std::set<std::string> reported_;
  OwnedTexture placeholder_;
  std::function<void(SDL_Texture*)> onDestroy_;
  void destroy(OwnedTexture& t);
  ImageDecoder decoder_;  // last: its workers stop before anything they hand over is gone
};

}  // namespace plat
