/*
 * Collects textured quads during a pass and draws them together at its end. A pass is Begin, then
 * Add for each quad, then End; Add appends vertices to pending_ and groups them into runs_, and
 * DrawRuns uploads all vertices at once and issues one draw per run. Quads are drawn in the order
 * they were added, so later ones lie on top. SavedState wraps the drawing and puts the scene's
 * depth, culling and blending state back.
 */
#include "platform/render/gl/InterfaceBatch.h"

#include <array>
#include <cstddef>

namespace vantle {

namespace {

// Positions are pixels with y up from the bottom left, mapped to -1..1: on a screen 800 wide, x =
// 600 gives 0.75 * 2 - 1 = 0.5.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Output is premultiplied: pictures are stored so, and coverage is turned into it here.
constexpr const char* kFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  vec4 picture = uCoverage == 1 ? vec4(texel.r) : texel;
  fragColor = picture * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// The pieces of GL state a pass changes, put back afterwards so the scene renderer finds
// what it left.
class SavedState {
 public:
  SavedState()
      : depthTest_(glIsEnabled(GL_DEPTH_TEST)),
        cullFace_(glIsEnabled(GL_CULL_FACE)),
        blend_(glIsEnabled(GL_BLEND)) {
    // Colour and alpha can have different factors, so all four are read and later restored with
    // glBlendFuncSeparate.
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendFunc_[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendFunc_[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFunc_[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFunc_[3]);
  }
  ~SavedState() {
    Restore(GL_DEPTH_TEST, depthTest_);
    Restore(GL_CULL_FACE, cullFace_);
    Restore(GL_BLEND, blend_);
    glBlendFuncSeparate(static_cast<GLenum>(blendFunc_[0]), static_cast<GLenum>(blendFunc_[1]),
                        static_cast<GLenum>(blendFunc_[2]), static_cast<GLenum>(blendFunc_[3]));
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  static void Restore(GLenum capability, GLboolean on) { on ? glEnable(capability) : glDisable(capability); }

  GLboolean depthTest_, cullFace_, blend_;
  std::array<GLint, 4> blendFunc_{};
};

}  // namespace

std::unique_ptr<InterfaceBatch> InterfaceBatch::Create() {
  auto shader = GlShader::Build("interface", kVertexSource, kFragmentSource);
  if (!shader) return nullptr;
  return std::make_unique<InterfaceBatch>(std::move(shader));
}

InterfaceBatch::InterfaceBatch(std::unique_ptr<GlShader> shader) : shader_(std::move(shader)) {
  // The vertex array remembers this buffer and layout. DrawRuns refills the same buffer object, so
  // the pointers need no second setup. Locations 0 to 2 must match kVertexSource.
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(Vertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InterfaceBatch::Begin(glm::vec2 screenSize) {
  // At least 1 in each direction, because the vertex shader divides by it.
  screenSize_ = glm::max(screenSize, glm::vec2(1));
  pending_.clear();
  runs_.clear();
}

void InterfaceBatch::Add(GLuint texture, TextureKind kind, const InterfaceQuad& quad) {
  // Only the last run can be extended; joining an earlier one would change the painting order.
  // Textures A, A, B, A of one kind give three runs of 12, 6 and 6 vertices.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().kind != kind)
    runs_.push_back({texture, kind, static_cast<GLint>(pending_.size()), 0});
  const Vertex bottomLeft{quad.min, quad.uvMin, quad.color};
  const Vertex bottomRight{{quad.max.x, quad.min.y}, {quad.uvMax.x, quad.uvMin.y}, quad.color};
  const Vertex topRight{quad.max, quad.uvMax, quad.color};
  const Vertex topLeft{{quad.min.x, quad.max.y}, {quad.uvMin.x, quad.uvMax.y}, quad.color};
  // Two triangles, both counter-clockwise, that share the diagonal from bottom left to top right.
  pending_.insert(pending_.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
  runs_.back().count += 6;
}

void InterfaceBatch::End() {
  if (pending_.empty()) return;
  // Must be made before the state changes below; its destructor restores the old state once
  // DrawRuns has returned.
  SavedState saved;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader's output is already multiplied by alpha, so the source factor is ONE; GL_SRC_ALPHA
  // would apply alpha twice.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawRuns();
}

void InterfaceBatch::DrawRuns() {
  shader_->Use();
  shader_->Set("uScreen", screenSize_);
  // Texture unit 0, the one made active on the next line.
  shader_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
  // A fresh store each pass: the driver need not wait for the last pass's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(Vertex)), pending_.data(),
               GL_STREAM_DRAW);
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    shader_->Set("uCoverage", run.kind == TextureKind::Coverage ? 1 : 0);
    // `first` counts vertices from the start of the shared upload, so the runs need no buffers of
    // their own.
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
  }
  // These bindings go to zero, not to their earlier values: SavedState covers only the three
  // switches and the blend factors.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  // With both lists empty, a second End without new quads draws nothing.
  pending_.clear();
  runs_.clear();
}

}  // namespace vantle
