#pragma once
// An offscreen OpenGL 3.3 context (SDL's offscreen driver through Mesa) and an engine, for
// drawing tests that read pixels back.

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/gl/GlContext.h"

namespace vantle::testing {

class GlFixture {
 public:
  explicit GlFixture(int width = 540, int height = 960) : width_(width), height_(height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    engine.screen().width = width;
    engine.screen().height = height;
  }
  ~GlFixture() {
    owned_.reset();  // whatever the engine holds on the GPU goes while the context exists
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlFixture(const GlFixture&) = delete;

  bool ready() const { return context_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA of the pixel at (x, y), y counted from the bottom like OpenGL.
  std::array<int, 4> Pixel(int x, int y) const {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  // The engine first, the context after it: members are made in this order.
 private:
  std::unique_ptr<Engine> owned_ = std::make_unique<Engine>();

 public:
  Engine& engine = *owned_;

 private:
  int width_;
  int height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace vantle::testing
