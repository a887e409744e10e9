#pragma once
// Every screen's scene name, written once: the scenes register under them, the menu and the
// screen table refer to them.

namespace app {
inline constexpr const char* kMenuScene = "content.page.menu";
}
namespace app::book {
inline constexpr const char* kBookScene = "content.page.book";
}
namespace app::slidercolor {
inline constexpr const char* kChooserScene = "content.page.slidercolor";
inline constexpr const char* kColouringScene = "content.page.coloring";
}
namespace app::sliderpuzzle {
inline constexpr const char* kSliderPuzzleScene = "content.page.sliderpuzzle";
}
namespace app::puzzle {
inline constexpr const char* kPuzzleScene = "content.page.puzzle";
}
namespace app::booth {
inline constexpr const char* kBoothScene = "content.page.photobooth";
}
namespace app::training {
inline constexpr const char* kSceneName = "content.page.training";
}
namespace app::videopage {
inline constexpr const char* kSceneName = "content.page.videopage";
}
