#include "platform/system/file_offer.h"

#include <emscripten.h>

#include <cerrno>

namespace plat {

namespace {

// A page that runs a script sets window.pebbleResult(name, blob) to receive its outputs; a
// picture goes to the share sheet where the browser shares files, else it is downloaded under
// its own name. Either way the file has left the app once this returns true.
EM_JS(int, offerToPage, (const char* pathText, int picture), {
  const path = UTF8ToString(pathText);
  let bytes;
  try { bytes = FS.readFile(path); } catch (error) { return 0; }
  const name = path.slice(path.lastIndexOf('/') + 1);
  const type = name.endsWith('.png') ? 'image/png' : name.endsWith('.json') ? 'application/json' : 'application/octet-stream';
  const blob = new Blob([bytes], {type});
  if (!picture && typeof window.pebbleResult === 'function') { window.pebbleResult(path, blob); return 1; }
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
  if (picture && navigator.canShare && navigator.canShare({files: [file]})) {
    // A share sheet the parent closes keeps nothing; one the browser cannot show falls back to
    // the download.
    navigator.share({files: [file]}).catch(function(error) { if (error.name !== 'AbortError') download(); });
    return 1;
  }
  download();
  return 1;
});

}  // namespace

Result<> offerFile(const std::string& path, Offer kind) {
  if (offerToPage(path.c_str(), kind == Offer::Picture) != 0) return {};
  return Failure{"the page could not read it back", EIO};
}

}  // namespace plat
