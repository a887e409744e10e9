#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/damage.h"
#include "platform/display/group.h"
#include "platform/display/image_sampler.h"
#include "platform/display/image_use.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "platform/render/affine.h"
#include "platform/render/damage_region.h"
#include "platform/render/sdl/fonts.h"
#include "platform/render/sdl/frame_presenter.h"
#include "platform/render/sdl/gl_driver_pin.h"
#include "platform/render/sdl/group_caches.h"
#include "platform/render/sdl/image_decoder.h"
#include "platform/render/sdl/owned_texture.h"
#include "platform/render/sdl/render_targets.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl/shape_batch.h"
#include "platform/render/sdl/software_gl.h"
#include "platform/render/sdl/stretched_copies.h"
#include "platform/render/tessellate.h"
#include "platform/render/sdl/texture_cache.h"
#include "platform/system/heap.h"
#include "platform/system/window_manager.h"

namespace plat {

namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect outward(const Bounds& b) {
  int x0 = static_cast<int>(std::floor(b.xMin)), y0 = static_cast<int>(std::floor(b.yMin));
  int x1 = static_cast<int>(std::ceil(b.xMax)), y1 = static_cast<int>(std::ceil(b.yMax));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int largestTextureSide(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  return info.max_texture_width > 0 ? std::min(info.max_texture_width, info.max_texture_height) : 16384;
}

struct WindowFree {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// Shared by a renderer and the one it hands over to.
using SharedWindow = std::shared_ptr<SDL_Window>;

SDL_Renderer* createSdlRenderer(SDL_Window* window, int index, bool headless);
int softwareDriverIndex();

class SdlRenderer final : public Renderer, public DestroyListener, public ImageUseListener, GroupCaches::Painter {
 public:
  // `textures`, when given, are those of the renderer before this one on the window; `next` is
  // the driver index this one hands over to after the first frame, or -1.
  SdlRenderer(SharedWindow window, SDL_Renderer* renderer, const RendererOptions& o, std::string driver,
              std::unique_ptr<TextureCache> textures = nullptr, int next = -1)
      : window_(std::move(window)), r_(renderer), options_(o), fullRedraw_(o.fullRedraw), driver_(std::move(driver)),
        next_(next), textures_(std::move(textures)), stretched_(renderer), fonts_(o.contentDir) {
    if (textures_)
      textures_->attach(renderer);
    else
      textures_ = std::make_unique<TextureCache>(renderer, o.contentDir, o.idleTextureBytes);
    if (next_ >= 0) textures_->keepSurfaces();
    textures_->onDestroy([this](SDL_Texture* t) { stretched_.forget(t); });
    vp_ = computeViewport(o.viewport.contentWidth, o.viewport.contentHeight, o.viewport.scaling,
                          o.viewport.pixelWidth, o.viewport.pixelHeight);
    maskBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultiplied_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    frame_ = makeFramePresenter(window_.get(), r_, driver_, o.headless, vp_.pixelWidth, vp_.pixelHeight);
    if (OwnedTexture probe = makeTargetTexture(r_, 1, 1))
      customBlend_ = SDL_SetTextureBlendMode(probe.get(), maskBlend_) == 0 &&
                     SDL_SetTextureBlendMode(probe.get(), premultiplied_) == 0;
    addDestroyListener(this);
    addImageUseListener(this);
  }

  ~SdlRenderer() override {
    removeImageUseListener(this);
    removeDestroyListener(this);
    textures_.reset();  // its textures go before the renderer they were made with
    releaseSdlRenderer();
  }

  std::unique_ptr<Renderer> handOver() override {
    if (next_ < 0) return nullptr;
    // A window takes one renderer at a time: this one's goes first, its images kept.
    std::unique_ptr<TextureCache> textures = std::move(textures_);
    textures->detach();
    releaseSdlRenderer();
    SDL_RendererInfo info{};
    SDL_GetRenderDriverInfo(next_, &info);
    std::string name = info.name;
    SDL_Renderer* r = createSdlRenderer(window_.get(), next_, false);
    if (!r) {
      std::fprintf(stderr, "pebblelite: renderer %s unavailable: %s; %s stays\n", name.c_str(), SDL_GetError(),
                   driver_.c_str());
      name = driver_;
      r = createSdlRenderer(window_.get(), softwareDriverIndex(), false);
    }
    if (!r) {
      std::fprintf(stderr, "pebblelite: no renderer can be made again: %s; the screen stays as it is\n", SDL_GetError());
      textures_ = std::move(textures);
      return nullptr;
    }
    pinGlDriver();
    RendererOptions o = options_;
    SDL_GetRendererOutputSize(r, &o.viewport.pixelWidth, &o.viewport.pixelHeight);
    return std::make_unique<SdlRenderer>(window_, r, o, name, std::move(textures));
  }

  void draw(const Group& stage) override {
    if (!frame_ || !frame_->ready()) return;  // no frame, or handed over with nothing to hand to
    textures_->collect();
    lastStage_ = stage.serial();
    skipped_ = 0;
    ++frameCount_;
    const std::vector<PixelBox> boxes = damagedBoxes(stage);
    const Affine toPixels = Affine::scaleOffset(vp_.scale, vp_.offsetX, vp_.offsetY);
    targets_.push(frame_->target(), vp_.pixelWidth, vp_.pixelHeight);
    redrawnPixels_ = 0;
    std::vector<SDL_Rect> changed;
    for (const PixelBox& b : boxes) {
      // Each box is cleared and everything that meets it drawn again, clipped to it: the same
      // pixels a whole redraw gives there.
      redrawnPixels_ += static_cast<std::size_t>(b.area());
      const SDL_Rect box{b.x, b.y, b.w, b.h};
      changed.push_back(box);
      const bool whole = b.x == 0 && b.y == 0 && b.w == vp_.pixelWidth && b.h == vp_.pixelHeight;
      targets_.setClip(whole ? nullptr : &box);  // shapes still batched go first, inside the last box
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      if (whole)
        SDL_RenderClear(r_);
      else
        SDL_RenderFillRect(r_, &box);
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
      drawObject(stage, toPixels, 1);
    }
    targets_.pop();
    frame_->present(changed);
    textures_->endFrame();
    dropUnusedScratch();
    stretched_.dropUnused(frameCount_);
    giveBackFreedMemory();
    clearFrameDirty();
    // Images still being decoded come in a later frame, as soon as they land.
    if (skipped_ > 0) markFrameDirty();
  }

  Result<PixelImage> readPixels() override {
    completeFrame();
    return read({0, 0, vp_.pixelWidth, vp_.pixelHeight});
  }

  Result<PixelImage> capture(Bounds contentRect) override {
    completeFrame();
    Point a = vp_.toPixels({contentRect.xMin, contentRect.yMin});
    Point b = vp_.toPixels({contentRect.xMax, contentRect.yMax});
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    SDL_Rect rect = intersect({x0, y0, x1 - x0, y1 - y0}, {0, 0, vp_.pixelWidth, vp_.pixelHeight});
    if (rect.w <= 0 || rect.h <= 0) return Failure{"the rectangle is off the screen", EINVAL};
    return read(rect);
  }

  const Viewport& viewport() const override { return vp_; }

  void resize(int pixelWidth, int pixelHeight) override {
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    if (pixelWidth == vp_.pixelWidth && pixelHeight == vp_.pixelHeight) return;
    vp_ = computeViewport(vp_.contentWidth, vp_.contentHeight, vp_.scaling, pixelWidth, pixelHeight);
    caches_.clear();
    scratch_.clear();
    if (frame_) frame_->resize(vp_.pixelWidth, vp_.pixelHeight);
    redrawWhole();
    markFrameDirty();
  }

  void redrawWhole() override { wholeNext_ = true; }

  std::string driverName() const override { return driver_; }
  int maxTextureSide() const override { return maxTexture_; }

  RenderStats stats() const override {
    RenderStats st = textures_->stats();
    for (const auto& [serial, t] : texts_) st.textureBytes += textureBytes(t.texture.get());
    st.textureBytes += caches_.bytes();
    for (const auto& s : scratch_) st.textureBytes += textureBytes(s.texture.get());
    if (frame_) st.textureBytes += frame_->bytes();
    st.textTextures = texts_.size();
    st.groupCaches = caches_.size();
    st.scratchLayers = scratch_.size();
    st.textureBytes += stretched_.bytes();
    st.redrawnPixels = redrawnPixels_;
    return st;
  }

  bool decodingImages() override {
    textures_->collect();
    return textures_->stats().pendingDecodes > 0;
  }

  void imageUsed(const std::string& path) override { textures_->use(path, vp_.highRes()); }
  void imageUnused(const std::string& path) override { textures_->unuse(path); }

  void objectDestroyed(const DisplayObject& obj) override {
    if (auto it = texts_.find(obj.serial()); it != texts_.end()) {
      stretched_.forget(it->second.texture.get());
      texts_.erase(it);
    }
    caches_.erase(obj.serial());
  }

 private:
  struct Scratch {
    OwnedTexture texture;
    int w, h;
    bool inUse;
    unsigned long lastUsed;
  };
  struct TextTexture {
    std::string text, font;
    int pixelSize = 0;
    OwnedTexture texture;
  };

  // What this frame redraws: the stage's damage, what the last frame left out, or everything.
  std::vector<PixelBox> damagedBoxes(const Group& stage) {
    DamageRegion region(vp_.pixelWidth, vp_.pixelHeight);
    const Damage damage = takeDamage(stage);  // taken every frame, so none piles up
    if (damage.all || fullRedraw_ || wholeNext_) region.addWhole();
    wholeNext_ = false;
    for (const Bounds& b : damage.boxes) {
      const Point p0 = vp_.toPixels({b.xMin, b.yMin}), p1 = vp_.toPixels({b.xMax, b.yMax});
      region.add({p0.x, p0.y, p1.x, p1.y});
    }
    for (const Bounds& b : carried_) region.add(b);
    carried_.clear();
    return region.take();
  }

  // Something left out of this frame (an image still decoding) is drawn where it lands, later.
  void carry(const Bounds& pixels) {
    if (!caches_.filling()) carried_.push_back(pixels);
  }

  // Leaves (and scroll views, which clip to their window) wholly outside the clip show nothing
  // there; groups are looked into, as their children may reach further than their own box.
  bool outsideClip(const DisplayObject& o, const Affine& m) const {
    if (o.kind() == Kind::Group || o.kind() == Kind::Slider) return false;
    SDL_Rect box = outward(m.box(o.kind() == Kind::ScrollView ? o.localBounds() : drawnLocalBox(o)));
    box = {box.x - DamageRegion::kMargin, box.y - DamageRegion::kMargin, box.w + 2 * DamageRegion::kMargin,
           box.h + 2 * DamageRegion::kMargin};
    const SDL_Rect clip = targets_.clip();
    return !SDL_HasIntersection(&box, &clip);
  }

  // A frame read back shows every image: what was still being decoded is waited for, and the
  // frame drawn again.
  void completeFrame() {
    for (int tries = 0; skipped_ > 0 && tries < 3; ++tries) {
      textures_->finishDecodes();
      const auto* stage = dynamic_cast<const Group*>(liveObject(lastStage_));
      if (!stage) return;
      draw(*stage);
    }
  }

  // Textures live in the heap (Mesa's and SDL's): once a screen's have gone, the memory they
  // held goes back to the system instead of staying with the process for the next screen.
  void giveBackFreedMemory() {
    constexpr std::size_t kWorthTrimming = 4u << 20;
    const std::size_t held = stats().textureBytes;
    heldSinceTrim_ = std::max(heldSinceTrim_, held);
    if (heldSinceTrim_ - held < kWorthTrimming) return;
    returnFreedMemory();
    heldSinceTrim_ = held;
  }

  // Layers of a size no frame has needed for a while (a mask inside a cache since rebuilt) go.
  void dropUnusedScratch() {
    constexpr unsigned long kKeepFrames = 120;
    for (auto it = scratch_.begin(); it != scratch_.end();) {
      if (!it->inUse && frameCount_ - it->lastUsed > kKeepFrames) {
        it = scratch_.erase(it);
      } else {
        ++it;
      }
    }
  }

  Result<PixelImage> read(const SDL_Rect& rect) {
    if (!frame_ || !frame_->ready()) return Failure{"no frame has been kept to read", EIO};
    batch_.flush(r_);
    PixelImage img;
    img.width = rect.w;
    img.height = rect.h;
    img.rgba.resize(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
    SDL_SetRenderTarget(r_, frame_->target());
    int rc = SDL_RenderReadPixels(r_, &rect, SDL_PIXELFORMAT_RGBA8888, img.rgba.data(), rect.w * 4);
    const Failure unread = rc != 0 ? Failure{SDL_GetError(), EIO} : Failure{};
    SDL_SetRenderTarget(r_, targets_.empty() ? nullptr : targets_.back().texture);
    if (rc != 0) return unread;
    return img;
  }

  Scratch* acquireScratch(int w, int h) {
    for (auto& s : scratch_)
      if (!s.inUse && s.w == w && s.h == h) {
        s.inUse = true;
        s.lastUsed = frameCount_;
        return &s;
      }
    OwnedTexture t = makeTargetTexture(r_, w, h);
    if (!t) return nullptr;
    scratch_.push_back({std::move(t), w, h, true, frameCount_});
    return &scratch_.back();
  }

  void drawObject(const DisplayObject& o, const Affine& parent, float parentAlpha) {
    if (!o.isVisible()) return;
    float alpha = parentAlpha * o.alpha();
    if (alpha <= 0) return;  // still takes taps, but shows nothing
    Affine m = parent * Affine::of(o);
    if (outsideClip(o, m)) return;
    if (o.mask())
      drawMasked(o, m, alpha);
    else
      drawContent(o, m, alpha);
  }

  void drawContent(const DisplayObject& o, const Affine& m, float alpha) {
    switch (o.kind()) {
      case Kind::Group:
      case Kind::Slider: {
        const auto& g = static_cast<const Group&>(o);
        if (g.cacheAsBitmap() && drawCached(g, m, alpha)) return;
        drawChildren(g, m, alpha);
        return;
      }
      case Kind::ScrollView: {
        const auto& sv = static_cast<const ScrollView&>(o);
        auto old = targets_.narrowClip(outward(m.box(sv.localBounds())));
        drawChildren(sv, m, alpha);
        targets_.restoreClip(old);
        return;
      }
      case Kind::Image: drawImage(static_cast<const Image&>(o), m, alpha); return;
      case Kind::Rect:
      case Kind::RoundedRect:
      case Kind::Circle: drawShape(static_cast<const Shape&>(o), m, alpha); return;
      case Kind::Polyline: {
        const auto& line = static_cast<const Polyline&>(o);
        caches_.noteLine(line, m, alpha);
        drawLine(line, m, alpha, 0);
        return;
      }
      case Kind::Text: drawText(static_cast<const Text&>(o), m, alpha); return;
    }
  }

  void drawChildren(const Group& g, const Affine& m, float alpha) {
    for (std::size_t i = 0; i < g.numChildren(); ++i) drawObject(g.child(i), m, alpha);
  }

  // Draws a texture over a local box. Axis-aligned and rotated boxes go through the fast copy;
  // only skewed ones (a rotated parent of a non-uniformly scaled child) need triangles.
  void drawQuad(SDL_Texture* tex, const Bounds& box, const Affine& m, float alpha, const Color& tint,
                SDL_BlendMode blend, bool premultiply = false, bool stable = true) {
    if (!tex) return;
    batch_.flush(r_);
    float k = premultiply ? alpha : 1.0f;
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureColorMod(tex, byte(tint.r * k), byte(tint.g * k), byte(tint.b * k));
    SDL_SetTextureAlphaMod(tex, byte(alpha * tint.a));
    const float eps = 1e-5f * (std::fabs(m.a) + std::fabs(m.d) + std::fabs(m.b) + std::fabs(m.c));
    const bool axisAligned = std::fabs(m.b) <= eps && std::fabs(m.c) <= eps;
    Point p0 = m.apply({box.xMin, box.yMin}), p1 = m.apply({box.xMax, box.yMax});
    SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    if (axisAligned && software()) {
      copyWhole(tex, dst, blend, (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0), stable);
      return;
    }
    if (axisAligned) {
      int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0);
      if (flip)
        SDL_RenderCopyExF(r_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      else
        SDL_RenderCopyF(r_, tex, nullptr, &dst);
      return;
    }
    float sx = std::hypot(m.a, m.b);
    if (sx > 0 && std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * sx * sx) {
      float sy = m.determinant() / sx;
      Point c = m.apply({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
      float w = box.width() * sx, h = box.height() * std::fabs(sy);
      SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
      double angle = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846;
      SDL_RenderCopyExF(r_, tex, nullptr, &dst, angle, nullptr, sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      return;
    }
    SDL_Color col{byte(tint.r * k), byte(tint.g * k), byte(tint.b * k), byte(alpha * tint.a)};
    Point p[4] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}), m.apply({box.xMax, box.yMax}),
                  m.apply({box.xMin, box.yMax})};
    SDL_Vertex v[4] = {{{p[0].x, p[0].y}, col, {0, 0}}, {{p[1].x, p[1].y}, col, {1, 0}},
                       {{p[2].x, p[2].y}, col, {1, 1}}, {{p[3].x, p[3].y}, col, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
  }

  bool software() const { return driver_ == "software"; }

  // The software renderer's copy onto whole pixels: a texture drawn at another size goes through
  // its stretched copy, so a damage box cutting it gives the pixels a whole redraw gives. A
  // texture whose pixels change in place (a group's cache) is never stretched ahead.
  void copyWhole(SDL_Texture* tex, const SDL_FRect& dst, SDL_BlendMode blend, int flip, bool stable) {
    const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                      static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
    if (at.w <= 0 || at.h <= 0) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Texture* src = tex;
    if (stable && (tw != at.w || th != at.h)) {
      Uint8 r = 255, g = 255, b = 255, a = 255;
      SDL_GetTextureColorMod(tex, &r, &g, &b);
      SDL_GetTextureAlphaMod(tex, &a);
      if (SDL_Texture* copy = stretched_.get(tex, at.w, at.h, frameCount_)) src = copy;
      targets_.apply();
      SDL_SetTextureColorMod(src, r, g, b);
      SDL_SetTextureAlphaMod(src, a);
    }
    SDL_SetTextureBlendMode(src, blend);
    if (flip)
      SDL_RenderCopyEx(r_, src, nullptr, &at, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
      SDL_RenderCopy(r_, src, nullptr, &at);
  }

  void drawImage(const Image& img, const Affine& m, float alpha) {
    SDL_Texture* tex = nullptr;
    if (img.pixels()) {
      tex = textures_->pixels(img.pixels());
    } else if (const ImageTexture* t = textures_->image(img.path(), vp_.highRes())) {
      tex = t->texture;
    } else {
      ++skipped_;
      carry(m.box(img.localBounds()));
      return;
    }
    drawQuad(tex, img.localBounds(), m, alpha, {1, 1, 1, 1}, SDL_BLENDMODE_BLEND);
  }

  void drawShape(const Shape& s, const Affine& m, float alpha) {
    Bounds box = s.localBounds();
    Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
    float pxPerUnit = m.meanScale();
    float sw = s.strokeWidth();
    bool stroked = sw > 0 && s.strokeColor().a * alpha > 0;
    float radius = s.kind() == Kind::Circle        ? static_cast<const Circle&>(s).radius()
                   : s.kind() == Kind::RoundedRect ? static_cast<const RoundedRect&>(s).radius()
                                                   : 0;
    radius = std::max(radius, 0.0f);
    // One count for both edges of a stroke, from the outer one: a ring pairs their points.
    float outer = (radius + (stroked ? sw / 2 : 0)) * pxPerUnit;
    int segments = s.kind() == Kind::Circle ? arcSegments(outer, 1) : std::max(2, arcSegments(outer, 0.25f));
    auto outline = [&](float grow) -> std::vector<Point> {
      Bounds b{box.xMin - grow, box.yMin - grow, box.xMax + grow, box.yMax + grow};
      if (s.kind() == Kind::Circle) return circleOutline(centre, std::max(radius + grow, 0.0f), segments);
      if (s.kind() == Kind::RoundedRect) return roundedBoxOutline(b, std::max(radius + grow, 0.0f), segments);
      return roundedBoxOutline(b, 0, 0);
    };
    const Color& f = s.fill();
    if (f.a * alpha > 0) {
      SDL_Color colour{byte(f.r), byte(f.g), byte(f.b), byte(f.a * alpha)};
      if (s.kind() == Kind::Circle) {
        batch_.disc(centre, radius, arcSegments(radius * pxPerUnit, 1), m, colour);
      } else {
        Mesh mesh;
        mesh.fan(outline(0), centre);
        batch_.add(mesh, m, colour);
      }
    }
    if (stroked) {
      Mesh mesh;
      mesh.ring(outline(sw / 2), outline(-sw / 2));
      const Color& c = s.strokeColor();
      batch_.add(mesh, m, {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)});
    }
  }

  // Segments from point `from` on, with round joins where the line is thick enough to show them.
  void drawLine(const Polyline& line, const Affine& m, float alpha, std::size_t from) override {
    const auto& pts = line.points();
    const Color& c = line.color();
    if (pts.empty() || c.a * alpha <= 0) return;
    float w = line.width();
    float radiusPx = w / 2 * m.meanScale();
    Mesh mesh;
    std::size_t first = from > 0 ? from - 1 : 0;
    for (std::size_t i = first; i + 1 < pts.size(); ++i) mesh.segment(pts[i], pts[i + 1], w);
    if (radiusPx >= 1) {
      int segs = arcSegments(radiusPx, 1);
      for (std::size_t i = from; i < pts.size(); ++i) mesh.fan(circleOutline(pts[i], w / 2, segs), pts[i]);
    }
    batch_.add(mesh, m, {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)});
  }

  void drawText(const Text& t, const Affine& m, float alpha) {
    if (t.text().empty()) return;
    // Rendered at the screen's density; the object's own scale stretches the texture.
    int px = std::max(1, static_cast<int>(std::lround(t.size() * vp_.scale)));
    TextTexture& e = texts_[t.serial()];
    if (!e.texture || e.text != t.text() || e.font != t.font() || e.pixelSize != px) {
      if (e.texture) stretched_.forget(e.texture.get());
      e = {t.text(), t.font(), px, nullptr};
      if (const Result<TTF_Font*> f = fonts_.open(t.font(), px)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(*f, t.text().c_str(), {255, 255, 255, 255})) {
          e.texture.reset(SDL_CreateTextureFromSurface(r_, s));
          if (e.texture) SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
          SDL_FreeSurface(s);
        }
      }
    }
    drawQuad(e.texture.get(), t.localBounds(), m, alpha, t.color(), SDL_BLENDMODE_BLEND);
  }

  // The mask's box in the object's local units, and its texture.
  Bounds maskBox(const Mask& mask, const ImageTexture& tex, const DisplayObject& o) {
    Point size = maskSize(mask);
    if (size.x <= 0 || size.y <= 0) size = {tex.width1x, tex.height1x};
    if (size.x <= 0 || size.y <= 0) return o.localBounds();  // unreadable mask: the object's own box
    float hw = std::fabs(size.x * mask.xScale) / 2, hh = std::fabs(size.y * mask.yScale) / 2;
    return {mask.x - hw, mask.y - hh, mask.x + hw, mask.y + hh};
  }

  // The object is drawn into a layer, its colour and alpha multiplied by the mask's alpha there,
  // and the layer laid over the target. The software renderer has no such blending: it clips
  // to the mask's box instead.
  void drawMasked(const DisplayObject& o, const Affine& m, float alpha) {
    const Mask& mask = *o.mask();
    const ImageTexture* pending = textures_->image(mask.path, vp_.highRes());
    if (!pending) {  // nothing of it shows until its mask is known
      ++skipped_;
      carry(m.box(drawnLocalBox(o)));
      return;
    }
    const ImageTexture& mt = *pending;
    Bounds mbox = maskBox(mask, mt, o);
    SDL_Rect area = intersect(outward(m.box(mbox)), targets_.clip());
    if (area.w <= 0 || area.h <= 0) return;
    Scratch* layer = customBlend_ && !mt.placeholder ? acquireScratch(targets_.back().w, targets_.back().h) : nullptr;
    if (!layer) {
      auto old = targets_.narrowClip(area);
      drawContent(o, m, alpha);
      targets_.restoreClip(old);
      return;
    }
    targets_.push(layer->texture.get(), layer->w, layer->h, &area);
    targets_.clearTransparent();
    drawContent(o, m, alpha);
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    if (axisAligned) {
      drawQuad(mt.texture, mbox, m, 1, {1, 1, 1, 1}, maskBlend_);
    } else {
      // A turned mask leaves corners of its box uncovered: they must hide too, so the mask is
      // first laid on transparency, then multiplied in over the whole area.
      Scratch* maskLayer = acquireScratch(layer->w, layer->h);
      if (maskLayer) {
        targets_.push(maskLayer->texture.get(), maskLayer->w, maskLayer->h, &area);
        targets_.clearTransparent();
        drawQuad(mt.texture, mbox, m, 1, {1, 1, 1, 1}, SDL_BLENDMODE_NONE);
        targets_.pop();
        SDL_SetTextureBlendMode(maskLayer->texture.get(), maskBlend_);
        SDL_SetTextureColorMod(maskLayer->texture.get(), 255, 255, 255);
        SDL_SetTextureAlphaMod(maskLayer->texture.get(), 255);
        SDL_RenderCopy(r_, maskLayer->texture.get(), &area, &area);
        maskLayer->inUse = false;
      }
    }
    targets_.pop();
    SDL_SetTextureBlendMode(layer->texture.get(), premultiplied_);
    SDL_SetTextureColorMod(layer->texture.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(layer->texture.get(), 255);
    SDL_RenderCopy(r_, layer->texture.get(), &area, &area);
    layer->inUse = false;
  }

  // A cached group costs one copy; false when it is too large to cache.
  bool drawCached(const Group& g, const Affine& m, float alpha) {
    const std::optional<GroupCaches::Picture> p = caches_.update(g, m, *this);
    if (!p) return false;
    if (p->incomplete) carry(m.box(p->area));
    drawQuad(p->texture, p->area, m, alpha, {1, 1, 1, 1}, customBlend_ ? premultiplied_ : SDL_BLENDMODE_BLEND,
             customBlend_, false);
    return true;
  }

  bool drawChildrenFrom(const Group& g, std::size_t first, const Affine& toCache) override {
    const std::size_t skippedBefore = skipped_;
    for (std::size_t i = first; i < g.numChildren(); ++i) drawObject(g.child(i), toCache, 1);
    return skipped_ == skippedBefore;
  }

  // Everything made with the SDL renderer, then the renderer itself. The image textures are
  // the caller's to let go of first (or to detach).
  void releaseSdlRenderer() {
    texts_.clear();
    caches_.clear();
    scratch_.clear();
    frame_.reset();
    stretched_.clear();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
  }

  SharedWindow window_;
  SDL_Renderer* r_;
  RendererOptions options_;
  bool fullRedraw_;          // every frame drawn whole
  bool wholeNext_ = true;    // the next frame drawn whole (the first one is)
  std::string driver_;
  int next_;                 // the driver handed over to after the first frame, or -1
  Viewport vp_;
  const int maxTexture_ = largestTextureSide(r_);
  std::unique_ptr<FramePresenter> frame_;
  bool customBlend_ = false;
  SDL_BlendMode maskBlend_{}, premultiplied_{};
  std::unique_ptr<TextureCache> textures_;
  StretchedCopies stretched_;  // the software renderer's textures at the sizes they are drawn
  Fonts fonts_;
  ShapeBatch batch_;
  RenderTargets targets_{r_, batch_};
  std::deque<Scratch> scratch_;  // layers nest: growing it must not move the ones in use
  std::unordered_map<unsigned long, TextTexture> texts_;
  GroupCaches caches_{r_, targets_, maxTexture_};
  unsigned long lastStage_ = 0;     // the stage of the last frame, by serial
  std::size_t skipped_ = 0;         // images the last frame left out, still being decoded
  unsigned long frameCount_ = 0;
  std::vector<Bounds> carried_;  // frame pixels left out of the last frame
  std::size_t redrawnPixels_ = 0;
  std::size_t heldSinceTrim_ = 0;  // the most texture bytes held since memory was last given back
};

// SDL_RENDER_DRIVER, when set, wins; otherwise GL first, then GLES2, then software.
std::vector<int> driverOrder() {
  std::vector<int> order;
  std::vector<std::string> wanted;
  if (const char* env = std::getenv("SDL_RENDER_DRIVER"); env && *env) wanted.push_back(env);
  for (const char* n : {"opengl", "opengles2", "software"}) wanted.push_back(n);
  for (const std::string& name : wanted)
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info{};
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name &&
          std::find(order.begin(), order.end(), i) == order.end())
        order.push_back(i);
    }
  return order;
}

bool isGlDriver(int index) {
  SDL_RendererInfo info{};
  if (SDL_GetRenderDriverInfo(index, &info) != 0) return false;
  const std::string name = info.name;
  return name == "opengl" || name == "opengles2";
}

int softwareDriverIndex() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software") return i;
  }
  return -1;
}

SDL_Renderer* createSdlRenderer(SDL_Window* window, int index, bool headless) {
  if (index < 0) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRenderDriverInfo(index, &info);
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  flags |= std::string(info.name) == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (!headless) flags |= SDL_RENDERER_PRESENTVSYNC;
  return SDL_CreateRenderer(window, index, flags);
}

// On X without a driver asked for, the software renderer draws the first frame: GL's context
// and first frame (on llvmpipe most of all) take longer than that frame takes to draw, and are
// made right after it. Only on a window made for GL: one without it would be made again.
bool softwareFirst(const RendererOptions& options, const std::vector<int>& order, SDL_Window* window) {
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  const char* video = SDL_GetCurrentVideoDriver();
  return !options.headless && (!asked || !*asked) && video && std::string(video) == "x11" && !order.empty() &&
         isGlDriver(order.front()) && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) && softwareDriverIndex() >= 0;
}

}  // namespace

Result<std::unique_ptr<Renderer>> makeSdlRenderer(const RendererOptions& options) {
  limitSoftwareGlThreads();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Picking a driver by index turns SDL's batching off unless asked for; every state change here
  // goes through SDL's own calls, so batching is safe.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  IMG_Init(IMG_INIT_PNG);
  ImageDecoder::startWorkers();
  // High density: the window is sized in the pixels it draws, where a system measures windows in
  // points (a browser's canvas in CSS pixels); the input is mapped back from the window's size.
  Uint32 flags = (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE) | SDL_WINDOW_ALLOW_HIGHDPI;
  int w = std::max(1, options.viewport.pixelWidth), h = std::max(1, options.viewport.pixelHeight);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.fullscreen && !options.headless) {
    SDL_Rect display{0, 0, w, h};
    if (windowManagerTakesFullScreen() || SDL_GetDisplayBounds(0, &display) != 0) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
      flags |= SDL_WINDOW_BORDERLESS;
      x = display.x;
      y = display.y;
      w = display.w;
      h = display.h;
    }
  }
  const std::vector<int> order = driverOrder();
  // A GL renderer given a window made without GL makes the window again (hundreds of
  // milliseconds, with a second full-screen switch): the window is made for the first choice.
  SDL_Window* made = nullptr;
  if (!order.empty() && isGlDriver(order.front()))
    made = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags | SDL_WINDOW_OPENGL);
  if (!made) made = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!made) return Failure{std::string("cannot open a window: ") + SDL_GetError(), ENODEV};
  SharedWindow window(made, WindowFree{});
  RendererOptions o = options;
  if (const char* full = std::getenv("PEBBLE_FULL_REDRAW"); full && std::string(full) == "1") o.fullRedraw = true;
  o.viewport.pixelWidth = w;
  o.viewport.pixelHeight = h;
  if (softwareFirst(options, order, made)) {
    // The software renderer's window buffer, not a GL texture standing in for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = createSdlRenderer(made, softwareDriverIndex(), false)) {
      SDL_GetRendererOutputSize(r, &o.viewport.pixelWidth, &o.viewport.pixelHeight);
      return std::unique_ptr<Renderer>(std::make_unique<SdlRenderer>(window, r, o, "software", nullptr, order.front()));
    }
  }
  std::string refused = "no render driver";
  for (int index : order) {
    SDL_RendererInfo info{};
    SDL_GetRenderDriverInfo(index, &info);
    const std::string name = info.name;
    if (SDL_Renderer* r = createSdlRenderer(made, index, options.headless)) {
      pinGlDriver();  // even the software renderer presents through GL on some video drivers
      if (!options.headless) SDL_GetRendererOutputSize(r, &o.viewport.pixelWidth, &o.viewport.pixelHeight);
      return std::unique_ptr<Renderer>(std::make_unique<SdlRenderer>(window, r, o, name));
    }
    refused = "renderer " + name + " unavailable: " + SDL_GetError();
    std::fprintf(stderr, "pebblelite: %s\n", refused.c_str());
  }
  return Failure{"no renderer can be made: " + refused, ENODEV};
}

}  // namespace plat
