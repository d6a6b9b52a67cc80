// Splines: lengths, ends, even spacing by distance, facing, closed loops and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <stdexcept>

#include "platform/content/ContentLibrary.h"
#include "platform/motion/MotionRegistration.h"
#include "platform/motion/Spline.h"
#include "platform/objects/Engine.h"

namespace vantle::testing {
namespace {

bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  // The tolerance applies to x, y and z separately, not to the distance between the points.
  return glm::all(glm::epsilonEqual(a, b, tolerance));
}

struct SplineFixture {
  Engine engine;
  GameObject& object = CreateObject("Path");
  // The spline belongs to the object, whose transform places its points in the world.
  Spline& spline = object.AddComponent<Spline>();
};

// A bending route with unevenly spaced points.
const std::vector<glm::vec3> kWinding = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {8, 0, 6}, {10, 0, 12}};

TEST(Spline, AStraightTwoPointSplineIsTheLineBetweenItsEnds) {
  struct Placement {
    glm::vec3 position;
    float yaw;
    float scale;
  };
  // Once with the identity transform and once moved, turned and scaled, so a result left in local
  // space passes the first round and fails the second.
  for (const Placement& p : {Placement{{0, 0, 0}, 0, 1}, Placement{{5, 1, -2}, 90, 2}}) {
    SplineFixture f;
    f.object.transform().SetPosition(p.position);
    f.object.transform().SetLocalEulerAngles({0, p.yaw, 0});
    f.object.transform().SetLocalScale(glm::vec3(p.scale));
    f.spline.points = {{0, 0, 0}, {3, 0, 4}};
    const glm::vec3 start = f.object.transform().TransformPoint({0, 0, 0});
    const glm::vec3 end = f.object.transform().TransformPoint({3, 0, 4});
    // (0, 0, 0) to (3, 0, 4) is 5 units long, so the second placement, at scale 2, measures 10.
    EXPECT_NEAR(f.spline.Length(), 5 * p.scale, 1e-4f);
    EXPECT_NEAR(f.spline.Length(0.25f, 0.75f), 2.5f * p.scale, 1e-4f);
    // Swapped percents give the same positive length, not a negative one.
    EXPECT_NEAR(f.spline.Length(0.75f, 0.25f), 2.5f * p.scale, 1e-4f);
    EXPECT_TRUE(Near(f.spline.EvaluatePosition(0), start));
    EXPECT_TRUE(Near(f.spline.EvaluatePosition(1), end));
    EXPECT_TRUE(Near(f.spline.EvaluatePosition(0.3f), glm::mix(start, end, 0.3f)));
    EXPECT_TRUE(Near(f.spline.EvaluatePosition(-1), start));  // an open path clamps
    EXPECT_TRUE(Near(f.spline.EvaluatePosition(2), end));
    EXPECT_TRUE(Near(f.spline.PointAt(1), end));
  }
}

TEST(Spline, TheEndsAreTheFirstAndLastPointsAndEveryPointIsPassed) {
  SplineFixture f;
  // The offset makes a mix of local and world coordinates visible: a point left in local space
  // would be 100 units off.
  f.object.transform().SetPosition({0, 0, 100});
  f.spline.points = kWinding;
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(0), f.spline.PointAt(0)));
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(1), f.spline.PointAt(4)));
  // Some percent lands on each inner point.
  for (int i = 1; i < 4; ++i) {
    // The percent of an inner point isn't known beforehand, so the path is sampled densely. It is
    // roughly 17 units long, which puts 2000 steps less than 0.01 apart, well inside the 0.02
    // allowed.
    float closest = 1e9f;
    for (int step = 0; step <= 2000; ++step)
      closest =
          std::min(closest, glm::distance(f.spline.EvaluatePosition(step / 2000.0f), f.spline.PointAt(i)));
    EXPECT_LT(closest, 0.02f) << i;
  }
}

// The path's length between two percents, measured with fine chords of the evaluated curve.
float WalkedDistance(const Spline& spline, float from, float to) {
  // Chords cut corners, so the sum can fall slightly short of the true length; 40 of them over a
  // short stretch keep that well below the test's tolerance.
  constexpr int kChords = 40;
  float walked = 0;
  for (int i = 0; i < kChords; ++i)
    walked += glm::distance(spline.EvaluatePosition(glm::mix(from, to, i / float(kChords))),
                            spline.EvaluatePosition(glm::mix(from, to, (i + 1) / float(kChords))));
  return walked;
}

TEST(Spline, EqualStepsOfPercentAreEqualDistancesAlongThePath) {
  SplineFixture f;
  f.spline.points = kWinding;
  constexpr int kSteps = 25;
  // The gaps between kWinding's points run from 1 to about 7.8 units, so a percent spread evenly
  // over the points, not over the distance, would miss this value by far.
  const float expected = f.spline.Length() / kSteps;
  for (int i = 0; i < kSteps; ++i) {
    const float from = i / float(kSteps), to = (i + 1) / float(kSteps);
    // Measures the positions themselves, step by step, with a tolerance relative to the step; the
    // next check compares Length's running total, so evaluation and measuring must agree.
    EXPECT_NEAR(WalkedDistance(f.spline, from, to), expected, expected * 2e-3f) << i;
    EXPECT_NEAR(f.spline.Length(0, to), expected * (i + 1), 1e-3f) << i;
  }
}

TEST(Spline, RotationFacesAlongThePathWithUpKeptUp) {
  SplineFixture f;
  f.object.transform().SetLocalEulerAngles({0, 30, 0});
  f.spline.points = kWinding;
  for (float percent : {0.1f, 0.37f, 0.5f, 0.82f, 0.99f}) {
    // The direction is taken from two positions close on either side, independently of
    // EvaluateTangent. Both must lie within 0 to 1, as an open path clamps outside it; the largest
    // percent, 0.99, still leaves room.
    const glm::vec3 travel = glm::normalize(f.spline.EvaluatePosition(percent + 5e-4f) -
                                            f.spline.EvaluatePosition(percent - 5e-4f));
    const glm::quat rotation = f.spline.EvaluateRotation(percent);
    // The rotation turns local +Z onto the direction of travel and local +Y onto up.
    EXPECT_TRUE(Near(rotation * glm::vec3(0, 0, 1), travel, 2e-3f)) << percent;
    EXPECT_TRUE(Near(rotation * glm::vec3(0, 1, 0), {0, 1, 0})) << percent;  // a flat path stays upright
    EXPECT_TRUE(Near(f.spline.EvaluateTangent(percent), travel, 2e-3f)) << percent;
  }
  // The ends run straight on towards (and away from) their neighbours.
  const glm::vec3 first = glm::normalize(f.spline.PointAt(1) - f.spline.PointAt(0));
  const glm::vec3 last = glm::normalize(f.spline.PointAt(4) - f.spline.PointAt(3));
  // There is no point on the far side of an end to bend the curve, so the facing there is exactly
  // that of the first or last straight gap.
  EXPECT_TRUE(Near(f.spline.EvaluateRotation(0) * glm::vec3(0, 0, 1), first));
  EXPECT_TRUE(Near(f.spline.EvaluateRotation(1) * glm::vec3(0, 0, 1), last));
}

TEST(Spline, ASteepPathStillFacesAlongIt) {
  SplineFixture f;
  f.spline.points = {{0, 0, 0}, {0, 5, 0}};
  // Straight up is parallel to the up direction, which leaves the sideways axis undefined; only
  // the facing is checked, and it must still be a valid direction.
  EXPECT_TRUE(Near(f.spline.EvaluateRotation(0.5f) * glm::vec3(0, 0, 1), {0, 1, 0}));
  f.spline.points = {{0, 0, 0}, {3, 4, 0}};
  const glm::quat rotation = f.spline.EvaluateRotation(0.5f);
  // (3, 4, 0) divided by its length 5.
  EXPECT_TRUE(Near(rotation * glm::vec3(0, 0, 1), {0.6f, 0.8f, 0}));
  EXPECT_NEAR((rotation * glm::vec3(1, 0, 0)).y, 0, 1e-5f);  // no roll: right stays level
}

TEST(Spline, AClosedLoopComesBackToItsStart) {
  SplineFixture f;
  f.spline.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  const float open = f.spline.Length();
  f.spline.closed = true;
  const float loop = f.spline.Length();
  // The missing side is 10 units straight across, but closing also reshapes the curve near the old
  // ends, so the gain is only bounded from below, a little under 10.
  EXPECT_GT(loop, open + 9);  // the closing side counts
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(1), f.spline.PointAt(0)));
  // A closed path wraps where an open one clamps: 1.25 is a full round and a quarter.
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(1.25f), f.spline.EvaluatePosition(0.25f)));
  // Four equal sides: each quarter of the length ends on a corner.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Near(f.spline.EvaluatePosition(i / 4.0f), f.spline.PointAt(i), 1e-3f)) << i;
  // No kink where the loop joins: the start is entered heading as it is left.
  EXPECT_TRUE(Near(f.spline.EvaluateTangent(0.9999f), f.spline.EvaluateTangent(0), 5e-3f));
  // The heading at a corner runs parallel to the line between its neighbours: from (0, 0, 10) to
  // (10, 0, 0) is (10, 0, -10), which normalises to the direction of (1, 0, -1).
  EXPECT_TRUE(Near(f.spline.EvaluateTangent(0), glm::normalize(glm::vec3(1, 0, -1)), 1e-3f));
}

TEST(Spline, ChangesToThePointsOrTheTransformAreMeasuredAgain) {
  SplineFixture f;
  f.spline.points = {{0, 0, 0}, {0, 0, 2}};
  EXPECT_NEAR(f.spline.Length(), 2, 1e-5f);
  // points is a plain public field, so no setter announces the change; any stored measurement has
  // to notice it by itself.
  f.spline.points.push_back({0, 0, 5});
  EXPECT_NEAR(f.spline.Length(), 5, 1e-5f);
  f.object.transform().SetLocalScale({1, 1, 3});
  // Lengths are in world units: 5 along z, stretched by 3. Halfway along is therefore 7.5 in the
  // position check below.
  EXPECT_NEAR(f.spline.Length(), 15, 1e-4f);
  f.object.transform().SetPosition({7, 0, 0});
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(0.5f), {7, 0, 7.5f}));
}

TEST(Spline, FewPointsGiveSensibleAnswers) {
  SplineFixture f;
  f.object.transform().SetPosition({1, 2, 3});
  f.object.transform().SetLocalEulerAngles({0, 90, 0});
  // Without points the object's own position is the answer, while PointAt has nothing to return
  // and throws.
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(0.5f), {1, 2, 3}));
  EXPECT_EQ(f.spline.Length(), 0);
  EXPECT_THROW(f.spline.PointAt(0), std::out_of_range);
  f.spline.points = {{0, 0, 1}};
  // The 90 degree yaw turns the local point (0, 0, 1) into (1, 0, 0), which added to the position
  // (1, 2, 3) gives (2, 2, 3).
  EXPECT_TRUE(Near(f.spline.EvaluatePosition(0.5f), {2, 2, 3}));
  EXPECT_TRUE(Near(f.spline.EvaluateRotation(0.5f) * glm::vec3(0, 0, 1), {1, 0, 0}));  // the transform's
  // One point has no direction, so the tangent is exactly zero; a caller must not normalise it
  // unchecked.
  EXPECT_EQ(f.spline.EvaluateTangent(0.5f), glm::vec3(0));
  // With one point, index 0 is the sole valid one; both sides of the range are tried.
  EXPECT_THROW(f.spline.PointAt(1), std::out_of_range);
  EXPECT_THROW(f.spline.PointAt(-1), std::out_of_range);
}

TEST(Spline, PointsAndClosedLoadFromSceneText) {
  // Needed before BuildSceneFromText, which finds Spline by its registered name.
  RegisterMotionTypes();
  Engine engine;
  ContentLibrary library(engine, "tests/platform/content/sample");
  Scene scene = engine.scenes().CreateScene("x", -1, false);
  const auto problems = library.BuildSceneFromText(R"({"objects": [{"name": "Route",
      "transform": {"position": [0, 0, 5]},
      "components": [{"type": "Spline", "fields": {"points": [[0, 0, 0], [4, 0, 0], [4, 0, 3]], "closed": true}}]}]})",
                                                   "x.json", scene);
  ASSERT_TRUE(problems.empty()) << problems.front().ToString();
  const Spline* spline = scene.GetRootGameObjects().at(0)->GetComponent<Spline>();
  ASSERT_TRUE(spline);
  EXPECT_TRUE(spline->closed);
  ASSERT_EQ(spline->pointCount(), 3);
  // The last point (4, 0, 3) plus the object's position (0, 0, 5) from the text, so this also
  // shows that the transform was loaded.
  EXPECT_TRUE(Near(spline->PointAt(2), {4, 0, 8}));
  // The sides are 4, 3 and 5, which add up to 12, and a curve through the corners can't be shorter
  // than the straight lines. Without closed, the side of 5 would be missing.
  EXPECT_GT(spline->Length(), 12);  // a loop round the 3-4-5 triangle is longer than its sides
}

}  // namespace
}  // namespace vantle::testing
