// Entry-point order, activation, destruction and references.
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"

namespace vantle::testing {
namespace {

// Checks the order of component callbacks through activation, destruction and frame steps, and how
// Refs and lookups behave along the way. Recorders append "label.EntryPoint" lines to a Journal;
// table cases add "|" checkpoints between actions, and Filtered strips the labels before comparing
// with the expected calls. The tests below the table cover what needs several labels, custom
// components or direct queries. A Journal is declared before its EngineFixture, so it is destroyed
// later than the engine whose Recorders hold its address.
struct LifecycleCase {
  const char* name;
  // Runs the scenario; checkpoints are written into the journal as "|" lines.
  std::function<void(EngineFixture&, Journal&)> run;
  Calls expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }

void Mark(Journal& journal, const char* what) { journal.push_back(std::string("|") + what); }

Calls Filtered(const Journal& journal) {
  Calls calls;
  // "a.OnStart" becomes "OnStart", while a checkpoint keeps its full text. A line without a dot
  // also stays whole, because npos + 1 wraps to 0.
  for (const auto& line : journal) calls.push_back(line[0] == '|' ? line : line.substr(line.find('.') + 1));
  return calls;
}

class EntryPointOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(EntryPointOrder, MatchesTheContract) {
  Journal journal;
  EngineFixture fixture;
  GetParam().run(fixture, journal);
  // Compared while the fixture is still alive, so callbacks during its teardown cannot affect the
  // result.
  EXPECT_EQ(Filtered(journal), GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"ActiveObjectCreatesInsideAddComponent",
     [](EngineFixture& f, Journal& j) {
       CreateObject("a").AddComponent<Recorder>(&j, "a");
       Mark(j, "added");
       f.Step(2);
     },
     {"OnCreate", "OnEnable", "|added", "OnStart", "OnUpdate", "OnUpdate"}},
    {"InactiveObjectWaitsForActivation",
     [](EngineFixture& f, Journal& j) {
       GameObject& object = CreateObject("a");
       // Must precede AddComponent, which would otherwise run OnCreate and OnEnable on the spot.
       object.SetActive(false);
       object.AddComponent<Recorder>(&j, "a");
       f.Step(2);
       Mark(j, "activating");
       object.SetActive(true);
       Mark(j, "activated");
       f.Step();
     },
     {"|activating", "OnCreate", "OnEnable", "|activated", "OnStart", "OnUpdate"}},
    {"DisabledComponentIsCreatedButGetsNothingElse",
     [](EngineFixture& f, Journal& j) {
       GameObject& object = CreateObject("a");
       object.SetActive(false);
       // The object is inactive here, so the component is disabled before OnCreate has run. On an
       // active object, OnEnable would already be in the journal.
       object.AddComponent<Recorder>(&j, "a").SetEnabled(false);
       object.SetActive(true);
       f.Step(3);
       Mark(j, "enabling");
       object.GetComponent<Recorder>()->SetEnabled(true);
       f.Step();
     },
     {"OnCreate", "|enabling", "OnEnable", "OnStart", "OnUpdate"}},
    {"ChildOfInactiveParentWaitsForTheParent",
     [](EngineFixture& f, Journal& j) {
       GameObject& parent = CreateObject("parent");
       parent.SetActive(false);
       GameObject& child = CreateObject("child");
       // The child is active itself, so it has to hang under the inactive parent before it gets
       // the Recorder.
       child.transform().SetParent(&parent.transform());
       child.AddComponent<Recorder>(&j, "child");
       f.Step();
       Mark(j, "parent on");
       parent.SetActive(true);
       f.Step();
     },
     {"|parent on", "OnCreate", "OnEnable", "OnStart", "OnUpdate"}},
    {"ReactivationEnablesAgainWithoutSecondCreateOrStart",
     [](EngineFixture& f, Journal& j) {
       GameObject& object = CreateObject("a");
       object.AddComponent<Recorder>(&j, "a");
       f.Step();
       object.SetActive(false);
       // OnDisable came from SetActive; this frame shows that an inactive object gets no OnUpdate.
       f.Step();
       Mark(j, "on again");
       object.SetActive(true);
       f.Step();
     },
     {"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnDisable", "|on again", "OnEnable", "OnUpdate"}},
    {"DestroyIsDeferredToTheEndOfTheFrame",
     [](EngineFixture& f, Journal& j) {
       GameObject& object = CreateObject("a");
       object.AddComponent<Recorder>(&j, "a");
       f.Step();
       Destroy(object);
       Mark(j, "destroyed");
       // The destroyed object gets no further OnUpdate in this frame, just OnDisable and
       // OnDestroy.
       f.Step();
       Mark(j, "frame over");
       f.Step();
     },
     {"OnCreate", "OnEnable", "OnStart", "OnUpdate", "|destroyed", "OnDisable", "OnDestroy", "|frame over"}},
    {"NeverActivatedObjectGoesSilently",
     [](EngineFixture& f, Journal& j) {
       GameObject& object = CreateObject("a");
       object.SetActive(false);
       object.AddComponent<Recorder>(&j, "a");
       // OnCreate never ran, so there is no matching OnDisable or OnDestroy either.
       Destroy(object);
       f.Step();
     },
     {}},
    {"DestroyedComponentAloneLeavesItsObject",
     [](EngineFixture& f, Journal& j) {
       GameObject& object = CreateObject("a");
       Recorder& recorder = object.AddComponent<Recorder>(&j, "a");
       f.Step();
       Destroy(recorder);
       f.Step();
       // The object reference is still usable after its component has gone.
       Mark(j, object.GetComponent<Recorder>() ? "still there" : "gone");
     },
     {"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnDisable", "OnDestroy", "|gone"}},
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. kCases is initialized at run time and has to be defined above this line.
INSTANTIATE_TEST_SUITE_P(Lifecycle, EntryPointOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes a Recorder on a new object from inside its own update.
class Spawner : public Component {
 public:
  explicit Spawner(Journal* journal) : journal_(journal) {}
  void OnUpdate() override {
    // Without the flag, each update would add another "late" Recorder and blur the journal.
    if (!spawned_) CreateObject("late").AddComponent<Recorder>(journal_, "late");
    spawned_ = true;
  }

 private:
  Journal* journal_;
  bool spawned_ = false;
};

TEST(Lifecycle, ComponentMadeDuringUpdatesStartsBeforeItsFirstUpdateNextFrame) {
  Journal journal;
  EngineFixture fixture;
  CreateObject("spawner").AddComponent<Spawner>(&journal);
  fixture.Step();
  // Creation and enabling happen inside the running update, but the newcomer is not started or
  // updated in that same frame.
  EXPECT_EQ(CallsOf(journal, "late"), (Calls{"OnCreate", "OnEnable"}));
  fixture.Step();
  EXPECT_EQ(CallsOf(journal, "late"), (Calls{"OnCreate", "OnEnable", "OnStart", "OnUpdate"}));
}

TEST(Lifecycle, UpdatesRunInCreationOrder) {
  Journal journal;
  EngineFixture fixture;
  // The labels are out of alphabetical order, so sorting by name would fail the test.
  for (const char* label : {"c", "a", "b"}) CreateObject(label).AddComponent<Recorder>(&journal, label);
  journal.clear();
  // Gets the OnStart calls out of the way, so the frame that is checked holds updates alone.
  fixture.Step(2);
  journal.clear();
  fixture.Step();
  EXPECT_EQ(journal, (Calls{"c.OnUpdate", "a.OnUpdate", "b.OnUpdate"}));
}

TEST(Lifecycle, DestroyedObjectIsAbsentAtOnceForRefsAndLookups) {
  Journal journal;
  EngineFixture fixture;
  GameObject& parent = CreateObject("parent");
  GameObject& child = CreateObject("child");
  child.transform().SetParent(&parent.transform());
  Recorder& recorder = child.AddComponent<Recorder>(&journal, "child");
  Ref<Recorder> ref(recorder);
  Ref<GameObject> childRef(child);
  ASSERT_EQ(fixture.engine.FindFirst<Recorder>(), &recorder);

  // Destroying the parent takes the child and its components with it.
  Destroy(parent);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(ref.Get(), nullptr);
  // The dereference throws before the increment is reached.
  EXPECT_THROW(ref->updates++, MissingReferenceError);
  EXPECT_EQ(fixture.engine.FindFirst<Recorder>(), nullptr);
  // The parent can still be queried because removal waits for the end of the frame, yet even a
  // search that includes inactive objects skips the destroyed child.
  EXPECT_TRUE(parent.GetComponentsInChildren<Recorder>(true).empty());

  fixture.Step();
  // There was no frame before Destroy, so OnStart is missing; OnDisable and OnDestroy still pair
  // with the earlier OnCreate and OnEnable.
  EXPECT_EQ(CallsOf(journal, "child"), (Calls{"OnCreate", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST(Lifecycle, RefToAReusedSlotStaysEmpty) {
  EngineFixture fixture;
  Ref<GameObject> old(CreateObject("old"));
  Destroy(*old.Get());
  // Completes the deferred destruction, after which the slot can be reused.
  fixture.Step();
  // New objects may take the old slot; the generation keeps the old Ref empty.
  for (int i = 0; i < 8; ++i) CreateObject("new");
  EXPECT_TRUE(old.IsEmpty());
  EXPECT_TRUE(old == nullptr);
}

class Tagged : public Component {};
class Other : public Component {};

TEST(Lookups, ComponentsInParentAndChildren) {
  EngineFixture fixture;
  GameObject& root = CreateObject("root");
  root.AddComponent<Tagged>();
  GameObject& middle = CreateObject("middle");
  middle.transform().SetParent(&root.transform());
  middle.AddComponent<Other>();
  GameObject& leaf = CreateObject("leaf");
  leaf.transform().SetParent(&middle.transform());
  Tagged& leafTagged = leaf.AddComponent<Tagged>();

  EXPECT_EQ(leaf.GetComponentInParent<Tagged>(), &leafTagged);  // itself first
  EXPECT_EQ(leaf.GetComponentInParent<Other>(), middle.GetComponent<Other>());
  EXPECT_EQ(middle.GetComponentInParent<Tagged>(), root.GetComponent<Tagged>());
  EXPECT_EQ(root.GetComponentInParent<Other>(), nullptr);

  // The search includes the starting object: root and leaf carry Tagged.
  EXPECT_EQ(root.GetComponentsInChildren<Tagged>().size(), 2u);
  middle.SetActive(false);
  // Deactivating middle also makes leaf inactive in the hierarchy, which leaves root as the single
  // match.
  EXPECT_EQ(root.GetComponentsInChildren<Tagged>(false).size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Tagged>(true).size(), 2u);
  EXPECT_EQ(fixture.engine.FindFirst<Other>(), nullptr);  // on an inactive object
  EXPECT_EQ(fixture.engine.FindFirst<Tagged>(), root.GetComponent<Tagged>());
}

}  // namespace
}  // namespace vantle::testing
