/*
 * Turns image paths and in-memory pixels into SDL textures and accounts for their bytes. A path is
 * resolved to a file, entered as pending and handed to the decoder; collect or finishDecodes later
 * lands the result as a texture or the placeholder, and image returns nothing until then. endFrame
 * frees what is no longer needed and moves the frame counter that ages entries. For a change of
 * renderer, detach drops the textures but keeps the file entries, and attach fills them again.
 */
#include "platform/render/sdl/texture_cache.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace plat {

namespace {

bool isFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string highResName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, not an extension: "a.b/c" becomes "a.b/c@2x".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

namespace {

// The file an image path is drawn from: its "@2x" file on a high-density screen, when there is one.
std::string chosenFile(const Folders& folders, const std::string& path, bool highRes) {
  const std::string high = folders.resolve(highResName(path));
  return highRes && isFile(high) ? high : folders.resolve(path);
}

}  // namespace

void prefetchImageFolder(const Folders& folders, const std::string& folder, bool highRes) {
  std::vector<std::pair<std::uintmax_t, std::string>> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folders.resolve(folder), ec)) {
    const std::string name = entry.path().filename().string();
    // The "@2x" files are skipped because chosenFile reaches them from the plain name; listing
    // both would ask for the same file twice.
    if (!entry.is_regular_file(ec) || !name.ends_with(".png") || name.ends_with("@2x.png")) continue;
    const std::string file = chosenFile(folders, entry.path().string(), highRes);
    files.emplace_back(std::filesystem::file_size(file, ec), file);
  }
  // The largest first: the last to land is then a small one, on whichever worker frees first.
  std::sort(files.begin(), files.end(), std::greater<>());
  for (const auto& [bytes, file] : files) ImageDecoder::prefetch(file);
}

void TextureCache::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

TextureCache::TextureCache(SDL_Renderer* renderer, std::string contentDir, std::size_t idleBudgetBytes)
    : renderer_(renderer), idleBudget_(idleBudgetBytes) {
  folders_.content = std::move(contentDir);
}

TextureCache::~TextureCache() {
  for (auto& [file, e] : files_) release(e);
}

// The answer is remembered per path and density, so the disk is looked at once; a file that
// appears later is not noticed.
std::string TextureCache::chooseFile(const std::string& path, bool highRes) {
  auto key = std::make_pair(path, highRes);
  auto it = chosen_.find(key);
  if (it != chosen_.end()) return it->second;
  const std::string file = chosenFile(folders_, path, highRes);
  chosen_[key] = file;
  return file;
}

SDL_Texture* TextureCache::placeholder() {
  if (placeholder_) return placeholder_.get();
  // A magenta and grey checker nobody mistakes for art.
  std::vector<Uint32> px(8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px[static_cast<std::size_t>(y * 8 + x)] = ((x / 2 + y / 2) % 2) ? 0xFF00FFFF : 0x808080FF;
  placeholder_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 8, 8));
  if (placeholder_) {
    SDL_UpdateTexture(placeholder_.get(), nullptr, px.data(), 8 * 4);
    SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(placeholder_.get(), SDL_ScaleModeNearest);
  }
  return placeholder_.get();
}

// The callback runs while the texture still exists, so whoever keeps things by its pointer can let
// go of them first.
void TextureCache::destroy(OwnedTexture& t) {
  if (onDestroy_) onDestroy_(t.get());
  t.reset();
}

// Entries showing the placeholder own no texture and count no bytes, so releasing one leaves the
// shared checker alone.
void TextureCache::release(FileEntry& e) {
  if (e.owned) destroy(e.owned);
  bytes_ -= e.bytes;
  e.tex = {};
  e.bytes = 0;
  e.kept.reset();
}

void TextureCache::request(const std::string& path, bool highRes) {
  std::string file = chooseFile(path, highRes);
  if (files_.count(file)) return;
  FileEntry e;
  e.path = path;
  // Compared with the plain file, since a high-density request may have fallen back to it; only a
  // real "@2x" file has its size halved.
  e.highResFile = file != folders_.resolve(path);
  e.lastUsed = frame_;
  // The entry goes in before the decode is asked for: land drops any result whose file has no
  // pending entry.
  files_.emplace(file, std::move(e));
  decoder_.request(file);
}

void TextureCache::use(const std::string& path, bool highRes) {
  if (++users_[path] == 1) request(path, highRes);
}

void TextureCache::unuse(const std::string& path) {
  auto it = users_.find(path);
  // At zero the path is removed altogether, because endFrame tests whether it is present, not its
  // count. The texture stays until endFrame needs the room.
  if (it != users_.end() && --it->second <= 0) users_.erase(it);
}

const ImageTexture* TextureCache::image(const std::string& path, bool highRes) {
  auto it = files_.find(chooseFile(path, highRes));
  if (it == files_.end()) {
    request(path, highRes);
    return nullptr;
  }
  it->second.lastUsed = frame_;
  return it->second.pending ? nullptr : &it->second.tex;
}

void TextureCache::land(ImageDecoder::Decoded& d) {
  auto it = files_.find(d.file);
  // Takes ownership before the early return, so the pixels of an unwanted file are freed too.
  Surface s(d.surface.valueOr(nullptr));
  if (it == files_.end() || !it->second.pending) return;  // let go of while it was being decoded
  FileEntry& e = it->second;
  // Cleared even when the texture fails, so a missing file settles on the placeholder and is not
  // decoded again at every request.
  e.pending = false;
  if (!makeTexture(e, s.get())) {
    if (reported_.insert(e.path).second)
      std::fprintf(stderr, "pebblelite: missing image %s (%s)\n", e.path.c_str(),
                   s ? SDL_GetError() : d.surface.reason().c_str());
    e.tex = {placeholder(), 0, 0, true};
  }
  if (keepSurfaces_) e.kept = std::move(s);
}

bool TextureCache::makeTexture(FileEntry& e, SDL_Surface* s) {
  OwnedTexture t(s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr);
  if (!t) return false;
  // A 200 x 100 "@2x" file is reported as 100 x 50, the size its plain file would have.
  float div = e.highResFile ? 2.0f : 1.0f;
  e.tex = {t.get(), static_cast<float>(s->w) / div, static_cast<float>(s->h) / div, false};
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  e.bytes = textureBytes(t.get());
  e.owned = std::move(t);
  bytes_ += e.bytes;
  return true;
}

void TextureCache::detach() {
  for (auto& [file, e] : files_) {
    if (e.owned) destroy(e.owned);
    bytes_ -= e.bytes;
    e.bytes = 0;
    e.tex.texture = nullptr;
  }
  for (auto& [key, p] : pixels_) {
    bytes_ -= p.bytes;
    destroy(p.texture);
  }
  pixels_.clear();
  placeholder_.reset();
  renderer_ = nullptr;
}

void TextureCache::attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  keepSurfaces_ = false;
  for (auto& [file, e] : files_) {
    // Its decode is still under way, and land will make the texture with the new renderer.
    if (e.pending) continue;
    // Moved out of the entry, so the pixels are freed as soon as their texture is made. Without a
    // texture the file goes back to pending.
    const Surface s = std::move(e.kept);
    if (s && makeTexture(e, s.get())) continue;
    e.tex = {};
    e.pending = true;
    decoder_.request(file);
  }
}

void TextureCache::collect() {
  for (ImageDecoder::Decoded& d : decoder_.takeDone()) land(d);
}

void TextureCache::finishDecodes() {
  for (ImageDecoder::Decoded& d : decoder_.takeAll()) land(d);
}

SDL_Texture* TextureCache::pixels(const std::shared_ptr<const PixelImage>& img) {
  // SDL reads width times height pixels from the buffer, so a shorter one would be read past its
  // end.
  if (!img || img->width <= 0 || img->height <= 0 ||
      img->rgba.size() < static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height))
    return placeholder();
  auto it = pixels_.find(img.get());
  // The same address may belong to a newer image once the old one is gone.
  if (it != pixels_.end() && it->second.source.lock() == img) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  if (it != pixels_.end()) {
    bytes_ -= it->second.bytes;
    destroy(it->second.texture);
    pixels_.erase(it);
  }
  OwnedTexture t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, img->width, img->height));
  if (!t) return placeholder();
  SDL_UpdateTexture(t.get(), nullptr, img->rgba.data(), img->width * 4);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  SDL_Texture* shown = t.get();
  PixelEntry e{img, std::move(t), textureBytes(shown), frame_};
  bytes_ += e.bytes;
  pixels_.emplace(img.get(), std::move(e));
  return shown;
}

void TextureCache::endFrame() {
  for (auto it = pixels_.begin(); it != pixels_.end();) {
    if (it->second.source.expired()) {
      bytes_ -= it->second.bytes;
      destroy(it->second.texture);
      it = pixels_.erase(it);
    } else {
      ++it;
    }
  }
  // Files no live object uses, and not drawn this frame, may stay only within the idle budget.
  auto idle = [&](const FileEntry& e) {
    // A file drawn this frame has lastUsed equal to frame_, so it is spared even when no object
    // uses it.
    return !e.pending && e.lastUsed < frame_ && !users_.count(e.path);
  };
  std::size_t idleBytes = 0;
  for (const auto& [file, e] : files_)
    if (idle(e)) idleBytes += e.bytes;
  // With a budget of 32 MB and idle files of 20, 10 and 8 MB, the total of 38 is over; if the 20
  // was drawn longest ago it goes, and 18 remain.
  while (idleBytes > idleBudget_) {
    auto oldest = files_.end();
    // Entries without bytes, such as missing files, are passed over: dropping them would free
    // nothing.
    for (auto it = files_.begin(); it != files_.end(); ++it)
      if (idle(it->second) && it->second.bytes > 0 &&
          (oldest == files_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == files_.end()) break;
    idleBytes -= oldest->second.bytes;
    // Released before erasing, or bytes_ would go on counting the texture and onDestroy_ would not
    // hear of it.
    release(oldest->second);
    files_.erase(oldest);
  }
  ++frame_;
}

RenderStats TextureCache::stats() const {
  RenderStats st;
  st.textureBytes = bytes_;
  for (const auto& [file, e] : files_) {
    // Files that fell back to the placeholder count as neither pending nor held.
    if (e.pending) ++st.pendingDecodes;
    else if (!e.tex.placeholder) ++st.fileTextures;
  }
  st.pixelTextures = pixels_.size();
  return st;
}

}  // namespace plat
