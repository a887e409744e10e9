#pragma once
// Fonts by name: "PebbleType" is <content>/fonts/PebbleType.ttf, with system fallbacks; and the
// text measurer the display list asks for text sizes in content units.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/display/shapes.h"
#include "platform/system/result.h"

typedef struct _TTF_Font TTF_Font;

namespace plat {

class Fonts {
 public:
  explicit Fonts(std::string contentDir);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  // The font at a pixel size; fails when neither it nor any fallback opens. Drawing and measuring
  // ask for it again and again: each font that does not open is named on stderr once, here.
  Result<TTF_Font*> open(const std::string& name, int pixelSize);
  // The file a font name stands for (the first that exists of its own file and the fallbacks).
  std::string fileFor(const std::string& name);

 private:
  std::string contentDir_;
  std::map<std::string, std::string> files_;  // the content's own fonts, once found
  std::set<std::string> warned_;              // names already said to be missing
  std::map<std::pair<std::string, int>, Result<TTF_Font*>> open_;
};

// Measures with SDL_ttf at twice the content size, so half-unit sizes are honoured.
class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(std::string contentDir) : fonts_(std::move(contentDir)) {}
  Point measure(const std::string& font, float size, const std::string& text) override;

 private:
  Fonts fonts_;
};

}  // namespace plat
