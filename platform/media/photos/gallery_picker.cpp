/*
 * Opens a modal grid of placeholder tiles and fills in thumbnails as worker jobs find them in the
 * cache or decode them. Tapping a tile starts a separate, larger decode, whose picture finishes
 * the overlay. A job works on its own copies and returns an Answer, which reaches the tiles
 * through a weak pointer to the Gallery. Jobs and tap handlers know a tile by its index, so the
 * list must be complete before decodeThumbnails() and keep its order afterwards.
 */
#include "platform/media/photos/gallery_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/automation/event_script.h"
#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "platform/input/events.h"
#include "platform/media/overlay/busy_sign.h"
#include "platform/media/overlay/modal_overlay.h"
#include "platform/media/photos/photo_workers.h"
#include "platform/media/photos/thumbnail_cache.h"
#include "platform/media/photos/unreadable_mark.h"

namespace plat {

namespace {

constexpr int kRows = 2;
constexpr std::size_t kMaxTiles = 120;  // the newest; bounds the memory the gallery holds
constexpr int kMaxThumbnailPixels = 256;
const Color kPlaceholder{0.26f, 0.26f, 0.3f, 1};

// The parent's line for a photo that cannot be shown; its tile says "not readable".
void sayUnreadable(const std::string& file, const Failure& why) {
  // File names may hold control characters that a terminal would act on, hence the escaping.
  std::fprintf(stderr, "pebblelite: the photo %s cannot be shown (%s)\n", escapedForTerminal(file).c_str(),
               why.reason.c_str());
}

// One place in the grid. The group belongs to the scroll view's content, and unreadable, once set,
// stays set and makes pick() ignore the tile.
struct Tile {
  std::string file;
  Group* group = nullptr;
  float cell = 0;
  bool unreadable = false;
};

// What the open gallery owns; answers from workers reach it only while it lives.
class Gallery : public std::enable_shared_from_this<Gallery> {
 public:
  Gallery(std::weak_ptr<ModalOverlay> overlay, const ModalHost& host, PhotoBox picture, PhotoBox thumbnail, std::string cache)
      : overlay_(std::move(overlay)), picture_(picture), thumbnail_(thumbnail), cache_(std::move(cache)),
        thumbnails_(host.defer), picking_(host.defer) {}

  std::vector<Tile> tiles;
  std::unique_ptr<BusySign> busy;

  // Queues one job per tile. The gallery must already be held by a shared_ptr, or
  // shared_from_this() throws.
  void decodeThumbnails() {
    std::weak_ptr<Gallery> weak = shared_from_this();
    for (std::size_t i = 0; i < tiles.size(); ++i)
      thumbnails_.run([weak, i, file = tiles[i].file, box = thumbnail_, cache = cache_](const std::atomic<bool>& cancelled) {
        // The file as it was before it was read: a thumbnail is kept under it only if it still is.
        const std::optional<FileStamp> stamp = stampOf(file);
        // Three cases follow: no entry means the file must be decoded, an entry with a thumbnail
        // is used as it is, and an entry with a null thumbnail records an earlier failure, so the
        // file is not tried again.
        std::optional<ThumbnailCache::Entry> kept;
        if (stamp) kept = cache.find(file, *stamp, box);
        std::shared_ptr<PixelImage> thumb;
        std::optional<Failure> why;
        if (kept) {
          thumb = kept->thumbnail;
          if (!thumb) why = Failure{"it could not be read when last tried, and has not changed since", EILSEQ};
        } else {
          Result<std::shared_ptr<PixelImage>> decoded = decodePhotoFile(file, box, &cancelled);
          // Leaves before the store below: a decode cut short by cancelling has no picture either,
          // and keeping that result would mark a good photo as unreadable.
          if (cancelled) return PhotoJobs::Answer{};
          if (!decoded) why = decoded.failure();
          // The failure is copied out first because this moves from the result. A failed decode
          // leaves thumb null, and that null is what gets stored as the record of the failure.
          thumb = std::move(decoded).valueOr(nullptr);
          // A thumbnail not kept is decoded again at the next opening, as with no cache at all.
          if (stamp) (void)cache.store(file, *stamp, box, thumb.get());
        }
        // The message needs just the captured name, so it does not depend on the gallery; the tile
        // is touched only if the gallery still lives.
        return PhotoJobs::Answer([weak, i, thumb, why, file] {
          if (why) sayUnreadable(file, *why);
          if (auto g = weak.lock()) g->showThumbnail(i, thumb);
        });
      });
    // Behind every thumbnail: what is kept of photos since deleted or changed goes.
    thumbnails_.run([cache = cache_](const std::atomic<bool>& cancelled) {
      if (!cancelled) cache.prune();
      return PhotoJobs::Answer{};
    });
  }

  void pick(std::size_t i) {
    auto o = overlay_.lock();
    // The visible busy sign doubles as the lock that allows one pick at a time; picked() releases
    // it by hiding the sign.
    if (!o || o->finished() || busy->shown() || tiles[i].unreadable) return;
    busy->show();
    std::weak_ptr<Gallery> weak = shared_from_this();
    picking_.run(
        [weak, i, file = tiles[i].file, box = picture_](const std::atomic<bool>& cancelled) {
          Result<std::shared_ptr<PixelImage>> picture = decodePhotoFile(file, box, &cancelled);
          return PhotoJobs::Answer([weak, i, picture = std::move(picture), file] {
            if (auto g = weak.lock()) g->picked(i, picture, file);
          });
        },
        true);
  }

  void stop() {
    thumbnails_.cancel();
    picking_.cancel();
  }

 private:
  void showThumbnail(std::size_t i, const std::shared_ptr<PixelImage>& thumb) {
    Tile& t = tiles[i];
    if (!thumb) return markUnreadable(t);
    // Fits the longer side to the cell: 256 x 128 in a cell of 100 gives k = 0.390625, so 100 x
    // 50.
    const float k = t.cell / static_cast<float>(std::max(thumb->width, thumb->height));
    auto* image = t.group->add<Image>(thumb, thumb->width * k, thumb->height * k);
    image->setName("thumbnail");
    // Taps must fall through to the placeholder beneath, which carries the handler.
    image->setHitTestable(false);
  }

  void picked(std::size_t i, const Result<std::shared_ptr<PixelImage>>& picture, const std::string& file) {
    // Hidden before anything else, so that a gallery left open after a failed decode accepts the
    // next tap.
    busy->hide();
    auto o = overlay_.lock();
    if (!o || o->finished()) return;
    if (picture) return o->finish(*picture);
    // It decoded as a thumbnail but not whole: say so, and stay open.
    sayUnreadable(file, picture.failure());
    markUnreadable(tiles[i]);
  }

  static void markUnreadable(Tile& t) {
    // A tile can fail twice, as a thumbnail and as a pick made before that thumbnail arrived; it
    // gets one mark.
    if (t.unreadable) return;
    t.unreadable = true;
    addUnreadableMark(*t.group, t.cell);
  }

  // Weak because the overlay's finish handler holds the gallery; a strong pointer back would form
  // a cycle.
  std::weak_ptr<ModalOverlay> overlay_;
  PhotoBox picture_, thumbnail_;
  ThumbnailCache cache_;
  PhotoJobs thumbnails_, picking_;
};

// Rounds up so the picture is not short of pixels: 100.2 units at 2 pixels each give 201. The
// inner max keeps the upper bound from falling below 1, which std::clamp requires.
int pixelsFor(float units, const ModalHost& host) {
  return std::clamp(static_cast<int>(std::ceil(units * host.pixelsPerUnit)), 1, std::max(host.maxTextureSide, 1));
}

}  // namespace

// A shown size of zero or less falls back to the host's content area, for each side separately.
PhotoBox shownBox(const ModalHost& host, const GalleryOptions& options) {
  const float w = options.shownWidth > 0 ? options.shownWidth : host.width;
  const float h = options.shownHeight > 0 ? options.shownHeight : host.height;
  return {pixelsFor(w, host), pixelsFor(h, host), false};
}

void showGallery(const ModalHost& host, const std::vector<std::string>& files, PictureCallback done, const GalleryOptions& options) {
  auto overlay = ModalOverlay::open(host, std::move(done));
  Group& root = overlay->root();
  float viewW = host.width * 0.86f, viewH = host.height * 0.74f;
  auto* view = root.add<ScrollView>(viewW, viewH);
  view->setName("gallery");
  view->setPosition(host.width / 2, host.height * 0.54f);
  view->setBackground({0.16f, 0.16f, 0.2f, 1});

  const float gap = viewH * 0.04f;
  const float cell = (viewH - gap * (kRows + 1)) / kRows;
  // With a 480 x 320 host the cell is 104.192 units: 105 pixels at scale 1, while scale 3 would
  // need 313 and is capped at 256.
  const int thumbPixels = std::min(pixelsFor(cell, host), kMaxThumbnailPixels);
  auto gallery = std::make_shared<Gallery>(overlay, host, shownBox(host, options), PhotoBox{thumbPixels, thumbPixels, true},
                                           options.cacheFolder);
  gallery->busy = std::make_unique<BusySign>(root, host.timers, host.width / 2, host.height * 0.54f, host.height * 0.16f);
  overlay->cancelButton().toFront();  // neither the view nor the busy sign may cover it
  std::weak_ptr<Gallery> weak = gallery;
  for (const auto& file : files) {
    if (gallery->tiles.size() >= kMaxTiles) break;
    const std::size_t i = gallery->tiles.size();
    // Columns fill from the top: index 4 goes to column 2, row 0, and index 5 below it.
    const int column = static_cast<int>(i) / kRows, row = static_cast<int>(i) % kRows;
    auto* tile = view->content().add<Group>();
    tile->setName("thumb" + std::to_string(i + 1));
    tile->setPosition(gap + column * (cell + gap) + cell / 2, gap + row * (cell + gap) + cell / 2);
    auto* placeholder = tile->add<Rect>(cell, cell);
    placeholder->setFill(kPlaceholder);
    placeholder->onTap([weak, i](const TapEvent&) {
      if (auto g = weak.lock()) g->pick(i);
      return true;
    });
    // The index was taken from the size before this push, so the tile lands exactly where its tap
    // handler will look.
    gallery->tiles.push_back({file, tile, cell});
  }
  // The overlay keeps the gallery until it finishes; finishing stops every decode of it.
  overlay->onFinish([gallery] { gallery->stop(); });
  gallery->decodeThumbnails();
}

}  // namespace plat
