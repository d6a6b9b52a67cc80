/*
 * Each update rebuilds the markers from nothing: GatherTargets lists the rivals' leaders and
 * buildings, ScreenProjection turns their positions into pixels, and Place drops those in view and
 * puts the others on a rectangle inside the screen's edge. Targets that survive the overlap test
 * take pooled markers in order, and HideFrom switches off the rest of the pool.
 */
#include "ui/RivalMarkers.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <utility>

#include "flow/VantleController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/EnemyAI.h"
#include "gameplay/MyPlayer.h"
#include "gameplay/TeamColors.h"
#include "gameplay/TeamEmblem.h"
#include "platform/interface/Canvas.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"

namespace vantle {

namespace {

constexpr Color kDisc{0.06f, 0.07f, 0.14f, 0.78f};

RectTransform& Element(const std::string& name, Transform& parent, glm::vec2 size) {
  GameObject& object = CreateObject(name);
  object.transform().SetParent(&parent, false);
  RectTransform& layout = object.AddComponent<RectTransform>();
  layout.sizeDelta = size;
  return layout;
}

// Camera::WorldToScreenPoint for many points of one frame: the same arithmetic, with the
// camera's two matrices made once rather than for every point.
class ScreenProjection {
 public:
  // The matrices and the screen size are copied here, so an instance is good only for the frame it
  // was made in.
  explicit ScreenProjection(const Camera& camera)
      : view_(camera.worldToCameraMatrix()),
        projection_(camera.projectionMatrix()),
        pixels_(Engine::Current().screen().size()) {}

  glm::vec3 ScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = view_ * glm::vec4(world, 1);
    const glm::vec4 clip = projection_ * view;
    const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    // The third part is the depth in view space, not a clip depth: Place takes a value above 0 as
    // ahead of the camera.
    return {(clip.x / w * 0.5f + 0.5f) * pixels_.x, (clip.y / w * 0.5f + 0.5f) * pixels_.y, view.z};
  }

 private:
  glm::mat4 view_;
  glm::mat4 projection_;
  glm::vec2 pixels_;
};

}  // namespace

bool RivalMarkers::Place(glm::vec3 screen, const Rect& area, float scale, Placement& out) const {
  // What lies under the chips at the top counts as out of view: the interface hides it.
  const glm::vec2 seen = glm::vec2(area.size().x, area.size().y - topMargin) * scale;
  // The screen point is in pixels from the area's bottom-left corner, while the result is in
  // canvas units. On a 1080 by 1920 area at scale 1 with the default sizes, the band runs from
  // (79, 79) to (1001, 1535) around (540, 807). A target at (1540, 1307) lies (1000, 500) from
  // that middle, the side edge is met first at t = 461 / 1000, and the marker lands at (1001,
  // 1037.5).
  const bool ahead = screen.z > 0;
  if (ahead && screen.x >= 0 && screen.x <= seen.x && screen.y >= 0 && screen.y <= seen.y) return false;
  // The edge band the markers move along, inside the margins.
  const float half = size * 0.5f;
  // Half a marker is added to the margins because the position is the disc's centre and the whole
  // disc has to stay inside them.
  const glm::vec2 low(margin + half, margin + half);
  const glm::vec2 high(area.size().x - margin - half, area.size().y - topMargin - half);
  const glm::vec2 middle = (low + high) * 0.5f;
  glm::vec2 way = glm::vec2(screen) / scale - middle;
  if (!ahead) way = -way;  // a point behind the camera projects mirrored through the middle
  // A target behind the camera can fall right on the middle, where there is no direction to
  // normalize; its marker goes to the bottom edge.
  if (glm::length(way) < 1e-4f) way = {0, -1};
  // On an area too small for its margins the reach becomes 0 rather than negative, and the marker
  // stays in the middle.
  const glm::vec2 reach = glm::max(high - low, glm::vec2(0)) * 0.5f;
  float t = 1e9f;
  // The smaller t is the edge met first. An axis with almost no movement is skipped to avoid
  // dividing by zero; the length check above ensures that at least one axis counts.
  if (std::abs(way.x) > 1e-6f) t = std::min(t, reach.x / std::abs(way.x));
  if (std::abs(way.y) > 1e-6f) t = std::min(t, reach.y / std::abs(way.y));
  out.position = middle + way * t;
  out.direction = glm::normalize(way);
  return true;
}

void RivalMarkers::GatherTargets() {
  targets_.clear();
  rivals_.clear();
  const AiManager* registry = AiManager::TryInstance();
  const MyPlayer* player = MyPlayer::instance.Get();
  if (!registry || !player) return;
  // Leaders come first for two reasons: the buildings are filtered by the teams found here, and
  // the overlap test in OnUpdate keeps the earlier target, so a leader wins over its own building.
  for (const Ref<EnemyAI>& entry : registry->enemyAis) {
    const EnemyAI* rival = entry.Get();
    if (!rival || !rival->isActiveAndEnabled() || rival->currentColor == player->currentColor) continue;
    rivals_.push_back(rival->currentColor);  // teams still in the game
    targets_.push_back({rival->transform().position(), rival->currentColor});
  }
  for (const Ref<Building>& entry : registry->buildings) {
    const Building* building = entry.Get();
    // A team without an active leader is not in rivals_, so buildings still in its colour get no
    // marker.
    if (building && std::find(rivals_.begin(), rivals_.end(), building->currentColor) != rivals_.end())
      targets_.push_back({building->transform().position(), building->currentColor});
  }
}

void RivalMarkers::OnUpdate() {
  const Camera* camera = Camera::main();
  // This is both the next free marker and the count in use. It stays 0 when play is not running,
  // and HideFrom then clears the whole edge.
  size_t shown = 0;
  if (camera && VantleController::GameplayRunning() && FindLayout()) {
    const Rect rect = area_->canvasRect();
    const float scale = canvas_->scaleFactor();
    const ScreenProjection projection(*camera);
    placed_.clear();
    GatherTargets();
    for (const Target& target : targets_) {
      Placement placement;
      glm::vec3 screen = projection.ScreenPoint(target.position);
      // The point is moved so that the area's bottom-left corner is the origin, as Place expects.
      // With rect.min.y at 100 and scale 2, a pixel height of 500 becomes 300.
      screen -= glm::vec3(rect.min * scale, 0);
      if (!Place(screen, rect, scale, placement)) continue;
      // A rival by its own building (or two of its buildings side by side) would make two
      // overlapping markers pointing the same way: one says it.
      const bool covered = std::any_of(placed_.begin(), placed_.end(), [&](const auto& other) {
        // Centres closer than one marker's width overlap: at size 110, two of one team 80 apart
        // become one, while 120 apart both show. Different teams are never merged.
        return other.first == target.team && glm::distance(other.second, placement.position) < size;
      });
      if (covered) continue;
      placed_.emplace_back(target.team, placement.position);
      // Markers are handed out by order, so one may serve another target on the next frame; Show
      // therefore sets everything that depends on the target.
      Show(MarkerAt(shown++), target, placement);
    }
  }
  HideFrom(shown);
}

// The element's own layout and the canvas above it, looked up once rather than by a walk up
// the interface every frame; again should either go.
bool RivalMarkers::FindLayout() {
  if (!area_.Get()) area_ = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!canvas_.Get()) canvas_ = Ref<Canvas>(GetComponentInParent<Canvas>());
  return area_.Get() && canvas_.Get();
}

RivalMarkers::Marker& RivalMarkers::MarkerAt(size_t index) {
  // Growing the vector can move its elements, so the returned reference holds only until a later
  // call adds a marker.
  while (markers_.size() <= index) {
    RectTransform& disc = Element("Rival Marker", transform(), glm::vec2(size));
    // Anchoring to the bottom-left corner lets Place's position be used directly as the anchored
    // position.
    disc.anchorMin = disc.anchorMax = glm::vec2(0);
    Image& back = disc.gameObject().AddComponent<Image>();
    back.sprite = "circle";
    back.color = kDisc;
    back.raycastTarget = false;
    RectTransform& emblem = Element("Emblem", disc.transform(), glm::vec2(size * 0.68f));
    Image& picture = emblem.gameObject().AddComponent<Image>();
    picture.raycastTarget = false;
    RectTransform& bead = Element("Bead", disc.transform(), glm::vec2(size * 0.26f));
    Image& dot = bead.gameObject().AddComponent<Image>();
    dot.sprite = "circle";
    dot.raycastTarget = false;
    markers_.push_back(
        {Ref<RectTransform>(&disc), Ref<Image>(&picture), Ref<Image>(&dot), Ref<RectTransform>(&bead)});
  }
  return markers_[index];
}

void RivalMarkers::Show(Marker& marker, const Target& target, const Placement& placement) {
  marker.layout->anchoredPosition = placement.position;
  marker.layout->gameObject().SetActive(true);
  const Color colour = ColorEntry(TeamColors().TextConfig, target.team);
  marker.emblem->sprite = ColorEntry(TeamEmblem::DefaultEmblems(), target.team);
  marker.emblem->color = colour;
  marker.bead->color = colour;
  // At size 110 the bead's centre sits 68.2 units out and its radius is 14.3, so it just touches
  // the disc's rim at 55.
  marker.beadLayout->anchoredPosition = placement.direction * (size * 0.62f);
}

void RivalMarkers::HideFrom(size_t index) {
  // Spare markers are switched off and kept for reuse, not destroyed.
  for (size_t i = index; i < markers_.size(); ++i)
    if (RectTransform* layout = markers_[i].layout.Get()) layout->gameObject().SetActive(false);
}

}  // namespace vantle
