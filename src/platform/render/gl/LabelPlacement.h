#pragma once
// LabelPlacement: where world labels may show on the screen. Labels belong to the world
// under the interface, so before they are drawn:
//   - a label whose line would overlap a visible interface image (a chip, a banner, a
//     button) is not drawn at all: half a number peeking past a chip reads as a fault;
//   - while a CanvasGroup with hidesWorldLabels shows (a full-screen overlay), every label
//     fades with the overlay's alpha and is gone at alpha 1;
//   - a label that reaches past the screen's edge is slid back inside by the least amount
//     (kept kEdgeMargin of the screen's height from the edge), and one wholly off screen or
//     behind the camera is dropped.
// Labels are then ordered back to front, since they are drawn over the world without the
// depth test: soldiers packed round a leader never hide its count.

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
  bool Covers(const Rect& rect) const;
};

constexpr float kEdgeMargin = 0.01f;

// Moves, fades and drops `labels` as above and sorts them back to front.
void PlaceWorldLabels(const FontAtlas& font, const Camera& camera, glm::vec2 screen,
                      const InterfaceCover& cover, std::vector<WorldLabel>& labels);

}  // namespace vantle
