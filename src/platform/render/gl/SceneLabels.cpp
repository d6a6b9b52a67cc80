/*
 * Lays out a world label's text in font pixels around its baseline and turns it into glyph quads
 * in world units. Measuring and appending share LineOrigin. The measured extent and the drawn line
 * therefore agree on alignment and centring, as long as both use the same font.
 */
#include "platform/render/gl/SceneLabels.h"

#include "platform/interface/TextLabel.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/SceneBatches.h"

namespace vantle {

namespace {

// The shadow: down and right by this fraction of the font size, and this dark.
constexpr float kShadowOffset = 0.06f;
constexpr float kShadowAlpha = 0.45f;

// Where the line starts and where its baseline lies, relative to the label's position, in
// font pixels.
glm::vec2 LineOrigin(const FontAtlas& font, const TextLabel& label, float width) {
  // With an ascent of 80 and a descent of -20 the baseline lies 30 below the position, so the line
  // spans -50 to 50.
  const float size = label.fontSize;
  float x = 0;
  if (label.alignment == TextAlignment::Center) x = -width * 0.5f;
  if (label.alignment == TextAlignment::Right) x = -width;
  return {x, -(font.Ascent(size) + font.Descent(size)) * 0.5f};
}

}  // namespace

// Leaves out WorldLabel::scale, which AppendWorldLabel multiplies in, and the shadow's overhang.
LabelExtent MeasureWorldLabel(const FontAtlas& font, const TextLabel& label) {
  float width = 0;
  font.Layout(label.text, label.fontSize, width);
  const glm::vec2 origin = LineOrigin(font, label, width);
  const glm::vec2 min(origin.x, origin.y + font.Descent(label.fontSize));
  const glm::vec2 max(origin.x + width, origin.y + font.Ascent(label.fontSize));
  return {min * kWorldUnitsPerFontPixel, max * kWorldUnitsPerFontPixel};
}

void AppendWorldLabel(const FontAtlas& font, const WorldLabel& label, std::vector<GlyphInstance>& out) {
  const TextLabel& text = *label.label;
  float width = 0;
  const std::vector<GlyphQuad> quads = font.Layout(text.text, text.fontSize, width);
  const glm::vec2 origin = LineOrigin(font, text, width);
  const glm::vec4 anchor(label.position, 1);
  const glm::vec2 shadow = glm::vec2(1, -1) * (kShadowOffset * text.fontSize);
  const glm::vec4 shadowColor(0, 0, 0, kShadowAlpha * text.color.a * label.alpha);
  const glm::vec4 color = text.color.ToVec4() * glm::vec4(1, 1, 1, label.alpha);
  // The shadows of the whole line go first, so no letter's shadow falls over its neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    const glm::vec2 offset = pass == 0 ? origin + shadow : origin;
    for (const GlyphQuad& quad : quads) {
      GlyphInstance glyph;
      glyph.anchor = anchor;
      // The offset is added before scaling, so alignment and shadow distance grow with the label.
      glyph.rect = glm::vec4(quad.min + offset, quad.max + offset) * (kWorldUnitsPerFontPixel * label.scale);
      glyph.uv = glm::vec4(quad.uvMin, quad.uvMax);
      glyph.color = pass == 0 ? shadowColor : color;
      out.push_back(glyph);
    }
  }
}

}  // namespace vantle
