#include "effects/LevelLook.h"

#include <algorithm>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/EngineService.h"
#include "platform/objects/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace vantle {

namespace {

struct Look {
  Color sunColor;
  float sunIntensity = 1;
  Color ambientColor;
  float ambientIntensity = 1;
  Color skyColor;
};

// The looks applied now, oldest first, and what the world showed before the first of them.
// An entry reads empty while its look is being destroyed: it is still applied until its
// OnDisable, so it still counts for whether the world's look is taken.
class AppliedLooks : public EngineService {
 public:
  explicit AppliedLooks(Engine&) {}

  Ref<Light> sun;
  Ref<Camera> camera;
  Look world;
  std::vector<Ref<LevelLook>> looks;

  // The light the renderer takes the sun and the ambient light from.
  static Light* WorldSun() {
    for (Light* light : Engine::Current().FindAll<Light>())
      if (light->enabled() && light->type == LightType::Directional) return light;
    return nullptr;
  }

  void TakeWorld() {
    sun = WorldSun();
    camera = Camera::main();
    if (const Light* light = sun.Get())
      world = {light->color, light->intensity, light->ambientColor, light->ambientIntensity, world.skyColor};
    if (const Camera* eye = camera.Get()) world.skyColor = eye->backgroundColor;
  }

  void Show(const Look& look) const {
    if (Light* light = sun.Get()) {
      light->color = look.sunColor;
      light->intensity = look.sunIntensity;
      light->ambientColor = look.ambientColor;
      light->ambientIntensity = look.ambientIntensity;
    }
    if (Camera* eye = camera.Get()) eye->backgroundColor = look.skyColor;
  }

  // The latest live look, else the world's own.
  void ShowLatest() const {
    for (auto entry = looks.rbegin(); entry != looks.rend(); ++entry) {
      if (const LevelLook* look = entry->Get()) {
        Show(Of(*look));
        return;
      }
    }
    Show(world);
  }

  static Look Of(const LevelLook& look) {
    return {look.sunColor, look.sunIntensity, look.ambientColor, look.ambientIntensity, look.skyColor};
  }
};

AppliedLooks& Applied() { return Engine::Current().Service<AppliedLooks>(); }

}  // namespace

void LevelLook::OnEnable() {
  AppliedLooks& applied = Applied();
  if (applied.looks.empty()) applied.TakeWorld();
  applied.looks.emplace_back(this);
  applied.ShowLatest();
}

void LevelLook::OnDisable() {
  AppliedLooks& applied = Applied();
  std::erase_if(applied.looks, [this](const Ref<LevelLook>& entry) { return entry.handle() == handle(); });
  applied.ShowLatest();
}

}  // namespace vantle
