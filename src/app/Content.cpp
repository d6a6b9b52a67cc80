#include "app/Content.h"

#include "platform/Engine.h"

namespace vantle {

namespace {

// Until scene files arrive, the build holds one placeholder scene made in code.
void BuildBootScene(Scene scene) {
  Engine& engine = Engine::Current();
  GameObject& camera = engine.CreateObject("Main Camera", scene);
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 12, -10});
  camera.transform().LookAt({0, 0, 0});
  engine.CreateObject("Directional Light", scene).transform().SetEulerAngles({50, -30, 0});
  engine.CreateObject("Ground", scene).transform().SetLocalScale({30, 1, 30});
}

}  // namespace

void RegisterContent(SceneManager& scenes) { scenes.AddToBuild("Boot", BuildBootScene); }

}  // namespace vantle
