#pragma once
// RAII owners of GL object names (buffers, vertex arrays, textures) and the texture upload
// that fonts and sprites share. Each needs the context that made it to be current when it
// is made and when it is dropped.

#include <cstddef>
#include <utility>

#include "platform/render/gl/GlContext.h"

namespace vantle {

// One buffer object name.
class GlBuffer {
 public:
  GlBuffer() { glGenBuffers(1, &name_); }
  ~GlBuffer() { glDeleteBuffers(1, &name_); }
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;
  GLuint name() const { return name_; }

 private:
  GLuint name_ = 0;
};

// One vertex array object name.
class GlVertexArray {
 public:
  GlVertexArray() { glGenVertexArrays(1, &name_); }
  ~GlVertexArray() { glDeleteVertexArrays(1, &name_); }
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;
  GLuint name() const { return name_; }

 private:
  GLuint name_ = 0;
};

// One 2D texture name. Movable, so that containers of them can grow; a moved-from texture
// holds no name.
class GlTexture {
 public:
  GlTexture() { glGenTextures(1, &name_); }
  ~GlTexture() {
    if (name_) glDeleteTextures(1, &name_);
  }
  GlTexture(GlTexture&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlTexture& operator=(GlTexture&& other) noexcept {
    std::swap(name_, other.name_);
    return *this;
  }
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  GLuint name() const { return name_; }

 private:
  GLuint name_ = 0;
};

// A byte offset into the bound buffer, in the pointer form glVertexAttribPointer takes.
inline const void* ByteOffset(size_t offset) { return reinterpret_cast<const void*>(offset); }

// A texture from tightly packed unsigned bytes, with mipmaps up to `maxLevel` (1000 is GL's
// default: all of them), filtered trilinearly and clamped at its edges.
GlTexture UploadTexture(const void* pixels, int width, int height, GLint internalFormat, GLenum format,
                        int maxLevel = 1000);

}  // namespace vantle
