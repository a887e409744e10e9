#pragma once
// Leaf display objects: images, rectangles, circles, polylines, text.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace plat {

struct PixelImage;

// An image file "content/image/..." drawn at a size in content units; the renderer picks
// the "@2x" file where the content scale asks for it. An image can also show pixels in memory.
class Image : public DisplayObject {
 public:
  Image(std::string path, float width, float height);
  Image(std::shared_ptr<const PixelImage> pixels, float width, float height);
  ~Image() override;
  Kind kind() const override { return Kind::Image; }
  const std::string& path() const { return path_; }
  const std::shared_ptr<const PixelImage>& pixels() const { return pixels_; }
  float width() const { return w_; }
  float height() const { return h_; }
  void setSize(float w, float h);
  Bounds localBounds() const override;
  // Samples the image's own alpha for hit tests when set (for line drawings with holes).
  void setHitByAlpha(bool on) { hitByAlpha_ = on; }
  bool hitByAlpha() const { return hitByAlpha_; }
  bool hitTest(Point content) const override;

 private:
  std::string path_;
  std::shared_ptr<const PixelImage> pixels_;
  float w_, h_;
  bool hitByAlpha_ = false;
};

// Filled shapes share a fill and an optional stroke.
class Shape : public DisplayObject {
 public:
  const Color& fill() const { return fill_; }
  void setFill(Color c);
  const Color& strokeColor() const { return stroke_; }
  float strokeWidth() const { return strokeWidth_; }
  void setStroke(Color c, float width);

 private:
  Color fill_{1, 1, 1, 1};
  Color stroke_{0, 0, 0, 1};
  float strokeWidth_ = 0;
};

class Rect : public Shape {
 public:
  Rect(float width, float height);
  Kind kind() const override { return Kind::Rect; }
  float width() const { return w_; }
  float height() const { return h_; }
  void setSize(float w, float h);
  Bounds localBounds() const override;

 private:
  float w_, h_;
};

class RoundedRect : public Rect {
 public:
  RoundedRect(float width, float height, float radius);
  Kind kind() const override { return Kind::RoundedRect; }
  float radius() const { return radius_; }

 private:
  float radius_;
};

class Circle : public Shape {
 public:
  explicit Circle(float radius);
  Kind kind() const override { return Kind::Circle; }
  float radius() const { return r_; }
  Bounds localBounds() const override;

 private:
  float r_;
};

// A line through points in local coordinates; points can be appended.
class Polyline : public DisplayObject {
 public:
  Polyline(Point first, Point second);
  Kind kind() const override { return Kind::Polyline; }
  void append(Point p);
  const std::vector<Point>& points() const { return points_; }
  const Color& color() const { return color_; }
  float width() const { return width_; }
  void setStroke(Color c, float width);
  Bounds localBounds() const override;
  // How many points the renderer has already drawn into a cached layer.
  std::size_t drawnPoints = 0;

 private:
  std::vector<Point> points_;
  Color color_{0, 0, 0, 1};
  float width_ = 1;
};

// One line of text in a named font ("PebbleType" maps to a file under the content folder).
class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, float size);
  Kind kind() const override { return Kind::Text; }
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& font() const { return font_; }
  float size() const { return size_; }
  const Color& color() const { return color_; }
  void setColor(Color c);
  // Rendered width and height in content units.
  float width() const { return w_; }
  float height() const { return h_; }
  Bounds localBounds() const override;

 private:
  void measure();
  std::string text_, font_;
  float size_;
  float w_ = 0, h_ = 0;
  Color color_{0, 0, 0, 1};
};

// Measures text in content units; the runtime installs the real one (SDL_ttf), tests may too.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual Point measure(const std::string& font, float size, const std::string& text) = 0;
};
void setTextMeasurer(TextMeasurer* m);
TextMeasurer* textMeasurer();

}  // namespace plat
