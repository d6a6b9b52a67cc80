#pragma once
// Component and asset types that the content tests' files name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Binding.h"
#include "platform/objects/Color.h"
#include "platform/objects/Engine.h"
#include "platform/render/Material.h"

namespace vantle::testing {

enum class Team { NEUTRAL = 0, BLUE = 1, RED = 2 };

// A row of a list of plain values; its price is ranged (0 to 1000).
struct Row {
  int level = 0;
  float price = 0;
  template <typename V>
  void Fields(V& v) {
    v("level", level);
    v("price", price);
  }
  friend bool operator==(const Row&, const Row&) = default;
};

class Settings : public Asset {
 public:
  float speed = 1;
  AnimationCurve curve;
  std::map<Team, Color> textColors;
  std::map<Team, std::shared_ptr<Material>> materials;
  std::shared_ptr<Settings> fallback;
  template <typename V>
  void Fields(V& v) {
    v("speed", speed);
    v("curve", curve);
    v("textColors", textColors);
    v("materials", materials);
    v("fallback", fallback);
  }
};

// Counts its entry points and takes bound calls; at most 50 in a scene.
class Probe : public Component {
 public:
  int created = 0;
  int hits = 0;
  int added = 0;
  Ref<Transform> muzzle;
  void OnCreate() override { ++created; }
  void Hit() { ++hits; }
  void Add(int amount) { added += amount; }
  template <typename V>
  void Fields(V& v) {
    v("hits", hits);
    v("muzzle", muzzle);
  }
};

// One field of every kind a file can hold; ratio, v3 and numbers are ranged (0 to 1, -100 to
// 100, 0 to 10).
class Everything : public Component {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double precise = 0;
  std::string label;
  Team team = Team::NEUTRAL;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 v4{0};
  Color tint;
  glm::quat turn{1, 0, 0, 0};
  glm::quat turnQuat{1, 0, 0, 0};
  AnimationCurve curve;
  std::vector<int> numbers;
  std::vector<Row> rows;
  std::map<Team, Color> colors;
  std::map<std::string, int> counts;
  Ref<GameObject> other;
  Ref<Transform> otherTransform;
  Ref<Probe> otherProbe;
  Ref<Transform> deep;
  std::vector<Ref<Transform>> spawns;
  std::vector<Ref<Transform>> listed;
  Ref<GameObject> prefab;
  Ref<Probe> prefabProbe;
  std::shared_ptr<Settings> settings;
  Binding onClick;
  Binding onScore;
  Ref<GameObject> nothing{};

  template <typename V>
  void Fields(V& v) {
    v("flag", flag);
    v("count", count);
    v("ratio", ratio);
    v("precise", precise);
    v("label", label);
    v("team", team);
    v("v2", v2);
    v("v3", v3);
    v("v4", v4);
    v("tint", tint);
    v("turn", turn);
    v("turnQuat", turnQuat);
    v("curve", curve);
    v("numbers", numbers);
    v("rows", rows);
    v("colors", colors);
    v("counts", counts);
    v("other", other);
    v("otherTransform", otherTransform);
    v("otherProbe", otherProbe);
    v("deep", deep);
    v("spawns", spawns);
    v("listed", listed);
    v("prefab", prefab);
    v("prefabProbe", prefabProbe);
    v("settings", settings);
    v("onClick", onClick);
    v("onScore", onScore);
    v("nothing", nothing);
  }
};

// Registers the types above (idempotent).
void RegisterContentTestTypes();

// The content folder beside these tests, as seen from the repository root.
inline const char* kTestContent = "tests/platform/content/sample";

}  // namespace vantle::testing
