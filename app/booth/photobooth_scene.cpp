#include "app/booth/photobooth_scene.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "app/shell/config.h"
#include "app/shell/save_to_library.h"
#include "app/shell/scene_registry.h"
#include "platform/display/image_sampler.h"
#include "platform/input/input.h"
#include "platform/media/camera/camera.h"
#include "platform/media/photos/photo_library.h"

namespace app::booth {

namespace {

constexpr std::string_view kFolders[] = {"image/booth", "image/photo", "image/coloring", "image/colorslider"};
const SceneRegistrar<PhotoboothScene> registrar(
    {.scene = kBoothScene, .folders = kFolders, .menuEntry = "PhotoBooth_button"});

constexpr float kStickerScale = 0.25f;

// A sticker is drawn one content unit per pixel of its picture before its quarter scale; a
// picture that cannot be read keeps the pad thumbnail's proportions.
plat::Point stickerSize(const std::string& path, int k) {
  if (plat::ImageSampler* s = plat::imageSampler())
    if (std::optional<plat::Point> px = s->size(path)) return *px;
  const plat::Point thumb = thumbnailSize(k);
  return {thumb.x / kStickerScale, thumb.y / kStickerScale};
}

}  // namespace

PhotoboothScene::PhotoboothScene() : LayoutScreen(kBoothScene) {}

void PhotoboothScene::onCreate(plat::Group& view) {
  // From the booth's first visit on, every screen gets the touches of several fingers.
  input().setMultitouch(true);
  ui_ = createUI(view, contentArea());

  const ContentArea a = contentArea();
  plat::Group& photos = *ui_.photoGroup;
  backing_ = static_cast<plat::Rect*>(photos.insertAt(std::make_unique<plat::Rect>(kWorkWidth, kWorkHeight), 0));
  backing_->setName("Bg");
  backing_->setFill({1, 1, 1, 1});
  backing_->setPosition(a.centreX(), 0.416f * a.height);
  backing_->setAlpha(0);
  const float wx = ui_.Work_area->x(), wy = ui_.Work_area->y();
  const plat::Point corner =
      logoInside({wx - kWorkWidth / 2, wy - kWorkHeight / 2, wx + kWorkWidth / 2, wy + kWorkHeight / 2});
  logo_ = makeLogo(photos, corner.x, corner.y, "logo");
  // Hidden, the popup's choices would lie over the camera button and the first pad item.
  ui_.CameraPopup->setHitTestable(false);

  useCommonControls(ui_.controls);
  listenTaps({ui_.save_button, ui_.camera, ui_.trash, ui_.CameraPopup->camera, ui_.CameraPopup->library});
  for (plat::Group* item : ui_.pad) listenTaps({item});
}

void PhotoboothScene::onDestroy() {
  backing_ = nullptr;
  logo_ = nullptr;
  photo_ = nullptr;
  stickers_.clear();
}

void PhotoboothScene::tapped(plat::DisplayObject& target) {
  if (&target == ui_.save_button) return save();
  if (&target == ui_.camera) return togglePopup();
  if (&target == ui_.trash) return clearPicture();
  if (&target == ui_.CameraPopup->camera) {
    if (camera().available()) camera().pick(answerHere());
    return;
  }
  if (&target == ui_.CameraPopup->library)
    return photos().pick(answerHere(), kWorkWidth * kPhotoXScale, kWorkHeight * kPhotoYScale);
  // The pad's items stand in sticker order: item k - 1 is sticker k.
  const auto item = std::find(ui_.pad.begin(), ui_.pad.end(), &target);
  if (item != ui_.pad.end()) addSticker(static_cast<int>(item - ui_.pad.begin()) + 1);
}

void PhotoboothScene::addSticker(int k) {
  std::printf("image %d\n", k);
  std::fflush(stdout);
  const std::string path = "content/image/photo/img" + std::to_string(k) + ".png";
  const plat::Point size = stickerSize(path, k);
  const ContentArea a = contentArea();
  plat::Image* sticker = ui_.photoGroup->add<plat::Image>(path, size.x, size.y);
  sticker->setName("sticker" + std::to_string(k));
  sticker->setScale(kStickerScale, kStickerScale);
  sticker->setPosition(a.centreX(), a.centreY());
  listenTouch(*sticker, [this, sticker](const plat::TouchEvent& e) { return stickerTouched(*sticker, e); });
  stickers_.push_back(sticker);
  logo_->toFront();
}

bool PhotoboothScene::stickerTouched(plat::Image& sticker, const plat::TouchEvent& e) {
  plat::Input& in = input();
  plat::TouchEvent ev = e;
  ev.target = &sticker;
  switch (e.phase) {
    case plat::Phase::Began:
      // A second finger anywhere lands here too: both fingers become the new start, no jump.
      in.setFocus(&sticker);
      pinch_.apply(sticker, {});
      devPinch(points_, ev, false, pinch_);
      break;
    case plat::Phase::Moved:
      devPinch(points_, ev, false, pinch_);
      break;
    case plat::Phase::Ended:
    case plat::Phase::Cancelled:
      // Any finger lifted ends the whole gesture; a finger still down drags what lies under it.
      in.setFocus(nullptr);
      pinch_.apply(sticker, {});
      devPinch(points_, ev, true, pinch_);
      points_.clear();
      if (e.phase == plat::Phase::Ended && letGoOverTrash(sticker, e)) deleteSticker(sticker);
      break;
  }
  return true;
}

// Where the child means to throw it away: the finger lifted over the trash, or the sticker's
// middle brought onto it. A grown or turned sticker's box reaches far past what it shows, and a
// cancelled touch (the mirrored mouse's second finger among them) was never let go anywhere.
bool PhotoboothScene::letGoOverTrash(const plat::Image& sticker, const plat::TouchEvent& e) const {
  const plat::Bounds trash = ui_.trash->contentBounds(), box = sticker.contentBounds();
  return trash.contains({e.x, e.y}) || trash.contains({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
}

void PhotoboothScene::deleteSticker(plat::Image& sticker) {
  std::erase(stickers_, &sticker);
  sticker.removeSelf();  // its touch handler goes with it
}

void PhotoboothScene::clearPicture() {
  if (photo_) photo_->removeSelf();
  photo_ = nullptr;
  for (plat::Image* s : stickers_) s->removeSelf();
  stickers_.clear();
}

void PhotoboothScene::togglePopup() {
  PopupGroup& popup = *ui_.CameraPopup;
  if (popupAnim_) cancelTween(*popupAnim_);
  // Only a popup at rest out of sight comes up; one on its way anywhere goes down.
  const bool hidden = !popupShown_ && !popupAnim_;
  popupShown_ = hidden;
  popup.setHitTestable(hidden);  // its choices answer only while it shows or is coming up
  popupAnim_ = transitionTo(popup, {{plat::Prop::Y, hidden ? popup.oldY : popup.oldY2}, {plat::Prop::Alpha, hidden ? 1.f : 0.f}},
                            kPopupMs, 0, plat::Easing::Linear, [this](const plat::TweenInfo&) { popupAnim_.reset(); });
}

plat::PictureCallback PhotoboothScene::answerHere() {
  return whileVisiting([this](std::shared_ptr<plat::PixelImage> picture) { pictureChosen(std::move(picture)); });
}

void PhotoboothScene::pictureChosen(std::shared_ptr<plat::PixelImage> picture) {
  if (picture) {
    if (photo_) photo_->removeSelf();
    plat::Group& photos = *ui_.photoGroup;
    auto img = std::make_unique<plat::Image>(std::shared_ptr<const plat::PixelImage>(std::move(picture)), kWorkWidth,
                                             kWorkHeight);
    photo_ = static_cast<plat::Image*>(photos.insertAt(std::move(img), photos.indexOf(*backing_) + 1));
    photo_->setName("Capture");
    photo_->setScale(kPhotoXScale, kPhotoYScale);
    photo_->setPosition(backing_->x(), backing_->y());
    photo_->setHitTestable(false);
  }
  togglePopup();
}

void PhotoboothScene::save() {
  // All within this one event: the child never sees the controls go or the backing show. The
  // camera popup and a notice still up from the save before are no part of the picture either.
  backing_->setAlpha(1);
  saveToLibrary(ui_.Work_area->contentBounds(),
                {ui_.controls.HomeButton, ui_.controls.AudioIcon.group, ui_.trash, ui_.CameraPopup, ui_.Popup_pad,
                 ui_.Saved, ui_.NotSaved},
                [this](bool stored) { answerSave(stored); });
  backing_->setAlpha(0);
}

// One notice and one timer: each save shows its own outcome for the full time.
void PhotoboothScene::answerSave(bool stored) {
  const SaveNotice notice{ui_.Popup_pad, ui_.Saved, ui_.NotSaved};
  notice.show(stored);
  if (hideTimer_) cancelTimer(*hideTimer_);
  hideTimer_ = after(kSavedNoticeMs, [this, notice] {
    hideTimer_.reset();
    notice.hide();
  });
}

}  // namespace app::booth
