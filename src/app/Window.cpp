#include "app/Window.h"

#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/objects/Log.h"

namespace vantle {

namespace {

constexpr GLuint64 kFenceTimeoutNs = 1'000'000'000;  // a lost fence never hangs the game

bool IsOffscreenDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
  auto window = std::make_unique<Window>();
#ifdef __EMSCRIPTEN__
  // The page's canvas, with a WebGL 2 context; there is no offscreen to fall back to.
  if (TryOpen(*window, title, width, height)) return window;
  Log::Error("Cannot open a WebGL 2 context: {}", SDL_GetError());
  return nullptr;
#endif
  // Without a display server, skip straight to offscreen rather than let every other
  // driver complain on the way there.
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  std::string reason = "no DISPLAY or WAYLAND_DISPLAY";
  if (chosen || display) {
    if (TryOpen(*window, title, width, height)) {
      // The first attempt may itself land on an offscreen driver; the message is left out when
      // SDL_VIDEODRIVER was set.
      window->offscreen_ = IsOffscreenDriver();
      if (window->offscreen_ && !chosen) Log::Info("No display found; the game runs offscreen");
      return window;
    }
    // Copied now, because cleaning up and trying again can replace SDL's error text.
    reason = SDL_GetError();
    // Destroying the failed attempt quits the video subsystem it started, so the next
    // SDL_InitSubSystem chooses a driver afresh.
    window = std::make_unique<Window>();
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (TryOpen(*window, title, width, height)) {
    window->offscreen_ = true;
    Log::Info("No display ({}); the game runs offscreen", reason);
    return window;
  }
  Log::Error("Cannot open a window or an offscreen OpenGL 3.3 context: {}", SDL_GetError());
  return nullptr;
}

bool Window::TryOpen(Window& window, const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return false;
  // Set only after a successful init and before anything else can fail, so the destructor quits
  // exactly what was started.
  window.ownsVideo_ = true;
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // ES 3.0 is WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // These attributes must be set before the window and context are created; later changes would
  // not reach them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window.window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window.window_) return false;
  window.context_ = SDL_GL_CreateContext(window.window_);
  if (!window.context_) return false;
  SDL_GL_SetSwapInterval(1);  // vsync where the driver has it; the frame cap covers the rest
  return true;
}

Window::~Window() {
  // Released in reverse order of creation: deleting the fence needs the context, and the context
  // goes before its window. Whatever a failed TryOpen never reached is null and skipped.
  if (frameFence_) glDeleteSync(frameFence_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int Window::pixelWidth() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int Window::pixelHeight() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
  // No fence in the browser: it composites the canvas after the animation frame returns and
  // paces frames itself, and WebGL refuses a client wait with any timeout.
#ifndef __EMSCRIPTEN__
  if (frameFence_) glDeleteSync(frameFence_);
  frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
  ++framesPresented_;
}

void Window::AwaitPresented() {
  if (!frameFence_) return;
  // The fence was created after the swap, so the flush bit makes sure it reaches the driver and
  // can signal. The result is not looked at: after a timeout the fence is dropped as well and the
  // game goes on.
  glClientWaitSync(frameFence_, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
  glDeleteSync(frameFence_);
  frameFence_ = nullptr;
}

}  // namespace vantle
