/*
 * Turns the level counter into a scene to load and remembers the last scene loaded as the one to
 * unload later. Init has to subscribe before the first load, or OnSceneLoaded is not told and
 * currentScene stays as it was.
 */
#include "flow/LevelManager.h"

namespace vantle {

void LevelManager::Init() {
  if (subscription_) return;
  subscription_ = Scenes().SubscribeSceneLoaded(
      *this, [this](Scene scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void LevelManager::CreateNewLevel() {
  LevelManager& manager = Instance();
  if (manager.levels.empty()) throw std::out_of_range("LevelManager has no level scenes in 'levels'");
  const auto count = static_cast<int32_t>(manager.levels.size());
  // Counter 7 with 3 scenes picks index 1.
  const int32_t index = ((manager.Level() % count) + count) % count;
  const std::string& scene = manager.levels[static_cast<size_t>(index)];
  Log::Info("Level {}: loading '{}'", manager.GetLevelText(), scene);
  Scenes().LoadSceneAsync(scene, LoadSceneMode::Additive);
}

void LevelManager::DeleteOldLevel() {
  if (!currentScene.isLoaded() || currentScene == gameObject().scene()) return;
  Scenes().UnloadSceneAsync(currentScene);
}

void LevelManager::GoToLevel() {
  DeleteOldLevel();
  CreateNewLevel();
}

void LevelManager::OnSceneLoaded(Scene scene, LoadSceneMode) {
  currentScene = scene;
  Scenes().SetActiveScene(scene);
}

void LevelManager::NextLevel() {
  // Stored before the listeners are told, so one that reads Level() sees the new value.
  persistentLevel.SetValue(persistentLevel.Value() + 1);
  onIncreaseLevel.Call();
}

std::string LevelManager::GetLevelText() { return std::to_string(Level() + 1); }

}  // namespace vantle
