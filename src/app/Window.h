#pragma once
// Window: the SDL window with its OpenGL 3.3 core context. Where no display can be opened
// it says so once and falls back to SDL's offscreen driver (drawn through Mesa), so the
// same game runs on a machine without a screen.

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace vantle {

class Window {
 public:
  // Opens a resizable, high-DPI aware window of `width` x `height` points; nullptr (logged)
  // when not even the offscreen driver gives a GL context.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
  Window() = default;  // closed; Open gives an open one
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size of the drawable in pixels (larger than the window size on high-DPI screens).
  int pixelWidth() const;
  int pixelHeight() const;
  bool offscreen() const { return offscreen_; }
  // Shows the frame drawn into the back buffer.
  void Present();
  // Waits (at most a second) until the driver has finished the frame last presented. Called
  // before drawing the next one, so the game's step still runs while the driver draws, but
  // never more than one frame is in flight: a driver left to queue frames holds the memory
  // of each (llvmpipe bins a whole frame's triangles) and shows input a frame or two late.
  void AwaitPresented();
  int framesPresented() const { return framesPresented_; }
  SDL_Window* handle() const { return window_; }

 private:
  static bool TryOpen(Window& window, const std::string& title, int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLsync frameFence_ = nullptr;
  bool offscreen_ = false;
  bool ownsVideo_ = false;
  int framesPresented_ = 0;
};

}  // namespace vantle
