/*
 * Builds a GL program from two GLSL sources and sets its uniforms. Build compiles both stages,
 * links them and gives the program to a GlShader, which deletes it at the end; on failure it logs
 * the reason, deletes what it made and returns null. The setters look the uniform up by name at
 * each call and write to the program in use, so Use must come before them.
 */
#include "platform/render/gl/GlShader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/objects/Log.h"

namespace vantle {

namespace {

// Desktop GL 3.3 core; WebGL 2 takes the same sources as GLSL ES 3.00, which wants the
// precision said.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
  // The #version line has to come before the rest of the source, so callers must not write one of
  // their own.
  const std::string text = std::string(kVersion) + source;
  const char* sources[] = {text.c_str()};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, sources, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so that log.data() is a valid string even when the driver gives no
  // log.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  Log::Error("Shader '{}' ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
             log.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::unique_ptr<GlShader> GlShader::Build(const std::string& name, const std::string& vertexSource,
                                          const std::string& fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Tested after both compiles, so errors in both stages are logged in one go.
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {0};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("Shader '{}' does not link: {}", name, log);
    glDeleteProgram(program);
    return nullptr;
  }
  return std::make_unique<GlShader>(program);
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

void GlShader::Set(const char* uniform, float value) const { glUniform1f(Location(uniform), value); }
void GlShader::Set(const char* uniform, int value) const { glUniform1i(Location(uniform), value); }
void GlShader::Set(const char* uniform, const glm::vec2& value) const {
  glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, const glm::vec3& value) const {
  glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, const glm::vec4& value) const {
  glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, const glm::mat4& value) const {
  // GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace vantle
