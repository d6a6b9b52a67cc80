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
    v("priority", priority);
  }

  std::string text;
  float fontSize = 36;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Center;
  // World labels only: who keeps its spot when two would overlap, 0 (the default: floating
  // texts, marks) to 100, higher first; a lower one moves aside or is not drawn. The game
  // gives its leader's count 40, a rival's 30, a building's 20 and a building's hint 10.
  int priority = 0;
};

}  // namespace vantle
