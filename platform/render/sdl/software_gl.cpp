#include "platform/render/sdl/software_gl.h"

#include <cstdlib>

namespace plat {

void limitSoftwareGlThreads() {
  constexpr const char* kThreads = "4";
  setenv("LP_NUM_THREADS", kThreads, 0);  // a value the user chose stays
}

}  // namespace plat
