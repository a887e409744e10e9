#pragma once
// Where a frame is kept from one frame to the next, and how its changed parts reach the screen.
// A window whose own buffer keeps its pixels between frames (the software renderer's window
// surface; an OpenGL back buffer copied out rather than swapped) is drawn into directly and only
// the boxes that changed are sent: a software rasteriser pays for every pixel it presents. Any
// other window, and a headless run, keeps the frame in a texture and shows it whole.

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // The render target frames are drawn into; nullptr is the window's own buffer.
  virtual SDL_Texture* target() const = 0;
  // False when there is nowhere to draw (the frame's texture could not be made).
  virtual bool ready() const = 0;
  // Puts the frame on the screen; `changed` are the pixel boxes redrawn since the last present.
  virtual void present(const std::vector<SDL_Rect>& changed) = 0;
  // The frame at the renderer's new output size; its pixels are then to be drawn whole.
  virtual void resize(int pixelWidth, int pixelHeight) = 0;
  // Texture memory the frame holds apart from the window's own buffers.
  virtual std::size_t bytes() const = 0;
};

// The best presenter the window and renderer allow; `driver` is the SDL render driver's name.
std::unique_ptr<FramePresenter> makeFramePresenter(SDL_Window* window, SDL_Renderer* renderer, const std::string& driver,
                                                   bool headless, int pixelWidth, int pixelHeight);

}  // namespace plat
