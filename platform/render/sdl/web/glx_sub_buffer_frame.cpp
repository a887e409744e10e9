#include "platform/render/sdl/glx_sub_buffer_frame.h"

namespace plat {

// A browser's canvas has no X server behind it: WebGL frames are kept in a texture and shown whole.
std::unique_ptr<FramePresenter> glxSubBuffer(SDL_Window*, SDL_Renderer*, int, int) { return nullptr; }

}  // namespace plat
