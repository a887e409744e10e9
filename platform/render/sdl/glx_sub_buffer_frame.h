#pragma once
// OpenGL on X11 with GLX_MESA_copy_sub_buffer: the back buffer is never swapped, so it keeps the
// last frame, and only the changed boxes are copied from it to the window.

#include <SDL.h>

#include <memory>

#include "platform/render/sdl/frame_presenter.h"

namespace plat {

// The presenter for a GL window on X whose server has the extension; nullptr elsewhere.
std::unique_ptr<FramePresenter> glxSubBuffer(SDL_Window* window, SDL_Renderer* renderer, int pixelWidth, int pixelHeight);

}  // namespace plat
