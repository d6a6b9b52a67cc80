#pragma once
// An offscreen OpenGL 3.3 context (SDL's offscreen driver through Mesa) and an engine, for
// drawing tests that read pixels back.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/OffscreenContext.h"
#include "platform/objects/Engine.h"
#include "platform/render/gl/GlContext.h"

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

  // The whole frame as RGBA, bottom row first as OpenGL reads it.
  std::vector<unsigned char> ReadFrame() const {
    std::vector<unsigned char> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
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
