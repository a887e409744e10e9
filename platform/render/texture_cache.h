#pragma once
// Image textures by resolved file, with the "@2x" rule, a placeholder for missing files,
// textures for pixels in memory, and eviction of textures no frame has used for a while.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/media/pixel_image.h"
#include "platform/system/system.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct ImageTexture {
  SDL_Texture* texture = nullptr;
  float width1x = 0, height1x = 0;  // the 1x file's pixel size (a @2x file counts half)
  bool placeholder = false;
};

// "a/b.png" -> "a/b@2x.png"
std::string highResName(const std::string& path);

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::string contentDir, std::size_t budgetBytes = 256u << 20);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  // The texture for an image path; the placeholder (logged once) when the file does not load.
  const ImageTexture& image(const std::string& path, bool highRes);
  SDL_Texture* pixels(const std::shared_ptr<const PixelImage>& img);
  // Frees what is over the budget, least recently used first; textures used this frame stay.
  void endFrame();

 private:
  struct FileEntry {
    ImageTexture tex;
    std::size_t bytes = 0;
    unsigned long lastUsed = 0;
  };
  struct PixelEntry {
    std::weak_ptr<const PixelImage> source;
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    unsigned long lastUsed = 0;
  };
  std::string chooseFile(const std::string& path, bool highRes);
  SDL_Texture* placeholder();

  SDL_Renderer* renderer_;
  Folders folders_;
  std::size_t budget_, bytes_ = 0;
  unsigned long frame_ = 1;
  std::map<std::pair<std::string, bool>, std::string> chosen_;
  std::map<std::string, FileEntry> files_;
  std::map<const PixelImage*, PixelEntry> pixels_;
  std::set<std::string> reported_;
  SDL_Texture* placeholder_ = nullptr;
};

}  // namespace plat
