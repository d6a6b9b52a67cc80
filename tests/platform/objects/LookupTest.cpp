// FindFirst and FindAll: which components they return, and in which order.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace vantle::testing {
namespace {

class Marked : public Component {
 public:
  explicit Marked(std::string label = "") : label(std::move(label)) {}
  std::string label;
};
class SubMarked final : public Marked {
 public:
  using Marked::Marked;
};
class Unrelated final : public Component {};

std::vector<std::string> Labels(const std::vector<Marked*>& found) {
  std::vector<std::string> labels;
  for (const Marked* marked : found) labels.push_back(marked->label);
  return labels;
}

GameObject& Labelled(const std::string& label, Transform* parent = nullptr) {
  GameObject& object = CreateObject(label);
  if (parent) object.transform().SetParent(parent);
  object.AddComponent<Marked>(label);
  return object;
}

TEST(Lookups, FollowRootsThenChildrenDepthFirstAsReparentingLeavesThem) {
  EngineFixture f;
  GameObject& first = Labelled("first");
  GameObject& second = Labelled("second");
  GameObject& a = Labelled("a", &first.transform());
  Labelled("b", &first.transform());
  Labelled("a.1", &a.transform());
  a.AddComponent<SubMarked>("a+");  // after a's own Marked, before a's children
  EXPECT_EQ(Labels(f.engine.FindAll<Marked>()),
            (std::vector<std::string>{"first", "a", "a+", "a.1", "b", "second"}));

  // A reparented object goes last among its new siblings; a root made a child and a root
  // again goes last among the roots.
  a.transform().SetParent(nullptr);
  a.transform().SetParent(&first.transform());
  first.transform().SetParent(&second.transform());
  first.transform().SetParent(nullptr);
  EXPECT_EQ(Labels(f.engine.FindAll<Marked>()),
            (std::vector<std::string>{"second", "first", "b", "a", "a+", "a.1"}));
  EXPECT_EQ(f.engine.FindFirst<Marked>()->label, "second");
  EXPECT_EQ(f.engine.FindFirst<SubMarked>()->label, "a+");
}

TEST(Lookups, PutTheScenesInLoadOrderWithTheKeptSceneFirst) {
  EngineFixture f;
  f.engine.scenes().AddToBuild("Level", [](Scene scene) {
    CurrentEngine().CreateObject("level", scene).AddComponent<Marked>("level");
  });
  Labelled("untitled");
  f.engine.scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
  f.Step(2);
  GameObject& kept = Labelled("kept");
  DontDestroyOnLoad(kept);
  EXPECT_EQ(Labels(f.engine.FindAll<Marked>()), (std::vector<std::string>{"kept", "untitled", "level"}));
}

TEST(Lookups, NeverReturnTemplatesNorScenesNotLoaded) {
  EngineFixture f;
  GameObject& prefab = f.engine.CreateTemplate("prefab");
  prefab.AddComponent<Marked>("template");
  GameObject& part = f.engine.CreateTemplate("part");
  part.transform().SetParent(&prefab.transform());
  part.AddComponent<SubMarked>("template part");
  EXPECT_EQ(f.engine.FindFirst<Marked>(), nullptr);

  GameObject& copy = Instantiate(prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(f.engine.FindAll<Marked>(),
            (std::vector<Marked*>{copy.GetComponent<Marked>(),
                                  copy.transform().GetChild(0)->gameObject().GetComponent<Marked>()}));

  // Built but held back from activation: not yet in a loaded scene.
  f.engine.scenes().AddToBuild(
      "Held", [](Scene scene) { CurrentEngine().CreateObject("held", scene).AddComponent<Unrelated>(); });
  AsyncOperation load = f.engine.scenes().LoadSceneAsync("Held", LoadSceneMode::Additive);
  load.SetAllowSceneActivation(false);
  f.Step(2);
  EXPECT_EQ(f.engine.FindFirst<Unrelated>(), nullptr);
  load.SetAllowSceneActivation(true);
  f.Step();
  ASSERT_NE(f.engine.FindFirst<Unrelated>(), nullptr);

  // An object made in a scene whose unload has begun is active until the frame ends, yet its
  // scene is no longer loaded.
  const Scene held = load.scene();
  f.engine.scenes().UnloadSceneAsync(held);
  f.engine.CreateObject("late", held).AddComponent<Unrelated>();
  EXPECT_EQ(f.engine.FindFirst<Unrelated>(), nullptr);
}

TEST(Lookups, DropDestroyedAndDeactivatedComponentsAtOnceAndKeepDisabledOnes) {
  EngineFixture f;
  GameObject& holder = Labelled("holder");
  Marked& extra = holder.AddComponent<SubMarked>("extra");
  GameObject& other = Labelled("other");
  f.Step();

  Destroy(extra);
  EXPECT_EQ(Labels(f.engine.FindAll<Marked>()), (std::vector<std::string>{"holder", "other"}));
  Destroy(holder);
  EXPECT_EQ(f.engine.FindFirst<Marked>()->label, "other");
  other.GetComponent<Marked>()->SetEnabled(false);
  EXPECT_EQ(f.engine.FindFirst<Marked>()->label, "other");
  other.SetActive(false);
  EXPECT_EQ(f.engine.FindFirst<Marked>(), nullptr);
  Labelled("new");  // made in the same frame: found at once
  EXPECT_EQ(Labels(f.engine.FindAll<Marked>()), (std::vector<std::string>{"new"}));
  f.Step();
  other.SetActive(true);
  EXPECT_EQ(Labels(f.engine.FindAll<Marked>()), (std::vector<std::string>{"other", "new"}));
}

// Switching a parent off tells its own components first; its children have not heard yet,
// but a lookup made then must not find them.
class Watcher final : public Component {
 public:
  void OnDisable() override { seen = CurrentEngine().FindAll<Marked>(); }
  std::vector<Marked*> seen;
};

TEST(Lookups, SkipChildrenOfAnObjectBeingSwitchedOff) {
  EngineFixture f;
  GameObject& parent = CreateObject("parent");
  Watcher& watcher = parent.AddComponent<Watcher>();
  Labelled("child", &parent.transform());
  Labelled("outside");
  parent.SetActive(false);
  EXPECT_EQ(Labels(watcher.seen), (std::vector<std::string>{"outside"}));
}

TEST(Lookups, FindTheFirstOfManySiblingsAndFollowItsDestruction) {
  EngineFixture f;
  Transform& army = CreateObject("army").transform();
  std::vector<GameObject*> soldiers;
  for (int i = 0; i < 2000; ++i) soldiers.push_back(&Labelled("soldier " + std::to_string(i), &army));
  soldiers[1]->transform().SetParent(nullptr);  // now the last root
  EXPECT_EQ(f.engine.FindFirst<Marked>()->label, "soldier 0");
  Destroy(*soldiers[0]);
  EXPECT_EQ(f.engine.FindFirst<Marked>()->label, "soldier 2");
  const std::vector<Marked*> all = f.engine.FindAll<Marked>();
  ASSERT_EQ(all.size(), 1999u);
  EXPECT_EQ(all[1]->label, "soldier 3");
  EXPECT_EQ(all.back()->label, "soldier 1");
}

}  // namespace
}  // namespace vantle::testing
