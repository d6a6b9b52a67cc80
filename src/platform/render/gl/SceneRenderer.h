#pragma once
// SceneRenderer: draws the 3D scene (renderers, blob shadows, sprites, particles and world
// labels) of the engine's loaded scenes from Camera::main(), with OpenGL 3.3 core. The app
// owns one and calls Draw once a frame, before the interface is drawn over it.
//
// Look: flat material colours ("_BaseColor", white without one; "_ColorDim" shades the
// lower part of a figure), a softly wrapped sun and hemisphere ambient from the first
// enabled directional Light (or a default sun from above, behind the viewer), and a soft
// dark disc on the ground (y = 0) under every shadow caster.
//
// Order within a frame: opaque meshes (one instanced draw per mesh kind, the planes last so
// that the ground under everything else fails the depth test rather than being shaded and
// drawn over), blob shadows,
// transparent meshes (base colour alpha below 1, back to front, runs of one primitive
// sharing a draw), sprites, particles, the sprites beside world labels, world labels.
// Everything after the opaque meshes is blended without writing depth, and depth-tested up
// to the particles; the labels are placed round the interface and each other
// (LabelPlacement.h) and drawn, with the sprites beside them, over the world.
//
// Sprites: the picture the sprite id names (Sprites.h), tinted by the colour, on the
// object's x-y plane as SpriteRenderer.h places it, stretched whole over `size` (no 9-slice
// in the world); an empty or unknown id draws a plain rectangle of the colour. Neighbours in
// drawing order that show the same picture share a draw.
//
// Model files (Renderer::mesh) are not read yet: their renderers draw the primitive.
//
// The projection is the camera's own (Camera::aspect() from engine.screen()), so that what
// is drawn matches the camera's screen-point conversions; keep engine.screen() in the
// ratio of the pixels drawn to.

#include <array>
#include <memory>
#include <vector>

#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/SceneBatches.h"
#include "platform/render/gl/SceneLabels.h"

namespace vantle {

class Camera;
class Engine;
class FontAtlas;
class GlShader;
class SpriteSet;

// What the last Draw cost.
struct DrawStats {
  int drawCalls = 0;  // glDraw* calls
  int instances = 0;  // mesh copies drawn: renderers, blobs, sprites, particles, glyphs
  int triangles = 0;  // triangles submitted
};

class SceneRenderer {
 public:
  // Needs a current GL context (also when destroyed); throws std::runtime_error when a
  // shader does not build (the compiler's log is in the engine log). World labels are drawn
  // with `font`, which must outlive the renderer (the interface's, so the atlas is made
  // once); without one they are not drawn.
  explicit SceneRenderer(const FontAtlas* font);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the bound framebuffer's `pixelWidth` x `pixelHeight` to the main camera's
  // backgroundColor (a soft sky without a camera) and draws the scene. Leaves blending,
  // culling and depth testing off and depth writes on.
  void Draw(Engine& engine, int pixelWidth, int pixelHeight);
  const DrawStats& stats() const { return stats_; }

  // The sky a frame without a camera is cleared to.
  static constexpr Color kSky{0.62f, 0.8f, 0.96f, 1};

 private:
  void DrawOpaque(const SceneView& view, const SceneLighting& lighting);
  void DrawShadows(const SceneView& view);
  void DrawTransparent(const SceneView& view, const SceneLighting& lighting);
  void DrawSprites(const SceneView& view, const std::vector<SceneBatches::Sprite>& items);
  bool FollowLabel(const GameObject* beside, MeshInstance& instance) const;
  void DrawParticles(const SceneView& view);
  // Where the world labels go this frame (LabelPlacement), before the sprites that stand
  // beside them are drawn.
  void PlaceLabels(Engine& engine, const Camera& camera);
  void DrawLabels(const SceneView& view);
  void UseLit(GlShader& shader, const SceneView& view, const SceneLighting& lighting);
  void UseLit(const SceneView& view, const SceneLighting& lighting) { UseLit(*litShader_, view, lighting); }
  void Submit(GlInstanceBatch& batch, const void* records, size_t count);
  template <typename Record>
  void Submit(GlInstanceBatch& batch, const std::vector<Record>& records) {
    Submit(batch, records.data(), records.size());
  }
  GlInstanceBatch& Lit(size_t meshKind) { return *lit_[meshKind]; }
  void RewindBatches();

  const FontAtlas* font_;  // not owned
  std::unique_ptr<GlShader> litShader_, groundShader_, blobShader_, spriteShader_, particleShader_,
      glyphShader_;
  PrimitiveMeshes meshes_;
  std::array<std::unique_ptr<GlInstanceBatch>, kMeshKinds> lit_;  // by mesh kind
  std::unique_ptr<GlInstanceBatch> blobs_, sprites_, particles_, glyphs_;
  std::unique_ptr<SpriteSet> pictures_;  // made with the first sprite

  SceneBatches batches_;
  std::vector<MeshInstance> run_;           // one run of transparent meshes or sprites
  std::vector<MeshInstance> grounds_;       // the opaque planes, nearest-ending first
  bool labelsPlaced_ = false;               // this frame's labels are where they will be drawn
  std::vector<GlyphInstance> labelGlyphs_;  // every world label's glyphs
  DrawStats stats_;
};

}  // namespace vantle
