/*
 * Keeps an ordered list of owned children and answers questions about the tree they form.
 * Inserting, removing and reordering report the damaged area and then call changed. Anything but
 * an append also bumps the structure version, since a cached picture can take one more child on
 * top but not one slipped in below. Bounds and hit tests are built from the children's answers,
 * and the free functions at the end walk the tree to compare and find objects.
 */
#include "platform/display/group.h"

#include <algorithm>

#include "platform/display/damage.h"

namespace plat {

namespace {
// Counts every insertion into any group: a child stamped after its group's cache was drawn is not in it.
unsigned long insertions = 0;
}  // namespace

void Group::stamp(DisplayObject& child) { child.insertStamp_ = ++insertions; }

// Remembers the newest stamp handed out so far: if that is 7, the next child inserted gets 8 and
// so counts as missing from the cache. Insertions into other groups only leave gaps in the
// numbers.
void Group::noteCacheDrawn() const { cacheDrawnStamp_ = insertions; }

Group::~Group() {
  // Top first, so the last object drawn is the first one told about; the vector is emptied
  // before anything is destroyed, so no listener ever sees a half-removed child.
  auto doomed = std::move(children_);
  children_.clear();
  while (!doomed.empty()) doomed.pop_back();
}

DisplayObject* Group::insert(std::unique_ptr<DisplayObject> child) {
  if (!child) return nullptr;
  child->parent_ = this;
  stamp(*child);
  children_.push_back(std::move(child));
  damageNow(*children_.back());
  changed();
  return children_.back().get();
}

DisplayObject* Group::insertAt(std::unique_ptr<DisplayObject> child, std::size_t index) {
  if (!child) return nullptr;
  // An index at or past the end is an append, which spares the cache: with three children, index 5
  // puts the new one at 3.
  if (index >= children_.size()) return insert(std::move(child));
  child->parent_ = this;
  stamp(*child);
  DisplayObject* raw = child.get();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  damageNow(*raw);
  noteStructureChange();
  changed();
  return raw;
}

void Group::adopt(DisplayObject& child) {
  if (!child.parent_) return;  // not held by a group: its owner keeps it
  if (child.parent_ == this) {
    child.toFront();
    return;
  }
  // The walk starts at this group itself, so adopting a group into itself is refused along with
  // any deeper cycle.
  for (const DisplayObject* g = this; g; g = g->parent_)
    if (g == &child) return;  // a group cannot hold its own ancestor
  insert(child.parent_->release(child));
}

std::unique_ptr<DisplayObject> Group::release(DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  // Damage is reported while the child still has its parent, because its place in the content
  // depends on the groups above it.
  damageNow(child);
  std::unique_ptr<DisplayObject> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  noteStructureChange();
  changed();
  return out;
}

void Group::remove(DisplayObject& child) {
  std::unique_ptr<DisplayObject> doomed = release(child);
  doomed.reset();
}

void Group::removeAll() {
  if (children_.empty()) return;
  damageNow(*this);
  auto doomed = std::move(children_);
  children_.clear();
  // Every parent link is cleared before the first child is destroyed, so no destructor finds a
  // sibling still pointing at this group.
  for (auto& c : doomed) c->parent_ = nullptr;
  noteStructureChange();
  changed();
  while (!doomed.empty()) doomed.pop_back();
}

std::size_t Group::indexOf(const DisplayObject& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return i;
  return children_.size();
}

void Group::moveTo(DisplayObject& child, std::size_t index) {
  std::size_t from = indexOf(child);
  if (from == children_.size()) return;
  index = std::min(index, children_.size() - 1);
  if (from == index) return;
  damageNow(child);
  auto moving = std::move(children_[from]);
  // Erasing first makes index the final position: moving A to 2 in A B C D gives B C D, then B C A
  // D.
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(from));
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
  noteStructureChange();
  changed();
}

Bounds Group::localBounds() const {
  if (children_.empty()) return {};
  // Starts from the first child, not from a zero box, which would pull the origin in: a lone child
  // spanning 100 to 120 must not give 0 to 120.
  Bounds out = children_[0]->transformBox(children_[0]->localBounds());
  for (std::size_t i = 1; i < children_.size(); ++i) {
    Bounds b = children_[i]->transformBox(children_[i]->localBounds());
    out = {std::min(out.xMin, b.xMin), std::min(out.yMin, b.yMin), std::max(out.xMax, b.xMax),
           std::max(out.yMax, b.yMax)};
  }
  return out;
}

Bounds Group::contentBounds() const {
  if (children_.empty()) {
    Point o = localToContent({0, 0});
    return {o.x, o.y, o.x, o.y};
  }
  Bounds out = children_[0]->contentBounds();
  for (std::size_t i = 1; i < children_.size(); ++i) {
    Bounds b = children_[i]->contentBounds();
    out = {std::min(out.xMin, b.xMin), std::min(out.yMin, b.yMin), std::max(out.xMax, b.xMax),
           std::max(out.yMax, b.yMax)};
  }
  return out;
}

bool Group::clipContains(Point content) const { return !mask() || maskCovers(contentToLocal(content)); }

bool Group::hitTest(Point content) const {
  if (!clipContains(content)) return false;
  for (const auto& c : children_)
    if (c->isVisible() && c->isHitTestable() && c->hitTest(content)) return true;
  return false;
}

void Group::setCacheAsBitmap(bool on) {
  if (on == cached_) return;
  cached_ = on;
  noteStructureChange();
  markFrameDirty();
}

namespace {

std::vector<const DisplayObject*> pathFromRoot(const DisplayObject& o) {
  std::vector<const DisplayObject*> path;
  for (const DisplayObject* p = &o; p; p = p->parent()) path.push_back(p);
  return {path.rbegin(), path.rend()};
}

}  // namespace

bool drawnOver(const DisplayObject& a, const DisplayObject& b) {
  const std::vector<const DisplayObject*> pa = pathFromRoot(a), pb = pathFromRoot(b);
  std::size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == 0) return true;
  if (i == pa.size()) return false;  // a is b, or holds it
  if (i == pb.size()) return true;   // a lies inside b
  // The paths part at i, so both entries are children of one group: for root, g, a and root, g, b,
  // i is 2 and their indices in g decide.
  const Group& parent = *pa[i]->parent();  // that of pb[i] too
  return parent.indexOf(*pa[i]) > parent.indexOf(*pb[i]);
}

bool holds(const DisplayObject& a, const DisplayObject& b) {
  for (const DisplayObject* p = &b; p; p = p->parent())
    if (p == &a) return true;
  return false;
}

DisplayObject* findNamed(const Group& root, std::string_view name) {
  for (std::size_t i = 0; i < root.numChildren(); ++i) {
    DisplayObject& c = root.child(i);
    // A child is tested before its descendants, and those before its next sibling, so an earlier
    // deep match wins over a later shallow one.
    if (c.name() == name) return &c;
    if (const auto* g = dynamic_cast<const Group*>(&c))
      if (DisplayObject* found = findNamed(*g, name)) return found;
  }
  return nullptr;
}

}  // namespace plat
