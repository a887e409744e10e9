#pragma once
// Cached groups: a group's children live in a texture in the group's own units, so moving the
// group costs one copy, and only children (and line points) added since the last frame are
// drawn into it. The drawing itself stays the renderer's, asked for through a Painter.

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/render/affine.h"
#include "platform/render/sdl/owned_texture.h"

namespace plat {

class Group;
class Polyline;
class RenderTargets;

class GroupCaches {
 public:
  // The renderer's drawing, into the current target.
  class Painter {
   public:
    virtual ~Painter() = default;
    // g's children from index `first` on, at full alpha; false when one of them was left out
    // (an image still being decoded).
    virtual bool drawChildrenFrom(const Group& g, std::size_t first, const Affine& toCache) = 0;
    // A line's segments from point `from` on.
    virtual void drawLine(const Polyline& line, const Affine& m, float alpha, std::size_t from) = 0;
  };
  // What a cached group is shown with: its texture over `area`, in the group's local units.
  struct Picture {
    SDL_Texture* texture;
    Bounds area;
    bool incomplete;  // something in it is still to come: drawn again once it lands
  };

  GroupCaches(SDL_Renderer* r, RenderTargets& targets, int maxTextureSide)
      : r_(r), targets_(targets), maxTexture_(maxTextureSide) {}

  // g's cache made ready to draw through m (to pixels of the current target): rebuilt when g
  // changed otherwise than by appending, is drawn at another scale or something reaches past
  // what it covers; else only what was added since is drawn into it. None when g is too large
  // to cache; it is then drawn as usual.
  std::optional<Picture> update(const Group& g, const Affine& m, Painter& painter);
  // A line met while a cache is being filled: its later points are drawn into that cache.
  void noteLine(const Polyline& line, const Affine& toCache, float alpha);
  // Drawing goes into a cache now, not the frame.
  bool filling() const { return depth_ > 0; }
  // The cache of the group with this serial goes.
  void erase(unsigned long serial) { caches_.erase(serial); }
  // Every cache goes (a new window size).
  void clear() { caches_.clear(); }
  // Caches held, and their textures' bytes.
  std::size_t size() const { return caches_.size(); }
  std::size_t bytes() const;

 private:
  // A line inside a cached group whose later points are drawn into the cache as they come.
  struct CachedLine {
    unsigned long serial;
    Affine toCache;
    float alpha;
    std::size_t drawn;
  };
  struct GroupCache {
    OwnedTexture texture;
    int w = 0, h = 0;
    Bounds area;         // the group's local units the texture covers
    Affine built;        // the group's transform to pixels when built (its linear part decides reuse)
    Affine toCache;      // group-local units to cache pixels
    unsigned long version = 0;
    std::size_t drawnChildren = 0;
    std::vector<CachedLine> lines;
    bool incomplete = false;  // an image in it was still being decoded
  };
  bool needsRebuild(const GroupCache& c, const Group& g, const Affine& m) const;
  bool build(const Group& g, const Affine& m, GroupCache& c, Painter& painter);
  void drawAdded(const Group& g, GroupCache& c, Painter& painter);
  // Draws g's children from `first` on into c, noting the lines among them.
  void fill(const Group& g, std::size_t first, GroupCache& c, Painter& painter);

  SDL_Renderer* r_;
  RenderTargets& targets_;
  int maxTexture_;
  std::unordered_map<unsigned long, GroupCache> caches_;
  std::vector<CachedLine>* recording_ = nullptr;  // the lines of the cache being filled
  int depth_ = 0;                                 // caches being filled, one inside another
};

}  // namespace plat
