/*
 * Decides which world labels are shown this frame, where and how strongly. InterfaceCover::Of
 * first walks the canvases and records the rects of visible images and the strongest overlay
 * alpha. PlaceWorldLabels then projects each label to screen pixels, drops or slides it there, and
 * turns the slide back into a world offset. The caller's list is replaced only after the survivors
 * are sorted by depth.
 */
#include "platform/render/gl/LabelPlacement.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/interface/Canvas.h"
#include "platform/interface/CanvasGroup.h"
#include "platform/interface/Image.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/SceneLabels.h"

namespace vantle {

namespace {

// The alpha of the enabled groups on one object, and whether one of them is an overlay.
struct Groups {
  float alpha = 1;
  bool overlay = false;
};

// An object without enabled groups yields alpha 1 and no overlay, which leaves the walk unchanged.
Groups GroupsOn(const GameObject& object) {
  Groups groups;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    groups.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    groups.overlay = groups.overlay || group->hidesWorldLabels;
  }
  return groups;
}

// The same walk as the interface's drawing: active objects under an enabled canvas, a
// subtree at alpha 0 skipped.
void Visit(const GameObject& object, float alpha, InterfaceCover& cover) {
  if (!object.activeInHierarchy()) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
  const Groups groups = GroupsOn(object);
  alpha *= groups.alpha;
  if (alpha <= 0) return;
  // Uses the alpha accumulated from the root, so an overlay group at 1 under a parent at 0.5
  // counts as 0.5. The largest value wins; overlays do not add up.
  if (groups.overlay) cover.overlay = std::max(cover.overlay, alpha);
  const RectTransform* layout = object.GetComponent<RectTransform>();
  for (const Image* image : object.GetComponents<Image>())
    if (layout && image->enabled() && image->color.a * alpha >= InterfaceCover::kCoverAlpha)
      cover.images.push_back(layout->screenRect());
  for (const Transform* child : object.transform().children()) Visit(child->gameObject(), alpha, cover);
}

bool HasCanvasAbove(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  return parent && parent->gameObject().GetComponentInParent<Canvas>();
}

// Strict comparisons: rects that only share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// How far to move [min, max] to bring it inside [low, high]; centred when it cannot fit.
float Inside(float min, float max, float low, float high) {
  // Inside 10 to 90, a span of -5 to 15 moves by 15. A span of 20 to 120 is too long and moves by
  // -20 to 0 to 100, centred on 50.
  if (max - min > high - low) return (low + high - min - max) * 0.5f;
  if (min < low) return low - min;
  if (max > high) return high - max;
  return 0;
}

}  // namespace

InterfaceCover InterfaceCover::Of(Engine& engine) {
  InterfaceCover cover;
  for (const Canvas* canvas : engine.FindAll<Canvas>())
    if (!HasCanvasAbove(canvas->gameObject())) Visit(canvas->gameObject(), 1, cover);
  return cover;
}

bool InterfaceCover::Covers(const Rect& rect) const {
  return std::any_of(images.begin(), images.end(), [&](const Rect& image) { return Overlap(image, rect); });
}

void PlaceWorldLabels(const FontAtlas& font, const Camera& camera, glm::vec2 screen,
                      const InterfaceCover& cover, std::vector<WorldLabel>& labels) {
  const float fade = 1 - std::clamp(cover.overlay, 0.0f, 1.0f);
  if (fade <= 0) {
    labels.clear();
    return;
  }
  const glm::vec3 right = camera.transform().right();
  const glm::vec3 up = camera.transform().up();
  // Taken from the height for both axes, so the gap is equally wide on all sides.
  const float margin = kEdgeMargin * screen.y;
  std::vector<std::pair<float, WorldLabel>> placed;
  for (WorldLabel label : labels) {
    const glm::vec3 at = camera.WorldToScreenPoint(label.position);
    if (at.z <= camera.nearClipPlane) continue;
    // Pixels per world unit at the label's depth; the line faces the view, so one scale fits.
    const float pixels =
        glm::distance(glm::vec2(camera.WorldToScreenPoint(label.position + up)), glm::vec2(at));
    // The shift is divided by this scale further down, so it must be above zero.
    if (pixels <= 0) continue;
    const LabelExtent extent = MeasureWorldLabel(font, *label.label);
    const Rect rect{glm::vec2(at) + extent.min * label.scale * pixels,
                    glm::vec2(at) + extent.max * label.scale * pixels};
    // Tested before the slide: afterwards even a label far off screen would lie inside and be
    // kept.
    if (!Overlap(rect, {{0, 0}, screen})) continue;
    const glm::vec2 shift(Inside(rect.min.x, rect.max.x, margin, screen.x - margin),
                          Inside(rect.min.y, rect.max.y, margin, screen.y - margin));
    // Tested after the slide, since that is where the label will be drawn and it may have moved
    // under an image.
    if (cover.Covers({rect.min + shift, rect.max + shift})) continue;
    // From pixels back to world units along the camera's axes: 30 pixels at 60 pixels per unit
    // move the label by 0.5.
    label.shift = (right * shift.x + up * shift.y) / pixels;
    label.position += label.shift;
    label.alpha *= fade;
    placed.emplace_back(at.z, label);
  }
  // The depth from before the slide still holds, because moving along right and up keeps the
  // distance in view direction. Labels of equal depth keep their given order.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  labels.clear();
  for (const auto& [depth, label] : placed) labels.push_back(label);
}

}  // namespace vantle
