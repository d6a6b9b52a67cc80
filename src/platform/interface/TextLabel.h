#pragma once
// TextLabel: a line of text, in the interface or in the world (army sizes over heads).

#include <string>

#include "platform/objects/Color.h"
#include "platform/objects/Component.h"

namespace vantle {

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("alignment", alignment);
  }

  std::string text;
  float fontSize = 36;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace vantle
