#include "platform/render/gl/LabelPlacement.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <optional>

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

Rect Grown(const Rect& rect, float by) { return {rect.min - by, rect.max + by}; }
Rect Moved(const Rect& rect, glm::vec2 by) { return {rect.min + by, rect.max + by}; }
Rect Union(const Rect& a, const Rect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// How far to move [min, max] to bring it inside [low, high]; centred when it cannot fit.
float Inside(float min, float max, float low, float high) {
  // Inside 10 to 90, a span of -5 to 15 moves by 15. A span of 20 to 120 is too long and moves by
  // -20 to 0 to 100, centred on 50.
  if (max - min > high - low) return (low + high - min - max) * 0.5f;
  if (min < low) return low - min;
  if (max > high) return high - max;
  return 0;
}

// A label on its way to the screen, in screen pixels.
struct Candidate {
  size_t index;     // into the labels
  float depth;      // in front of the camera
  Rect rect;        // with its emblem, slid inside the screen
  glm::vec2 slide;  // how far it was slid
  float pixels;     // per world unit at its depth
};

// Where the label's line and emblem land, unslid; nothing when none of it is on screen.
std::optional<Candidate> Project(const FontAtlas& font, const Camera& camera, const WorldLabel& label,
                                 size_t index, glm::vec2 screen) {
  const glm::vec3 at = camera.WorldToScreenPoint(label.position);
  if (at.z <= camera.nearClipPlane) return std::nullopt;
  // Pixels per world unit at the label's depth; the line faces the view, so one scale fits.
  const glm::vec3 up = camera.transform().up();
  const float pixels =
      glm::distance(glm::vec2(camera.WorldToScreenPoint(label.position + up)), glm::vec2(at));
  if (pixels <= 0) return std::nullopt;
  const LabelExtent extent = MeasureWorldLabel(font, *label.label);
  Rect rect{glm::vec2(at) + extent.min * label.scale * pixels,
            glm::vec2(at) + extent.max * label.scale * pixels};
  if (label.hasEmblem) {
    Rect quad{glm::vec2(1e30f), glm::vec2(-1e30f)};
    bool seen = true;
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f), glm::vec2(-0.5f, 0.5f)}) {
      const glm::vec3 point = camera.WorldToScreenPoint(glm::vec3(label.emblem * glm::vec4(corner, 0, 1)));
      seen = seen && point.z > camera.nearClipPlane;
      quad = Union(quad, {glm::vec2(point), glm::vec2(point)});
    }
    // A sprite at scale 0 (a hint popping in) takes no room.
    const glm::vec2 size = quad.size();
    if (seen && size.x > 0.5f && size.y > 0.5f) rect = Union(rect, quad);
  }
  if (!Overlap(rect, {{0, 0}, screen})) return std::nullopt;
  return Candidate{index, at.z, rect, glm::vec2(0), pixels};
}

// Finds the least move of `rect` that clears every obstacle and stays within `bounds`, at
// most `reach` pixels long: a best-first search over the moves that clear, one by one, the
// obstacles each tried spot still overlaps. Ties go up, down, left, then right.
std::optional<glm::vec2> FreeSpot(const Rect& rect, const std::vector<Rect>& obstacles, const Rect& bounds,
                                  float reach) {
  struct Move {
    glm::vec2 by;
    float length;
    int order;
  };
  constexpr int kMostTries = 48;
  constexpr float kClear = 0.01f;  // past the obstacle's edge, against rounding
  std::vector<Move> open{{glm::vec2(0), 0, 0}};
  std::vector<glm::vec2> tried;
  for (int tries = 0; !open.empty() && tries < kMostTries; ++tries) {
    const auto best = std::min_element(open.begin(), open.end(), [](const Move& a, const Move& b) {
      return a.length != b.length ? a.length < b.length : a.order < b.order;
    });
    const glm::vec2 by = best->by;
    open.erase(best);
    tried.push_back(by);
    const Rect at = Moved(rect, by);
    if (at.min.x < bounds.min.x || at.min.y < bounds.min.y || at.max.x > bounds.max.x ||
        at.max.y > bounds.max.y)
      continue;
    bool free = true;
    for (const Rect& obstacle : obstacles) {
      if (!Overlap(at, obstacle)) continue;
      free = false;
      const glm::vec2 moves[] = {{0, obstacle.max.y - at.min.y + kClear},
                                 {0, obstacle.min.y - at.max.y - kClear},
                                 {obstacle.min.x - at.max.x - kClear, 0},
                                 {obstacle.max.x - at.min.x + kClear, 0}};
      for (int order = 0; order < 4; ++order) {
        const glm::vec2 next = by + moves[order];
        const float length = glm::length(next);
        const auto same = [&](glm::vec2 other) { return glm::distance(other, next) < 0.5f; };
        if (length > reach || std::any_of(tried.begin(), tried.end(), same) ||
            std::any_of(open.begin(), open.end(), [&](const Move& m) { return same(m.by); }))
          continue;
        open.push_back({next, length, order});
      }
    }
    if (free) return by;
  }
  return std::nullopt;
}

}  // namespace

InterfaceCover InterfaceCover::Of(Engine& engine) {
  InterfaceCover cover;
  for (const Canvas* canvas : engine.FindAll<Canvas>())
    if (!HasCanvasAbove(canvas->gameObject())) Visit(canvas->gameObject(), 1, cover);
  return cover;
}

bool InterfaceCover::Covers(const Rect& rect, float margin) const {
  return std::any_of(images.begin(), images.end(),
                     [&](const Rect& image) { return Overlap(Grown(image, margin), rect); });
}

void PlaceWorldLabels(const FontAtlas& font, const Camera& camera, glm::vec2 screen,
                      const InterfaceCover& cover, std::vector<WorldLabel>& labels) {
  const float fade = 1 - std::clamp(cover.overlay, 0.0f, 1.0f);
  if (fade <= 0) {
    labels.clear();
    return;
  }
  const float edge = kEdgeMargin * screen.y;
  const float gap = kLabelGap * screen.y;
  const float coverMargin = kCoverMargin * screen.y;
  std::vector<Candidate> candidates;
  for (size_t index = 0; index < labels.size(); ++index) {
    std::optional<Candidate> candidate = Project(font, camera, labels[index], index, screen);
    if (!candidate) continue;
    Rect& rect = candidate->rect;
    candidate->slide = {Inside(rect.min.x, rect.max.x, edge, screen.x - edge),
                        Inside(rect.min.y, rect.max.y, edge, screen.y - edge)};
    rect = Moved(rect, candidate->slide);
    candidates.push_back(*candidate);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    const int first = labels[a.index].label->priority, second = labels[b.index].label->priority;
    return first != second ? first > second : a.depth < b.depth;
  });

  const glm::vec3 right = camera.transform().right();
  const glm::vec3 up = camera.transform().up();
  std::vector<Rect> taken;      // the labels placed so far
  std::vector<Rect> obstacles;  // those and the images near the one being placed
  struct Placed {
    size_t index;
    float depth;
    WorldLabel label;
  };
  std::vector<Placed> placed;
  for (const Candidate& candidate : candidates) {
    const Rect& rect = candidate.rect;
    const float height = rect.size().y;
    // Not pushed further out than the slide left it: one too big for the screen stays centred.
    const Rect bounds{glm::min(rect.min, glm::vec2(edge)), glm::max(rect.max, screen - edge)};
    const bool touches = cover.Covers(rect, coverMargin);
    const float reach = height * (touches ? kCoverDodge : kDodgeReach);
    const Rect near = Grown(rect, reach + std::max(gap, coverMargin));
    obstacles.clear();
    for (const Rect& other : taken)
      if (Overlap(Grown(other, gap), near)) obstacles.push_back(Grown(other, gap));
    for (const Rect& image : cover.images)
      if (Overlap(Grown(image, coverMargin), near)) obstacles.push_back(Grown(image, coverMargin));
    const std::optional<glm::vec2> dodge = FreeSpot(rect, obstacles, bounds, reach);
    if (!dodge) continue;
    taken.push_back(Moved(rect, *dodge));
    WorldLabel label = labels[candidate.index];
    const glm::vec2 shift = candidate.slide + *dodge;
    label.shift = (right * shift.x + up * shift.y) / candidate.pixels;
    label.position += label.shift;
    label.alpha *= fade;
    label.screen = taken.back();
    placed.push_back({candidate.index, candidate.depth, label});
  }
  // Far to near; at one depth, in scene order.
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
  });
  labels.clear();
  for (const Placed& one : placed) labels.push_back(one.label);
}

void PlaceSceneLabels(Engine& engine, const FontAtlas& font, const Camera& camera,
                      std::vector<WorldLabel>& labels) {
  if (!labels.empty())
    PlaceWorldLabels(font, camera, engine.screen().size(), InterfaceCover::Of(engine), labels);
}

std::vector<PlacedLabel> PlaceSceneLabels(Engine& engine, const FontAtlas& font, const Camera& camera) {
  std::vector<WorldLabel> labels;
  GatherWorldLabels(engine, labels);
  PlaceSceneLabels(engine, font, camera, labels);
  std::vector<PlacedLabel> placed;
  placed.reserve(labels.size());
  for (const WorldLabel& label : labels) placed.push_back({label.label, label.screen, label.alpha});
  return placed;
}

}  // namespace vantle
