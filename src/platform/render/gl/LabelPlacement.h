#pragma once
// LabelPlacement: where world labels may show on the screen. Labels belong to the world
// under the interface and must each read on their own, so before they are drawn:
//   - a label (with its emblem, the sprite beside it) that reaches past the screen's edge is
//     slid back inside by the least amount (kept kEdgeMargin of the screen's height from the
//     edge); one wholly off screen or behind the camera is dropped;
//   - labels never overlap: they are placed in TextLabel::priority order (higher first; ties
//     nearer the camera first, then scene order), and one that would overlap a label placed
//     before it moves by the least amount to a free spot (kLabelGap clear of the others),
//     stacked up, else down, else sideways, at most kDodgeReach of its height; when nothing
//     fits it is not drawn;
//   - labels keep kCoverMargin clear of every visible interface image (a chip, a banner, a
//     button): one that would come closer moves clear if that takes at most kCoverDodge of
//     its height, else it is not drawn at all (half a number peeking past a chip reads as a
//     fault);
//   - while a CanvasGroup with hidesWorldLabels shows (a full-screen overlay), every label
//     fades with the overlay's alpha and is gone at alpha 1.
// Labels are then ordered back to front, since they are drawn over the world without the
// depth test: soldiers packed round a leader never hide its count, nor a building's hint.
//
// The renderer places with PlaceSceneLabels, and so can a headless check of every frame: it
// needs no GL context when measured with FontAtlas::LoadDefaultMetrics().

#include <memory>
#include <vector>

#include "platform/interface/RectTransform.h"
#include "platform/render/gl/SceneBatches.h"

namespace vantle {

class Camera;
class Engine;
class FontAtlas;

// What of the interface lies over the world this frame, in engine screen pixels.
struct InterfaceCover {
  std::vector<Rect> images;  // images at least kCoverAlpha opaque
  float overlay = 0;         // the largest alpha of a showing hidesWorldLabels group, 0..1

  // Images fainter than this (fading in or out) do not count.
  static constexpr float kCoverAlpha = 0.1f;

  static InterfaceCover Of(Engine& engine);
  // Whether `rect` comes within `margin` pixels of an image.
  bool Covers(const Rect& rect, float margin = 0) const;
};

// Fractions of the screen's height.
constexpr float kEdgeMargin = 0.01f;   // from the screen's edge
constexpr float kCoverMargin = 0.01f;  // round an interface image
constexpr float kLabelGap = 0.005f;    // between two labels
// Fractions of the moved label's height (its emblem included).
constexpr float kDodgeReach = 2.0f;  // to clear labels placed before it
constexpr float kCoverDodge = 0.5f;  // to clear an image it would touch

// Moves, fades and drops `labels` as above, sets each one's shift and screen rect, and
// sorts them back to front.
void PlaceWorldLabels(const FontAtlas& font, const Camera& camera, glm::vec2 screen,
                      const InterfaceCover& cover, std::vector<WorldLabel>& labels);

// `labels` as GatherWorldLabels (or SceneBatches::Collect) gathers them, placed for `camera`
// on engine.screen() round the engine's interface, back to front.
void PlaceSceneLabels(Engine& engine, const FontAtlas& font, const Camera& camera,
                      std::vector<WorldLabel>& labels);

// A label as drawn this frame: its screen rect in engine screen pixels (its emblem
// included) and the alpha its colour is multiplied by.
struct PlacedLabel {
  const TextLabel* label;
  Rect screen;
  float alpha;
};
// Gathers (GatherWorldLabels) and places the scene's labels as the renderer does.
std::vector<PlacedLabel> PlaceSceneLabels(Engine& engine, const FontAtlas& font, const Camera& camera);

}  // namespace vantle
