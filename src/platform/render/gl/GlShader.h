#pragma once
// GlShader: a linked program from vertex and fragment sources written in the subset that
// GLSL 3.30 core and GLSL ES 3.00 share. The version line is put in front here, so the same
// sources serve a desktop and a phone or browser build.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/render/gl/GlContext.h"

namespace vantle {

class GlShader {
 public:
  // nullptr, with the compiler's log in the engine log, when a stage does not compile or link.
  static std::unique_ptr<GlShader> Build(const std::string& name, const std::string& vertexSource,
                                         const std::string& fragmentSource);
  // Takes ownership of a linked program.
  explicit GlShader(GLuint program) : program_(program) {}
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such uniform (the setters then do nothing).
  GLint Location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }
  void Set(const char* uniform, float value) const;
  void Set(const char* uniform, int value) const;
  void Set(const char* uniform, const glm::vec2& value) const;
  void Set(const char* uniform, const glm::vec3& value) const;
  void Set(const char* uniform, const glm::vec4& value) const;
  void Set(const char* uniform, const glm::mat4& value) const;

 private:
  GLuint program_ = 0;
};

}  // namespace vantle
