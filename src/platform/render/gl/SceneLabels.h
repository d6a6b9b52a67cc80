#pragma once
// World labels as glyph quads: army sizes over heads, numbers on buildings. A label stands
// at its object's world position, facing the view (parallel to the screen), upright along
// the view's up.
//
// Size rule: fontSize / 100 world units per font pixel size, so a label of fontSize 100 is
// about one world unit from its ascent to its descent; the object's scale plays no part.
// The line is centred vertically on the position; alignment places its start (Left), middle
// (Center) or end (Right) there. A soft dark copy a little down and right keeps it readable
// on any ground.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace vantle {

class FontAtlas;
class TextLabel;
struct WorldLabel;

constexpr float kWorldUnitsPerFontPixel = 0.01f;

// One glyph of a world label, as the instance buffer holds it (locations 3-6).
struct GlyphInstance {
  glm::vec4 anchor{0};  // the label's world position (w unused)
  glm::vec4 rect{0};    // min x, y and max x, y in world units along the view's right and up
  glm::vec4 uv{0};      // the glyph's min and max corner in the atlas
  glm::vec4 color{1};
};

// Where the label's line lies around its position, in world units along the view's right
// (x) and up (y): the advance width by ascent to descent.
struct LabelExtent {
  glm::vec2 min{0};
  glm::vec2 max{0};
};
LabelExtent MeasureWorldLabel(const FontAtlas& font, const TextLabel& label);

// Appends the label's glyphs, its shadow's first.
void AppendWorldLabel(const FontAtlas& font, const WorldLabel& label, std::vector<GlyphInstance>& out);

}  // namespace vantle
