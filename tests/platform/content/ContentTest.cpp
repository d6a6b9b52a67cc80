// Scenes, templates and assets read from files.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "ContentTypes.h"
#include "SceneText.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

// Compares each component with an absolute tolerance of 1e-4, for vectors that went through
// rotations or parent transforms and so carry rounding error.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Gives each test its own engine with the test content installed and its build list registered.
// The engine's content slot takes the library through a unique_ptr, so `library` is only a
// borrowed pointer, fetched back with ContentOf.
struct ContentFixture {
  Engine engine;
  ContentLibrary* library;

  ContentFixture() {
    RegisterContentTestTypes();
    SetContent(engine, std::make_unique<ContentLibrary>(engine, kTestContent));
    library = &ContentOf(engine);
    // Scenes are loaded by name later, so the build list has to be registered here. EXPECT does
    // not stop the test: a problem is recorded and the body still runs.
    EXPECT_TRUE(library->RegisterBuild(engine.scenes()).empty());
  }

  // Requests the load, then runs a single frame, within which it must finish. The result is the
  // active scene, the same one Named searches, so call Load before Named.
  Scene Load(const std::string& name) {
    AsyncOperation load = engine.scenes().LoadSceneAsync(name);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(load.isDone() && !load.failed()) << name;
    return engine.scenes().GetActiveScene();
  }

  GameObject* Named(const std::string& name) { return RootNamed(engine.scenes().GetActiveScene(), name); }
};

TEST(Content, EveryKindOfFieldValueLoadsExactly) {
  ContentFixture f;
  f.Load("Everything");
  GameObject* holder = f.Named("Holder");
  GameObject* target = f.Named("Target");
  // Stops here on a missing object, because both pointers are dereferenced below.
  ASSERT_TRUE(holder && target);
  EXPECT_EQ(holder->tag(), "Player");
  EXPECT_EQ(holder->layer(), 8);
  EXPECT_TRUE(Near(holder->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(holder->transform().forward(), {1, 0, 0}));  // yaw 90
  EXPECT_TRUE(Near(holder->transform().localScale(), {2, 2, 2}));

  const Everything& e = *holder->GetComponent<Everything>();
  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.count, -42);
  EXPECT_FLOAT_EQ(e.ratio, 0.25f);
  EXPECT_DOUBLE_EQ(e.precise, 1e-9);
  EXPECT_EQ(e.label, "LEVEL 1");
  EXPECT_EQ(e.team, Team::RED);
  EXPECT_EQ(e.v2, glm::vec2(1, 2));
  EXPECT_EQ(e.v3, glm::vec3(1, 2, 3));
  EXPECT_EQ(e.v4, glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(e.tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
  // Rotations are checked by what they do to +z, since q and -q are the same rotation with
  // different components. `turn` carries +z to -z, a half turn; `turnQuat` carries it to +x, a
  // quarter turn.
  EXPECT_TRUE(Near(e.turn * glm::vec3(0, 0, 1), {0, 0, -1}));
  EXPECT_TRUE(Near(e.turnQuat * glm::vec3(0, 0, 1), {1, 0, 0}));
  EXPECT_FLOAT_EQ(e.curve.Evaluate(1), 10);
  EXPECT_EQ(e.curve.preWrapMode, WrapMode::PingPong);
  EXPECT_EQ(e.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(e.rows, (std::vector<Row>{{1, 10}, {2, 25.5f}}));
  EXPECT_EQ(e.colors.at(Team::BLUE), Color(0, 0, 1, 1));
  EXPECT_EQ(e.colors.at(Team::NEUTRAL), Color(1, 1, 1, 1));
  // The keys hold '/' and '~', the two characters a JSON pointer escapes; they must reach the map
  // unescaped.
  EXPECT_EQ(e.counts, (std::map<std::string, int>{{"a/b", 1}, {"c~d", 2}}));

  EXPECT_EQ(e.other.Get(), target);
  EXPECT_EQ(e.otherTransform.Get(), &target->transform());
  EXPECT_EQ(e.otherProbe.Get(), target->GetComponent<Probe>());
  EXPECT_FALSE(target->GetComponent<Probe>()->enabled());
  ASSERT_TRUE(e.deep);
  EXPECT_EQ(e.deep->gameObject().name(), "Hand");
  ASSERT_EQ(e.spawns.size(), 3u);
  EXPECT_EQ(e.spawns[2]->gameObject().name(), "C");
  ASSERT_EQ(e.listed.size(), 2u);
  EXPECT_EQ(e.listed[0].Get(), &target->transform());
  // An empty reference keeps its slot in the list, so the size above is still 2.
  EXPECT_TRUE(e.listed[1].IsEmpty());
  EXPECT_TRUE(e.nothing.IsEmpty());

  ASSERT_TRUE(e.prefab);
  // The field refers to the template itself, not to an instance, and `prefabProbe` to the
  // component on that same template.
  EXPECT_TRUE(f.engine.IsTemplate(*e.prefab));
  EXPECT_EQ(e.prefabProbe.Get(), e.prefab->GetComponent<Probe>());

  ASSERT_TRUE(e.settings);
  EXPECT_FLOAT_EQ(e.settings->speed, 3.5f);
  EXPECT_FLOAT_EQ(e.settings->curve.Evaluate(1.5f), e.settings->curve.Evaluate(0.5f));  // loops
  // 128 / 255 is about 0.502, so writing 0.5 here would be a different alpha.
  EXPECT_EQ(e.settings->textColors.at(Team::RED), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(e.settings->materials.at(Team::RED)->GetColor("_BaseColor"), Color(1, 0, 0, 1));
  EXPECT_EQ(e.settings->materials.at(Team::RED)->GetColor("_ColorDim"), Color(0.5f, 0, 0, 1));
  EXPECT_FLOAT_EQ(e.settings->fallback->speed, 2);

  // Listeners are checked by their effect on the target's probe, which they reach although it is
  // disabled.
  e.onClick.Invoke();
  e.onScore.Invoke();
  EXPECT_EQ(target->GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(target->GetComponent<Probe>()->added, 20);
}

TEST(Content, AssetsAndTemplatesAreLoadedOnceAndShared) {
  ContentFixture f;
  auto first = f.library->GetAsset<Settings>("Tuning");
  auto second = f.library->GetAsset<Settings>("Tuning");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // A material reached through a field of Tuning is the same object as one requested by name.
  EXPECT_EQ(first->materials.at(Team::BLUE), f.library->GetAsset<Material>("Blue"));
  EXPECT_EQ(f.library->Template("Turret"), f.library->Template("Turret"));
  EXPECT_EQ(f.library->GetAsset<Material>("Tuning"), nullptr);  // another type
}

TEST(Content, TemplateInstancesAreIndependentCopiesWithTheirOwnReferences) {
  ContentFixture f;
  f.Load("Turrets");
  GameObject* left = f.Named("Left");
  GameObject* right = f.Named("Turret");
  ASSERT_TRUE(left && right);
  Probe* leftProbe = left->GetComponent<Probe>();
  Probe* rightProbe = right->GetComponent<Probe>();
  ASSERT_TRUE(leftProbe && rightProbe);
  EXPECT_NE(leftProbe, rightProbe);
  EXPECT_EQ(left->tag(), "Enemy");
  EXPECT_EQ(left->layer(), 4);
  EXPECT_EQ(leftProbe->hits, 1);
  // Left keeps the template's value of 1, so the 9 belongs to this instance alone.
  EXPECT_EQ(rightProbe->hits, 9);  // the override

  // Each muzzle reference points into its own copy.
  ASSERT_TRUE(leftProbe->muzzle && rightProbe->muzzle);
  // A reference copied verbatim would still point into the template and fail here.
  EXPECT_TRUE(leftProbe->muzzle->IsChildOf(left->transform()));
  EXPECT_TRUE(rightProbe->muzzle->IsChildOf(right->transform()));
  EXPECT_TRUE(Near(leftProbe->muzzle->position(), {-5, 1, 2}));
  EXPECT_TRUE(Near(rightProbe->muzzle->position(), {5, 1, 2}));

  // Copies made by game code behave the same; the template itself stays untouched.
  GameObject* prefab = f.library->Template("Turret");
  // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
  GameObject& a = Instantiate(*prefab, {0, 0, 10}, glm::quat(1, 0, 0, 0));
  GameObject& b = Instantiate(*prefab, {0, 0, 20}, glm::quat(1, 0, 0, 0));
  // Written before the reads below: if the copies shared storage, `b` or the template would show
  // 50 instead of 1.
  a.GetComponent<Probe>()->hits = 50;
  EXPECT_EQ(b.GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(prefab->GetComponent<Probe>()->hits, 1);
  EXPECT_TRUE(a.GetComponent<Probe>()->muzzle->IsChildOf(a.transform()));
  EXPECT_TRUE(b.GetComponent<Probe>()->muzzle->IsChildOf(b.transform()));
  // Copying must not wake the template's own components.
  EXPECT_EQ(prefab->GetComponent<Probe>()->created, 0);
}

TEST(Content, InactiveObjectInAFileWaitsForActivation) {
  ContentFixture f;
  f.Load("Turrets");
  GameObject* sleeper = f.Named("Sleeper");
  ASSERT_TRUE(sleeper);
  EXPECT_FALSE(sleeper->activeSelf());
  EXPECT_EQ(sleeper->GetComponent<Probe>()->created, 0);
  // The control: the same load did wake an active object, so the 0 above comes from Sleeper being
  // inactive.
  EXPECT_EQ(f.Named("Left")->GetComponent<Probe>()->created, 1);
  // No frame runs before the next check, so activation has to wake the component within this call.
  sleeper->SetActive(true);
  EXPECT_EQ(sleeper->GetComponent<Probe>()->created, 1);
}

TEST(Content, TheTestContentFolderChecksClean) {
  ContentFixture f;
  std::string report;
  for (const ContentProblem& problem : f.library->CheckAll()) report += problem.ToString() + "\n";
  // Comparing the joined text, not a count, makes a failure print every problem.
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace vantle::testing
