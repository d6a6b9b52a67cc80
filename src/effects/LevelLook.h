#pragma once
// LevelLook: how a level wants the world lit: the sun's colour and strength, the ambient light
// and the sky the main camera clears to. A level scene carries at most one. While its level is
// loaded the world's sun (the first enabled directional Light, the one the scene is lit by)
// and the main camera show it; when the level goes they get the world's own look back, so the
// next level, with or without a look, starts from the world's light. A field a level leaves
// out keeps the shipped world's value.
//
// The looks applied at one time are kept in the engine, in the order they came: the one that
// came last shows, and the world's own look, taken as the first came, returns after the last
// goes. So a level arriving before the one it replaces has gone (its unload is still to be
// torn down) shows its own look all the same.

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

class LevelLook : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("sunColor", sunColor);
    v("sunIntensity", sunIntensity);
    v("ambientColor", ambientColor);
    v("ambientIntensity", ambientIntensity);
    v("skyColor", skyColor);
  }

  void OnEnable() override;   // shows this look, taking the world's first when it is the first
  void OnDisable() override;  // the look before shows again (a destroyed look is disabled first)

  Color sunColor{1, 0.957f, 0.878f, 1};
  float sunIntensity = 1;  // multiplies sunColor [0, 3]
  Color ambientColor{0.722f, 0.831f, 0.941f, 1};
  float ambientIntensity = 0.55f;             // multiplies ambientColor [0, 3]
  Color skyColor{0.561f, 0.788f, 0.941f, 1};  // the main camera's background
};

}  // namespace vantle
