#pragma once
// The controls most screens carry: the home button, the mute toggle and the logo, and where
// they go. Layouts build them with addCommonControls; the screen's one tap handler gives them
// their behaviour (Screen::useCommonControls does it for the usual home button and mute toggle,
// and makes the toggle show and follow Appdb.volume).
// Also what every layout starts from: its group with the background, and the one helper every
// layout uses to put a named image in place.

#include <initializer_list>
#include <optional>
#include <string>

#include "app/shell/config.h"
#include "app/shell/image_sizes.h"
#include "platform/display/geometry.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace app {

// Adds the image at path to g at the size the manifest draws it at.
template <class T = plat::Image>
T* addImage(plat::Group& g, const std::string& path) {
  const plat::Point size = imageSize(path);
  return g.add<T>(path, size.x, size.y);
}

// Adds the image at path to g under the field name, centred at (x, y), at the size the manifest
// draws it at times a uniform scale.
template <class T = plat::Image>
T* placeImage(plat::Group& g, const std::string& field, const std::string& path, float x, float y, float scale = 1) {
  T* img = addImage<T>(g, path);
  img->setName(field);
  img->setScale(scale, scale);
  img->setPosition(x, y);
  return img;
}

// An invisible (alpha 0) w x h rectangle that still takes taps, for a control drawn as part of an image.
inline plat::Rect* addHitArea(plat::Group& g, const std::string& field, float w, float h, float x, float y,
                              float scale = 1) {
  plat::Rect* r = g.add<plat::Rect>(w, h);
  r->setName(field);
  r->setScale(scale, scale);
  r->setAlpha(0);
  r->setPosition(x, y);
  return r;
}

// The layout field AudioIcon: sound-off under sound-on, 38 x 38 each, the group drawn at 0.8.
// audio_on's opacity is Appdb.volume once the screen uses it; the group is the one tap target.
struct MuteToggle {
  plat::Group* group = nullptr;
  plat::Image* audio_off = nullptr;
  plat::Image* audio_on = nullptr;
};

// Builds the mute toggle centred at (x, y) in parent.
MuteToggle makeAudioIcon(plat::Group& parent, float x, float y);
// The field HomeButton: "content/image/menu/home_icon.png" 75 x 90 at scale 0.43.
plat::Image* makeHomeButton(plat::Group& parent, float x, float y);
// "content/image/menu/logo.png" 52 x 26, no behaviour; field name "Logo" unless given.
plat::Image* makeLogo(plat::Group& parent, float x, float y, const std::string& field = "Logo");

// Standard places (centres, content units) on the content area a.
plat::Point homeButtonPlace(const ContentArea& a);      // (0.95 w, 0.1 h)
plat::Point bookHomeButtonPlace(const ContentArea& a);  // (w - 18.75, 22.5)
plat::Point audioIconPlace(const ContentArea& a);       // below the home button: same x, 45.6 lower
plat::Point menuAudioIconPlace(const ContentArea& a);   // (w - 28.5, 28.5)
plat::Point logoPlace(const ContentArea& a);            // (0.07 w, 0.08 h)
// The logo inside the top-right corner of a rectangle (the saved picture, the booth's work area).
plat::Point logoInside(const plat::Bounds& rect);

// A layout's common controls: the fields HomeButton, Logo and AudioIcon, each empty where the
// screen does not carry it.
struct CommonControls {
  plat::Image* HomeButton = nullptr;
  plat::Image* Logo = nullptr;
  MuteToggle AudioIcon;
};

enum class Control { HomeButton, Logo, AudioIcon };

// Where the controls go: the standard places unless a layout names its own.
struct ControlPlaces {
  std::optional<plat::Point> home = {}, logo = {}, toggle = {};
};

// Adds the controls to g in the drawing order given, each at its place on the content area a,
// and keeps them in c.
void addCommonControls(plat::Group& g, const ContentArea& a, CommonControls& c, std::initializer_list<Control> order,
                       const ControlPlaces& at = {});

// What every layout returns besides its own fields: its group, the background at the bottom of
// the group, and the common controls it carries.
struct Layout {
  plat::Group* group = nullptr;
  plat::Image* Bg = nullptr;
  CommonControls controls;
};

inline constexpr const char* kMenuBackground = "content/image/menu/bg.png";

// A full-screen background under the field name: the manifest's 570 x 360 at the content centre,
// which covers every content area, grown evenly where the window shows more than that so that
// the strips beside or above and below the area show the picture too.
plat::Image* placeBackground(plat::Group& g, const std::string& field, const std::string& path,
                             const ContentArea& area);

// Adds ui.group on top of parent and in it ui.Bg, the background at path under the field name,
// placed for the content area a; returns the group.
plat::Group& beginLayout(plat::Group& parent, const ContentArea& a, Layout& ui,
                         const std::string& path = kMenuBackground, const std::string& field = "Bg");

}  // namespace app
