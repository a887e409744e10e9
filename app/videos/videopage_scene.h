#pragma once
// content.page.videopage: two videos beside the cookery book.

#include "app/videos/video_screen.h"
#include "app/videos/videopage_ui.h"

namespace app::videopage {

class VideopageScene : public VideoScreen {
 public:
  VideopageScene() : VideoScreen(kSceneName) {}
  // The layout of the current visit (empty outside create..destroy).
  const VideopageUI& ui() const { return ui_; }

 private:
  void onCreate(plat::Group& view) override;
  void onDestroy() override;
  VideopageUI ui_;
};

}  // namespace app::videopage
