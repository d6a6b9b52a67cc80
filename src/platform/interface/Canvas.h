#pragma once
// Canvas: the root of an interface tree. Its layout space covers the whole screen; its
// elements are laid out in canvas units and scaled to pixels by scaleFactor(), so that a
// screen designed at the reference resolution fits other screen sizes.

#include <glm/vec2.hpp>

#include "platform/interface/RectTransform.h"
#include "platform/objects/Component.h"

namespace vantle {

class Canvas : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("minimumSize", minimumSize);
    v("sortOrder", sortOrder);
  }

  // Pixels per canvas unit on a screen of `screenSize` pixels: the width ratio and the height
  // ratio to the reference resolution, blended in log space by matchWidthOrHeight (so that
  // 0.5 halves the error of either), then lowered where needed so the canvas spans at least
  // minimumSize. 1 when a size is not positive.
  float ScaleFactorFor(glm::vec2 screenSize) const;
  // The same for the current engine's screen.
  float scaleFactor() const;
  // The whole screen in canvas units: origin bottom-left, y up.
  Rect rect() const;

  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // pixels the interface was designed for (> 0)
  float matchWidthOrHeight = 0;  // 0..1: 0 scales by the width ratio, 1 by the height ratio
  // Canvas units the screen spans at least on each axis (0: no floor), so a layout made for
  // an upright phone still fits a wide or a narrow screen; >= 0.
  glm::vec2 minimumSize{0};
  int sortOrder = 0;  // canvases with a higher order lie on top (drawn later, hit first)
};

}  // namespace vantle
