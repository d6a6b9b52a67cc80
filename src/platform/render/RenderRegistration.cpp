/*
 * Ties the rendering enumerations, the material asset and the components to the names that content
 * files use for them. One call does it all: enumerations first, then the types, with the particle
 * system also getting named operations and numeric limits.
 */
#include "platform/render/RenderRegistration.h"

#include "platform/content/Registration.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace vantle {

void RegisterRenderTypes() {
  // Each enumerator is paired with its name by hand, so one added to PrimitiveType needs an entry
  // here too.
  RegisterEnum<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                {"Plane", PrimitiveType::Plane},
                                                {"Cylinder", PrimitiveType::Cylinder},
                                                {"Capsule", PrimitiveType::Capsule},
                                                {"Sphere", PrimitiveType::Sphere},
                                                {"Cone", PrimitiveType::Cone},
                                                {"Quad", PrimitiveType::Quad}});
  RegisterEnum<LightType>("LightType",
                          {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
  RegisterEnum<ParticleShape>("ParticleShape",
                              {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});

  Register<Material>("Material");
  Register<Renderer>("Renderer");
  Register<SpriteRenderer>("SpriteRenderer");
  Register<Camera>("Camera");
  Register<Light>("Light");
  // The range names are spelled as in ParticleSystem::Fields and must change with them. The
  // simulation keeps its own guards as well: Spawn clamps angle, and RunEmission puts a floor
  // under duration.
  Register<ParticleSystem>("ParticleSystem")
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Emit", &ParticleSystem::Emit)
      .Range("startLifetime", 0.01, 60)
      .Range("startSize", 0.001, 100)
      .Range("duration", 0.01, 600)
      .Range("emissionRate", 0, 10000)
      .Range("burstCount", 0, 10000)
      .Range("maxParticles", 0, 10000)
      .Range("angle", 0, 180);
}

}  // namespace vantle
