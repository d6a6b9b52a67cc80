/*
 * Fills the active scene with a camera, a sun, a ground plane, buildings and armies, each shape
 * and each label on an object of its own. Places, colours and numbers are computed from loop
 * indices without random values, which is what makes a scene repeatable. Figures of one army share
 * a material, as do the walls of all buildings, so changing such a material recolours the whole
 * group.
 */
#include "platform/render/gl/SceneShowcase.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>

#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace vantle {

namespace {

// The two colours of a figure's material: `color` becomes its base colour and `dim` the shade of
// its lower part.
struct Team {
  Color color;
  Color dim;
};

// Blue is darkened less than red and green, so the shade turns cooler: (0.22, 0.52, 1) gives about
// (0.14, 0.32, 0.7).
constexpr Team MakeTeam(float r, float g, float b) {
  return {{r, g, b, 1}, {r * 0.62f, g * 0.62f, b * 0.7f, 1}};
}

constexpr std::array<Team, 8> kTeams = {MakeTeam(0.22f, 0.52f, 1.0f),  MakeTeam(0.96f, 0.27f, 0.27f),
                                        MakeTeam(1.0f, 0.8f, 0.16f),   MakeTeam(0.3f, 0.78f, 0.34f),
                                        MakeTeam(0.62f, 0.38f, 0.94f), MakeTeam(1.0f, 0.55f, 0.16f),
                                        MakeTeam(0.18f, 0.8f, 0.84f),  MakeTeam(1.0f, 0.46f, 0.7f)};

// Indices past the table wrap round, so the ninth team has the first team's colours.
const Team& TeamOf(int index) { return kTeams[static_cast<size_t>(index) % kTeams.size()]; }

// Without `dim` the "_ColorDim" property is left unset.
std::shared_ptr<Material> Paint(const Color& base, const Color* dim = nullptr) {
  auto material = std::make_shared<Material>();
  material->SetColor("_BaseColor", base);
  if (dim) material->SetColor("_ColorDim", *dim);
  return material;
}

// Callers pass the shape's centre, not its foot: a box 1.6 high stands on the ground at y = 0.8.
// The size goes to the renderer and leaves the transform's scale alone. The returned renderer lets
// a caller change further settings.
Renderer& AddShape(Engine& engine, const std::string& name, PrimitiveType primitive, glm::vec3 position,
                   glm::vec3 size, std::shared_ptr<Material> material) {
  GameObject& object = engine.CreateObject(name);
  object.transform().SetPosition(position);
  Renderer& renderer = object.AddComponent<Renderer>();
  renderer.primitive = primitive;
  renderer.size = size;
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

void AddLabel(Engine& engine, const std::string& text, glm::vec3 position, float fontSize) {
  GameObject& object = engine.CreateObject("Label");
  object.transform().SetPosition(position);
  TextLabel& label = object.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
}

// Pitched 50 degrees down from a height of 25, the view's centre meets the ground about 21 units
// ahead, near z = 13, close to the middle of the ground plane.
void AddCameraAndSun(Engine& engine) {
  GameObject& eye = engine.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 55;
  camera.backgroundColor = Color(0.62f, 0.8f, 0.96f, 1);
  eye.transform().SetPosition({0, 25, -8});
  eye.transform().SetEulerAngles({50, 0, 0});

  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({55, 35, 0});
  Light& light = sun.AddComponent<Light>();
  light.ambientColor = Color(0.46f, 0.47f, 0.52f, 1);
}

// Where building `index` stands: a loose grid across the field.
glm::vec3 BuildingPlace(int index) {
  // The jitter stays within 1.2 either way, so neighbours in a row are at least 7 - 2.4 = 4.6
  // apart, more than the 2.6 of a roof. Building 5 is in column 1, row 1 with jitter about -0.64,
  // which puts it near (-4.1, 0, 6.6).
  const int column = index % 4, row = index / 4;
  const float jitter = std::sin(static_cast<float>(index) * 2.4f) * 1.2f;
  return {-10.5f + static_cast<float>(column) * 7 + jitter, 0, -2 + static_cast<float>(row) * 8 - jitter};
}

// The parts stack up: walls from 0 to 1.6, the roof from 1.6 to 3.0, the number above it at 3.6.
// Buildings 2, 5, 8 and so on get the neutral roof, and the numbers stay between 5 and 44.
void AddBuildings(Engine& engine, int count) {
  const auto walls = Paint({0.96f, 0.94f, 0.9f, 1});
  const auto neutral = Paint({0.72f, 0.72f, 0.76f, 1});
  for (int i = 0; i < count; ++i) {
    const glm::vec3 at = BuildingPlace(i);
    const bool owned = i % 3 != 2;
    AddShape(engine, "Building", PrimitiveType::Box, at + glm::vec3(0, 0.8f, 0), {2.2f, 1.6f, 2.2f}, walls);
    AddShape(engine, "Roof", PrimitiveType::Cone, at + glm::vec3(0, 2.3f, 0), {2.6f, 1.4f, 2.6f},
             owned ? Paint(TeamOf(i).color) : neutral);
    AddLabel(engine, std::to_string(5 + (i * 7) % 40), at + glm::vec3(0, 3.6f, 0), 80);
  }
}

// Soldiers gather round their leader in a sunflower pattern: even spacing, no grid look.
void AddArmies(Engine& engine, int leaders, int soldiers) {
  const float goldenAngle = glm::pi<float>() * (3 - std::sqrt(5.0f));
  for (int team = 0; team < leaders; ++team) {
    const Team& colours = TeamOf(team);
    const auto body = Paint(colours.color, &colours.dim);
    // The remainder goes to the first teams, one each: 500 soldiers among 8 leaders make four
    // armies of 63 and four of 62. With no leaders the loop never runs, so nothing is divided by
    // zero and no soldiers appear.
    const int size = soldiers / leaders + (team < soldiers % leaders ? 1 : 0);
    // Three armies to a row, with odd teams set 2 further back; team 4 stands at (0, 0, 11).
    const glm::vec3 centre(-7.5f + static_cast<float>(team % 3) * 7.5f, 0,
                           2.0f + static_cast<float>(team / 3) * 9.0f + static_cast<float>(team % 2) * 2);
    AddShape(engine, "Leader", PrimitiveType::Capsule, centre + glm::vec3(0, 0.85f, 0), {0.8f, 1.7f, 0.8f},
             body);
    AddLabel(engine, std::to_string(size), centre + glm::vec3(0, 2.4f, 0), 90);
    for (int i = 0; i < size; ++i) {
      // The square root keeps the density even as the spiral grows. The added 2.5 puts the first
      // soldier about 0.76 from the centre, clear of the leader, whose radius of 0.4 and the
      // soldier's 0.23 add up to 0.63.
      const float radius = 0.48f * std::sqrt(static_cast<float>(i) + 2.5f);
      const float angle = static_cast<float>(i) * goldenAngle;
      const glm::vec3 offset(std::cos(angle) * radius, 0.5f, std::sin(angle) * radius);
      AddShape(engine, "Soldier", PrimitiveType::Capsule, centre + offset, {0.46f, 1.0f, 0.46f}, body);
    }
  }
}

}  // namespace

void BuildShowcaseScene(Engine& engine, const ShowcaseCounts& counts) {
  AddCameraAndSun(engine);
  // The ground casts no shadow, or it would get a dark disc of its own.
  AddShape(engine, "Ground", PrimitiveType::Plane, {0, 0, 14}, {44, 1, 80}, Paint({0.93f, 0.8f, 0.6f, 1}))
      .castShadows = false;
  AddBuildings(engine, counts.buildings);
  AddArmies(engine, counts.leaders, counts.soldiers);
}

}  // namespace vantle
