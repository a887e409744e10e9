/*
 * Shows a live preview in a modal overlay and answers with the frame on show when the shutter is
 * tapped. A repeating timer pulls frames from the source, and each usable one replaces the image
 * beneath the buttons. The shutter's tap handler keeps the shared Preview alive, while the timer
 * and the finish handler hold it weakly, so removing the overlay's objects also ends the polling.
 */
#include "platform/media/camera_picker.h"

#include <algorithm>

#include "platform/display/shapes.h"
#include "platform/input/events.h"
#include "platform/media/modal_overlay.h"
#include "platform/time/timers.h"

namespace plat {

namespace {

constexpr double kFramePollMs = 1000.0 / 30;

struct Preview {
  std::weak_ptr<ModalOverlay> overlay;
  std::unique_ptr<FrameSource> source;
  std::shared_ptr<PixelImage> frame;  // the one on show
  Image* image = nullptr;
  float boxW = 0, boxH = 0, centreX = 0, centreY = 0;

  void poll() {
    auto o = overlay.lock();
    if (!o || o->finished() || !source) return;
    // A frame without width or height is passed over, as show() divides by both; the last good one
    // stays up.
    if (auto next = source->nextFrame(); next && next->width > 0 && next->height > 0) show(*o, std::move(next));
  }
  void show(ModalOverlay& o, std::shared_ptr<PixelImage> next) {
    frame = std::move(next);
    if (image) image->removeSelf();
    // The smaller ratio keeps the whole frame inside the box: 640 x 480 in a box of 384 x 230.4
    // gives min(0.6, 0.48) = 0.48, so 307.2 x 230.4.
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
  // Finishing lets go of the source at once, ahead of the deferred teardown that frees the shutter
  // and its preview.
  overlay->onFinish([weak = std::weak_ptr<Preview>(preview)] {
    if (auto p = weak.lock()) p->source.reset();
  });
  // Tries for a picture before the first timer step; without host timers this is the one poll
  // made.
  preview->poll();
  if (host.timers) schedule(preview, *host.timers, &root);
}

}  // namespace plat
