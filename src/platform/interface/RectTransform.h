#pragma once
// RectTransform: the layout of an interface element, beside the Transform that places it in
// the hierarchy. The Transform's position, rotation and scale play no part in the layout.
//
// Coordinates: canvas units (the canvas's reference pixels) inside a canvas, screen pixels
// on screen; both with the origin at the bottom-left corner and y up. Pointer positions
// (Input) use the same screen convention.
//
// The parent rect is that of the nearest ancestor with a Canvas (the whole canvas) or a
// RectTransform, whichever comes first; with neither, the whole screen at scale 1. A
// RectTransform on a Canvas object itself covers the whole canvas, whatever its values.
//
// Layout, as common interface toolkits do it: the anchors mark a point or a box of the
// parent rect; the size is the anchor box's size plus sizeDelta; the pivot (a fraction of
// the element's own size) sits at the anchors' reference point (the anchor box read at the
// pivot's fractions) plus anchoredPosition. With insideSafeArea the parent rect loses the
// screen's safe insets first.

#include <glm/vec2.hpp>

#include "platform/objects/Component.h"

namespace vantle {

// An axis-aligned rectangle; min is the bottom-left corner, max the top-right one.
struct Rect {
  glm::vec2 min{0};
  glm::vec2 max{0};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // Half-open, so that two rects sharing an edge never both hold a point of it.
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
  }
  Rect Scaled(float factor) const { return {min * factor, max * factor}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("insideSafeArea", insideSafeArea);
  }

  // This element's rect inside `parent` (both in the same units).
  Rect RectIn(const Rect& parent) const;
  // The rect in the units of its canvas (the whole screen at scale 1 outside any canvas).
  Rect canvasRect() const;
  // The rect in screen pixels: canvasRect() times the canvas's scale factor.
  Rect screenRect() const;

  glm::vec2 anchorMin{0.5f};            // 0..1 of the parent rect: the anchor box's bottom-left corner
  glm::vec2 anchorMax{0.5f};            // 0..1 of the parent rect: its top-right corner (>= anchorMin)
  glm::vec2 pivot{0.5f};                // 0..1 of the element's own size: the point anchoredPosition places
  glm::vec2 anchoredPosition{0};        // canvas units from the anchors' reference point to the pivot
  glm::vec2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchor box's size (the size
                                        // itself when both anchors coincide)
  // Lay out inside the parent rect less the screen's safe insets (Screen::safeInsets), so
  // what anchors to an edge clears a notch or a rounded corner; a backdrop leaves it false.
  bool insideSafeArea = false;
};

}  // namespace vantle
