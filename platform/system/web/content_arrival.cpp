#include "platform/system/content_arrival.h"

#include <emscripten.h>

#include <map>
#include <set>

namespace plat {

namespace {

std::set<std::string> arrived;
std::map<int, std::pair<std::vector<std::string>, std::function<void()>>> waiting;
int nextWait = 1;

// The page's loader fetches the folders' packs (showing its sign while they come) and calls back
// with the wait's number; the callback comes from a promise on the page's own thread, between
// frames, so it runs on the event thread like any input.
EM_JS(void, askPage, (int wait, const char* foldersText), {
  const folders = JSON.parse(UTF8ToString(foldersText));
  window.pebbleEnsureFolders(folders).then(
    function() { Module._pebble_content_arrived(wait, 1); },
    function(error) { console.warn('pebblelite: content did not arrive: ' + error.message); Module._pebble_content_arrived(wait, 0); });
});

}  // namespace

void whenContentArrived(const std::vector<std::string>& folders, std::function<void()> then) {
  std::string list = "[";
  for (const std::string& f : folders) {
    if (arrived.count(f)) continue;
    list += (list.size() > 1 ? ",\"" : "\"") + f + "\"";
  }
  if (list.size() == 1) {
    then();
    return;
  }
  const int wait = nextWait++;
  waiting[wait] = {folders, std::move(then)};
  askPage(wait, (list + "]").c_str());
}

}  // namespace plat

// A folder that failed to arrive is asked for again by the next screen that needs it; the screen
// waiting for it is not shown (the one on view stays, and a tap can try again).
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_content_arrived(int wait, int ok) {
  auto it = plat::waiting.find(wait);
  if (it == plat::waiting.end()) return;
  auto [folders, then] = std::move(it->second);
  plat::waiting.erase(it);
  if (!ok) return;
  for (const std::string& f : folders) plat::arrived.insert(f);
  then();
}
