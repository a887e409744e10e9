/*
 * Leaves reading image files to whichever thread decodes them.
 */
#include "platform/render/sdl/image_file_source.h"

namespace plat {

bool readsImagesWhereAsked() { return false; }

}  // namespace plat
