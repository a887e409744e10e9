#include "platform/system/content_arrival.h"

#include <emscripten.h>

#include <map>
#include <set>

namespace plat {

namespace {

std::set<std::string> arrived;
struct Wait {
  std::vector<std::string> folders;
  std::function<void()> then, failed;
};
std::map<int, Wait> waiting;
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

void whenContentArrived(const std::vector<std::string>& folders, std::function<void()> then,
                        std::function<void()> failed) {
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
  waiting[wait] = {folders, std::move(then), std::move(failed)};
  askPage(wait, (list + "]").c_str());
}

}  // namespace plat

// A folder that failed to arrive is asked for again by the next one that needs it.
extern "C" EMSCRIPTEN_KEEPALIVE void pebble_content_arrived(int wait, int ok) {
  auto it = plat::waiting.find(wait);
  if (it == plat::waiting.end()) return;
  plat::Wait w = std::move(it->second);
  plat::waiting.erase(it);
  if (!ok) {
    if (w.failed) w.failed();
    return;
  }
  for (const std::string& f : w.folders) plat::arrived.insert(f);
  w.then();
}
