#pragma once
// SceneBatches: what one frame of the scene draws, gathered from the engine's components on
// the CPU and sorted into instance lists, before any GL call. Kept apart from the drawing so
// the rules (what is drawn, in which order, with which colours) read in one place.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/interface/RectTransform.h"
#include "platform/objects/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/Primitives.h"

namespace vantle {

class Camera;
class Engine;
class Light;
class TextLabel;

// One drawn copy of a mesh, as the instance buffer holds it (locations 3-8).
struct MeshInstance {
  glm::mat4 model{1};  // the unit mesh to world, Renderer::size included
  glm::vec4 color{1};  // RGBA 0..1
  // Lit meshes: "_ColorDim", the shade of the lower part (alpha 0: none).
  // Sprites: the picture's corners in its texture, u and v at the quad's bottom-left and
  // top-right (swapped by the flips).
  glm::vec4 extra{0};
};

// One particle, as the instance buffer holds it (locations 3-4).
struct ParticleInstance {
  glm::vec4 positionSize{0};  // world position, diameter in world units
  glm::vec4 color{1};
};

// Where the frame is seen from.
struct SceneView {
  glm::mat4 viewProjection{1};
  glm::vec3 position{0};
  glm::vec3 right{1, 0, 0};  // world directions of the view's x, y and depth
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, 1};
  // The view's clip planes (left, right, bottom, top, near, far) in world space, normals
  // unit length and pointing in: dot(plane, (p, 1)) >= 0 for a point p inside.
  std::array<glm::vec4, 6> planes{};
  glm::vec4 clipW{0};       // the matrix's w row: clip w of a world point
  float pixelsPerUnit = 0;  // picture pixels per world unit at clip w 1 (0: unknown)

  // `pixelHeight` 0: the engine's screen height, which the camera's proportions come from.
  static SceneView Of(const Camera& camera, float pixelHeight = 0);
  // Distance in front of the view along forward.
  float DepthOf(const glm::vec3& world) const;
  // Whether any of the ball at `centre` of `radius` may show: false only when it lies wholly
  // outside one of the clip planes.
  bool Sees(const glm::vec3& centre, float radius) const;
  // About how many pixels `radius` spans on the picture at `centre` (huge at or behind the
  // eye of a perspective view).
  float PixelsAcross(const glm::vec3& centre, float radius) const;
};

// The sun and the sky light: the first enabled directional Light, else a default one.
struct SceneLighting {
  glm::vec3 toLight{0};           // unit vector towards the light
  glm::vec3 color{1};             // colour times intensity
  glm::vec3 ambientSky{0.4f};     // ambient on surfaces facing up ...
  glm::vec3 ambientGround{0.3f};  // ... and facing down
  float shadowStrength = 0.6f;    // 0..1 darkness of blob shadows

  static SceneLighting Of(Engine& engine);
  // The lighting of `sun` shining along `shine`.
  static SceneLighting From(const Light& sun, const glm::vec3& shine);
};

// A world label (a TextLabel on an object without a RectTransform) and where it stands.
struct WorldLabel {
  const TextLabel* label = nullptr;
  glm::vec3 position{0};
  float scale = 1;     // the transform's world scale (x): a label grows and shrinks with it
  float alpha = 1;     // multiplies the label's colour (an overlay fading in)
  glm::vec3 shift{0};  // world units the placement moved it by (inside the screen, off others)
  // The quad (a sprite's model matrix) of the first enabled sprite beside it
  // (SpriteRenderer::beside): it moves with the label and counts as part of its room.
  bool hasEmblem = false;
  glm::mat4 emblem{1};
  Rect screen;  // the placement's result: where it and its emblem show, in screen pixels
};

// Every world label the scene draws: an enabled TextLabel with text on an active object
// without a RectTransform, at a world scale above 0, with its emblem; in scene order.
void GatherWorldLabels(Engine& engine, std::vector<WorldLabel>& out);

// What the frame draws of the meshes: the ones the view may see, spheres and capsules at the
// coarsest detail whose corners sag under kSagPixels on screen (heads and figures across the
// field), fine up close; a blob shadow drawn when the blob itself may show,
// whether or not its caster does.
struct SceneBatches {
  static constexpr float kSagPixels = 1.0f;

  // Opaque meshes by mesh kind (MeshKindOf), in scene order.
  std::array<std::vector<MeshInstance>, kMeshKinds> opaque;
  // Meshes with a base colour alpha below 1, back to front.
  struct Transparent {
    size_t meshKind;
    float depth;
    MeshInstance instance;
  };
  std::vector<Transparent> transparent;
  std::vector<MeshInstance> shadows;  // discs on the ground under shadow casters
  // Sprites by sorting order, then back to front, with the picture each shows.
  struct Sprite {
    const std::string* id;  // the SpriteRenderer's, valid until the scene changes
    MeshInstance instance;
    const GameObject* beside = nullptr;  // the object of the label it goes with, if any
  };
  // Sprites beside no label, drawn in the world with the depth test.
  std::vector<Sprite> sprites;
  // Sprites beside a label (emblems, a hint's icon), in the same order: drawn over the world
  // with their labels, so that soldiers crowding in front never hide them.
  std::vector<Sprite> labelSprites;
  std::vector<ParticleInstance> particles;
  // Gathered by Collect as GatherWorldLabels does, then placed (PlaceSceneLabels in
  // LabelPlacement.h).
  std::vector<WorldLabel> labels;

  // Clears the lists (keeping their memory) and fills them from every enabled component on
  // an active object of the engine's loaded scenes.
  void Collect(Engine& engine, const SceneView& view, const SceneLighting& lighting);
};

// The model matrix of a renderer's unit mesh: its transform times its size (the unused axis
// of a plane or quad left at 1).
glm::mat4 MeshModel(const Renderer& renderer);
// The soft disc under a shadow caster, on the plane mesh at the ground (y = 0), slid a little
// away from the sun; alpha 0 when it casts none (flat shapes, things on or under the ground).
MeshInstance BlobShadow(PrimitiveType primitive, const glm::mat4& model, const SceneLighting& lighting);

}  // namespace vantle
