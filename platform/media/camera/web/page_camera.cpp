// The browser's camera: getUserMedia's stream drawn by the page into RGBA frames, shown by the
// desktop's own picker (preview, shutter, cancel). The page answers on its own thread; frames
// are read by a photo worker, so a frame waits here under a lock until the worker takes it.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/media/camera/camera.h"
#include "platform/media/camera/camera_picker.h"
#include "platform/media/photos/photo_formats.h"

// The page's side (page_camera.js).
extern "C" {
int pebble_page_camera_available();
void pebble_page_camera_open(int stream);
void pebble_page_camera_close(int stream);
}

namespace plat {

namespace {

struct Frame {
  unsigned char* rgba = nullptr;  // malloc'd by the page
  int width = 0, height = 0;
};

class PageFrameSource;
std::mutex sourcesMutex;
std::map<int, PageFrameSource*> sources;  // the page answers by number
int lastStream = 0;

void closeOnPage(int stream) { pebble_page_camera_close(stream); }

class PageFrameSource : public FrameSource {
 public:
  PageFrameSource() {
    {
      std::lock_guard lock(sourcesMutex);
      id_ = ++lastStream;
      sources[id_] = this;
    }
    pebble_page_camera_open(id_);  // made on the event thread, the page's own
  }
  // The last holder may be a photo worker: the page is told on its own thread.
  ~PageFrameSource() override {
    {
      std::lock_guard lock(sourcesMutex);
      sources.erase(id_);
    }
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &closeOnPage, id_);
    std::free(frame_.rgba);
  }

  std::shared_ptr<PixelImage> nextFrame() override {
    Frame f;
    {
      std::lock_guard lock(mutex_);
      f = std::exchange(frame_, Frame{});
    }
    if (!f.rgba) return nullptr;
    const DecodeBudget budget;
    Result<PixelImage> img =
        shrinkRows(f.rgba, f.width, f.height, static_cast<std::size_t>(f.width) * 4, 4, f.width, f.height, budget);
    std::free(f.rgba);
    // A frame that does not fit is let go of: the next one may.
    return img && img->width > 0 ? std::make_shared<PixelImage>(std::move(img).value()) : nullptr;
  }
  bool ended() const override { return ended_; }

  void arrived(Frame f) {
    std::lock_guard lock(mutex_);
    std::free(frame_.rgba);  // not taken in time: only the newest counts
    frame_ = f;
  }
  void end() { ended_ = true; }

 private:
  int id_ = 0;
  std::mutex mutex_;
  Frame frame_;
  std::atomic<bool> ended_{false};
};

class PageCamera : public Camera {
 public:
  bool available() override { return pebble_page_camera_available() != 0; }
  void pick(PictureCallback done) override {
    if (!available()) {
      if (done) done(nullptr);
      return;
    }
    showCameraPicker(runtimeModalHost(), std::make_unique<PageFrameSource>(), std::move(done));
  }
};

}  // namespace

std::unique_ptr<Camera> makePageCamera() { return std::make_unique<PageCamera>(); }

}  // namespace plat

// A frame of the stream as RGBA bytes (malloc'd, this function's to free), on the page's thread.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_page_camera_frame(int stream, unsigned char* rgba, int width, int height) {
  std::lock_guard lock(plat::sourcesMutex);
  const auto found = plat::sources.find(stream);
  if (found == plat::sources.end() || width <= 0 || height <= 0) {
    std::free(rgba);
    return;
  }
  found->second->arrived({rgba, width, height});
}

// No frame will come: the camera was refused, is missing or went away.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_page_camera_ended(int stream) {
  std::lock_guard lock(plat::sourcesMutex);
  const auto found = plat::sources.find(stream);
  if (found != plat::sources.end()) found->second->end();
}
