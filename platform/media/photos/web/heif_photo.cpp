// HEIC/HEIF and AVIF in a browser, which has no libheif: the browser's own decoder, where it has
// one (Safari reads HEIC; Chromium and Firefox read AVIF). The file's own boxes are read first,
// so a picture over the desktop's limits is refused before the browser is handed it. The photo
// worker asks the page's thread, which decodes asynchronously, and waits for its answer.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/photos/heif_canvas.h"
#include "platform/media/photos/photo_formats.h"

extern "C" void pebble_page_decode_image(int request, const char* file, int size, int boxW, int boxH, int keepAspect);

namespace plat {

namespace {

// The browser decodes off this thread's clock: a busy tablet may take many times the desktop's time.
constexpr auto kMaxPageWait = std::chrono::seconds(15);
constexpr auto kLookEvery = std::chrono::milliseconds(20);

struct Request {
  std::string file;  // the page copies it before anything else
  PhotoBox box;
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  unsigned char* pixels = nullptr;  // RGBA, malloc'd by the page
  int width = 0, height = 0;
};

std::mutex requestsMutex;
std::map<int, std::shared_ptr<Request>> requests;
int lastRequest = 0;

std::shared_ptr<Request> take(int id, bool forget) {
  std::lock_guard lock(requestsMutex);
  const auto found = requests.find(id);
  if (found == requests.end()) return nullptr;
  auto request = found->second;
  if (forget) requests.erase(found);
  return request;
}

// On the page's thread.
void decodeOnPage(int id) {
  if (auto r = take(id, false)) {
    pebble_page_decode_image(id, r->file.data(), static_cast<int>(r->file.size()), r->box.width, r->box.height,
                             r->box.keepAspect);
    r->file = std::string();
  }
}

// Why the browser is not handed the picture, if it is not.
Result<> affordable(const HeifCanvas& c, const PhotoBox& box) {
  if (c.width <= 0 || c.height <= 0) return Failure{"its boxes describe an empty picture", EILSEQ};
  if (c.width > kMaxPhotoSide || c.height > kMaxPhotoSide)
    return Failure{"wider or taller than " + std::to_string(kMaxPhotoSide) + " pixels", EFBIG};
  const PhotoBox shown = fitInto(static_cast<int>(c.width), static_cast<int>(c.height), box);
  // The browser holds the whole picture in RGBA, and the shown one twice (its canvas and ours).
  if (!DecodeBudget::fits(static_cast<double>(c.width) * c.height * 4 + static_cast<double>(shown.width) * shown.height * 8))
    return DecodeBudget::tooLarge();
  return {};
}

}  // namespace

Result<PixelImage> decodeHeifPhoto(const std::string& bytes, const PhotoBox& box, const DecodeBudget& budget) {
  const auto primary = heifPrimaryItem(bytes);
  const auto canvas = primary ? heifCanvas(bytes, *primary) : std::nullopt;
  if (!canvas) return Failure{"its boxes do not say how large its picture is", EILSEQ};
  if (Result<> fits = affordable(*canvas, box); !fits) return fits.failure();
  if (budget.spent()) return budget.stopped();
  auto request = std::make_shared<Request>();
  request->file = bytes;
  request->box = box;
  int id;
  {
    std::lock_guard lock(requestsMutex);
    id = ++lastRequest;
    requests[id] = request;
  }
  emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &decodeOnPage, id);
  const auto giveUp = std::chrono::steady_clock::now() + kMaxPageWait;
  std::unique_lock lock(request->mutex);
  while (!request->done && !budget.spent() && std::chrono::steady_clock::now() < giveUp)
    request->answered.wait_for(lock, kLookEvery);
  lock.unlock();
  take(id, true);  // an answer after this is let go of where it arrives
  std::lock_guard done(request->mutex);
  if (!request->done || !request->pixels || budget.spent()) {
    std::free(request->pixels);
    request->pixels = nullptr;
    if (budget.spent()) return budget.stopped();
    if (!request->done) return Failure{"the browser did not decode it in time", ETIMEDOUT};
    return Failure{"the browser does not decode it", EILSEQ};
  }
  Result<PixelImage> img = shrinkRows(request->pixels, request->width, request->height,
                              static_cast<std::size_t>(request->width) * 4, 4, request->width, request->height, budget);
  std::free(request->pixels);
  request->pixels = nullptr;
  return img;
}

}  // namespace plat

// The page's answer to pebble_page_decode_image: RGBA bytes (malloc'd) or none.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_page_image_decoded(int id, unsigned char* pixels, int width, int height) {
  auto request = plat::take(id, false);
  if (!request) {
    std::free(pixels);
    return;
  }
  std::lock_guard lock(request->mutex);
  request->pixels = pixels;
  request->width = width;
  request->height = height;
  request->done = true;
  request->answered.notify_one();
}
