/*
 * Gathers transformed, coloured triangles into one vertex list and one index list, which flush
 * hands to SDL as a single draw before emptying both.
 */
#include "platform/render/sdl/shape_batch.h"

#include <SDL.h>

namespace plat {

ShapeBatch::ShapeBatch() = default;
ShapeBatch::~ShapeBatch() = default;

void ShapeBatch::add(const Mesh& mesh, const Affine& m, const SDL_Color& colour) {
  int base = static_cast<int>(vertices_.size());
  for (const Point& p : mesh.points) {
    Point q = m.apply(p);
    vertices_.push_back({{q.x, q.y}, colour, {0, 0}});
  }
  // Mesh indices count from the mesh's own first point: with 10 vertices already held, index 2
  // becomes 12.
  for (int i : mesh.indices) indices_.push_back(base + i);
}

void ShapeBatch::disc(Point centre, float radius, int segments, const Affine& m, const SDL_Color& colour) {
  int base = static_cast<int>(vertices_.size());
  Point c = m.apply(centre);
  vertices_.push_back({{c.x, c.y}, colour, {0, 0}});
  for (const Point& u : unitCircle(segments)) {
    Point q = m.apply({centre.x + radius * u.x, centre.y + radius * u.y});
    vertices_.push_back({{q.x, q.y}, colour, {0, 0}});
  }
  // The modulo closes the fan: with 4 segments the last triangle is base, base + 4, base + 1.
  // unitCircle has to give as many points as segments.
  for (int i = 0; i < segments; ++i) indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % segments});
}

void ShapeBatch::flush(SDL_Renderer* r) {
  if (!indices_.empty())
    SDL_RenderGeometry(r, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

}  // namespace plat
