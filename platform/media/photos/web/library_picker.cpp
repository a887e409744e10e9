// In a browser the photo library is the browser's own file chooser: the device's photos, its
// camera roll, or its camera (phones offer all three for an image input). The chosen file is
// read whole by the page, then decoded on a photo worker by the same decoders and to the same
// limits as the desktop's gallery; a file that cannot be shown is marked as the gallery marks
// one, and the mark is where the child taps to choose another.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/display/shapes.h"
#include "platform/media/overlay/busy_sign.h"
#include "platform/media/overlay/modal_overlay.h"
#include "platform/media/photos/gallery_picker.h"
#include "platform/media/photos/photo_decoder.h"
#include "platform/media/photos/photo_library.h"
#include "platform/media/photos/photo_workers.h"
#include "platform/media/photos/unreadable_mark.h"

// The page's side (page_photos.js). The chooser's input lies over the tile, given as fractions
// of the page, so that a tap there opens it even where a browser opens a chooser only for a tap
// on the input itself; choose also opens it at once where the browser allows that.
extern "C" {
void pebble_page_photo_choose(int pick, double left, double top, double width, double height, double maxBytes);
void pebble_page_photo_forget(int pick);
}

namespace plat {

namespace {

const Color kPlaceholder{0.26f, 0.26f, 0.3f, 1};

class PagePick;
std::map<int, std::weak_ptr<PagePick>> picks;  // the page answers by number
int lastPick = 0;

class PagePick : public std::enable_shared_from_this<PagePick> {
 public:
  PagePick(std::weak_ptr<ModalOverlay> overlay, const ModalHost& host, PhotoBox box)
      : overlay_(std::move(overlay)), host_(host), box_(box), jobs_(host.defer), id_(++lastPick) {}

  int id() const { return id_; }

  void build(ModalOverlay& o) {
    const float cell = host_.height * 0.42f, x = host_.width / 2, y = host_.height * 0.54f;
    tile_ = o.root().add<Group>();
    tile_->setName("chooser");
    tile_->setPosition(x, y);
    auto* frame = tile_->add<Rect>(cell, cell);
    frame->setFill(kPlaceholder);
    addPhotoSymbol(*tile_, cell);
    cell_ = cell;
    busy_ = std::make_unique<BusySign>(o.root(), host_.timers, x, y, host_.height * 0.16f);
    o.cancelButton().toFront();
    // Where the tile lies on the page, for the chooser's input over it.
    const Bounds& s = host_.shown;
    left_ = (x - cell / 2 - s.xMin) / s.width();
    top_ = (y - cell / 2 - s.yMin) / s.height();
    width_ = cell / s.width();
    height_ = cell / s.height();
  }

  void choose() {
    pebble_page_photo_choose(id_, left_, top_, width_, height_, static_cast<double>(kMaxPhotoFileBytes));
  }

  // The chosen file's bytes; nullptr when the chooser was closed without one, nothing in them
  // for a file that cannot be read.
  void chosen(std::string* bytes) {
    auto o = overlay_.lock();
    if (!o || o->finished() || busy_->shown()) return;
    if (!bytes) return o->finish(nullptr);
    busy_->show();
    std::weak_ptr<PagePick> weak = shared_from_this();
    jobs_.run(
        [weak, file = std::make_shared<const std::string>(std::move(*bytes)),
         box = box_](const std::atomic<bool>& cancelled) {
          Result<std::shared_ptr<PixelImage>> picture =
              file->empty() ? Failure{"the browser could not read it", EIO} : decodePhotoBytes(*file, box, &cancelled);
          return PhotoJobs::Answer([weak, picture = std::move(picture)] {
            if (auto p = weak.lock()) p->decoded(picture);
          });
        },
        true);
  }

  void stop() {
    jobs_.cancel();
    pebble_page_photo_forget(id_);
    picks.erase(id_);
  }

 private:
  void decoded(const Result<std::shared_ptr<PixelImage>>& picture) {
    busy_->hide();
    auto o = overlay_.lock();
    if (!o || o->finished()) return;
    if (picture) return o->finish(*picture);
    std::fprintf(stderr, "pebblelite: the chosen photo cannot be shown (%s)\n", picture.reason().c_str());
    if (!unreadable_) addUnreadableMark(*tile_, cell_);
    unreadable_ = true;
  }

  // A picture's frame with a hill and a sun: "a photo goes here".
  static void addPhotoSymbol(Group& tile, float cell) {
    const Color ink{0.85f, 0.85f, 0.9f, 1};
    const float a = cell * 0.3f;
    auto* hill = tile.add<Polyline>(Point{-a, a * 0.6f}, Point{-a * 0.3f, -a * 0.1f});
    hill->append({a * 0.1f, a * 0.3f});
    hill->append({a * 0.4f, 0});
    hill->append({a, a * 0.6f});
    hill->setStroke(ink, cell * 0.03f);
    auto* sun = tile.add<Circle>(cell * 0.06f);
    sun->setPosition(a * 0.45f, -a * 0.5f);
    sun->setFill(ink);
  }

  std::weak_ptr<ModalOverlay> overlay_;
  ModalHost host_;
  PhotoBox box_;
  PhotoJobs jobs_;
  int id_;
  Group* tile_ = nullptr;
  float cell_ = 0;
  std::unique_ptr<BusySign> busy_;
  bool unreadable_ = false;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace

void PhotoLibrary::pick(const ModalHost& host, PictureCallback done, float shownWidth, float shownHeight) {
  auto overlay = ModalOverlay::open(host, std::move(done));
  auto pick = std::make_shared<PagePick>(overlay, host, shownBox(host, GalleryOptions{shownWidth, shownHeight, ""}));
  pick->build(*overlay);
  picks[pick->id()] = pick;
  // The overlay keeps the pick until it finishes; finishing lets go of the page's chooser.
  overlay->onFinish([pick] { pick->stop(); });
  pick->choose();
}

}  // namespace plat

// The page read the chosen file into bytes (malloc'd, size long, this function's to free), or
// found none (size -1: closed without one; bytes null, size 0: one that cannot be read).
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_page_photo_chosen(int pick, char* bytes, int size) {
  std::string file;
  if (bytes && size > 0) file.assign(bytes, static_cast<std::size_t>(size));
  std::free(bytes);
  const auto found = plat::picks.find(pick);
  if (found == plat::picks.end()) return;
  if (auto p = found->second.lock()) p->chosen(size < 0 ? nullptr : &file);
}
