#pragma once
// InterfaceBatch: collects the textured quads of one interface pass and draws them with as
// few draw calls as their texture switches allow (one vertex upload per pass).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/render/gl/GlObjects.h"
#include "platform/render/gl/GlShader.h"

namespace vantle {

// An axis-aligned quad in screen pixels (origin bottom-left, y up). uvMin is the texture
// coordinate at `min`, uvMax at `max`.
struct InterfaceQuad {
  glm::vec2 min{0}, max{0};
  glm::vec2 uvMin{0}, uvMax{1};
  glm::vec4 color{1};  // straight alpha; multiplies the texture
};

// How a texture's texels are read.
enum class TextureKind {
  Picture,   // RGBA with premultiplied alpha (Sprites)
  Coverage,  // single channel: .r is the alpha of a white texel (FontAtlas)
};

class InterfaceBatch {
 public:
  // Needs a current GL context; nullptr (logged) when the shader does not build.
  static std::unique_ptr<InterfaceBatch> Create();
  explicit InterfaceBatch(std::unique_ptr<GlShader> shader);

  // Starts a pass over a screen of `screenSize` pixels, the units quads are given in.
  void Begin(glm::vec2 screenSize);
  void Add(GLuint texture, TextureKind kind, const InterfaceQuad& quad);
  // Draws what was added, over what the target holds, without depth test; leaves the
  // depth test, face culling and blending as it found them.
  void End();

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct Run {
    GLuint texture;
    TextureKind kind;
    GLint first;
    GLsizei count;
  };
  void DrawRuns();

  std::unique_ptr<GlShader> shader_;
  GlVertexArray vertexArray_;
  GlBuffer vertices_;
  std::vector<Vertex> pending_;
  std::vector<Run> runs_;
  glm::vec2 screenSize_{1};
};

}  // namespace vantle
