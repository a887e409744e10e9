#include "platform/render/sdl/gl_driver_pin.h"

namespace plat {

// WebGL is the browser's own and is never unloaded.
void pinGlDriver() {}

}  // namespace plat
