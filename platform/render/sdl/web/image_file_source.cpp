#include "platform/render/sdl/image_file_source.h"

namespace plat {

// Reading from the page's memory takes microseconds; waiting for the page's thread to answer a
// worker's read takes until that thread is free, which at start-up is after the app has made its
// window and sound.
bool readsImagesWhereAsked() { return true; }

}  // namespace plat
