#include "platform/media/overlay/modal_overlay.h"

#include "platform/display/shapes.h"
#include "platform/input/events.h"
#include "platform/input/input.h"

namespace plat {

std::shared_ptr<ModalOverlay> ModalOverlay::open(const ModalHost& host, PictureCallback done) {
  std::shared_ptr<ModalOverlay> overlay(new ModalOverlay(host, std::move(done)));
  Group& root = overlay->root();
  const Bounds& shown = host.shown;
  auto* backdrop = root.add<Rect>(shown.width(), shown.height());
  backdrop->setName("backdrop");
  backdrop->setPosition((shown.xMin + shown.xMax) / 2, (shown.yMin + shown.yMax) / 2);
  backdrop->setFill({0.08f, 0.08f, 0.1f, 0.94f});
  // The layer swallows every tap and touch, so nothing of the screen below reacts. Its handler
  // also keeps the picker alive for as long as its objects are on the stage.
  backdrop->onTap([keepAlive = overlay](const TapEvent&) { return true; });
  backdrop->onTouch([](const TouchEvent&) { return true; });
  std::weak_ptr<ModalOverlay> weak = overlay;
  overlay->cancel_ = addCancelButton(root, host.width - 28, 28, 40);
  overlay->cancel_->onTap([weak](const TapEvent&) {
    if (auto o = weak.lock()) o->finish(nullptr);
    return true;
  });
  if (host.input) {
    host.input->setModalRoot(&root);
    overlay->keyListener_ = host.input->addKeyListener([weak](const KeyEvent& e) {
      auto o = weak.lock();
      if (!o || o->finished()) return false;
      if (e.name == "back" && !e.down) o->finish(nullptr);
      return true;  // no key reaches the screen below while the picker is up
    });
  }
  return overlay;
}

ModalOverlay::ModalOverlay(const ModalHost& host, PictureCallback done) : host_(host), done_(std::move(done)) {
  root_ = host_.stage->add<Group>();
  root_->setName("modalPicker");
}

void ModalOverlay::removeRoot() {
  // The stage may have been rebuilt meanwhile: only remove the group if it is still there.
  if (!root_) return;
  for (std::size_t i = 0; i < host_.stage->numChildren(); ++i)
    if (&host_.stage->child(i) == root_) {
      host_.stage->remove(*root_);
      break;
    }
  root_ = nullptr;
}

void ModalOverlay::finish(std::shared_ptr<PixelImage> picture) {
  if (finished_) return;
  finished_ = true;
  if (cleanup_) std::exchange(cleanup_, nullptr)();
  root_->setVisible(false);
  if (host_.input) {
    host_.input->setModalRoot(nullptr);
    host_.input->removeKeyListener(keyListener_);
    keyListener_ = 0;
  }
  // The tap that finished us is still being dispatched to our objects: tear down and answer later.
  auto self = shared_from_this();
  auto answer = [self, picture = std::move(picture)]() mutable {
    self->removeRoot();
    if (auto done = std::exchange(self->done_, nullptr)) done(std::move(picture));
  };
  if (host_.defer) {
    host_.defer(std::move(answer));
  } else {
    answer();
  }
}

DisplayObject* addCancelButton(Group& parent, float x, float y, float size) {
  auto* button = parent.add<Group>();
  button->setName("cancel");
  button->setPosition(x, y);
  auto* pad = button->add<RoundedRect>(size, size, size * 0.2f);
  pad->setFill({0.85f, 0.2f, 0.2f, 1});
  float a = size * 0.25f;
  auto* one = button->add<Polyline>(Point{-a, -a}, Point{a, a});
  one->setStroke({1, 1, 1, 1}, size * 0.1f);
  one->setHitTestable(false);
  auto* two = button->add<Polyline>(Point{-a, a}, Point{a, -a});
  two->setStroke({1, 1, 1, 1}, size * 0.1f);
  two->setHitTestable(false);
  return button;
}

}  // namespace plat
