/*
 * Gives the drawing components, the camera, the light and the particle system their registered
 * names, along with the enumerations for primitive shapes, light types and particle shapes. Only
 * the particle system gets operations that can be called by name.
 */
#include "platform/RenderingTypes.h"

#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/ParticleSystem.h"
#include "platform/Registration.h"
#include "platform/Renderer.h"
#include "platform/SpriteRenderer.h"

namespace vantle {

void RegisterRenderingTypes() {
  // The texts are what gets looked up, the enumerators what the code uses: an enumerator added to
  // PrimitiveType needs a pair here to have a name.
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

  Register<Renderer>("Renderer");
  Register<SpriteRenderer>("SpriteRenderer");
  Register<Camera>("Camera");
  Register<Light>("Light");
  // Operations are chained on what Register returns, so they belong to ParticleSystem alone.
  Register<ParticleSystem>("ParticleSystem")
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Emit", &ParticleSystem::Emit);
}

}  // namespace vantle
