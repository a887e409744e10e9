#pragma once
// The frame every modal picker shares: a dark layer over the whole stage that alone takes input,
// a cancel button and the back key, and a single answer delivered on a later turn of the loop.

#include <functional>
#include <memory>

#include "platform/display/group.h"
#include "platform/media/camera/camera.h"
#include "platform/media/overlay/modal_host.h"

namespace plat {

class ModalOverlay : public std::enable_shared_from_this<ModalOverlay> {
 public:
  // Puts the overlay on top of host.stage and makes it the only thing taking taps and touches.
  static std::shared_ptr<ModalOverlay> open(const ModalHost& host, PictureCallback done);
  Group& root() { return *root_; }
  DisplayObject& cancelButton() { return *cancel_; }
  const ModalHost& host() const { return host_; }
  // The first call wins: the overlay stops taking input at once, goes away and answers later.
  void finish(std::shared_ptr<PixelImage> picture);
  bool finished() const { return finished_; }
  // Runs once when the picker finishes (stops timers and devices).
  void onFinish(std::function<void()> f) { cleanup_ = std::move(f); }

 private:
  ModalOverlay(const ModalHost& host, PictureCallback done);
  void removeRoot();
  ModalHost host_;
  PictureCallback done_;
  Group* root_ = nullptr;
  DisplayObject* cancel_ = nullptr;
  int keyListener_ = 0;
  bool finished_ = false;
  std::function<void()> cleanup_;
};

// A square button with a cross, for cancelling.
DisplayObject* addCancelButton(Group& parent, float x, float y, float size);

}  // namespace plat
