// Copying object trees from templates and scene objects.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"

namespace vantle::testing {
namespace {

// Holds a Ref into its own tree and one to an outside object.
class Linked : public Component {
 public:
  Ref<Transform> muzzle;
  Ref<GameObject> outside;
  int power = 1;
  // Remapping needs this override: each Ref goes through the map, which returns the copy's
  // counterpart for a target inside the tree and the same target for one outside. Plain fields
  // such as power arrive in the copy without any code here. A Ref left out of this method would
  // not be passed through the map.
  void RemapReferences(const ObjectRemap& remap) override {
    muzzle = remap.Map(muzzle);
    outside = remap.Map(outside);
  }
};

bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(Instantiate, CopiesTheTreeFieldsAndInnerReferences) {
  EngineFixture fixture;
  GameObject& target = CreateObject("target");
  GameObject& prefab = fixture.engine.CreateTemplate("Cannon");
  prefab.SetTag("Enemy");
  prefab.SetLayer(3);
  GameObject& muzzle = fixture.engine.CreateTemplate("Muzzle");
  // Parenting one template under another makes it part of the tree that Instantiate copies.
  muzzle.transform().SetParent(&prefab.transform());
  muzzle.transform().SetLocalPosition({0, 1, 2});
  Linked& linked = prefab.AddComponent<Linked>();
  linked.muzzle = muzzle.transform();
  linked.outside = target;
  linked.power = 7;

  Transform& holder = CreateObject("holder").transform();
  // The quaternion takes w first, so (1, 0, 0, 0) is the identity and the muzzle's local offset is
  // not rotated.
  GameObject& copy = Instantiate(prefab, {10, 0, 0}, glm::quat(1, 0, 0, 0), &holder);

  EXPECT_EQ(copy.name(), "Cannon(Clone)");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer(), 3);
  EXPECT_EQ(copy.transform().parent(), &holder);
  EXPECT_TRUE(Near(copy.transform().position(), {10, 0, 0}));
  ASSERT_EQ(copy.transform().childCount(), 1);
  Transform* copiedMuzzle = copy.transform().GetChild(0);
  // Copy position (10, 0, 0) plus local offset (0, 1, 2).
  EXPECT_TRUE(Near(copiedMuzzle->position(), {10, 1, 2}));

  Linked* copied = copy.GetComponent<Linked>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->power, 7);
  EXPECT_EQ(copied->muzzle.Get(), copiedMuzzle);  // points into the copy, not the template
  EXPECT_EQ(copied->outside.Get(), &target);      // outside the tree: kept
  // A copy made under a parent belongs to that parent's scene.
  EXPECT_EQ(copy.scene(), holder.gameObject().scene());
}

TEST(Instantiate, TemplatesTakeNoPartInTheFrame) {
  Journal journal;
  EngineFixture fixture;
  GameObject& prefab = fixture.engine.CreateTemplate("Soldier");
  prefab.AddComponent<Recorder>(&journal, "template");
  fixture.Step(3);
  // Not even OnCreate is recorded, although the template is active and AddComponent would call it
  // at once on an active scene object.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(fixture.engine.FindFirst<Recorder>(), nullptr);
}

TEST(Instantiate, InactiveTemplateGivesInactiveCopiesThatWakeOnActivation) {
  Journal journal;
  EngineFixture fixture;
  GameObject& prefab = fixture.engine.CreateTemplate("Popup");
  prefab.SetActive(false);
  prefab.AddComponent<Recorder>(&journal, "popup");

  GameObject& copy = Instantiate(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  fixture.Step();
  EXPECT_FALSE(copy.activeSelf());
  // The copy keeps the template's inactive state, so a whole frame passes without OnCreate.
  EXPECT_TRUE(journal.empty());

  copy.SetActive(true);
  // Both calls come from within SetActive, before any further frame. The copied Recorder writes to
  // the same journal under the same label as its template.
  EXPECT_EQ(journal, (Calls{"popup.OnCreate", "popup.OnEnable"}));
}

TEST(Instantiate, ActiveCopyIsCreatedInsideTheCall) {
  Journal journal;
  EngineFixture fixture;
  GameObject& prefab = fixture.engine.CreateTemplate("Coin");
  prefab.AddComponent<Recorder>(&journal, "coin");
  Instantiate(prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(journal, (Calls{"coin.OnCreate", "coin.OnEnable"}));
  fixture.Step();
  // OnStart and OnUpdate wait for the frame, so the last entry changes from OnEnable to OnUpdate.
  EXPECT_EQ(CallsOf(journal, "coin").back(), "OnUpdate");
}

TEST(Instantiate, CopiesALiveSceneObjectWithoutDisturbingIt) {
  Journal journal;
  EngineFixture fixture;
  GameObject& original = CreateObject("Original");
  original.AddComponent<Recorder>(&journal, "r");
  // Brings the original past its own OnCreate and OnStart; clearing the journal afterwards leaves
  // just what Instantiate causes.
  fixture.Step();
  journal.clear();
  GameObject& copy = Instantiate(original, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  // Both Recorders share the label "r", so a callback on the original would show up as an extra
  // line.
  EXPECT_EQ(journal, (Calls{"r.OnCreate", "r.OnEnable"}));  // only the copy wakes
  EXPECT_NE(copy.GetComponent<Recorder>(), original.GetComponent<Recorder>());
}

}  // namespace
}  // namespace vantle::testing
