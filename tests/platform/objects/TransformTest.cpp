// Transform hierarchy and placement.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"

namespace vantle::testing {
namespace {

// Compares component by component within 1e-4, which leaves room for float rounding in chained
// rotations and scales.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(Transform, WorldPlacementFollowsParents) {
  EngineFixture fixture;
  Transform& parent = CreateObject("parent").transform();
  Transform& child = CreateObject("child").transform();
  child.SetParent(&parent, false);
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Yaw(90));
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});

  // Yaw 90 turns +z into +x; scale 2 doubles the offset.
  EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 2}));

  parent.SetPosition({0, 0, 0});  // the cached world placement of the child follows
  EXPECT_TRUE(Near(child.position(), {2, 0, 0}));

  // A world position is taken back through the parent: the yaw leaves y alone and the scale of 2
  // halves it, 5 to 2.5.
  child.SetPosition({0, 5, 0});
  EXPECT_TRUE(Near(child.localPosition(), {0, 2.5f, 0}));
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
  struct Case {
    bool keepWorld;
    glm::vec3 expectedWorld;
    glm::vec3 expectedLocal;
  };
  // The parent stands at x = 5 and the child at x = 1. Keeping the world place gives local 1 - 5 =
  // -4; keeping the local place gives world 5 + 1 = 6.
  for (const Case& c : {Case{true, {1, 0, 0}, {-4, 0, 0}}, Case{false, {6, 0, 0}, {1, 0, 0}}}) {
    EngineFixture fixture;
    Transform& parent = CreateObject("parent").transform();
    parent.SetPosition({5, 0, 0});
    Transform& child = CreateObject("child").transform();
    child.SetPosition({1, 0, 0});
    child.SetParent(&parent, c.keepWorld);
    EXPECT_TRUE(Near(child.position(), c.expectedWorld)) << "keepWorld=" << c.keepWorld;
    EXPECT_TRUE(Near(child.localPosition(), c.expectedLocal)) << "keepWorld=" << c.keepWorld;
  }
}

TEST(Transform, RefusesToParentUnderItsOwnDescendant) {
  EngineFixture fixture;
  LogCapture log;
  Transform& a = CreateObject("a").transform();
  Transform& b = CreateObject("b").transform();
  b.SetParent(&a);
  // Would close a loop of parents, which walks up or down the hierarchy could never leave. The
  // call is refused and logged, and the link made before it stays.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_TRUE(log.HasError("own descendant"));
}

TEST(Transform, ChildrenKeepTheirOrderAndSceneRootsTrackParenting) {
  EngineFixture fixture;
  Transform& root = CreateObject("root").transform();
  for (const char* name : {"x", "y", "z"}) CreateObject(name).transform().SetParent(&root);
  ASSERT_EQ(root.childCount(), 3);
  EXPECT_EQ(root.GetChild(1)->gameObject().name(), "y");
  EXPECT_EQ(root.Find("z")->GetSiblingIndex(), 2);
  // Objects with a parent are not scene roots, so only "root" counts.
  EXPECT_EQ(root.gameObject().scene().GetRootGameObjects().size(), 1u);

  // Without a parent "x" becomes a root again: children go from 3 to 2 and roots from 1 to 2.
  root.GetChild(0)->SetParent(nullptr);
  EXPECT_EQ(root.childCount(), 2);
  EXPECT_EQ(root.gameObject().scene().GetRootGameObjects().size(), 2u);
}

TEST(Transform, LookAtAndForwardAgree) {
  EngineFixture fixture;
  Transform& eye = CreateObject("eye").transform();
  eye.SetPosition({0, 0, 0});
  // The eye stands at the origin, so the direction to a target is the target itself, normalised.
  for (glm::vec3 target : {glm::vec3(3, 0, 0), glm::vec3(0, 0, -2), glm::vec3(1, 1, 1)}) {
    eye.LookAt(target);
    EXPECT_TRUE(Near(eye.forward(), glm::normalize(target)));
  }
  // Straight back from +z is a half turn, which many axes could give; up must stay +y, so it has
  // to go round y.
  eye.SetForward({0, 0, -1});
  EXPECT_TRUE(Near(eye.up(), {0, 1, 0}));
}

TEST(Transform, LocalEulerAnglesRoundTripInTheOrderFilesUse) {
  EngineFixture fixture;
  Transform& body = CreateObject("body").transform();
  // With a single angle set, any order of axes would give the same rotation; three at once expose
  // a wrong order.
  const glm::vec3 degrees(20, 30, 10);  // pitch, yaw and roll all at once
  body.SetLocalEulerAngles(degrees);
  EXPECT_TRUE(Near(body.localEulerAngles(), degrees));
  EXPECT_TRUE(Near(body.eulerAngles(), degrees));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(glm::abs(glm::dot(body.localRotation(), QuatFromEuler(degrees))), 1, 1e-5f);
}

}  // namespace
}  // namespace vantle::testing
