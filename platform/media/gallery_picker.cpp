/*
 * Fills a modal overlay with a two-row grid of thumbnails, decoded one after another before the
 * function returns. A tap decodes that file again at a larger size and finishes the overlay with
 * it. The tap handlers hold the overlay weakly and do nothing once it is gone or finished.
 */
#include "platform/media/gallery_picker.h"

#include <algorithm>

#include "platform/display/shapes.h"
#include "platform/display/widgets.h"
#include "platform/input/events.h"
#include "platform/media/modal_overlay.h"

namespace plat {

namespace {
constexpr int kRows = 2;
constexpr std::size_t kMaxThumbnails = 120;  // the newest; bounds the memory the gallery holds
constexpr int kThumbnailPixels = 256;
constexpr int kPictureMaxSide = 8192;
}  // namespace

void showGallery(const ModalHost& host, const std::vector<std::string>& files, PictureCallback done) {
  auto overlay = ModalOverlay::open(host, std::move(done));
  Group& root = overlay->root();
  float viewW = host.width * 0.86f, viewH = host.height * 0.74f;
  auto* view = root.add<ScrollView>(viewW, viewH);
  view->setName("gallery");
  view->setPosition(host.width / 2, host.height * 0.54f);
  view->setBackground({0.16f, 0.16f, 0.2f, 1});
  overlay->cancelButton().toFront();  // the view must never cover it

  float gap = viewH * 0.04f;
  float cell = (viewH - gap * (kRows + 1)) / kRows;
  std::weak_ptr<ModalOverlay> weak = overlay;
  int shown = 0;
  for (const auto& file : files) {
    // Counts thumbnails placed, not files tried, so files that do not decode use up no places.
    if (static_cast<std::size_t>(shown) >= kMaxThumbnails) break;
    auto thumb = loadImageDefensively(file, kThumbnailPixels);
    if (!thumb) continue;
    float k = cell / std::max(thumb->width, thumb->height);
    // Fills each column downwards before starting the next: the sixth thumbnail (shown = 5) lands
    // in column 2, row 1.
    int column = shown / kRows, row = shown % kRows;
    // Added with no size because thumb is moved away here; the next line reads the dimensions back
    // from the image.
    auto* image = view->content().add<Image>(std::move(thumb), 0.0f, 0.0f);
    image->setSize(image->pixels()->width * k, image->pixels()->height * k);
    image->setPosition(gap + column * (cell + gap) + cell / 2, gap + row * (cell + gap) + cell / 2);
    image->setName("thumb" + std::to_string(++shown));
    image->onTap([weak, file](const TapEvent&) {
      auto o = weak.lock();
      if (o && !o->finished()) o->finish(loadImageDefensively(file, kPictureMaxSide));
      return true;
    });
  }
}

}  // namespace plat
