// Animator parameters: defaults, writes by kind, misuse that is logged and never fatal, and
// how long a trigger stays set.
#include <gtest/gtest.h>

#include <functional>

#include "platform/content/ContentLibrary.h"
#include "platform/motion/Animator.h"
#include "platform/motion/MotionRegistration.h"
#include "platform/objects/Engine.h"

namespace vantle::testing {
namespace {

using Type = AnimatorParameterType;

struct AnimatorFixture {
  // Must stay first: members are initialised in declaration order, and CreateObject below needs a
  // living engine. The two references after it own nothing.
  Engine engine;
  GameObject& hero = CreateObject("Hero");
  Animator& animator = hero.AddComponent<Animator>();

  AnimatorFixture() {
    // The values after the kind are the float, int and bool defaults, in that order; the one
    // matching the kind is what a read returns.
    animator.AddParameter({"Speed", Type::Float, 1.5f, 0, false});
    animator.AddParameter({"Level", Type::Int, 0, 3, false});
    animator.AddParameter({"Grounded", Type::Bool, 0, 0, true});
    animator.AddParameter({"Jump", Type::Trigger, 0, 0, false});
  }
  void Step(int frames = 1) {
    // Steps of a sixtieth of a second; the trigger tests count whole frames, not time.
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
};

TEST(Animator, ParametersReadTheirDefaultsUntilWrittenAndResetFromTheList) {
  AnimatorFixture f;
  Animator& a = f.animator;
  // No frame has run yet, so defaults must be readable as soon as AddParameter returns.
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(a.GetInteger("Level"), 3);
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_FALSE(a.GetTrigger("Jump"));

  a.SetFloat("Speed", -2.25f);
  a.SetInteger("Level", 7);
  a.SetBool("Grounded", false);
  a.SetTrigger("Jump");
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -2.25f);
  EXPECT_EQ(a.GetInteger("Level"), 7);
  EXPECT_FALSE(a.GetBool("Grounded"));
  EXPECT_TRUE(a.GetTrigger("Jump"));

  // What game code does between rounds: every parameter back to its listed default.
  for (const AnimatorParameter& p : a.parameters()) {
    // The setter has to match the kind, since a mismatched write is logged and changes nothing. A
    // trigger has no default to restore and is simply cleared. The loop walks the animator's own
    // list while writing, so setters must change values and leave that list alone.
    switch (p.type) {
      case Type::Float:
        a.SetFloat(p.name, p.defaultFloat);
        break;
      case Type::Int:
        a.SetInteger(p.name, p.defaultInt);
        break;
      case Type::Bool:
        a.SetBool(p.name, p.defaultBool);
        break;
      case Type::Trigger:
        a.ResetTrigger(p.name);
        break;
    }
  }
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(a.GetInteger("Level"), 3);
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_FALSE(a.GetTrigger("Jump"));
}

TEST(Animator, RedefiningAParameterReplacesItAndItsValue) {
  AnimatorFixture f;
  f.animator.SetFloat("Speed", 9);
  f.animator.AddParameter({"Speed", Type::Bool, 0, 0, true});
  // Still four entries: the name is the key, so the Float entry is replaced even though the kind
  // differs. The written 9 goes with it, and the read below gives the new default.
  ASSERT_EQ(f.animator.parameters().size(), 4u);
  EXPECT_TRUE(f.animator.GetBool("Speed"));
}

TEST(Animator, AnUnknownNameIsLoggedOnceAndReadsAsNothing) {
  AnimatorFixture f;
  LogCapture log;
  // Thirty uses through six different calls, yet one line is expected: the report is remembered by
  // name, not by call, so a typo in code that runs each frame can't flood the log.
  for (int i = 0; i < 5; ++i) {
    f.animator.SetFloat("Sped", 4);
    f.animator.SetTrigger("Sped");
    // Getters return the zero of their type for an unknown name and do not throw, so the caller
    // carries on.
    EXPECT_EQ(f.animator.GetFloat("Sped"), 0);
    EXPECT_EQ(f.animator.GetInteger("Sped"), 0);
    EXPECT_FALSE(f.animator.GetBool("Sped"));
    EXPECT_FALSE(f.animator.GetTrigger("Sped"));
  }
  EXPECT_EQ(log.Count(spdlog::level::err, "'Sped'"), 1);
  EXPECT_TRUE(log.HasError("Animator on 'Hero' has no parameter 'Sped'"));

  f.animator.GetFloat("Other");  // another name is worth its own line
  EXPECT_EQ(log.Count(spdlog::level::err, "'Other'"), 1);
}

struct Misuse {
  const char* name;
  // Run twice by the test, so it must be repeatable and end in the same single complaint.
  std::function<void(Animator&)> use;
  // Names the parameter, the kind it has and the kind the call wanted, in that order.
  const char* expected;
};

void PrintTo(const Misuse& m, std::ostream* out) { *out << m.name; }

class AnimatorMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(AnimatorMisuse, UsingAParameterAsAnotherKindIsLoggedAndChangesNothing) {
  AnimatorFixture f;
  LogCapture log;
  GetParam().use(f.animator);
  // The second run is there to show that a repeated misuse is not logged again.
  GetParam().use(f.animator);
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasError(GetParam().expected)) << log.Lines().front().text;
  // These reads use the right kinds and expect the fixture's defaults, so a misuse that converted
  // its value and stored it would fail here.
  EXPECT_FLOAT_EQ(f.animator.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(f.animator.GetInteger("Level"), 3);
  EXPECT_TRUE(f.animator.GetBool("Grounded"));
  EXPECT_FALSE(f.animator.GetTrigger("Jump"));
}

// Reads are covered as well as writes: BoolReadAsFloat must give 0 even though Grounded is true,
// so no conversion takes place.
const Misuse kMisuses[] = {
    {"FloatWrittenAsBool", [](Animator& a) { a.SetBool("Speed", false); },
     "parameter 'Speed' is of kind Float, not Bool"},
    {"IntWrittenAsFloat", [](Animator& a) { a.SetFloat("Level", 9); },
     "parameter 'Level' is of kind Int, not Float"},
    {"BoolReadAsFloat", [](Animator& a) { EXPECT_EQ(a.GetFloat("Grounded"), 0); },
     "parameter 'Grounded' is of kind Bool, not Float"},
    {"BoolFiredAsTrigger", [](Animator& a) { a.SetTrigger("Grounded"); },
     "parameter 'Grounded' is of kind Bool, not Trigger"},
    {"TriggerWrittenAsBool", [](Animator& a) { a.SetBool("Jump", true); },
     "parameter 'Jump' is of kind Trigger, not Bool"},
};
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorMisuse, ::testing::ValuesIn(kMisuses),
                         [](const auto& info) { return std::string(info.param.name); });

// Fires the trigger in its first update; stands for the game code that decides to jump.
class Jumper : public Component {
 public:
  void OnUpdate() override {
    // OnUpdate runs every frame; without the flag the trigger would be set again each time and
    // never be seen to expire.
    if (!fired) GetComponent<Animator>()->SetTrigger("Jump");
    fired = true;
  }
  bool fired = false;
};

TEST(Animator, ATriggerReadsSetForTheRestOfItsFrameAndTheNextOne) {
  AnimatorFixture f;
  f.hero.AddComponent<Jumper>();
  std::vector<bool> drawn;  // what a drawer sees at the end of each frame
  // The renderer runs after the updates of its frame, so the first entry already sees what Jumper
  // set. It holds references to drawn and the fixture, which both have to outlive the frames.
  f.engine.SetFrameRenderer([&] { drawn.push_back(f.animator.GetTrigger("Jump")); });
  f.Step(4);
  // Set during frame 1, the trigger is seen in frames 1 and 2 and is gone in frames 3 and 4. The
  // extra frame lets components that updated before the setter still see it.
  EXPECT_EQ(drawn, (std::vector<bool>{true, true, false, false}));

  f.animator.SetTrigger("Jump");  // between frames: this frame and the next
  EXPECT_TRUE(f.animator.GetTrigger("Jump"));
  f.animator.ResetTrigger("Jump");
  EXPECT_FALSE(f.animator.GetTrigger("Jump"));
  // Had the reset left the trigger's remaining lifetime in place, this frame would draw it as set.
  f.Step();
  EXPECT_FALSE(drawn.back());
}

TEST(Animator, ParametersLoadFromSceneText) {
  // Comes before the scene is built, because the text refers to the component by its registered
  // type name.
  RegisterMotionTypes();
  Engine engine;
  ContentLibrary library(engine, "tests/platform/content/sample");
  Scene scene = engine.scenes().CreateScene("x", -1, false);
  const auto problems = library.BuildSceneFromText(R"({"objects": [{"name": "Hero", "components": [
      {"type": "Animator", "fields": {"parameters": [
        {"name": "Speed", "type": "Float", "defaultFloat": 2.5},
        {"name": "Ammo", "type": "Int", "defaultInt": 12},
        {"name": "Armed", "type": "Bool", "defaultBool": true},
        {"name": "Fire", "type": "Trigger"}]}}]}]})",
                                                   "x.json", scene);
  // Stops the test here, since the lookups below assume a fully built scene; the first problem is
  // printed as the reason.
  ASSERT_TRUE(problems.empty()) << problems.front().ToString();
  const Animator* animator = scene.GetRootGameObjects().at(0)->GetComponent<Animator>();
  ASSERT_TRUE(animator);
  ASSERT_EQ(animator->parameters().size(), 4u);
  // The list keeps the order of the text, so index 3 is Fire, which gives no default and starts
  // unset.
  EXPECT_EQ(animator->parameters()[3].type, Type::Trigger);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Ammo"), 12);
  EXPECT_TRUE(animator->GetBool("Armed"));
  EXPECT_FALSE(animator->GetTrigger("Fire"));
}

}  // namespace
}  // namespace vantle::testing
