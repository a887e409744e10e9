#include "platform/render/sdl/fonts.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace plat {

namespace {

const char* const kFallbacks[] = {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

bool isFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A font name names a file in the fonts folder; anything path-like is not a name.
bool plainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

Fonts::Fonts(std::string contentDir) : contentDir_(std::move(contentDir)) { TTF_Init(); }

Fonts::~Fonts() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(*font);
  TTF_Quit();
}

std::string Fonts::fileFor(const std::string& name) {
  auto it = files_.find(name);
  if (it != files_.end()) return it->second;
  std::string own = contentDir_ + "/fonts/" + name + ".ttf";
  if (plainName(name) && isFile(own)) return files_[name] = own;
  // A stand-in is not kept: the content's own font may still arrive (a browser fetches it after
  // the first frame), and is taken from then on.
  std::string file;
  for (const char* f : kFallbacks)
    if (isFile(f)) {
      file = f;
      break;
    }
  if (warned_.insert(name).second)
    std::fprintf(stderr, "pebblelite: font '%s' not found, using %s\n", name.c_str(),
                 file.empty() ? "nothing" : file.c_str());
  return file;
}

Result<TTF_Font*> Fonts::open(const std::string& name, int pixelSize) {
  std::string file = fileFor(name);
  if (file.empty()) return Failure{"no font file for '" + name + "'", ENOENT};
  pixelSize = std::clamp(pixelSize, 1, 2048);
  auto key = std::make_pair(file, pixelSize);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
  const Result<TTF_Font*> font = opened ? Result<TTF_Font*>(opened)
                                        : Result<TTF_Font*>(Failure{TTF_GetError(), EILSEQ});
  if (!font) std::fprintf(stderr, "pebblelite: cannot open font %s: %s\n", file.c_str(), font.reason().c_str());
  open_.emplace(key, font);
  return font;
}

Point TtfTextMeasurer::measure(const std::string& font, float size, const std::string& text) {
  constexpr float kOversample = 2;
  const Result<TTF_Font*> opened = fonts_.open(font, static_cast<int>(std::lround(std::max(size, 0.5f) * kOversample)));
  // Measured as a font of that size would be, give or take, so layouts stay whole without one.
  if (!opened) return {0.6f * size * static_cast<float>(text.size()), 1.33f * size};
  TTF_Font* f = *opened;
  int w = 0, h = TTF_FontHeight(f);
  if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  return {static_cast<float>(w) / kOversample, static_cast<float>(h) / kOversample};
}

}  // namespace plat
