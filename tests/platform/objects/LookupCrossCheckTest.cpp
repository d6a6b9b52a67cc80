// FindFirst and FindAll, answered from the engine's index by type, against a walk of the
// loaded scenes (the way lookups were first answered) over long seeded runs of random changes.
#include <gtest/gtest.h>

#include <sstream>

#include "Recorder.h"
#include "platform/objects/RandomGenerator.h"

namespace vantle::testing {
namespace {

// Drives one engine through seeded random changes and, after each, demands that the lookups return
// the same pointers in the same order as a plain recursive walk over the loaded scenes. RandomRun
// owns the engine and performs one change per Step; Check then compares both answers for eight
// types, from Component down to final classes and the non-component Tagged. Probe components
// repeat the comparison from inside their own callbacks, where a change is only half done, and
// write mismatches to the run's failures list, which the test reads after the step.
class Tagged {  // not a component: found through a cross-cast
 public:
  virtual ~Tagged() = default;
};
// The chain tests lookups by base type: Base must also yield Derived, Leaf and Probe objects, and
// Derived must yield Leaf and Probe.
class Base : public Component {};
class Derived : public Base {};
class Leaf final : public Derived {};
class Other final : public Component, public Tagged {};

// Declared ahead because Probe calls it, while its body needs Probe as a complete type.
std::string Check(Engine& engine);

// Looks up from inside the entry points that run while activity and hierarchy are changing.
class Probe final : public Derived {
 public:
  explicit Probe(std::vector<std::string>* failures) : failures_(failures) {}
  void OnEnable() override { Look("OnEnable"); }
  void OnDisable() override { Look("OnDisable"); }
  void OnDestroy() override { Look("OnDestroy"); }

 private:
  // Only records the mismatch, since a callback has no way to stop the test; the test loop asserts
  // on the list once the step has returned.
  void Look(const char* entry) {
    if (std::string wrong = Check(Engine::Current()); !wrong.empty())
      failures_->push_back(entry + (": " + wrong));
  }
  std::vector<std::string>* failures_;
};

// ---- the reference: a depth-first walk of every loaded scene's roots ----

template <typename T>
void Walk(const GameObject& object, std::vector<T*>& out) {
  // An inactive object ends the walk for its whole subtree, as nothing below it can be active in
  // the hierarchy.
  if (!object.activeInHierarchy()) return;
  // Destroyed components can still be in the list and are skipped. Disabled ones are kept on
  // purpose: there is no test of enabled(). The dynamic_cast goes from Component to T, so it also
  // reaches Tagged through Other.
  for (const auto& component : object.components())
    if (!component->IsDestroyed())
      if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
  // Children follow the object's own components, which gives the parent-first order that FindAll
  // is held to.
  for (Transform* child : object.transform().children()) Walk(child->gameObject(), out);
}

template <typename T>
std::vector<T*> WalkAll(Engine& engine) {
  std::vector<T*> out;
  for (Scene scene : engine.scenes().LoadedScenes())
    for (GameObject* root : engine.scenes().Find(scene)->roots) Walk(*root, out);
  return out;
}

template <typename T>
std::string CheckType(Engine& engine, const char* name) {
  const std::vector<T*> expected = WalkAll<T>(engine);
  const std::vector<T*> found = engine.FindAll<T>();
  T* first = engine.FindFirst<T>();
  // Comparing the vectors checks order and duplicates as well as membership. FindFirst must be the
  // front of the walk, or null when the walk is empty.
  if (found == expected && first == (expected.empty() ? nullptr : expected.front())) return "";
  std::ostringstream out;
  out << name << ": FindAll gave " << found.size() << " (walk " << expected.size() << ")"
      << (found == expected ? "" : ", differing")
      << (first == (expected.empty() ? nullptr : expected.front()) ? "" : ", FindFirst differs");
  return out.str();
}

std::string Check(Engine& engine) {
  // All eight comparisons run before the loop starts, as they fill the initializer list; the first
  // mismatch in list order is the one reported.
  for (std::string wrong :
       {CheckType<Component>(engine, "Component"), CheckType<Transform>(engine, "Transform"),
        CheckType<Base>(engine, "Base"), CheckType<Derived>(engine, "Derived"),
        CheckType<Leaf>(engine, "Leaf"), CheckType<Probe>(engine, "Probe"), CheckType<Other>(engine, "Other"),
        CheckType<Tagged>(engine, "Tagged")})
    if (!wrong.empty()) return wrong;
  return "";
}

// ---- random changes ----

class RandomRun {
 public:
  explicit RandomRun(uint64_t seed) : random_(seed) {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      // The builder runs when a scene is loaded, not here, and draws from the same generator as
      // the steps. It captures this, so a RandomRun must stay at its address.
      fixture_.engine.scenes().AddToBuild(name, [this](Scene scene) {
        for (int i = random_.Range(1, 4); i > 0; --i) {
          GameObject& object = fixture_.engine.CreateObject("Built", scene);
          AddRandomComponent(object);
          Keep(object);
        }
      });
    }
  }

  // One random change; returns its name.
  const char* Step() {
    // Must come first: the steps below dereference whatever they pick, so empty references have to
    // be gone.
    Prune();
    // The thresholds are cumulative percentages: rolls 0 to 15 create (16%), 16 to 27 add a
    // component (12%), and 88 to 99 change scenes (12%).
    const int roll = random_.Range(0, 100);
    if (roll < 16) return CreateOne();
    if (roll < 28)
      return Some(
          objects_, [&](GameObject& o) { AddRandomComponent(o); }, "add component");
    // Above 250 objects, every roll from 28 up destroys, 72 in 100 instead of 3, which keeps the
    // population and the cost of the walk bounded.
    if (roll < 31 || objects_.size() > 250)
      return Some(
          objects_, [&](GameObject& o) { Destroy(o); }, "destroy");
    if (roll < 41) return DestroyComponent();
    if (roll < 53) return Reparent();
    if (roll < 62)
      return Some(
          objects_, [](GameObject& o) { o.SetActive(!o.activeSelf()); }, "set active");
    if (roll < 66) return ToggleEnabled();
    if (roll < 68) return KeepAcrossLoads();
    if (roll < 71) return MakeTemplate();
    if (roll < 78) return InstantiateOne();
    if (roll < 88) {
      fixture_.Step();
      return "frame";
    }
    return ChangeScenes();
  }

  Engine& engine() { return fixture_.engine; }
  // Probes hold a pointer to this list. Being declared before fixture_, it is destroyed after the
  // engine.
  std::vector<std::string> failures;

 private:
  // The name is returned even if the change itself found nothing to do, so a reported step may
  // have been a no-op.
  template <typename F>
  const char* Some(const std::vector<Ref<GameObject>>& from, F&& change, const char* name) {
    if (from.empty()) return "nothing";
    change(*from[Pick(from.size())]);
    return name;
  }
  // The upper bound is exclusive, so the result is a valid index; count must not be 0.
  size_t Pick(size_t count) { return static_cast<size_t>(random_.Range(0, static_cast<int>(count))); }
  bool Chance(int percent) { return random_.Range(0, 100) < percent; }
  void Keep(GameObject& object) { objects_.emplace_back(object); }
  void Prune() {
    std::erase_if(objects_, [](const Ref<GameObject>& ref) { return ref.IsEmpty(); });
    std::erase_if(templates_, [](const Ref<GameObject>& ref) { return ref.IsEmpty(); });
  }

  void AddRandomComponent(GameObject& object) {
    switch (random_.Range(0, 5)) {
      case 0:
        object.AddComponent<Base>();
        break;
      case 1:
        object.AddComponent<Derived>();
        break;
      case 2:
        object.AddComponent<Leaf>();
        break;
      case 3:
        object.AddComponent<Other>();
        break;
      default:
        object.AddComponent<Probe>(&failures);
        break;
    }
  }

  const char* CreateOne() {
    GameObject& object = CreateObject("Object");
    if (Chance(20)) object.SetActive(false);
    // The new object is not in objects_ yet, so it cannot be picked as its own parent.
    if (!objects_.empty() && Chance(60))
      object.transform().SetParent(&objects_[Pick(objects_.size())]->transform());
    for (int i = random_.Range(0, 4); i > 0; --i) AddRandomComponent(object);
    Keep(object);
    return "create";
  }

  const char* DestroyComponent() {
    return Some(
        objects_,
        [&](GameObject& object) {
          const auto& components = object.components();
          // Index 0 is spared: with three components, 1 + Pick(2) gives 1 or 2.
          if (components.size() > 1) Destroy(*components[1 + Pick(components.size() - 1)]);
        },
        "destroy component");
  }

  const char* ToggleEnabled() {
    return Some(
        objects_,
        [&](GameObject& object) {
          Component& component = *object.components()[Pick(object.components().size())];
          component.SetEnabled(!component.enabled());
        },
        "set enabled");
  }

  const char* Reparent() {
    if (objects_.size() < 2) return "nothing";
    Transform& moved = objects_[Pick(objects_.size())]->transform();
    Transform* parent = Chance(25) ? nullptr : &objects_[Pick(objects_.size())]->transform();
    // Attaching an object below its own descendant would close a loop in the hierarchy.
    if (parent && parent->IsChildOf(moved)) return "nothing";
    moved.SetParent(parent, Chance(50));
    return "reparent";
  }

  const char* KeepAcrossLoads() {
    return Some(
        objects_,
        [](GameObject& object) {
          // Restricted to live roots; a picked object may be a child, or destroyed but not yet
          // pruned.
          if (!object.transform().parent() && !object.IsDestroyed()) DontDestroyOnLoad(object);
        },
        "keep across loads");
  }

  const char* MakeTemplate() {
    GameObject& root = engine().CreateTemplate("Template");
    AddRandomComponent(root);
    for (int i = random_.Range(0, 3); i > 0; --i) {
      GameObject& child = engine().CreateTemplate("Part");
      child.transform().SetParent(&root.transform());
      if (Chance(30)) child.SetActive(false);
      AddRandomComponent(child);
    }
    // Only the root is stored, so parts are instantiated just as children of their template.
    templates_.emplace_back(root);
    return "template";
  }

  const char* InstantiateOne() {
    if (templates_.empty()) return "nothing";
    const GameObject& source = *templates_[Pick(templates_.size())];
    Transform* parent =
        !objects_.empty() && Chance(50) ? &objects_[Pick(objects_.size())]->transform() : nullptr;
    GameObject& copy = engine().Instantiate(source, parent);
    Keep(copy);
    // Templates are one level deep, so the copy and its direct children are all there is to keep.
    for (Transform* child : copy.transform().children()) Keep(child->gameObject());
    return "instantiate";
  }

  const char* ChangeScenes() {
    SceneManager& scenes = engine().scenes();
    std::vector<Scene> loaded = scenes.LoadedScenes();
    // Leaves the kept scene out of the candidates for unloading, activating and moving objects.
    std::erase(loaded, scenes.DontDestroyOnLoadScene());
    const int roll = random_.Range(0, 7);
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    // Roll 0 releases a pending held load; with none pending it falls through and starts a load
    // like rolls 1 and 2.
    if (roll == 0 && !held_.failed() && !held_.isDone()) {
      held_.SetAllowSceneActivation(true);
      return "allow activation";
    }
    if (roll <= 2) {
      // Single loads are rare, one in ten of roll 1.
      const bool single = roll == 1 && Chance(10);
      AsyncOperation load =
          scenes.LoadSceneAsync(names[Pick(3)], single ? LoadSceneMode::Single : LoadSceneMode::Additive);
      // One load is held at a time; replacing a pending one would lose the handle needed to
      // release it.
      if (Chance(30) && (held_.failed() || held_.isDone())) {
        load.SetAllowSceneActivation(false);  // its objects wait, built but not loaded
        held_ = load;
      }
      return single ? "load single" : "load additive";
    }
    if (loaded.empty()) return "nothing";
    Scene scene = loaded[Pick(loaded.size())];
    if (roll == 3) {
      scenes.UnloadSceneAsync(scene);
      // Made in a scene that is going: never found, though it is active until the frame ends.
      GameObject& late = engine().CreateObject("Late", scene);
      late.AddComponent<Leaf>();
      return "unload";
    }
    if (roll == 4) return scenes.SetActiveScene(scene) ? "set active scene" : "nothing";
    return Some(
        objects_,
        [&](GameObject& object) {
          // Only live roots that are not templates are moved between scenes.
          if (!object.transform().parent() && !engine().IsTemplate(object) && !object.IsDestroyed())
            scenes.MoveGameObjectToScene(object, scene);
        },
        "move to scene");
  }

  // Declared before the references and held_, so the engine is destroyed after them.
  EngineFixture fixture_;
  RandomGenerator random_;
  std::vector<Ref<GameObject>> objects_;
  std::vector<Ref<GameObject>> templates_;
  AsyncOperation held_;
};

TEST(LookupCrossCheck, MatchesTheWalkOfTheLoadedScenesThroughRandomChanges) {
  // Each seed gets a fresh engine and 1500 steps, 9000 in all. The seed and step in the message
  // are enough to replay a failure.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    RandomRun run(seed);
    for (int step = 0; step < 1500; ++step) {
      const char* change = run.Step();
      ASSERT_EQ(Check(run.engine()), "") << "seed " << seed << ", step " << step << ", after " << change;
      // Catches mismatches that existed only during a callback and were gone when the step ended.
      // front() is evaluated only on failure, when the list is not empty.
      ASSERT_TRUE(run.failures.empty()) << "seed " << seed << ", step " << step << ", after " << change
                                        << ", inside " << run.failures.front();
    }
  }
}

}  // namespace
}  // namespace vantle::testing
