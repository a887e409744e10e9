// What a page that drives the app (a browser test) can ask of it at any moment, beside the
// scripted dump and screenshot lines: the same files, written where the page reads them.

#include <emscripten.h>

#include "platform/runtime/runtime.h"

// Module._pebble_dump_now(): the current scene's dump in /tmp/page-dump.json; 1 when written.
// 0 before the app has started, as a page polls from its first moment.
extern "C" EMSCRIPTEN_KEEPALIVE int pebble_dump_now() {
  plat::Runtime* rt = plat::Runtime::running();
  return rt && rt->writeDump("/tmp/page-dump.json").ok();
}

// Module._pebble_screenshot_now(): the screen as it stands in /tmp/page-screenshot.png.
extern "C" EMSCRIPTEN_KEEPALIVE int pebble_screenshot_now() {
  plat::Runtime* rt = plat::Runtime::running();
  return rt && rt->writeScreenshot("/tmp/page-screenshot.png").ok();
}

// Module._pebble_frames_drawn(): frames drawn so far (0 until the first is on the screen).
extern "C" EMSCRIPTEN_KEEPALIVE unsigned long pebble_frames_drawn() {
  plat::Runtime* rt = plat::Runtime::running();
  return rt ? rt->framesDrawn() : 0;
}
