/*
 * Gives the leaf objects their boxes and setters and, for images, a finer hit test. Setters return
 * early when nothing differs; otherwise willChange comes before the fields are touched and changed
 * after, so the object is announced in its old state and then in its new one. Polyline::append
 * instead reports just the area of the new segment.
 */
#include "platform/display/shapes.h"

#include <algorithm>

#include "platform/display/damage.h"
#include "platform/display/image_sampler.h"
#include "platform/display/image_use.h"
#include "platform/media/photos/pixel_image.h"

namespace plat {

namespace {

TextMeasurer* measurer = nullptr;

// Pixels of an image count as solid for hit tests from this alpha on.
constexpr float kSolidAlpha = 0.5f;

// The box of a w x h object placed so its origin sits at the anchor.
Bounds anchoredBox(float w, float h, float ax, float ay) { return {-ax * w, -ay * h, (1 - ax) * w, (1 - ay) * h}; }

std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of é (C3 A9)
  // count once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// The pointer is kept but not owned, so it must stay valid until replaced; null brings back the
// estimate in measure. Text already made keeps its size until its string changes.
void setTextMeasurer(TextMeasurer* m) { measurer = m; }
TextMeasurer* textMeasurer() { return measurer; }

Image::Image(std::string path, float width, float height) : path_(std::move(path)), w_(width), h_(height) {
  noteImageUsed(path_);
}

Image::~Image() { noteImageUnused(path_); }

Image::Image(std::shared_ptr<const PixelImage> pixels, float width, float height)
    : pixels_(std::move(pixels)), w_(width), h_(height) {}

void Image::setSize(float w, float h) {
  if (w == w_ && h == h_) return;
  willChange();
  w_ = w;
  h_ = h;
  changed();
}

Bounds Image::localBounds() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

bool Image::hitTest(Point content) const {
  if (!DisplayObject::hitTest(content)) return false;
  if (!hitByAlpha_) return true;
  Point local = contentToLocal(content);
  Bounds b = localBounds();
  if (b.width() <= 0 || b.height() <= 0) return false;
  // For a box 200 wide centred on the origin, local x 50 gives u = (50 + 100) / 200 = 0.75, which
  // is column 48 of 64.
  float u = (local.x - b.xMin) / b.width(), v = (local.y - b.yMin) / b.height();
  if (pixels_) {
    if (pixels_->width <= 0 || pixels_->height <= 0) return false;
    // A point on the right edge gives u = 1, so column 64 of 64; the clamp brings it back to 63.
    int px = std::clamp(static_cast<int>(u * pixels_->width), 0, pixels_->width - 1);
    int py = std::clamp(static_cast<int>(v * pixels_->height), 0, pixels_->height - 1);
    return static_cast<float>(pixels_->at(px, py) & 0xFF) / 255.0f >= kSolidAlpha;
  }
  std::optional<float> a = sampleImageAlpha(path_, u, v);
  // When no alpha can be read, the box hit stands.
  return !a || *a >= kSolidAlpha;
}

void Shape::setFill(Color c) {
  if (c == fill_) return;
  willChange();
  fill_ = c;
  changed();
}

void Shape::setStroke(Color c, float width) {
  if (c == stroke_ && width == strokeWidth_) return;
  willChange();
  stroke_ = c;
  strokeWidth_ = width;
  changed();
}

Rect::Rect(float width, float height) : w_(width), h_(height) {}

void Rect::setSize(float w, float h) {
  if (w == w_ && h == h_) return;
  willChange();
  w_ = w;
  h_ = h;
  changed();
}

Bounds Rect::localBounds() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

RoundedRect::RoundedRect(float width, float height, float radius) : Rect(width, height), radius_(radius) {}

Circle::Circle(float radius) : r_(radius) {}

Bounds Circle::localBounds() const { return anchoredBox(2 * r_, 2 * r_, anchorX(), anchorY()); }

Polyline::Polyline(Point first, Point second) : points_{first, second} {}

// An append is drawn into a cached layer incrementally, so it does not rebuild the cache.
void Polyline::append(Point p) {
  // Copied, because push_back may move the storage a reference would point into.
  const Point last = points_.back();
  points_.push_back(p);
  const float h = width_ / 2;
  // With width 4, a segment from (0, 0) to (10, 5) damages (-2, -2) to (12, 7).
  damageLocal(*this, {std::min(last.x, p.x) - h, std::min(last.y, p.y) - h, std::max(last.x, p.x) + h,
                      std::max(last.y, p.y) + h});
  markFrameDirty();
}

void Polyline::setStroke(Color c, float width) {
  if (c == color_ && width == width_) return;
  willChange();
  color_ = c;
  width_ = width;
  changed();
}

Bounds Polyline::localBounds() const {
  // The constructor supplies two points, so points_[0] exists. The anchor plays no part in this
  // box.
  Bounds b{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const Point& p : points_) {
    b.xMin = std::min(b.xMin, p.x);
    b.yMin = std::min(b.yMin, p.y);
    b.xMax = std::max(b.xMax, p.x);
    b.yMax = std::max(b.yMax, p.y);
  }
  float h = width_ / 2;
  return {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
}

Text::Text(std::string text, std::string font, float size) : text_(std::move(text)), font_(std::move(font)), size_(size) {
  measure();
}

void Text::setText(std::string t) {
  if (t == text_) return;
  willChange();
  text_ = std::move(t);
  // Measured before changed, so that call finds the new size along with the new string.
  measure();
  changed();
}

void Text::setColor(Color c) {
  if (c == color_) return;
  willChange();
  color_ = c;
  changed();
}

void Text::measure() {
  if (measurer) {
    Point p = measurer->measure(font_, size_, text_);
    w_ = p.x;
    h_ = p.y;
  } else {
    // An estimate from the font size alone: three code points at size 20 come to 36 by 26.6.
    w_ = 0.6f * size_ * static_cast<float>(codePoints(text_));
    h_ = 1.33f * size_;
  }
}

Bounds Text::localBounds() const { return anchoredBox(w_, h_, anchorX(), anchorY()); }

}  // namespace plat
