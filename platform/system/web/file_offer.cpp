#include "platform/system/file_offer.h"

#include <emscripten.h>

#include <cerrno>
#include <map>
#include <utility>

namespace plat {

namespace {

std::map<int, std::function<void(bool)>> unanswered;
int nextAnswer = 1;

// answer 0: a script's result, for window.pebbleResult(name, blob) where the page that runs the
// script set it, else downloaded. Otherwise a picture: the share sheet where the browser shares
// files, else a download under its own name. 1: handed over; 0: not; -1: the share sheet is up,
// and Module._pebble_picture_answered(answer, ...) tells how it went.
EM_JS(int, handToPage, (const char* pathText, int answer), {
  // Without a page (the unit tests under node) the file stays in its folder, as on the desktop.
  if (typeof window === 'undefined') return 1;
  const path = UTF8ToString(pathText);
  let bytes;
  try { bytes = FS.readFile(path); } catch (error) { return 0; }
  const name = path.slice(path.lastIndexOf('/') + 1);
  const type = name.endsWith('.png') ? 'image/png' : name.endsWith('.json') ? 'application/json' : 'application/octet-stream';
  const blob = new Blob([bytes], {type});
  if (!answer && typeof window.pebbleResult === 'function') { window.pebbleResult(path, blob); return 1; }
  const download = function() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  };
  const file = new File([blob], name, {type});
  if (answer && navigator.canShare && navigator.canShare({files: [file]})) {
    // A sheet the parent closes keeps nothing; one the browser cannot show falls back to the
    // download.
    navigator.share({files: [file]}).then(function() { Module._pebble_picture_answered(answer, 1); }, function(error) {
      if (error.name === 'AbortError') { Module._pebble_picture_answered(answer, 0); return; }
      download();
      Module._pebble_picture_answered(answer, 1);
    });
    return -1;
  }
  download();
  return 1;
});

}  // namespace

Result<> offerResult(const std::string& path) {
  if (handToPage(path.c_str(), 0) == 1) return {};
  return Failure{"the page could not read it back", EIO};
}

void offerPicture(const std::string& path, std::function<void(bool)> answered) {
  const int answer = nextAnswer++;
  const int now = handToPage(path.c_str(), answer);
  if (now >= 0)
    answered(now == 1);
  else
    unanswered[answer] = std::move(answered);
}

}  // namespace plat

// The share sheet's outcome, from a promise on the page's own thread between frames: on the event
// thread, like any input.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_picture_answered(int answer, int handedOver) {
  auto it = plat::unanswered.find(answer);
  if (it == plat::unanswered.end()) return;
  std::function<void(bool)> answered = std::move(it->second);
  plat::unanswered.erase(it);
  answered(handedOver != 0);
}
