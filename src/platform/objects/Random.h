#pragma once
// The current engine's random generator (seeded by --seed, so runs can be replayed).

#include "platform/objects/Engine.h"

namespace vantle::Random {

inline float value() { return Engine::Current().random().Value(); }
inline float Range(float min, float max) { return Engine::Current().random().Range(min, max); }
inline int Range(int min, int maxExclusive) { return Engine::Current().random().Range(min, maxExclusive); }
inline glm::vec3 insideUnitSphere() { return Engine::Current().random().InsideUnitSphere(); }
inline glm::vec2 insideUnitCircle() { return Engine::Current().random().InsideUnitCircle(); }
inline void InitState(uint64_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace vantle::Random
