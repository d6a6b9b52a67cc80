#pragma once
// Image: a sprite filling its RectTransform's rect. With raycastTarget it also catches the
// pointer: the interface counts it as "pointer over a control", and it hides what lies below.

#include <string>

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

class Image : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

  std::string sprite;            // the sprite's id; empty: a plain rect of `color`
  Color color = Color::White();  // 0..1 per channel, multiplies the sprite
  bool raycastTarget = true;     // catches the pointer while active and enabled
};

}  // namespace vantle
