#pragma once
// content.page.training: four training videos on a 2 x 2 grid of thumbnails.

#include "app/videos/training_ui.h"
#include "app/videos/video_screen.h"

namespace app::training {

class TrainingScene : public VideoScreen {
 public:
  TrainingScene() : VideoScreen(kSceneName) {}
  // The layout of the current visit (empty outside create..destroy).
  const TrainingUI& ui() const { return ui_; }

 private:
  void onCreate(plat::Group& view) override;
  void onDestroy() override;
  TrainingUI ui_;
};

}  // namespace app::training
