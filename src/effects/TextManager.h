#pragma once
// TextManager: the scene's service for floating texts in the world, drawn from its pool.

#include <string>

#include <glm/vec3.hpp>

#include "core/SceneSingleton.h"
#include "effects/TextPool.h"

namespace vantle {

class TextManager : public SceneSingleton<TextManager> {
 public:
  template <typename V>
  void Fields(V& v) {
    v("pool", pool);
  }

  // Shows `textString` at the world `position` with font size `size`, in `tint`.
  void PlayText(const std::string& textString, const glm::vec3& position, float size,
                const Color& tint = Color::White()) {
    pool->GetAvailableTextPrefab().Setup(textString, position, size, tint);
  }

  Ref<TextPool> pool;
};

}  // namespace vantle
