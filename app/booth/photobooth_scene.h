#pragma once
// content.page.photobooth: a photo from the camera or the library, dressed with stickers that
// are dragged with one finger and pinched and turned with two, thrown away over the trash, and
// the work area saved to the photo library with the logo in its corner.

#include <memory>
#include <optional>
#include <vector>

#include "app/booth/booth_ui.h"
#include "app/booth/dev_pinch.h"
#include "app/shell/screen.h"
#include "platform/input/pinch.h"
#include "platform/media/camera/camera.h"

namespace app::booth {

inline constexpr const char* kBoothScene = "content.page.photobooth";

inline constexpr double kPopupMs = 300, kSavedNoticeMs = 1000;
// A photo fills the work area less a thin margin, whatever its own proportions.
inline constexpr float kPhotoXScale = 0.99f, kPhotoYScale = 0.985f;

class PhotoboothScene : public LayoutScreen<BoothUI> {
 public:
  PhotoboothScene();
  // The photo group's white backing and logo, and the photo (Capture), if any.
  plat::Rect* backing() const { return backing_; }
  plat::Image* logo() const { return logo_; }
  plat::Image* photo() const { return photo_; }
  // The stickers on the screen, oldest first.
  const std::vector<plat::Image*>& stickers() const { return stickers_; }
  // The fingers of the gesture in progress.
  const TouchPoints& touchPoints() const { return points_; }

 private:
  void onCreate(plat::Group& view) override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;

  void addSticker(int k);  // sticker k (1..kStickerCount) in the middle of the work area
  bool stickerTouched(plat::Image& sticker, const plat::TouchEvent& e);
  bool letGoOverTrash(const plat::Image& sticker, const plat::TouchEvent& e) const;
  void deleteSticker(plat::Image& sticker);
  void clearPicture();
  void togglePopup();
  void pictureChosen(std::shared_ptr<plat::PixelImage> picture);
  void save();
  void answerSave(bool stored);
  // Picker answers come later, as an event: they act only while this visit lasts.
  plat::PictureCallback answerHere();

  plat::Rect* backing_ = nullptr;
  plat::Image* logo_ = nullptr;
  plat::Image* photo_ = nullptr;
  std::vector<plat::Image*> stickers_;
  TouchPoints points_;
  plat::PinchRotate pinch_;
  std::optional<plat::TimerId> hideTimer_;
  std::optional<plat::TweenId> popupAnim_;
  bool popupShown_ = false;  // where the camera popup rests or is heading
};

}  // namespace app::booth
