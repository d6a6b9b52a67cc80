#pragma once
// Light: lights the scene. A directional light (the sun) shines along its transform's forward
// (local +z) everywhere; a point light shines out from its position up to `range`.
// The scene's ambient light and its shadows come from the first active, enabled directional
// light; the ambient fields of other lights are unused.

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("ambientColor", ambientColor);
    v("ambientIntensity", ambientIntensity);
    v("shadowStrength", shadowStrength);
  }

  LightType type = LightType::Directional;
  Color color = Color::White();  // the light's colour; alpha unused
  float intensity = 1;           // multiplies `color`; >= 0, 0 is off
  float range = 10;              // point lights: world units where the light has faded out, > 0
  // Light that reaches every surface from all sides, so shaded sides are never black.
  Color ambientColor{0.4f, 0.4f, 0.45f, 1};
  float ambientIntensity = 1;  // multiplies `ambientColor`; >= 0
  // 0..1: how dark shadows are; 0 casts none, 1 blocks this light completely.
  float shadowStrength = 0.6f;
};

}  // namespace vantle
