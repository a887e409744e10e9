#include "platform/media/camera/camera_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/display/shapes.h"
#include "platform/input/events.h"
#include "platform/media/overlay/modal_overlay.h"
#include "platform/media/photos/photo_decoder.h"
#include "platform/media/photos/photo_pixels.h"
#include "platform/media/photos/photo_workers.h"
#include "platform/time/timers.h"

namespace plat {

namespace {

constexpr double kFramePollMs = 1000.0 / 30;

// The source is only ever read by one worker job at a time; the event thread only shows frames.
struct Preview : std::enable_shared_from_this<Preview> {
  std::weak_ptr<ModalOverlay> overlay;
  std::shared_ptr<FrameSource> source;
  std::shared_ptr<PixelImage> frame;  // the one on show
  Image* image = nullptr;
  float boxW = 0, boxH = 0, centreX = 0, centreY = 0;
  PhotoBox pixels;                    // the preview's size on screen: frames are scaled to it
  std::unique_ptr<PhotoJobs> jobs;
  bool fetching = false;

  void poll() {
    auto o = overlay.lock();
    if (!o || o->finished() || !source || fetching) return;
    fetching = true;
    std::weak_ptr<Preview> weak = shared_from_this();
    jobs->run([weak, source = source, box = pixels](const std::atomic<bool>&) {
      auto next = source->nextFrame();
      if (next && next->width > 0 && next->height > 0 &&
          next->rgba.size() == static_cast<std::size_t>(next->width) * next->height) {
        const PhotoBox size = fitInto(next->width, next->height, box);
        if (size.width != next->width || size.height != next->height)
          next = std::make_shared<PixelImage>(shrinkPixels(*next, size.width, size.height));
      } else {
        next = nullptr;
      }
      return PhotoJobs::Answer([weak, next] {
        auto p = weak.lock();
        if (!p) return;
        p->fetching = false;
        auto o = p->overlay.lock();
        if (next && o && !o->finished()) p->show(*o, next);
      });
    });
  }
  void show(ModalOverlay& o, std::shared_ptr<PixelImage> next) {
    frame = std::move(next);
    if (image) image->removeSelf();
    float k = std::min(boxW / frame->width, boxH / frame->height);
    auto added = std::make_unique<Image>(frame, frame->width * k, frame->height * k);
    added->setName("preview");
    added->setPosition(centreX, centreY);
    added->setHitTestable(false);
    image = static_cast<Image*>(o.root().insertAt(std::move(added), 1));  // just above the backdrop
  }
};

void schedule(const std::shared_ptr<Preview>& preview, Timers& timers, const DisplayObject* owner) {
  std::weak_ptr<Preview> weak = preview;
  timers.after(kFramePollMs, [weak, &timers, owner] {
    auto p = weak.lock();
    if (!p) return;
    auto o = p->overlay.lock();
    if (!o || o->finished()) return;
    // A camera refused or gone: nothing to take, as if the child had cancelled.
    if (p->source && p->source->ended()) return o->finish(nullptr);
    p->poll();
    schedule(p, timers, owner);
  }, owner);
}

}  // namespace

void showCameraPicker(const ModalHost& host, std::unique_ptr<FrameSource> source, PictureCallback done) {
  auto overlay = ModalOverlay::open(host, std::move(done));
  Group& root = overlay->root();
  auto preview = std::make_shared<Preview>();
  preview->overlay = overlay;
  preview->source = std::move(source);
  preview->boxW = host.width * 0.8f;
  preview->boxH = host.height * 0.72f;
  preview->centreX = host.width / 2;
  preview->centreY = host.height * 0.42f;
  preview->pixels = {std::clamp(static_cast<int>(std::ceil(preview->boxW * host.pixelsPerUnit)), 1, host.maxTextureSide),
                     std::clamp(static_cast<int>(std::ceil(preview->boxH * host.pixelsPerUnit)), 1, host.maxTextureSide), true};
  preview->jobs = std::make_unique<PhotoJobs>(host.defer);

  auto* shutter = root.add<Circle>(host.height * 0.08f);
  shutter->setName("shutter");
  shutter->setPosition(host.width / 2, host.height * 0.89f);
  shutter->setFill({1, 1, 1, 1});
  shutter->setStroke({0.6f, 0.6f, 0.6f, 1}, 4);
  // The shutter owns the preview's state; the picker's objects go when it closes, and with them the source.
  shutter->onTap([preview](const TapEvent&) {
    auto o = preview->overlay.lock();
    if (o && !o->finished() && preview->frame) o->finish(preview->frame);  // no frame yet: nothing to take
    return true;
  });
  overlay->onFinish([weak = std::weak_ptr<Preview>(preview)] {
    if (auto p = weak.lock()) {
      p->jobs->cancel();
      p->source.reset();  // a frame being read still holds it; the device closes when that read ends
    }
  });
  preview->poll();
  if (host.timers) schedule(preview, *host.timers, &root);
}

}  // namespace plat
