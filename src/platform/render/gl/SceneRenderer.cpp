/*
 * Draws one frame of the scene with OpenGL from the lists SceneBatches collects. The constructor
 * builds the shaders and one instance batch per mesh kind, plus those for blobs, sprites,
 * particles and glyphs. Draw clears the picture, collects the batches, places the labels and then
 * runs the passes in a fixed order: opaque meshes, shadows, transparent meshes, sprites,
 * particles, label sprites, labels. Each pass sets its own blending and culling, but most rely on
 * the depth test DrawOpaque turned on. Draw calls go through Submit, which also keeps the frame's
 * statistics.
 */
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/LabelPlacement.h"
#include "platform/render/gl/SceneShaders.h"
#include "platform/render/gl/Sprites.h"

namespace vantle {

namespace {

// A shader that fails to build ends in an exception here, so a constructed SceneRenderer holds no
// null shader and the passes use them unchecked.
std::unique_ptr<GlShader> Build(const ShaderSource& source) {
  auto shader = GlShader::Build(source.name, source.vertex, source.fragment);
  if (!shader) throw std::runtime_error("The scene shader '" + source.name + "' does not build");
  return shader;
}

// Location, float count and byte offset of each attribute. A mat4 takes four locations, one per
// column of 16 bytes, so the model fills 3 to 6 at offsets 0, 16, 32 and 48. The locations must
// match the shaders' inputs.
std::vector<InstanceAttribute> MeshInstanceLayout() {
  return {{3, 4, offsetof(MeshInstance, model)},      {4, 4, offsetof(MeshInstance, model) + 16},
          {5, 4, offsetof(MeshInstance, model) + 32}, {6, 4, offsetof(MeshInstance, model) + 48},
          {7, 4, offsetof(MeshInstance, color)},      {8, 4, offsetof(MeshInstance, extra)}};
}

std::unique_ptr<GlInstanceBatch> MeshBatch(const GlMesh& mesh) {
  return std::make_unique<GlInstanceBatch>(mesh, sizeof(MeshInstance), MeshInstanceLayout());
}

// Blending for colours not yet multiplied by their alpha. Depth is still tested if the test is on
// but no longer written, so blended surfaces never hide what is drawn after them; the mask stays
// off until someone turns it on again.
void BlendOver() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

}  // namespace

SceneRenderer::SceneRenderer(const FontAtlas* font)
    : font_(font),
      litShader_(Build(LitShader())),
      groundShader_(Build(GroundShader())),
      blobShader_(Build(BlobShader())),
      spriteShader_(Build(SpriteShader())),
      particleShader_(Build(ParticleShader())),
      glyphShader_(Build(GlyphShader())) {
  // These batches serve opaque and transparent meshes alike, since both use MeshInstance and the
  // same mesh kinds.
  for (size_t kind = 0; kind < kMeshKinds; ++kind) lit_[kind] = MeshBatch(meshes_.Get(kind));
  blobs_ = MeshBatch(meshes_.Get(PrimitiveType::Plane));
  const GlMesh& quad = meshes_.Get(PrimitiveType::Quad);
  sprites_ = MeshBatch(quad);
  particles_ = std::make_unique<GlInstanceBatch>(
      quad, sizeof(ParticleInstance),
      std::vector<InstanceAttribute>{{3, 4, offsetof(ParticleInstance, positionSize)},
                                     {4, 4, offsetof(ParticleInstance, color)}});
  glyphs_ = std::make_unique<GlInstanceBatch>(
      quad, sizeof(GlyphInstance),
      std::vector<InstanceAttribute>{{3, 4, offsetof(GlyphInstance, anchor)},
                                     {4, 4, offsetof(GlyphInstance, rect)},
                                     {5, 4, offsetof(GlyphInstance, uv)},
                                     {6, 4, offsetof(GlyphInstance, color)}});
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Engine& engine, int pixelWidth, int pixelHeight) {
  stats_ = {};
  glViewport(0, 0, pixelWidth, pixelHeight);
  const Camera* camera = Camera::main();
  const Color background = camera ? camera->backgroundColor : kSky;
  // glClear leaves the depth buffer untouched while the depth mask is off, so the mask has to be
  // on before the clear.
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a main camera the frame is just the kSky background, with all statistics at zero.
  if (!camera) return;

  const SceneView view = SceneView::Of(*camera, static_cast<float>(pixelHeight));
  const SceneLighting lighting = SceneLighting::Of(engine);
  RewindBatches();
  batches_.Collect(engine, view, lighting);
  // Has to come after Collect, which fills the labels, and before the sprite passes, where
  // FollowLabel reads each label's shift and alpha.
  PlaceLabels(engine, *camera);
  DrawOpaque(view, lighting);
  DrawShadows(view);
  DrawTransparent(view, lighting);
  DrawSprites(view, batches_.sprites);
  DrawParticles(view);
  // Over the world: soldiers crowding in front never hide a count, its emblem or a hint.
  glDisable(GL_DEPTH_TEST);
  DrawSprites(view, batches_.labelSprites);
  DrawLabels(view);

  // Leaves these GL switches off and depth writes on, so whatever draws next does not inherit the
  // last pass's state.
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
}

// Once per frame, before the first draw: a batch can be drawn several times in one frame, as
// sprites_ is for each run of a picture and lit_ for opaque and transparent runs.
void SceneRenderer::RewindBatches() {
  for (const auto& batch : lit_) batch->Rewind();
  for (GlInstanceBatch* batch : {blobs_.get(), sprites_.get(), particles_.get(), glyphs_.get()})
    batch->Rewind();
}

// Empty lists cost no draw call and do not count. Triangles are counted per instance: a mesh of 12
// triangles drawn 5 times adds 60.
void SceneRenderer::Submit(GlInstanceBatch& batch, const void* records, size_t count) {
  if (count == 0) return;
  batch.Draw(records, count);
  stats_.drawCalls += 1;
  stats_.instances += static_cast<int>(count);
  stats_.triangles += batch.mesh().triangleCount() * static_cast<int>(count);
}

void SceneRenderer::UseLit(GlShader& shader, const SceneView& view, const SceneLighting& lighting) {
  shader.Use();
  shader.Set("u_viewProjection", view.viewProjection);
  shader.Set("u_toLight", lighting.toLight);
  shader.Set("u_lightColor", lighting.color);
  shader.Set("u_ambientSky", lighting.ambientSky);
  shader.Set("u_ambientGround", lighting.ambientGround);
}

void SceneRenderer::DrawOpaque(const SceneView& view, const SceneLighting& lighting) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  UseLit(view, lighting);
  const size_t planes = MeshKindOf(PrimitiveType::Plane, Detail::Fine);
  for (size_t kind = 0; kind < kMeshKinds; ++kind)
    if (kind != planes) Submit(*lit_[kind], batches_.opaque[kind]);
  // Opaque draws may go in any order under the depth test: the ground goes last, and of two
  // grounds one over the other the one whose far side is nearer first, so that the field
  // hides the surroundings under it before they are shaded.
  grounds_ = batches_.opaque[planes];
  // An upper bound on the depth of the plane's farthest corner, whichever way it is turned: a 10
  // by 30 plane centred at depth 20 gives 20 + 0.5 * (10 + 30) = 40.
  const auto farSide = [&view](const MeshInstance& plane) {
    const glm::vec3 halfX(plane.model[0]), halfZ(plane.model[2]);
    return view.DepthOf(glm::vec3(plane.model[3])) + 0.5f * (glm::length(halfX) + glm::length(halfZ));
  };
  std::stable_sort(grounds_.begin(), grounds_.end(),
                   [&](const MeshInstance& a, const MeshInstance& b) { return farSide(a) < farSide(b); });
  if (grounds_.empty()) return;
  UseLit(*groundShader_, view, lighting);
  Submit(*lit_[planes], grounds_);
}

void SceneRenderer::DrawShadows(const SceneView& view) {
  if (batches_.shadows.empty()) return;
  BlendOver();
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the blobs towards the viewer in depth, on top of their small lift, so
  // they win against the ground they lie on.
  glPolygonOffset(-1, -2);
  blobShader_->Use();
  blobShader_->Set("u_viewProjection", view.viewProjection);
  Submit(*blobs_, batches_.shadows);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawTransparent(const SceneView& view, const SceneLighting& lighting) {
  const auto& items = batches_.transparent;
  if (items.empty()) return;
  BlendOver();
  glEnable(GL_CULL_FACE);
  UseLit(view, lighting);
  // Back to front; neighbours of one primitive go in one draw, which keeps their order.
  for (size_t begin = 0; begin < items.size();) {
    // Only neighbours are merged: kinds 0, 0, 3, 0 make three draws of 2, 1 and 1 instances.
    // Joining the last one to the first two would break the back to front order.
    size_t end = begin;
    run_.clear();
    while (end < items.size() && items[end].meshKind == items[begin].meshKind)
      run_.push_back(items[end++].instance);
    Submit(Lit(items[begin].meshKind), run_);
    begin = end;
  }
}

void SceneRenderer::DrawSprites(const SceneView& view, const std::vector<SceneBatches::Sprite>& items) {
  if (items.empty()) return;
  // Made when the first sprite is drawn, so a scene without sprites never creates it.
  if (!pictures_) pictures_ = std::make_unique<SpriteSet>();
  glEnable(GL_BLEND);
  // The source factor is GL_ONE, unlike in BlendOver: the colour is added as the shader gives it,
  // so it must already be multiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  spriteShader_->Use();
  spriteShader_->Set("u_viewProjection", view.viewProjection);
  spriteShader_->Set("u_picture", 0);
  glActiveTexture(GL_TEXTURE0);
  for (size_t begin = 0; begin < items.size();) {
    // Runs go by texture rather than by id, so neighbouring sprites whose pictures share a texture
    // go in one draw and keep their order.
    const GLuint texture = pictures_->Get(*items[begin].id).texture;
    size_t end = begin;
    run_.clear();
    for (; end < items.size() && pictures_->Get(*items[end].id).texture == texture; ++end) {
      MeshInstance instance = items[end].instance;
      // Sprites whose label is gone are left out but do not end the run; if none remain, Submit
      // draws nothing.
      if (FollowLabel(items[end].beside, instance)) run_.push_back(instance);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    Submit(*sprites_, run_);
    begin = end;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// A sprite beside a label shows only with it, moved and faded as the label was.
bool SceneRenderer::FollowLabel(const GameObject* beside, MeshInstance& instance) const {
  // Without a font no label is placed, so sprites beside labels show where they stand, unmoved and
  // unfaded.
  if (!beside || !labelsPlaced_) return true;
  for (const WorldLabel& label : batches_.labels) {
    if (&label.label->gameObject() != beside) continue;
    // The shift multiplies from the left, so it moves the sprite in world units whatever its own
    // rotation and scale.
    instance.model = glm::translate(glm::mat4(1), label.shift) * instance.model;
    instance.color.a *= label.alpha;
    return true;
  }
  return false;
}

void SceneRenderer::DrawParticles(const SceneView& view) {
  if (batches_.particles.empty()) return;
  BlendOver();
  glDisable(GL_CULL_FACE);
  particleShader_->Use();
  particleShader_->Set("u_viewProjection", view.viewProjection);
  particleShader_->Set("u_right", view.right);
  particleShader_->Set("u_up", view.up);
  Submit(*particles_, batches_.particles);
}

void SceneRenderer::PlaceLabels(Engine& engine, const Camera& camera) {
  labelsPlaced_ = false;
  if (!font_) return;
  PlaceSceneLabels(engine, *font_, camera, batches_.labels);
  labelsPlaced_ = true;
}

void SceneRenderer::DrawLabels(const SceneView& view) {
  if (batches_.labels.empty() || !font_) return;
  labelGlyphs_.clear();
  // All labels go into one draw. Instances blend in list order, so each label's shadow, appended
  // first, lies under its glyphs.
  for (const WorldLabel& label : batches_.labels) AppendWorldLabel(*font_, label, labelGlyphs_);
  BlendOver();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glyphShader_->Use();
  glyphShader_->Set("u_viewProjection", view.viewProjection);
  glyphShader_->Set("u_right", view.right);
  glyphShader_->Set("u_up", view.up);
  glyphShader_->Set("u_atlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_->texture());
  Submit(*glyphs_, labelGlyphs_);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace vantle
