#pragma once
// content.page.coloring: turns the child's finger on the picture into paint under it, picks colours,
// erases, clears and saves the drawing area to the photo library.

#include <array>
#include <optional>

#include "app/colouring/colouring_ui.h"
#include "app/shell/screen.h"

namespace app::colouring {

inline constexpr const char* kColouringScene = "content.page.coloring";

// How long the save popup shows after the first save of a series.
inline constexpr double kPopupMs = 1000;
inline constexpr std::array<int, 3> kEraserRgb{255, 255, 255};

class ColouringScene : public LayoutScreen<ColouringUI> {
 public:
  ColouringScene();
  // The logo the scene lays inside the drawing area, above the whole layout.
  plat::Image* logo() const { return logo_; }
  // What the next dot or line is painted in, 0..255 each.
  const std::array<int, 3>& colour() const { return colour_; }
  bool strokeOpen() const { return strokeOpen_; }
  // The line that the open stroke's next points are appended to, if any.
  const plat::Polyline* currentLine() const { return line_; }
  // The picture's box as taken on entering; paint lands only strictly inside it.
  const plat::Bounds& pictureBounds() const { return bounds_; }
  bool popupShowing() const { return popupTimer_.has_value(); }

 private:
  void onCreate(plat::Group& view) override;
  void onEnter() override;
  void onExit() override;
  void onDestroy() override;
  void tapped(plat::DisplayObject& target) override;
  bool touched(const plat::TouchEvent& e);
  void addDot(plat::Point at);
  void startLine(plat::Point at);
  void pick(const Swatch& swatch);
  void clear();
  void save();

  plat::Image* logo_ = nullptr;
  std::array<int, 3> colour_{};
  bool strokeOpen_ = false;
  plat::Point strokeStart_;
  plat::Polyline* line_ = nullptr;
  std::optional<plat::TimerId> popupTimer_;
  plat::Bounds bounds_;
};

}  // namespace app::colouring
