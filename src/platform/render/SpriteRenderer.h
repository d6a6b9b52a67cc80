#pragma once
// SpriteRenderer: draws a flat picture (an icon over a base, a flag, a decal) on the object's
// local x-y plane, centred on its origin and facing -z, like a Quad primitive.

#include <glm/vec2.hpp>
#include <string>

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"

namespace vantle {

class SpriteRenderer : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("size", size);
    v("sortingOrder", sortingOrder);
    v("beside", beside);
  }

  // The picture's name in the sprite atlas; empty draws a plain rectangle of `color`.
  std::string sprite;
  Color color = Color::White();  // multiplies the picture's colours; alpha 0..1 fades it
  bool flipX = false;            // mirrored left to right
  bool flipY = false;            // mirrored top to bottom
  glm::vec2 size{1};             // width and height in local units, > 0 each
  int sortingOrder = 0;          // among overlapping sprites, a higher order is drawn on top
  // The object of a world label this sprite stands beside (a team's emblem by its count):
  // the sprite shows only while that label shows, moves with it when the label is kept inside
  // the screen, and fades with it under an overlay. Empty: a sprite on its own.
  Ref<GameObject> beside;
};

}  // namespace vantle
