#pragma once
// InterfaceRenderer: draws the interface over the 3D scene.
//
// Every active, enabled root Canvas is drawn, in ascending sortOrder (a nested canvas takes
// its own order), canvases of equal order in the order Engine::FindAll finds them, and
// inside a canvas in hierarchy order (a parent before its children, earlier siblings first),
// the order Interface uses for hits. What it draws, for active objects with a RectTransform:
//   - Image: its sprite (Sprites) filling the rect, tinted by its colour; a sprite with a
//     border is 9-sliced, its corners kept at border × the canvas scale (smaller when the
//     rect is too small for them); no sprite or an unknown one: a plain rect of the colour;
//   - TextLabel: one line at fontSize × the canvas scale pixels, aligned in the rect and
//     centred on it vertically; light text gets a soft shadow and outline (textStyle);
//   - OnScreenStick while held: a faint base, its ring and its knob, at screen pixels (a
//     stick outside every canvas is drawn after all canvases).
// Each colour's alpha is multiplied by the alpha of every enabled CanvasGroup on the object
// and above it; a subtree at alpha 0 is not drawn at all.
//
// Layout comes in the engine's screen pixels (Engine::screen()); they are mapped onto the
// target's pixel size given to Draw, so the two may differ.

#include <memory>

#include "platform/objects/Color.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/InterfaceBatch.h"
#include "platform/render/gl/Sprites.h"

namespace vantle {

class Engine;

// How light labels are set off from what lies behind them. Sizes are fractions of the
// label's pixel size.
struct TextStyle {
  float shadowOffset = 0.07f;  // downwards
  Color shadowColor{0.05f, 0.05f, 0.12f, 0.45f};
  float outlineWidth = 0.045f;  // 0: none
  Color outlineColor{0.05f, 0.05f, 0.12f, 0.55f};
  float lightText = 0.6f;  // labels at least this luminance get them; darker ones stay plain
};

class InterfaceRenderer {
 public:
  // Needs a current GL context (also when destroyed). When the shader or the font cannot be
  // made, ready() is false (the reason logged) and Draw does nothing.
  InterfaceRenderer();
  ~InterfaceRenderer();
  InterfaceRenderer(const InterfaceRenderer&) = delete;
  InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

  bool ready() const { return batch_ && font_; }
  // Draws the engine's interface into the bound framebuffer of `pixelWidth` x `pixelHeight`.
  void Draw(Engine& engine, int pixelWidth, int pixelHeight);

  // The interface's font, also for labels drawn in the world; nullptr when not ready.
  const FontAtlas* font() const { return font_.get(); }
  SpriteSet& sprites() { return sprites_; }

  TextStyle textStyle;

 private:
  class Collector;

  std::unique_ptr<InterfaceBatch> batch_;
  std::unique_ptr<FontAtlas> font_;
  SpriteSet sprites_;
};

}  // namespace vantle
