/*
 * Makes the shared controls and backgrounds and works out their places. A layout calls beginLayout
 * first, so the background lies at the bottom of its group, and then addCommonControls, once or
 * several times, to add controls between its own pictures. Places are centres in content units,
 * some as fractions of the area and some as fixed distances from an edge.
 */
#include "app/shell/common_controls.h"

#include <algorithm>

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
  // Added second, so it covers audio_off; its opacity decides how much of the image below shows.
  t.audio_on = addImage(*t.group, "content/image/menu/mute_on.png");
  t.audio_on->setName("audio_on");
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

plat::Point homeButtonPlace(const ContentArea& a) {
  return {0.95f * a.width, 0.1f * a.height};
}

// At scale 0.43 a 75 x 90 icon has half sizes of about 16.1 and 19.4, so a quarter of its full
// size, 18.75 and 22.5, keeps it just inside the corner.
plat::Point bookHomeButtonPlace(const ContentArea& a) {
  return {a.width - kHomeWidth / 4, kHomeHeight / 4};
}

// Follows homeButtonPlace, so moving the home button moves the toggle too. The step uses the
// unscaled size: 1.2 * 38 = 45.6.
plat::Point audioIconPlace(const ContentArea& a) {
  const plat::Point home = homeButtonPlace(a);
  return {home.x, home.y + 1.2f * kToggleSize};
}

plat::Point menuAudioIconPlace(const ContentArea& a) {
  return {a.width - 0.75f * kToggleSize, 0.75f * kToggleSize};
}

plat::Point logoPlace(const ContentArea& a) {
  return {0.07f * a.width, 0.08f * a.height};
}

// For a 52 x 26 logo this leaves 10.4 units to the right edge and 9.1 to the top.
plat::Point logoInside(const plat::Bounds& rect) { return {rect.xMax - 36.4f, rect.yMin + 22.1f}; }

plat::Image* placeBackground(plat::Group& g, const std::string& field, const std::string& path,
                             const ContentArea& area) {
  const float cx = area.centreX(), cy = area.centreY();
  const plat::Bounds& v = area.visible;
  // The window may show more on one side of the centre than on the other, so the farther edge
  // counts on each axis.
  const float halfW = std::max(cx - v.xMin, v.xMax - cx), halfH = std::max(cy - v.yMin, v.yMax - cy);
  const plat::Point size = imageSize(path);
  // With the centre at 240 and the view from -100 to 580, halfW is 340 and a 570-wide image grows
  // by 680 / 570, about 1.19. The 1 keeps it from shrinking in a small window.
  const float grow = std::max({1.f, 2 * halfW / size.x, 2 * halfH / size.y});
  return placeImage(g, field, path, cx, cy, grow);
}

plat::Group& beginLayout(plat::Group& parent, const ContentArea& a, Layout& ui, const std::string& path,
                         const std::string& field) {
  ui.group = parent.add<plat::Group>();
  ui.Bg = placeBackground(*ui.group, field, path, a);
  return *ui.group;
}

void addCommonControls(plat::Group& g, const ContentArea& a, CommonControls& c, std::initializer_list<Control> order,
                       const ControlPlaces& at) {
  // Controls left out of order keep what c already holds, so several calls can fill the same c.
  // Naming one twice would draw it twice and keep only the later pointer.
  for (Control control : order) {
    switch (control) {
      case Control::HomeButton: {
        const plat::Point p = at.home.value_or(homeButtonPlace(a));
        c.HomeButton = makeHomeButton(g, p.x, p.y);
        break;
      }
      case Control::Logo: {
        const plat::Point p = at.logo.value_or(logoPlace(a));
        c.Logo = makeLogo(g, p.x, p.y);
        break;
      }
      case Control::AudioIcon: {
        const plat::Point p = at.toggle.value_or(audioIconPlace(a));
        c.AudioIcon = makeAudioIcon(g, p.x, p.y);
        break;
      }
    }
  }
}

}  // namespace app
