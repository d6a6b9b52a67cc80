/*
 * Turns a screen size into the canvas's pixels per unit, and from that the canvas rect in units.
 */
#include "platform/interface/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Engine.h"

namespace vantle {

float Canvas::ScaleFactorFor(glm::vec2 screenSize) const {
  if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return 1;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // With match 0.5, a 2160x1920 screen on a 1080x1920 reference gives logs 1 and 0, so scale
  // 2^0.5, about 1.41. The size check above keeps log2 and the divisions in range.
  float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
  if (minimumSize.x > 0) scale = std::min(scale, screenSize.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, screenSize.y / minimumSize.y);
  return scale;
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Engine::Current().screen().size()); }

Rect Canvas::rect() const { return {glm::vec2(0), Engine::Current().screen().size() / scaleFactor()}; }

}  // namespace vantle
