/*
 * Collects the paths of loaded shared objects that look like parts of a GL driver, then reopens
 * each with flags that keep it mapped until the process exits.
 */
#include "platform/render/sdl/gl_driver_pin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace plat {

namespace {

bool isGlLibrary(const std::string& path) {
  for (const char* part : {"/dri/", "libEGL", "libGL", "libglapi", "libgallium", "libLLVM"})
    if (path.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

void pinGlDriver() {
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && isGlLibrary(info->dlpi_name))
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        // Zero lets the walk go on to the next object; any other value would end it here.
        return 0;
      },
      &loaded);
  // NOLOAD: only what is already in the process; NODELETE: it stays until exit.
  for (const std::string& lib : loaded)
    if (void* h = dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
}

}  // namespace plat
