// Trigger calls, ray casts and shape overlaps of the physics world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "SceneText.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRegistration.h"

namespace vantle::testing {
namespace {

// Writes "label.Enter:Other" / "label.Stay:Other" and runs an optional action on each call.
class TriggerProbe : public Component {
 public:
  // The journal is borrowed, not owned: the probe keeps the pointer and writes through it on each
  // call, so the journal must stay in place while triggers can still reach the probe.
  TriggerProbe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void OnTriggerEnter(Collider& other) override {
    // Recorded before the action runs, so the call that destroys or disables its own object still
    // shows up in the journal. The "Enter:A" of the OwnObjectDestroyed row depends on this order.
    journal_->push_back(label_ + ".Enter:" + other.name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { journal_->push_back(label_ + ".Stay:" + other.name()); }

  // Empty unless a test sets it, and then only entering runs it; a Stay is just recorded.
  std::function<void(Collider&)> onEnter;

 private:
  Journal* journal_;
  std::string label_;
};

// Fails on entering only. Placed ahead of a probe on the same object, it shows whether an
// exception cuts off the components after it.
class Thrower : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

// An engine with the physics types registered and a count of the fixed steps run. Tests build a
// scene with Ball or TriggerBall, advance it with Seconds or PhysicsSteps, and read the result
// with Heard.
struct PhysicsFixture : EngineFixture {
  PhysicsFixture() {
    RegisterPhysicsTypes();
    // The handler holds this fixture's address, so the fixture must not be copied or moved once it
    // is built.
    engine.AddFixedStepHandler([this] { ++steps; });
  }
  int steps = 0;

  // The object is placed before its collider is added, so it joins at the right spot. Radius and
  // trigger flag are set after joining, so tests rely on the next step to take them up.
  GameObject& Ball(const std::string& name, glm::vec3 at, float radius = 0.5f, bool trigger = false) {
    GameObject& object = engine.CreateObject(name);
    object.transform().SetPosition(at);
    auto& collider = object.AddComponent<SphereCollider>();
    collider.radius = radius;
    collider.isTrigger = trigger;
    return object;
  }
  // A trigger ball whose object records what it hears under its own name.
  GameObject& TriggerBall(const std::string& name, glm::vec3 at, float radius = 0.5f) {
    GameObject& object = Ball(name, at, radius, true);
    object.AddComponent<TriggerProbe>(&journal, name);
    return object;
  }
  // Counts frames at 60 a second; the added half rounds to the nearest frame instead of cutting
  // off. One second gives 60.5, cut to 60 frames, in which 50 steps of 0.02 s fit.
  void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  // Frames until `count` more physics steps have run (a 1/60 s frame runs at most one).
  void PhysicsSteps(int count) {
    // The target is fixed before the first frame, and the step handler moves the count towards it.
    // With steps of 0.02 s only five of six frames run one, so counting frames would miss. The
    // loop ends only if the clock lets fixed steps run.
    for (const int until = steps + count; steps < until;) Step();
  }
  // The calls of one label in the order made, with the label taken off: "Gate.Enter:Soldier" is
  // compared as "Enter:Soldier".
  Calls Heard(const std::string& label) const { return CallsOf(journal, label); }
};

// The step that enters also makes a Stay, so the count includes the entering step: two steps give
// Enter, Stay, Stay.
Calls EnterThenStays(const std::string& other, int steps) {
  Calls calls{"Enter:" + other};
  calls.insert(calls.end(), static_cast<size_t>(steps), "Stay:" + other);
  return calls;
}

TEST(PhysicsTriggers, EnterOnceThenStayEveryStepAndEnterAgainAfterLeaving) {
  PhysicsFixture f;
  f.TriggerBall("Gate", {0, 0, 0}, 1);
  GameObject& soldier = f.Ball("Soldier", {0.5f, 0, 0});
  soldier.AddComponent<TriggerProbe>(&f.journal, "Soldier");
  f.Seconds(1);  // 50 steps of 0.02 s
  EXPECT_EQ(f.Heard("Gate"), EnterThenStays("Soldier", 50));

  f.journal.clear();
  // 5 m is well beyond the 1.5 m the two radii reach together. The second in which nothing is
  // heard also ends the overlap, so coming back below must begin with a new Enter.
  soldier.transform().SetPosition({5, 0, 0});
  f.Seconds(1);
  EXPECT_TRUE(f.Heard("Gate").empty());

  soldier.transform().SetPosition({-0.5f, 0, 0});
  f.Seconds(1);
  EXPECT_EQ(f.Heard("Gate"), EnterThenStays("Soldier", 50));
  EXPECT_TRUE(f.Heard("Soldier").empty());  // a solid's own object is never told
}

// Something that ends an overlap between the frames, and what undoes it (if anything).
struct Ending {
  // Both actions get the trigger's object first and the other object second, whichever of them
  // they change. A null undo marks an ending that cannot be taken back, such as a destruction.
  const char* name;
  std::function<void(GameObject& trigger, GameObject& other)> end;
  std::function<void(GameObject& trigger, GameObject& other)> undo;
};
// gtest finds this by argument lookup, so it must stand in the namespace of the row type; without
// it a failing row would be printed as raw bytes.
void PrintTo(const Ending& row, std::ostream* out) { *out << row.name; }

class OverlapEnding : public ::testing::TestWithParam<Ending> {};

// Three quiet stretches are checked in turn: the step right after the ending, three more steps,
// and then, if the ending can be undone, one step that must enter afresh rather than carry on with
// a Stay.
TEST_P(OverlapEnding, StopsTheCallsAtOnceAndUndoingItEntersAgain) {
  PhysicsFixture f;
  f.engine.clock().fixedDeltaTime = 1.0f / 60;  // a step in every frame, the next one included
  GameObject& gate = f.TriggerBall("Gate", {0, 0, 0}, 1);
  GameObject& soldier = f.Ball("Soldier", {0.5f, 0, 0});
  f.Step(3);
  ASSERT_EQ(f.Heard("Gate"), EnterThenStays("Soldier", 3));
  f.journal.clear();
  GetParam().end(gate, soldier);
  f.Step();  // a destroyed collider is still filed in this step; it leaves at the frame's end
  EXPECT_TRUE(f.Heard("Gate").empty());
  f.Step(3);
  EXPECT_TRUE(f.Heard("Gate").empty());
  if (!GetParam().undo) return;
  GetParam().undo(gate, soldier);
  f.PhysicsSteps(1);
  EXPECT_EQ(f.Heard("Gate"), EnterThenStays("Soldier", 1));
}

// Looks the collider up by its base type, so it serves each shape. The object must have one, as
// the result is dereferenced unchecked.
Collider& ColliderOf(GameObject& object) { return *object.GetComponent<Collider>(); }

const Ending kEndings[] = {
    // Just out and back: the broadphase still holds the pair all along.
    {"OtherStepsJustOut",
     [](GameObject&, GameObject& o) {
       // Radii 1 and 0.5 touch at 1.5 m, so 1.52 is just out and the 1.48 of the undo just in. The
       // narrow margin tests the exact shapes, not merely the boxes around them.
       o.transform().SetPosition({1.52f, 0, 0});
     },
     [](GameObject&, GameObject& o) {
       o.transform().SetPosition({1.48f, 0, 0});
     }},
    {"OtherMovesAway",
     [](GameObject&, GameObject& o) {
       o.transform().SetPosition({3, 0, 0});
     },
     [](GameObject&, GameObject& o) {
       o.transform().SetPosition({0.5f, 0, 0});
     }},
    {"OtherDeactivated", [](GameObject&, GameObject& o) { o.SetActive(false); },
     [](GameObject&, GameObject& o) { o.SetActive(true); }},
    {"OtherColliderDisabled", [](GameObject&, GameObject& o) { ColliderOf(o).SetEnabled(false); },
     [](GameObject&, GameObject& o) { ColliderOf(o).SetEnabled(true); }},
    {"OtherDestroyed", [](GameObject&, GameObject& o) { Destroy(o); }, nullptr},
    {"OtherColliderDestroyed", [](GameObject&, GameObject& o) { Destroy(ColliderOf(o)); }, nullptr},
    {"TriggerColliderDisabled", [](GameObject& t, GameObject&) { ColliderOf(t).SetEnabled(false); },
     [](GameObject& t, GameObject&) { ColliderOf(t).SetEnabled(true); }},
    {"TriggerColliderDestroyed", [](GameObject& t, GameObject&) { Destroy(ColliderOf(t)); }, nullptr},
    {"TriggerMovesAway",
     [](GameObject& t, GameObject&) {
       t.transform().SetPosition({0, 0, 3});
     },
     [](GameObject& t, GameObject&) {
       t.transform().SetPosition({0, 0, 0});
     }},
};

// The row's name becomes part of the test's name, so names must be unique within the table and
// hold only letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Physics, OverlapEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// One step's calls: every Enter before every Stay; pairs in any order (the broadphase's).
void ExpectStep(const Calls& heard, Calls expected) {
  // Searched without a leading dot, so it matches both "Stay:A", as Heard returns it, and
  // "a.Stay:Second" from the raw journal.
  const auto isStay = [](const std::string& call) { return call.find("Stay:") != std::string::npos; };
  const auto firstStay = std::find_if(heard.begin(), heard.end(), isStay);
  // From the first Stay on, everything must be a Stay, which rules out a late Enter. With no calls
  // at all the range is empty and this passes, leaving the comparison below to decide.
  EXPECT_TRUE(std::all_of(firstStay, heard.end(), isStay)) << ::testing::PrintToString(heard);
  Calls sorted = heard;
  std::sort(sorted.begin(), sorted.end());
  // Both lists are sorted because the order of pairs is not promised. Duplicates survive sorting,
  // so a call made twice still fails.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

// What the gate does when it first hears of a soldier (called A below; the other is B), in
// the step both arrive together.
struct MidStep {
  // The action runs inside the first Enter, after the probe has recorded it, so "Enter:A" stands
  // in each row's first step. The second step shows what the world kept of the change.
  const char* name;
  std::function<void(PhysicsFixture& f, GameObject& gate, GameObject& b)> act;
  Calls firstStep;
  Calls secondStep;
};
void PrintTo(const MidStep& row, std::ostream* out) { *out << row.name; }

class ChangeDuringDispatch : public ::testing::TestWithParam<MidStep> {};

// Both soldiers stand 0.5 m from the gate's centre, and which is reported first is left to the
// broadphase. The first one heard is therefore named A at run time, and the expected calls are
// written in terms of A and B.
TEST_P(ChangeDuringDispatch, NothingGoneIsCalledAndNothingCrashes) {
  PhysicsFixture f;
  GameObject& gate = f.TriggerBall("Gate", {0, 0, 0}, 1);
  GameObject* soldiers[] = {&f.Ball("Left", {0.5f, 0, 0}), &f.Ball("Right", {-0.5f, 0, 0})};
  std::string a;
  gate.GetComponent<TriggerProbe>()->onEnter = [&](Collider& other) {
    // The name doubles as a flag: once A is known, later Enters, B's or C's, do not run the action
    // again.
    if (!a.empty()) return;
    a = other.name();
    GetParam().act(f, gate, *soldiers[a == "Left" ? 1 : 0]);
  };
  const auto heard = [&] {
    Calls calls = f.Heard("Gate");
    for (std::string& call : calls) {
      const std::string name = call.substr(call.find(':') + 1);
      // Puts A or B in place of the real name and leaves C, which the action itself made. If Right
      // came first, "Enter:Left" reads "Enter:B".
      if (name != "C") call.replace(call.find(':') + 1, std::string::npos, name == a ? "A" : "B");
    }
    return calls;
  };
  f.PhysicsSteps(1);
  ExpectStep(heard(), GetParam().firstStep);
  f.journal.clear();
  f.PhysicsSteps(1);
  ExpectStep(heard(), GetParam().secondStep);
}

// A pair whose collider is destroyed or switched off mid-step gets none of its remaining calls,
// not even the Stay of an overlap already entered. A collider made mid-step waits for the next
// step: C's Enter comes there, beside the Stays of A and B.
const MidStep kMidSteps[] = {
    {"OtherDestroyed",
     [](PhysicsFixture&, GameObject&, GameObject& b) { Destroy(b); },
     {"Enter:A", "Stay:A"},
     {"Stay:A"}},
    {"OtherDeactivated",
     [](PhysicsFixture&, GameObject&, GameObject& b) { b.SetActive(false); },
     {"Enter:A", "Stay:A"},
     {"Stay:A"}},
    {"OwnObjectDestroyed",
     [](PhysicsFixture&, GameObject& gate, GameObject&) { Destroy(gate); },
     {"Enter:A"},
     {}},
    {"OwnColliderDisabled",
     [](PhysicsFixture&, GameObject& gate, GameObject&) { ColliderOf(gate).SetEnabled(false); },
     {"Enter:A"},
     {}},
    {"ColliderCreated",
     [](PhysicsFixture& f, GameObject&, GameObject&) {
       f.Ball("C", {0, 0.5f, 0});
     },
     {"Enter:A", "Enter:B", "Stay:A", "Stay:B"},
     {"Enter:C", "Stay:A", "Stay:B", "Stay:C"}},
};

INSTANTIATE_TEST_SUITE_P(Physics, ChangeDuringDispatch, ::testing::ValuesIn(kMidSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// First (radius 1) reaches Second at 1 m and Solid at 0.8 m, both within 1.5. Second and Solid are
// 1.28 m apart and reach only 1, and Far at 1.6 m misses First. Far does touch Solid, but neither
// is a trigger, so nobody hears of it.
TEST(PhysicsTriggers, OnlyTriggersObjectsHearInComponentOrderEnterBeforeStay) {
  PhysicsFixture f;
  GameObject& first = f.Ball("First", {0, 0, 0}, 1, true);
  first.AddComponent<TriggerProbe>(&f.journal, "a");
  first.AddComponent<TriggerProbe>(&f.journal, "off").SetEnabled(false);
  first.AddComponent<TriggerProbe>(&f.journal, "c");
  auto& inner = first.AddComponent<SphereCollider>();  // never paired with its own object's trigger
  inner.radius = 0.1f;
  inner.center = {-0.5f, 0, 0};  // and out of reach of the others
  f.TriggerBall("Second", {1, 0, 0});
  GameObject& solid = f.Ball("Solid", {0, 0.8f, 0});
  solid.AddComponent<TriggerProbe>(&f.journal, "Solid");
  GameObject& far = f.Ball("Far", {0, 1.6f, 0});  // touches only the solid
  far.AddComponent<TriggerProbe>(&f.journal, "Far");
  f.PhysicsSteps(1);
  ExpectStep(f.journal,
             {"a.Enter:Second", "c.Enter:Second", "a.Enter:Solid", "c.Enter:Solid", "Second.Enter:First",
              "a.Stay:Second", "c.Stay:Second", "a.Stay:Solid", "c.Stay:Solid", "Second.Stay:First"});
  // Each call to "a" must be followed at once by the same call to "c", the disabled probe between
  // them being skipped. If "a" came last, at() would throw and fail the test instead of reading
  // past the end.
  for (size_t i = 0; i < f.journal.size(); ++i)  // one object's components in the order added
    if (f.journal[i].rfind("a.", 0) == 0) EXPECT_EQ(f.journal.at(i + 1), "c." + f.journal[i].substr(2));
}

TEST(PhysicsTriggers, AnExceptionInACallbackIsLoggedAndTheOthersStillHear) {
  PhysicsFixture f;
  LogCapture log;
  GameObject& gate = f.Ball("Gate", {0, 0, 0}, 1, true);
  // Added before the probe so that it is called first; the other way round, the probe would be
  // heard even if the exception ended the dispatch.
  gate.AddComponent<Thrower>();
  gate.AddComponent<TriggerProbe>(&f.journal, "Gate");
  f.Ball("Soldier", {0.5f, 0, 0});
  f.PhysicsSteps(1);
  EXPECT_TRUE(log.HasError("OnTriggerEnter: boom"));
  EXPECT_EQ(f.Heard("Gate"), EnterThenStays("Soldier", 1));
}

// Pad and Wall overlap at the origin throughout, so a call naming Wall would show up in the exact
// comparisons below.
TEST(PhysicsTriggers, AStaticTriggerStaysWhereItJoinedAndMeetsOnlyMovingColliders) {
  PhysicsFixture f;
  GameObject& pad = f.engine.CreateObject("Pad");
  auto& box = pad.AddComponent<BoxCollider>();
  box.size = {4, 1, 4};
  box.isTrigger = true;
  box.isStatic = true;  // set after joining: becomes static at the next step
  pad.AddComponent<TriggerProbe>(&f.journal, "Pad");
  GameObject& wall = f.engine.CreateObject("Wall");
  wall.AddComponent<BoxCollider>().isStatic = true;  // static too: never a pair
  GameObject& soldier = f.Ball("Soldier", {0, 0, 10});
  f.PhysicsSteps(1);
  pad.transform().SetPosition({0, 0, 20});  // not followed: static
  // Over the pad's old place: the box top is at 0.5, so the ball's centre is 0.4 above it, within
  // its radius of 0.5, and 1.5 lies inside the half width of 2.
  soldier.transform().SetPosition({1.5f, 0.9f, 1.5f});
  f.PhysicsSteps(1);
  EXPECT_EQ(f.Heard("Pad"), EnterThenStays("Soldier", 1));
  f.journal.clear();
  // Now the soldier stands where the pad's transform says it is, and must still not be heard.
  soldier.transform().SetPosition({0, 0, 20});
  f.PhysicsSteps(1);
  EXPECT_TRUE(f.Heard("Pad").empty());
}

// A crowd of triggers standing together: on a layer they exclude they never meet, and the
// world holds no pair for them, while each still meets what it does not exclude.
TEST(PhysicsTriggers, CollidersNeverMeetOnTheLayersTheyExclude) {
  struct Case {
    const char* name;
    int aLayer, bLayer;
    // Bit n set means that layer n is excluded. An exclusion on either side is enough to keep the
    // two apart.
    uint32_t aExcludes, bExcludes;
    bool meet;
  };
  const Case cases[] = {
      {"SameLayerExcludedByBoth", 8, 8, 1u << 8, 1u << 8, false},
      {"OtherLayerExcludedByOne", 0, 8, 1u << 8, 0, false},
      {"ExcludedByTheOtherOnly", 0, 8, 0, 1u << 0, false},
      {"LayerNotExcluded", 0, 8, 1u << 7, 1u << 1, true},
      // A moving collider excluding its own layer (a soldier) is kept apart from the rest.
      {"SelfExcludingMeetsAnotherLayer", 8, 0, 1u << 8, 0, true},
      {"TwoSelfExcludingLayersMeet", 8, 9, 1u << 8, 1u << 9, true},
      {"SelfExcludingAndExcludingTheOther", 8, 9, (1u << 8) | (1u << 9), 1u << 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    GameObject& a = f.TriggerBall("A", {0, 0, 0});
    GameObject& b = f.TriggerBall("B", {0.5f, 0, 0});
    a.SetLayer(c.aLayer);
    b.SetLayer(c.bLayer);
    a.GetComponent<SphereCollider>()->excludeLayers = c.aExcludes;
    b.GetComponent<SphereCollider>()->excludeLayers = c.bExcludes;
    // Two steps also put the Enter behind us, so the step recorded below can hold Stays only.
    f.PhysicsSteps(2);  // the first step files the changes made after joining
    f.journal.clear();
    f.PhysicsSteps(1);
    EXPECT_EQ(f.Heard("A"), c.meet ? Calls{"Stay:B"} : Calls{});
    EXPECT_EQ(f.Heard("B"), c.meet ? Calls{"Stay:A"} : Calls{});
    // Two triggers that meet are one pair, though both hear of it. Zero shows that excluded
    // colliders are left out before the shapes are tested, not merely silenced afterwards.
    EXPECT_EQ(f.engine.Service<PhysicsWorld>().lastStep().candidatePairs, c.meet ? 1 : 0);
  }
}

// A soldier kept out of the broadphase: entered again after leaving or after a switch-off,
// found by queries, and filed as any other once its layer no longer excludes itself.
TEST(PhysicsTriggers, AColliderExcludingItsOwnLayerEntersLeavesAndIsFoundAsAnyOther) {
  PhysicsFixture f;
  GameObject& soldier = f.TriggerBall("Soldier", {0, 0, 0});
  soldier.SetLayer(8);
  SphereCollider& sphere = *soldier.GetComponent<SphereCollider>();
  sphere.excludeLayers = 1u << 8;
  GameObject& comrade = f.TriggerBall("Comrade", {0.3f, 0, 0});
  comrade.SetLayer(8);
  comrade.GetComponent<SphereCollider>()->excludeLayers = 1u << 8;
  // Within reach of both soldiers, at 0.6 m and about 0.67 m against a reach of 1. The soldiers
  // themselves are 0.3 m apart, so only the excluded layer keeps them from hearing each other.
  f.Ball("Leader", {0, 0, 0.6f});
  f.PhysicsSteps(2);
  f.journal.clear();
  f.PhysicsSteps(1);
  EXPECT_EQ(f.Heard("Soldier"), Calls{"Stay:Leader"});
  EXPECT_EQ(f.Heard("Comrade"), Calls{"Stay:Leader"});

  // One step far away must end the overlap; otherwise the return would go on with a Stay and lack
  // the Enter expected below.
  soldier.transform().SetPosition({30, 0, 0});
  f.PhysicsSteps(1);
  soldier.transform().SetPosition({0, 0, 0});
  f.journal.clear();
  f.PhysicsSteps(2);
  EXPECT_EQ(f.Heard("Soldier"), EnterThenStays("Leader", 2));

  sphere.SetEnabled(false);
  f.PhysicsSteps(1);
  sphere.SetEnabled(true);
  f.journal.clear();
  f.PhysicsSteps(2);
  EXPECT_EQ(f.Heard("Soldier"), EnterThenStays("Leader", 2));

  // The ray passes 0.2 m beside the centres and enters Soldier at x = -0.46, ahead of Comrade at
  // -0.16. The mask leaves out Leader.
  const auto hit = Physics::Raycast({-5, 0, -0.2f}, {1, 0, 0}, 10, 1u << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &soldier);
  const std::vector<Collider*> near = Physics::OverlapSphere({0.3f, 0, 0}, 0.1f, 1u << 8);
  EXPECT_EQ(near.size(), 2u);

  // Their layer no longer excluded, they meet each other too.
  sphere.excludeLayers = 0;
  comrade.GetComponent<SphereCollider>()->excludeLayers = 0;
  f.PhysicsSteps(1);
  f.journal.clear();
  f.PhysicsSteps(1);
  // Compared unsorted, so the order of the two calls is part of what is expected here.
  EXPECT_EQ(f.Heard("Soldier"), (Calls{"Stay:Comrade", "Stay:Leader"}));
}

// The pad's flags and excluded layers are set after it is added but before the first step, and
// must still count as those it joined with. Crowd and Leader both stand inside the box, so only
// the layer tells them apart.
TEST(PhysicsTriggers, AStaticColliderMeetsByTheLayersItJoinedWith) {
  PhysicsFixture f;
  GameObject& pad = f.engine.CreateObject("Pad");
  pad.SetLayer(3);
  auto& box = pad.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.isStatic = true;
  box.excludeLayers = 1u << 8;
  pad.AddComponent<TriggerProbe>(&f.journal, "Pad");
  GameObject& crowd = f.Ball("Crowd", {0, 0, 0});
  crowd.SetLayer(8);
  GameObject& leader = f.Ball("Leader", {0.2f, 0, 0});
  f.PhysicsSteps(2);
  f.journal.clear();
  f.PhysicsSteps(1);
  EXPECT_EQ(f.Heard("Pad"), Calls{"Stay:Leader"});
}

// ---- shapes ----

// One collider: its shape and the placement of its object (and of a parent, for scale).
struct Body {
  // The helpers and tables below fill this struct by position, so a field added or moved in the
  // middle would shift their values.
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 position{0};
  glm::vec3 euler{0};
  // 1 means no parent is made at all.
  float parentScale = 1;
  float radius = 0.5f;  // sphere, capsule
  glm::vec3 size{1};    // box
  // Measured from tip to tip, round ends included: with radius 0.5 a height of 2 reaches 1 m each
  // way from the centre.
  float height = 2;     // capsule
  glm::vec3 center{0};
};

// Makes the object and its collider, then sets the shape's fields on the collider already added.
// Only the fields of the chosen kind are read, so the helpers can pass zeros for the others.
Collider& Place(Engine& engine, const std::string& name, const Body& body) {
  GameObject& object = engine.CreateObject(name);
  if (body.parentScale != 1) {
    GameObject& parent = engine.CreateObject(name + " parent");
    parent.transform().SetLocalScale(glm::vec3(body.parentScale));
    object.transform().SetParent(&parent.transform(), false);
  }
  // Placed after parenting, so the parent's scale grows the shape but does not shift the object:
  // the ScaledSphere row expects the centre at 5, not at 10.
  object.transform().SetPosition(body.position);
  object.transform().SetEulerAngles(body.euler);
  Collider* collider = nullptr;
  if (body.kind == ShapeKind::Sphere) {
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = body.radius;
    collider = &sphere;
  } else if (body.kind == ShapeKind::Box) {
    auto& box = object.AddComponent<BoxCollider>();
    box.size = body.size;
    collider = &box;
  } else {
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = body.radius;
    capsule.height = body.height;
    collider = &capsule;
  }
  collider->center = body.center;
  return *collider;
}

Body SphereAt(glm::vec3 at, float radius = 0.5f) { return {ShapeKind::Sphere, at, {}, 1, radius}; }
Body BoxAt(glm::vec3 at, glm::vec3 euler = {}, glm::vec3 size = {1, 1, 1}) {
  return {ShapeKind::Box, at, euler, 1, 0, size};
}
Body CapsuleAt(glm::vec3 at, glm::vec3 euler = {}, float radius = 0.5f, float height = 2) {
  return {ShapeKind::Capsule, at, euler, 1, radius, {}, height};
}

struct OverlapCase {
  const char* name;
  Body trigger;
  Body other;
  bool overlaps;
};
void PrintTo(const OverlapCase& row, std::ostream* out) { *out << row.name; }

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// A single step suffices, since shapes that overlap enter in the first step that sees them; a call
// of either sort counts as an overlap.
TEST_P(ShapeOverlap, TriggersEnterExactlyWhenTheShapesShareAPoint) {
  PhysicsFixture f;
  Collider& trigger = Place(f.engine, "Trigger", GetParam().trigger);
  trigger.isTrigger = true;
  trigger.gameObject().AddComponent<TriggerProbe>(&f.journal, "Trigger");
  Place(f.engine, "Other", GetParam().other);
  f.PhysicsSteps(1);
  EXPECT_EQ(!f.Heard("Trigger").empty(), GetParam().overlaps);
}

const float kDiagonal = std::sqrt(2.0f);  // a unit-half box turned 45 degrees reaches this far

// Most rows come in pairs just inside and just outside the limit. BoxesCrossedNotTouching has
// overlapping upright bounds, yet the second bar's end stops 1.5 * sqrt(2) - 2 = 0.12 m from the
// first bar's axis, past its half thickness of 0.1. In CapsuleEndOffBoxCorner the corner (0.3,
// 0.3, 1) lies 0.66 m from the end's centre (0, 0, 0.5), beyond the radius.
// CenterTurnsWithTheObject swings the centre from z = 2 to x = 2, 0.9 m from the other sphere.
const OverlapCase kOverlapCases[] = {
    {"SpheresTouching", SphereAt({0, 0, 0}), SphereAt({1, 0, 0}), true},
    {"SpheresJustApart", SphereAt({0, 0, 0}), SphereAt({1.001f, 0, 0}), false},
    {"SphereTouchingBoxFace", BoxAt({0, 0, 0}), SphereAt({1, 0, 0}), true},
    {"SphereJustOffBoxFace", BoxAt({0, 0, 0}), SphereAt({1.001f, 0, 0}), false},
    {"SphereAtBoxEdge", BoxAt({0, 0, 0}), SphereAt({0.85f, 0, 0.85f}), true},       // 0.495 away
    {"SphereBesideBoxEdge", BoxAt({0, 0, 0}), SphereAt({0.86f, 0, 0.86f}), false},  // 0.509 away
    {"SphereAtTurnedBoxCorner", BoxAt({0, 0, 0}, {0, 45, 0}, {2, 2, 2}), SphereAt({kDiagonal + 0.49f, 0, 0}),
     true},
    {"SphereOffTurnedBoxCorner", BoxAt({0, 0, 0}, {0, 45, 0}, {2, 2, 2}), SphereAt({kDiagonal + 0.51f, 0, 0}),
     false},
    {"BoxesTurnedEdgeIn", BoxAt({0, 0, 0}, {}, {2, 2, 2}),
     BoxAt({1 + kDiagonal - 0.01f, 0, 0}, {0, 45, 0}, {2, 2, 2}), true},
    {"BoxesTurnedEdgeOut", BoxAt({0, 0, 0}, {}, {2, 2, 2}),
     BoxAt({1 + kDiagonal + 0.01f, 0, 0}, {0, 45, 0}, {2, 2, 2}), false},
    {"BoxesCrossedNotTouching", BoxAt({0, 0, 0}, {0, 0, 45}, {4, 0.2f, 0.2f}),
     BoxAt({1.5f, -1.5f, 0}, {0, 0, -45}, {4, 0.2f, 0.2f}), false},
    {"CapsuleTopTouchingSphere", CapsuleAt({0, 0, 0}), SphereAt({0, 1.5f, 0}), true},
    {"CapsuleTopJustUnderSphere", CapsuleAt({0, 0, 0}), SphereAt({0, 1.51f, 0}), false},
    {"CapsuleSideTouchingSphere", CapsuleAt({0, 0, 0}), SphereAt({1, 0.4f, 0}), true},
    {"CapsuleLyingReachesSphere", CapsuleAt({0, 0, 0}, {0, 0, 90}), SphereAt({1.45f, 0, 0}), true},
    {"CapsuleStandingMissesSphere", CapsuleAt({0, 0, 0}), SphereAt({1.45f, 0, 0}), false},
    {"CapsuleEndTouchingBox", CapsuleAt({0, 0, 0}, {90, 0, 0}), BoxAt({0, 0, 1.5f}), true},
    {"CapsuleEndOffBoxCorner", CapsuleAt({0, 0, 0}, {90, 0, 0}), BoxAt({0.8f, 0.8f, 1.5f}), false},
    {"CapsuleAlongBoxEdge", CapsuleAt({0.85f, 0, 0.85f}), BoxAt({0, 0, 0}, {}, {1, 4, 1}), true},
    {"CapsuleBesideBoxEdge", CapsuleAt({0.86f, 0, 0.86f}), BoxAt({0, 0, 0}, {}, {1, 4, 1}), false},
    {"CapsulesCrossing", CapsuleAt({0, 0, 0}, {}, 0.1f, 4), CapsuleAt({0, 0, 0.19f}, {0, 0, 90}, 0.1f, 4),
     true},
    {"CapsulesPassing", CapsuleAt({0, 0, 0}, {}, 0.1f, 4), CapsuleAt({0, 0, 0.21f}, {0, 0, 90}, 0.1f, 4),
     false},
    {"ParentScaleGrowsTheSphere", {ShapeKind::Sphere, {0, 0, 0}, {}, 2}, SphereAt({1.45f, 0, 0}), true},
    {"CenterTurnsWithTheObject",
     {ShapeKind::Sphere, {0, 0, 0}, {0, 90, 0}, 1, 0.5f, {}, 2, {0, 0, 2}},
     SphereAt({2.9f, 0, 0}),
     true},
};

INSTANTIATE_TEST_SUITE_P(Physics, ShapeOverlap, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- queries ----

struct RayCase {
  const char* name;
  glm::vec3 origin;
  uint32_t mask;
  float maxDistance;
  const char* hit;  // nullptr: nothing
  float distance;
};
void PrintTo(const RayCase& row, std::ostream* out) { *out << row.name; }

class RaycastLayers : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastLayers, HitsTheNearestColliderOnTheMaskedLayers) {
  PhysicsFixture f;
  // Along +z: a trigger marker on layer 3, then a ball on layer 5; beside the ray, layer 3.
  Collider& marker = Place(f.engine, "Marker", BoxAt({0, 0, 5}));
  marker.isTrigger = true;
  marker.gameObject().SetLayer(3);
  f.Ball("Ball", {0, 0, 10}).SetLayer(5);
  f.Ball("Aside", {2, 0, 2}).SetLayer(3);
  // The nearest thing on the ray: were it still found, the rows that include layer 3 and start at
  // the origin would report it at 0.5 m.
  GameObject& gone = f.Ball("Gone", {0, 0, 1});
  gone.SetLayer(3);
  f.PhysicsSteps(1);
  Destroy(gone);  // counts as gone before it leaves the world at the end of the frame
  const RayCase& ray = GetParam();
  // The direction has length 2 on purpose: range and distance are expected in metres, not in
  // multiples of the direction's length.
  const auto hit = Physics::Raycast(ray.origin, {0, 0, 2}, ray.maxDistance, ray.mask);
  ASSERT_EQ(hit.has_value(), ray.hit != nullptr);
  if (!hit) return;
  EXPECT_EQ(hit->collider->name(), ray.hit);
  EXPECT_NEAR(hit->distance, ray.distance, 1e-5f);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(hit->point, ray.origin + glm::vec3(0, 0, ray.distance), 1e-5f)));
}

// The marker fills z from 4.5 to 5.5 and the ball begins at 9.5. A range of 4.4 stops short of
// both, and a ray starting inside the marker passes over it and meets the ball 4.5 m on.
const RayCase kRays[] = {
    {"AllLayersNearestFirst", {0, 0, 0}, Physics::kAllLayers, 20, "Marker", 4.5f},
    {"BothLayers", {0, 0, 0}, (1u << 3) | (1u << 5), 20, "Marker", 4.5f},
    {"OnlyTheBallsLayer", {0, 0, 0}, 1u << 5, 20, "Ball", 9.5f},
    {"AnEmptyLayer", {0, 0, 0}, 1u << 7, 20, nullptr, 0},
    {"TooShort", {0, 0, 0}, Physics::kAllLayers, 4.4f, nullptr, 0},
    {"StartingInsideTheMarker", {0, 0, 5}, Physics::kAllLayers, 20, "Ball", 4.5f},
};

INSTANTIATE_TEST_SUITE_P(Physics, RaycastLayers, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

struct RayShapeCase {
  const char* name;
  Body body;
  glm::vec3 origin;
  glm::vec3 direction;
  float distance;
};
void PrintTo(const RayShapeCase& row, std::ostream* out) { *out << row.name; }

class RaycastShapes : public ::testing::TestWithParam<RayShapeCase> {};

TEST_P(RaycastShapes, EntersAtTheSurface) {
  PhysicsFixture f;
  Place(f.engine, "Body", GetParam().body);
  f.PhysicsSteps(1);
  const auto hit = Physics::Raycast(GetParam().origin, GetParam().direction, 50);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, GetParam().distance, 1e-4f);
}

// SphereOffCentre passes 0.6 m above the centre of a sphere of radius 1, so it enters sqrt(1 -
// 0.36) = 0.8 m before the middle, at 4.2. TurnedBoxEdge meets the edge, 1.414 m before the
// centre, and both capsule ends lie 1 m from theirs.
const RayShapeCase kRayShapes[] = {
    {"Sphere", SphereAt({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 4},
    {"SphereOffCentre", SphereAt({0, 0.6f, 5}, 1), {0, 0, 0}, {0, 0, 1}, 4.2f},
    {"TurnedBoxEdge", BoxAt({0, 0, 5}, {0, 45, 0}, {2, 2, 2}), {0, 0, 0}, {0, 0, 1}, 5 - kDiagonal},
    {"CapsuleSide", CapsuleAt({0, 0, 5}), {0, 0.3f, 0}, {0, 0, 1}, 4.5f},
    {"CapsuleTopFromAbove", CapsuleAt({0, 0, 0}), {0, 10, 0}, {0, -1, 0}, 9},
    {"LyingCapsuleEnd", CapsuleAt({0, 0, 0}, {0, 0, 90}), {10, 0, 0}, {-1, 0, 0}, 9},
    {"ScaledSphere", {ShapeKind::Sphere, {0, 0, 5}, {}, 2}, {0, 0, 0}, {0, 0, 1}, 4},
};

INSTANTIATE_TEST_SUITE_P(Physics, RaycastShapes, ::testing::ValuesIn(kRayShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// No step is run first, so colliders just made, and layers set after joining, must be visible to a
// query at once. Touching lies at exactly 1 + 0.5 m and counts, Beyond at 1.6 does not, and the
// destroyed ball is left out before any frame has ended.
TEST(PhysicsQueries, OverlapSphereFindsTouchingCollidersOnTheMaskedLayers) {
  PhysicsFixture f;
  f.Ball("Near", {1, 0, 0}).SetLayer(2);
  f.Ball("Touching", {0, 1.5f, 0}).SetLayer(2);
  f.Ball("Beyond", {0, 0, 1.6f}).SetLayer(2);
  f.Ball("OtherLayer", {-1, 0, 0}).SetLayer(4);
  Destroy(f.Ball("Destroyed", {0, 0, 0}));
  std::vector<std::string> found;
  for (Collider* collider : Physics::OverlapSphere({0, 0, 0}, 1, 1u << 2)) found.push_back(collider->name());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"Near", "Touching"}));
}

// ---- files and copies ----

TEST(PhysicsContent, CollidersLoadFromSceneFilesAndCopiesJoinTheWorld) {
  PhysicsFixture f;
  ContentLibrary library(f.engine, "tests/platform/content/sample");
  const std::string text = R"({"objects": [
    {"name": "Gate", "layer": 4, "transform": {"position": [0, 0, 10]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "isStatic": true, "size": [4, 2, 1],
                                         "center": [0, 1, 0]}}]},
    {"name": "Soldier", "transform": {"position": [0, 0, 5]}, "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1.5, "center": [0, 0.75, 0]}}]},
    {"name": "Coin", "layer": 6, "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]}
  ]})";
  LoadSceneText(f.engine, library, "Field", text, "field.json");
  f.PhysicsSteps(1);

  // The ray at height 1 also runs through the soldier at z = 5; the mask for layer 4 lets it pass
  // on to the gate, whose front is at 10 - 0.5.
  const auto gate = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, 1u << 4);
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->collider->name(), "Gate");
  EXPECT_NEAR(gate->distance, 9.5f, 1e-5f);
  EXPECT_TRUE(gate->collider->isTrigger && gate->collider->isStatic);
  const auto soldierTop = Physics::Raycast({0, 5, 5}, {0, -1, 0}, 10, Physics::kAllLayers);
  ASSERT_TRUE(soldierTop);
  EXPECT_NEAR(soldierTop->distance, 3.5f, 1e-5f);  // centre 0.75 + half height 0.75

  GameObject* coin = RootNamed(f.engine.scenes().GetActiveScene(), "Coin");
  ASSERT_TRUE(coin);
  GameObject& copy = Instantiate(*coin, {7, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* copied = copy.GetComponent<SphereCollider>();
  // The copy must have a collider of its own rather than share the original's.
  ASSERT_TRUE(copied && copied != coin->GetComponent<SphereCollider>());
  EXPECT_FLOAT_EQ(copied->radius, 0.3f);
  EXPECT_TRUE(copied->isInWorld());
  // Asked without another step, so the copy must have joined as it was made, at its new place and
  // with the original's layer 6.
  const auto hits = Physics::OverlapSphere({7, 0, 0}, 0.1f, 1u << 6);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits.front(), copied);
}

}  // namespace
}  // namespace vantle::testing
