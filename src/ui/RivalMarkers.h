#pragma once
// RivalMarkers: in play, a marker at the screen's edge for every rival leader and rival
// building out of view, on the line from the middle of the screen towards it, so the player
// knows where the fight is. A marker is a dark disc holding the rival's emblem in its team
// colour, with a bead of that colour on the side facing the target. Beaten rivals and
// whatever the camera shows get none, and one marker stands for things of one rival whose
// markers would overlap (a leader by its building).
//
// It lives on a full-screen element of the in-game screen and makes its markers itself, as
// children, growing the set as needed. Positions are canvas units from the element's
// bottom-left corner.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "core/Colors.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class Camera;
class Canvas;

class RivalMarkers : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("size", size);
    v("margin", margin);
    v("topMargin", topMargin);
  }

  void OnUpdate() override;

  // Where a target at `screen` (Camera::WorldToScreenPoint) shows on `area` (canvas units,
  // `scale` pixels each), and the way to it; false when the camera shows it (under the
  // top band of chips counts as hidden).
  struct Placement {
    glm::vec2 position{0};
    glm::vec2 direction{0};  // unit length
  };
  bool Place(glm::vec3 screen, const Rect& area, float scale, Placement& out) const;

  float size = 110;       // canvas units across a marker
  float margin = 24;      // canvas units kept from the edges
  float topMargin = 330;  // canvas units kept from the top, below the chips and the bar

 private:
  struct Target {
    glm::vec3 position;
    Colors team;
  };
  struct Marker {
    Ref<RectTransform> layout;
    Ref<Image> emblem;
    Ref<Image> bead;
    Ref<RectTransform> beadLayout;
  };
  bool FindLayout();
  // Fills targets_ with the rivals' leaders, then their buildings.
  void GatherTargets();
  Marker& MarkerAt(size_t index);
  void Show(Marker& marker, const Target& target, const Placement& placement);
  void HideFrom(size_t index);

  std::vector<Marker> markers_;
  Ref<RectTransform> area_;
  Ref<Canvas> canvas_;
  // Kept from frame to frame so that a frame allocates nothing.
  std::vector<Target> targets_;
  std::vector<Colors> rivals_;
  std::vector<std::pair<Colors, glm::vec2>> placed_;
};

}  // namespace vantle
