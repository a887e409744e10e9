#include "app/shell/common_controls.h"

#include "app/shell/config.h"
#include "app/shell/globals.h"
#include "app/shell/music.h"

namespace app {

namespace {
constexpr float kToggleSize = imageSize("content/image/menu/mute_on.png").x, kToggleScale = 0.8f;
constexpr plat::Point kHome = imageSize("content/image/menu/home_icon.png");
constexpr float kHomeWidth = kHome.x, kHomeHeight = kHome.y, kHomeScale = 0.43f;
}  // namespace

MuteToggle makeAudioIcon(plat::Group& parent, float x, float y) {
  MuteToggle t;
  t.group = parent.add<plat::Group>();
  t.group->setName("AudioIcon");
  t.audio_off = addImage(*t.group, "content/image/menu/mute_off.png");
  t.audio_off->setName("audio_off");
  t.audio_on = addImage(*t.group, "content/image/menu/mute_on.png");
  t.audio_on->setName("audio_on");
  t.audio_on->setAlpha(static_cast<float>(Appdb.volume()));
  followVolume(*t.audio_on);
  t.group->setScale(kToggleScale, kToggleScale);
  t.group->setPosition(x, y);
  return t;
}

plat::Image* makeHomeButton(plat::Group& parent, float x, float y) {
  return placeImage(parent, "HomeButton", "content/image/menu/home_icon.png", x, y, kHomeScale);
}

plat::Image* makeLogo(plat::Group& parent, float x, float y, const std::string& field) {
  return placeImage(parent, field, "content/image/menu/logo.png", x, y);
}

plat::Point homeButtonPlace() {
  const ContentArea a = contentArea();
  return {0.95f * a.width, 0.1f * a.height};
}

plat::Point bookHomeButtonPlace() {
  const ContentArea a = contentArea();
  return {a.width - kHomeWidth / 4, kHomeHeight / 4};
}

plat::Point audioIconPlace() {
  const plat::Point home = homeButtonPlace();
  return {home.x, home.y + 1.2f * kToggleSize};
}

plat::Point menuAudioIconPlace() {
  const ContentArea a = contentArea();
  return {a.width - 0.75f * kToggleSize, 0.75f * kToggleSize};
}

plat::Point logoPlace() {
  const ContentArea a = contentArea();
  return {0.07f * a.width, 0.08f * a.height};
}

plat::Point logoInside(const plat::Bounds& rect) { return {rect.xMax - 36.4f, rect.yMin + 22.1f}; }

plat::Group& beginLayout(plat::Group& parent, Layout& ui, const std::string& path, const std::string& field) {
  const ContentArea a = contentArea();
  ui.group = parent.add<plat::Group>();
  ui.Bg = placeImage(*ui.group, field, path, a.centreX(), a.centreY());
  return *ui.group;
}

void addCommonControls(plat::Group& g, CommonControls& c, std::initializer_list<Control> order,
                       const ControlPlaces& at) {
  for (Control control : order) {
    switch (control) {
      case Control::HomeButton:
        c.HomeButton = makeHomeButton(g, at.home.x, at.home.y);
        break;
      case Control::Logo:
        c.Logo = makeLogo(g, at.logo.x, at.logo.y);
        break;
      case Control::AudioIcon:
        c.AudioIcon = makeAudioIcon(g, at.toggle.x, at.toggle.y);
        break;
    }
  }
}

}  // namespace app
