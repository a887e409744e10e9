#pragma once
// Untextured triangles collected across consecutive shapes and sent in one call. Whoever
// changes the render target, the clip or draws anything else flushes it first, so the
// triangles land where and when they were meant to.

#include <vector>

#include "platform/display/geometry.h"
#include "platform/render/affine.h"
#include "platform/render/tessellate.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Vertex;

namespace plat {

class ShapeBatch {
 public:
  ShapeBatch();
  ~ShapeBatch();
  ShapeBatch(const ShapeBatch&) = delete;
  ShapeBatch& operator=(const ShapeBatch&) = delete;

  // The mesh through m, in one colour.
  void add(const Mesh& mesh, const Affine& m, const SDL_Color& colour);
  // A filled disc straight into the batch: no outline or mesh of its own.
  void disc(Point centre, float radius, int segments, const Affine& m, const SDL_Color& colour);
  // Draws what was collected into the current target, and starts afresh.
  void flush(SDL_Renderer* r);

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace plat
