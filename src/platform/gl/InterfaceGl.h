#pragma once
// Owners of the GL objects that interface drawing makes: each deletes its object when it goes.
// They need the context that made them to be current when they are destroyed.

#include <utility>

#include "platform/gl/GlContext.h"

namespace vantle {

// A 2D texture name.
class InterfaceTexture {
 public:
  InterfaceTexture() { glGenTextures(1, &id_); }
  ~InterfaceTexture() {
    if (id_) glDeleteTextures(1, &id_);
  }
  InterfaceTexture(InterfaceTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  InterfaceTexture& operator=(InterfaceTexture&& other) noexcept {
    std::swap(id_, other.id_);
    return *this;
  }
  InterfaceTexture(const InterfaceTexture&) = delete;
  InterfaceTexture& operator=(const InterfaceTexture&) = delete;

  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

// A vertex array with the one buffer that feeds it.
class InterfaceVertexArray {
 public:
  InterfaceVertexArray() {
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
  }
  ~InterfaceVertexArray() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (array_) glDeleteVertexArrays(1, &array_);
  }
  InterfaceVertexArray(const InterfaceVertexArray&) = delete;
  InterfaceVertexArray& operator=(const InterfaceVertexArray&) = delete;

  GLuint array() const { return array_; }
  GLuint buffer() const { return buffer_; }

 private:
  GLuint array_ = 0;
  GLuint buffer_ = 0;
};

}  // namespace vantle
