#include "platform/render/gl/SceneBatches.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace vantle {

namespace {

// Without a light in the scene the sun shines down from above, over the viewer's left
// shoulder (a camera looking along +z), so the faces turned to the viewer are lit.
const glm::vec3 kDefaultShine = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));

// The blob is a little wider than the footprint, since its edge fades out.
constexpr float kBlobSpread = 1.7f;
// Darkness at the blob's centre for shadowStrength 1.
constexpr float kBlobDarkness = 1.0f;
// How far a blob slides from under its caster per unit of the caster's height.
constexpr float kBlobSlide = 0.2f;
// A blob rides just above the ground so it never fights with it for depth.
constexpr float kBlobLift = 0.01f;

glm::vec3 Rgb(const Color& color) { return {color.r, color.g, color.b}; }

// The ball round a unit-box mesh placed by `model`: its centre and half the box's diagonal.
float BoundingRadius(const glm::mat4& model) {
  const glm::vec3 x(model[0]), y(model[1]), z(model[2]);
  return 0.5f * std::sqrt(glm::dot(x, x) + glm::dot(y, y) + glm::dot(z, z));
}

// The radius of the round part of a sphere or capsule placed by `model`: what the corners
// of its coarser cuts sag against.
float RoundRadius(PrimitiveType primitive, const glm::mat4& model) {
  float widest = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
  if (primitive == PrimitiveType::Sphere) widest = std::max(widest, glm::length(glm::vec3(model[1])));
  return 0.5f * widest;
}

Detail DetailFor(PrimitiveType primitive, const glm::mat4& model, const SceneView& view) {
  if (!IsRound(primitive)) return Detail::Fine;
  const float across = view.PixelsAcross(glm::vec3(model[3]), RoundRadius(primitive, model));
  for (const Detail detail : {Detail::Rough, Detail::Coarse})
    if (across * SagOf(detail) <= SceneBatches::kSagPixels) return detail;
  return Detail::Fine;
}

MeshInstance InstanceOf(const Renderer& renderer, const glm::mat4& model) {
  const Material* material = renderer.sharedMaterial().get();
  MeshInstance instance;
  instance.model = model;
  instance.color = material ? material->GetColor("_BaseColor").ToVec4() : glm::vec4(1);
  if (material) {
    if (auto dim = material->colors.find("_ColorDim"); dim != material->colors.end())
      instance.extra = dim->second.ToVec4();
  }
  return instance;
}

void CollectRenderers(Engine& engine, const SceneView& view, const SceneLighting& lighting,
                      SceneBatches& out) {
  for (Renderer* renderer : engine.FindAll<Renderer>()) {
    if (!renderer->enabled()) continue;
    const glm::mat4 model = MeshModel(*renderer);
    if (renderer->castShadows) {
      const MeshInstance blob = BlobShadow(renderer->primitive, model, lighting);
      if (blob.color.a > 0 && view.Sees(glm::vec3(blob.model[3]), BoundingRadius(blob.model)))
        out.shadows.push_back(blob);
    }
    const glm::vec3 centre(model[3]);
    if (!view.Sees(centre, BoundingRadius(model))) continue;
    const MeshInstance instance = InstanceOf(*renderer, model);
    const size_t kind = MeshKindOf(renderer->primitive, DetailFor(renderer->primitive, model, view));
    if (instance.color.a < 1)
      out.transparent.push_back({kind, view.DepthOf(centre), instance});
    else
      out.opaque[kind].push_back(instance);
  }
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const auto& a, const auto& b) { return a.depth > b.depth; });
}

glm::mat4 SpriteModel(const SpriteRenderer& sprite) {
  return glm::scale(sprite.transform().localToWorldMatrix(), glm::vec3(sprite.size, 1));
}

void CollectSprites(const std::vector<SpriteRenderer*>& all, const SceneView& view, SceneBatches& out) {
  struct Keyed {
    int order;
    float depth;
    SceneBatches::Sprite sprite;
  };
  std::vector<Keyed> sprites;
  for (SpriteRenderer* sprite : all) {
    if (!sprite->enabled()) continue;
    MeshInstance instance;
    instance.model = SpriteModel(*sprite);
    instance.color = sprite->color.ToVec4();
    const float u0 = sprite->flipX ? 1.0f : 0.0f, v0 = sprite->flipY ? 1.0f : 0.0f;
    instance.extra = glm::vec4(u0, v0, 1 - u0, 1 - v0);
    sprites.push_back({sprite->sortingOrder,
                       view.DepthOf(sprite->transform().position()),
                       {&sprite->sprite, instance, sprite->beside.Get()}});
  }
  std::stable_sort(sprites.begin(), sprites.end(), [](const Keyed& a, const Keyed& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  for (const Keyed& keyed : sprites)
    (keyed.sprite.beside ? out.labelSprites : out.sprites).push_back(keyed.sprite);
}

void CollectParticles(Engine& engine, SceneBatches& out) {
  for (ParticleSystem* system : engine.FindAll<ParticleSystem>()) {
    if (!system->enabled()) continue;
    for (const Particle& particle : system->particles())
      out.particles.push_back({glm::vec4(particle.position, particle.size), particle.color.ToVec4()});
  }
}

void GatherLabels(Engine& engine, std::vector<WorldLabel>& out) {
  out.clear();
  for (TextLabel* label : engine.FindAll<TextLabel>()) {
    if (!label->enabled() || label->text.empty() || label->GetComponent<RectTransform>()) continue;
    const float scale = label->transform().lossyScale().x;
    if (scale <= 0) continue;
    WorldLabel& world = out.emplace_back();
    world.label = label;
    world.position = label->transform().position();
    world.scale = scale;
  }
}

// `sprites`: the scene's sprites in scene order, as FindAll gives them.
void AttachEmblems(const std::vector<SpriteRenderer*>& sprites, std::vector<WorldLabel>& out) {
  for (SpriteRenderer* sprite : sprites) {
    const GameObject* beside = sprite->beside.Get();
    if (!beside || !sprite->enabled()) continue;
    for (WorldLabel& label : out) {
      if (&label.label->gameObject() != beside || label.hasEmblem) continue;
      label.hasEmblem = true;
      label.emblem = SpriteModel(*sprite);
    }
  }
}

}  // namespace

void GatherWorldLabels(Engine& engine, std::vector<WorldLabel>& out) {
  GatherLabels(engine, out);
  if (!out.empty()) AttachEmblems(engine.FindAll<SpriteRenderer>(), out);
}

SceneView SceneView::Of(const Camera& camera, float pixelHeight) {
  SceneView view;
  view.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Transform& placement = camera.transform();
  view.position = placement.position();
  view.right = placement.right();
  view.up = placement.up();
  view.forward = placement.forward();
  // The clip planes straight from the matrix's rows: -w <= x, y, z <= w inside.
  const glm::mat4 rows = glm::transpose(view.viewProjection);
  for (int axis = 0; axis < 3; ++axis) {
    view.planes[static_cast<size_t>(axis * 2)] = rows[3] + rows[axis];
    view.planes[static_cast<size_t>(axis * 2 + 1)] = rows[3] - rows[axis];
  }
  for (glm::vec4& plane : view.planes) plane /= std::max(glm::length(glm::vec3(plane)), 1e-20f);
  view.clipW = rows[3];
  // Clip y per world unit is the y row's length (a view without skew), over clip w.
  const float height = pixelHeight > 0 ? pixelHeight : static_cast<float>(Engine::Current().screen().height);
  view.pixelsPerUnit = glm::length(glm::vec3(rows[1])) * 0.5f * height;
  return view;
}

// Assumes forward has unit length. The result is signed: seen from z = -10 along +z, a point at z
// = 5 has depth 15 and one at z = -12 has depth -2.
float SceneView::DepthOf(const glm::vec3& world) const { return glm::dot(world - position, forward); }

bool SceneView::Sees(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& plane : planes)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}

float SceneView::PixelsAcross(const glm::vec3& centre, float radius) const {
  const float w = glm::dot(clipW, glm::vec4(centre, 1));
  if (w <= 1e-6f) return 1e30f;
  return radius * pixelsPerUnit / w;
}

SceneLighting SceneLighting::Of(Engine& engine) {
  for (const Light* light : engine.FindAll<Light>())
    if (light->enabled() && light->type == LightType::Directional)
      return From(*light, light->transform().forward());
  return From(Light(), kDefaultShine);
}

// shine is the direction the light travels, so it is negated for toLight. It must not be zero, as
// it is normalized here.
SceneLighting SceneLighting::From(const Light& sun, const glm::vec3& shine) {
  SceneLighting lighting;
  lighting.toLight = -glm::normalize(shine);
  lighting.color = Rgb(sun.color) * sun.intensity;
  const glm::vec3 ambient = Rgb(sun.ambientColor) * sun.ambientIntensity;
  // Sky light from above is a touch brighter and cooler than light bounced off the ground.
  lighting.ambientSky = ambient * glm::vec3(1.1f, 1.12f, 1.15f);
  lighting.ambientGround = ambient * glm::vec3(0.8f, 0.76f, 0.72f);
  lighting.shadowStrength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
  return lighting;
}

void SceneBatches::Collect(Engine& engine, const SceneView& view, const SceneLighting& lighting) {
  for (auto& list : opaque) list.clear();
  transparent.clear();
  shadows.clear();
  sprites.clear();
  labelSprites.clear();
  particles.clear();
  CollectRenderers(engine, view, lighting, *this);
  // One walk of the scene's sprites serves both the sprites and the labels' emblems.
  const std::vector<SpriteRenderer*> all = engine.FindAll<SpriteRenderer>();
  CollectSprites(all, view, *this);
  CollectParticles(engine, *this);
  GatherLabels(engine, labels);
  AttachEmblems(all, labels);
}

glm::mat4 MeshModel(const Renderer& renderer) {
  // A plane has its vertices at y = 0 and a quad at z = 0, so size along that axis cannot move
  // them; using 1 keeps a size of 0 there from flattening the matrix.
  glm::vec3 size = renderer.size;
  if (renderer.primitive == PrimitiveType::Plane) size.y = 1;
  if (renderer.primitive == PrimitiveType::Quad) size.z = 1;
  return glm::scale(renderer.transform().localToWorldMatrix(), size);
}

// Bounds the caster along the world axes by transforming the corners of its unit box, then lays a
// disc over that footprint. The early returns hand back alpha 0, which CollectRenderers takes as
// no shadow.
MeshInstance BlobShadow(PrimitiveType primitive, const glm::mat4& model, const SceneLighting& lighting) {
  MeshInstance blob;
  blob.color = glm::vec4(0.1f, 0.12f, 0.22f, 0);
  if (primitive == PrimitiveType::Plane || primitive == PrimitiveType::Quad) return blob;
  glm::vec3 low(1e30f), high(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner pick the x, y and z side: corner 5 (binary 101) is (0.5, -0.5,
    // 0.5).
    const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                          (corner & 4) ? 0.5f : -0.5f);
    const glm::vec3 world(model * glm::vec4(local, 1));
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  if (high.y <= 0.05f) return blob;
  // Fainter the higher it floats, gone far above the ground.
  const float fade = 1 / (1 + std::max(low.y, 0.0f));
  // Full strength while the lowest point is at or below the ground, half at height 1, a quarter at
  // height 3.
  blob.color.a = lighting.shadowStrength * kBlobDarkness * fade;
  // Slid a little away from the sun, the more the taller the caster, so it reads as cast.
  const glm::vec2 away = -glm::vec2(lighting.toLight.x, lighting.toLight.z) * (kBlobSlide * high.y);
  const glm::vec3 centre = (low + high) * 0.5f + glm::vec3(away.x, 0, away.y);
  // Scaled first, then moved, so the lift stays 0.01 whatever the size. A caster 2 wide in x gets
  // a disc 3.4 wide; its rotation counts only through the bounds.
  blob.model =
      glm::translate(glm::mat4(1), glm::vec3(centre.x, kBlobLift, centre.z)) *
      glm::scale(glm::mat4(1), glm::vec3((high.x - low.x) * kBlobSpread, 1, (high.z - low.z) * kBlobSpread));
  return blob;
}

}  // namespace vantle
