/*
 * Turns the interface's objects into a flat list of quads and hands it to one InterfaceBatch pass.
 * Draw starts the Collector at each canvas with no canvas above it; Visit goes down from there,
 * passing Context by value so that order, scale and alpha reach children but not siblings. Sticks
 * outside a canvas are gathered last. The drawing methods all end in Add, so the list is already
 * in paint order within a canvas, and the stable sort then has only to bring the canvases' own
 * orders into line.
 */
#include "platform/render/gl/InterfaceRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/OnScreenStick.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"

namespace vantle {

namespace {

// One quad waiting for its turn; `order` is its canvas's sortOrder.
struct Item {
  int order;
  GLuint texture;
  TextureKind kind;
  InterfaceQuad quad;
};

// What an object inherits from above it.
struct Context {
  int order = 0;
  float scale = 1;  // pixels per canvas unit
  float alpha = 1;
};

// Groups on one object multiply: two enabled ones at 0.5 give 0.25, and an object without groups
// gives 1. Clamping keeps a group from brightening what it holds.
float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  return alpha;
}

// For objects that Visit does not reach with an inherited alpha: climbs from the object itself to
// the root and multiplies what Visit would have gathered on the way down.
float GroupAlphaFromRoot(const GameObject& object) {
  float alpha = 1;
  for (const Transform* at = &object.transform(); at; at = at->parent())
    alpha *= GroupAlpha(at->gameObject());
  return alpha;
}

// The search starts at the parent so that the object's own canvas does not count. Draw relies on
// this: a nested canvas is reached through the one above it, and starting there as well would draw
// it twice.
bool HasCanvasAbove(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  return parent && parent->gameObject().GetComponentInParent<Canvas>();
}

glm::vec4 Faded(const Color& color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Edges of the three slices along one axis: positions and texture coordinates.
struct Slices {
  std::array<float, 4> at;
  std::array<float, 4> uv;
};

// With min 0, max 100, corner 20 and uvBorder 0.25 the positions are 0, 20, 80, 100 and the
// coordinates 0, 0.25, 0.75, 1: the ends keep their size and the middle stretches.
Slices Slice(float min, float max, float corner, float uvBorder) {
  return {{min, min + corner, max - corner, max}, {0, uvBorder, 1 - uvBorder, 1}};
}

}  // namespace

class InterfaceRenderer::Collector {
 public:
  Collector(InterfaceRenderer& renderer) : r_(renderer) {}

  void VisitCanvas(GameObject& root) { Visit(root, {}); }
  // These sticks get the highest possible order and are collected after the canvases, so the
  // stable sort leaves them last even against a canvas of that same order. Their scale is 1, as no
  // canvas gives them one.
  void VisitLooseSticks(Engine& engine) {
    for (OnScreenStick* stick : engine.FindAll<OnScreenStick>())
      if (!stick->GetComponentInParent<Canvas>() && stick->isActiveAndEnabled())
        AddStick(*stick, {std::numeric_limits<int>::max(), 1, GroupAlphaFromRoot(stick->gameObject())});
  }
  std::vector<Item>& items() { return items_; }

 private:
  void Visit(GameObject& object, Context context) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
      // A disabled canvas cuts off its whole subtree, nested canvases included.
      if (!canvas->enabled()) return;
      // A nested canvas replaces the order and scale it inherited, while alpha goes on multiplying
      // through it.
      context.order = canvas->sortOrder;
      context.scale = canvas->scaleFactor();
    }
    context.alpha *= GroupAlpha(object);
    if (context.alpha <= 0) return;
    for (const auto& component : object.components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(component.get())) AddImage(*image, context);
      if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) AddText(*label, context);
      if (const auto* stick = dynamic_cast<const OnScreenStick*>(component.get())) AddStick(*stick, context);
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), context);
  }

  void AddImage(const Image& image, const Context& context) {
    const RectTransform* layout = image.GetComponent<RectTransform>();
    if (!layout) return;
    const Rect rect = layout->screenRect();
    const Sprite& sprite = r_.sprites_.Get(image.sprite);
    const glm::vec4 color = Faded(image.color, context.alpha);
    if (sprite.border > 0)
      NineSlice(context, sprite, rect, color);
    else
      Add(context, sprite.texture, TextureKind::Picture, {rect.min, rect.max, {0, 0}, {1, 1}, color});
  }

  void NineSlice(const Context& context, const Sprite& sprite, const Rect& rect, glm::vec4 color) {
    // Corners keep their shape: when the rect is too small for them, they shrink together.
    const float fit = std::min(rect.size().x, rect.size().y) * 0.5f;
    // A border of 16 at scale 2 asks for 32 pixels; in a 100 x 40 rect fit is 20, so the corner
    // becomes 20 and the middle row has no height left.
    const float corner = std::min(sprite.border * context.scale, fit);
    // The texture border is a fraction of the sprite's size and does not follow the shrunken
    // corner, so a small rect still shows the whole corner art, only smaller.
    const Slices x = Slice(rect.min.x, rect.max.x, corner, sprite.border / sprite.size.x);
    const Slices y = Slice(rect.min.y, rect.max.y, corner, sprite.border / sprite.size.y);
    for (size_t row = 0; row < 3; ++row)
      for (size_t column = 0; column < 3; ++column) {
        const InterfaceQuad quad{{x.at[column], y.at[row]},
                                 {x.at[column + 1], y.at[row + 1]},
                                 {x.uv[column], y.uv[row]},
                                 {x.uv[column + 1], y.uv[row + 1]},
                                 color};
        // Skips slices squeezed to nothing, such as the middle row when the corners take up the
        // full height.
        if (quad.max.x > quad.min.x && quad.max.y > quad.min.y)
          Add(context, sprite.texture, TextureKind::Picture, quad);
      }
  }

  void AddText(const TextLabel& label, const Context& context) {
    const RectTransform* layout = label.GetComponent<RectTransform>();
    const float size = label.fontSize * context.scale;
    if (!layout || label.text.empty() || size <= 0) return;
    const FontAtlas& font = *r_.font_;
    const Rect rect = layout->screenRect();
    float width = 0;
    // Layout also reports the line's width through its last argument, which centring and right
    // alignment need below.
    const std::vector<GlyphQuad> glyphs = font.Layout(label.text, size, width);
    float x = rect.center().x - width * 0.5f;
    if (label.alignment == TextAlignment::Left) x = rect.min.x;
    if (label.alignment == TextAlignment::Right) x = rect.max.x - width;
    // Puts the middle between ascent and descent on the rect's centre. With ascent 15, descent -5
    // and centre 100 the baseline is 95, and the line spans 90 to 110.
    const float baseline = rect.center().y - (font.Ascent(size) + font.Descent(size)) * 0.5f;
    const glm::vec2 origin(std::round(x), std::round(baseline));  // whole pixels keep it crisp
    const float alpha = label.color.a * context.alpha;
    const TextStyle& style = r_.textStyle;
    // Shadow, outline and face are added in this order because later quads cover earlier ones.
    // Shadow and outline take the label's own alpha too, so they fade along with the text.
    if (Luminance(label.color) >= style.lightText) {
      Glyphs(context, glyphs, origin + glm::vec2(0, -style.shadowOffset * size),
             Faded(style.shadowColor, alpha));
      if (style.outlineWidth > 0) Outline(context, glyphs, origin, style.outlineWidth * size, alpha);
    }
    Glyphs(context, glyphs, origin, Faded(label.color, context.alpha));
  }

  void Outline(const Context& context, const std::vector<GlyphQuad>& glyphs, glm::vec2 origin, float width,
               float alpha) {
    constexpr int kDirections = 8;
    // Each copy adds to the ones under it; this keeps the sum near the outline colour's alpha.
    glm::vec4 color = Faded(r_.textStyle.outlineColor, alpha);
    // Solves for the alpha that gives the wanted one after three layers: for 0.55 each copy gets
    // about 0.234, and 1 - 0.766³ is 0.55 again.
    color.a = 1 - std::pow(1 - color.a, 1.0f / 3);
    for (int i = 0; i < kDirections; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / kDirections;
      // The copies sit on a circle at least one pixel out, so small text still gets a visible
      // outline.
      Glyphs(context, glyphs, origin + glm::vec2(std::cos(angle), std::sin(angle)) * std::max(width, 1.0f),
             color);
    }
  }

  void Glyphs(const Context& context, const std::vector<GlyphQuad>& glyphs, glm::vec2 origin,
              glm::vec4 color) {
    const GLuint texture = r_.font_->texture();
    for (const GlyphQuad& g : glyphs)
      Add(context, texture, TextureKind::Coverage, {origin + g.min, origin + g.max, g.uvMin, g.uvMax, color});
  }

  // Sizes here ignore the canvas scale, since the stick's centre, knob and radius are used
  // directly as screen pixels. The knob comes last to lie on top of base and ring.
  void AddStick(const OnScreenStick& stick, const Context& context) {
    if (!stick.visible()) return;
    const float radius = std::max(stick.radius, 1.0f);
    Disc(context, "circle", stick.center(), radius * 1.08f, {0.05f, 0.05f, 0.15f, 0.22f});
    Disc(context, "ring", stick.center(), radius * 1.08f, {1, 1, 1, 0.8f});
    Disc(context, "circle", stick.knob(), radius * 0.5f, {1, 1, 1, 0.95f});
  }

  void Disc(const Context& context, const std::string& sprite, glm::vec2 center, float radius, Color color) {
    const Sprite& picture = r_.sprites_.Get(sprite);
    Add(context, picture.texture, TextureKind::Picture,
        {center - radius, center + radius, {0, 0}, {1, 1}, Faded(color, context.alpha)});
  }

  // Fully transparent quads are dropped here, so callers need not check their colours.
  void Add(const Context& context, GLuint texture, TextureKind kind, const InterfaceQuad& quad) {
    if (quad.color.a > 0) items_.push_back({context.order, texture, kind, quad});
  }

  InterfaceRenderer& r_;
  std::vector<Item> items_;
};

InterfaceRenderer::InterfaceRenderer() : batch_(InterfaceBatch::Create()), font_(FontAtlas::LoadDefault()) {}

InterfaceRenderer::~InterfaceRenderer() = default;

void InterfaceRenderer::Draw(Engine& engine, int pixelWidth, int pixelHeight) {
  if (!ready() || pixelWidth <= 0 || pixelHeight <= 0) return;
  Collector collector(*this);
  for (Canvas* canvas : engine.FindAll<Canvas>())
    if (!HasCanvasAbove(canvas->gameObject())) collector.VisitCanvas(canvas->gameObject());
  collector.VisitLooseSticks(engine);
  std::vector<Item>& items = collector.items();
  // Must be stable: quads of equal order have to keep the hierarchy order in which they were
  // collected, or a parent could cover its children.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });

  const Engine::Screen& screen = engine.screen();
  glViewport(0, 0, pixelWidth, pixelHeight);
  batch_->Begin({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  for (const Item& item : items) batch_->Add(item.texture, item.kind, item.quad);
  batch_->End();
}

}  // namespace vantle
