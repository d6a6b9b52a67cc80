#pragma once
// An offscreen OpenGL 3.3 context (SDL's offscreen driver through Mesa) and an engine, for
// drawing tests that read pixels back.

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/OffscreenContext.h"
#include "platform/Engine.h"
#include "platform/gl/GlContext.h"

namespace vantle::testing {

class GlFixture {
 public:
  explicit GlFixture(int width = 540, int height = 960)
      : width_(width), height_(height), context_(std::make_unique<OffscreenContext>(width, height)) {
    engine.screen().width = width;
    engine.screen().height = height;
  }
  ~GlFixture() {
    owned_.reset();  // whatever the engine holds on the GPU goes while the context exists
    context_.reset();
  }
  GlFixture(const GlFixture&) = delete;

  bool ready() const { return context_->ready(); }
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
  std::unique_ptr<OffscreenContext> context_;
};

}  // namespace vantle::testing
