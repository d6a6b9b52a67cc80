#pragma once
// Registers the game's component types and the scenes of the build.

namespace vantle {

class SceneManager;

void RegisterContent(SceneManager& scenes);

}  // namespace vantle
