#pragma once
// EngineService: the base of the engine's service slots (physics world, navigation,
// input...). A service is made on first use through Engine::Service<T>(), lives as long as
// its engine and goes after every object has been torn down, so components may still reach
// it from OnDisable/OnDestroy at shutdown.

namespace vantle {

class Engine;

class EngineService {
 public:
  virtual ~EngineService() = default;
};

}  // namespace vantle
