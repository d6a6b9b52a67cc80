// Keyframed curves: Hermite segments, steps, wrapping and key bookkeeping.
#include "platform/objects/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantle::testing {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One-sided slopes: at a key, each side belongs to a different segment.
float SlopeAfter(const AnimationCurve& curve, float time) {
  const float h = 1e-3f;
  return (curve.Evaluate(time + h) - curve.Evaluate(time)) / h;
}
float SlopeBefore(const AnimationCurve& curve, float time) {
  const float h = 1e-3f;
  return (curve.Evaluate(time) - curve.Evaluate(time - h)) / h;
}

TEST(AnimationCurve, HitsKeyValuesExactly) {
  AnimationCurve curve(
      {{-1.5f, 3.25f, 7, -2}, {0.3f, -8.1f, 0.5f, 40}, {2.7f, 0.125f, -3, 3}, {9, 6.6f, 1, 1}});
  for (const Keyframe& key : curve.keys())
    EXPECT_EQ(curve.Evaluate(key.time), key.value) << "at " << key.time;
}

TEST(AnimationCurve, LinearIsAStraightLine) {
  struct Case {
    float time;
    float expected;
  };
  // Value 2 at time 1 to value 6 at time 3: slope 2.
  const Case cases[] = {{1, 2}, {1.25f, 2.5f}, {1.5f, 3}, {2, 4}, {2.75f, 5.5f}, {3, 6}};
  const AnimationCurve forward = AnimationCurve::Linear(1, 2, 3, 6);
  const AnimationCurve reversed = AnimationCurve::Linear(3, 6, 1, 2);  // same line, ends given backwards
  for (const Case& c : cases) {
    EXPECT_NEAR(forward.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
    EXPECT_NEAR(reversed.Evaluate(c.time), c.expected, 1e-5f) << "reversed, at " << c.time;
  }
}

TEST(AnimationCurve, EaseInOutIsSymmetricAndFlatAtTheEnds) {
  const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 2, 10);
  EXPECT_NEAR(curve.Evaluate(1), 5, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 1.5625f, 1e-5f);  // 10 * (3 s^2 - 2 s^3) at s = 1/4
  for (float t : {0.1f, 0.4f, 0.77f, 0.95f}) {
    EXPECT_NEAR(curve.Evaluate(t) + curve.Evaluate(2 - t), 10, 1e-5f) << "at " << t;
  }
  EXPECT_NEAR(SlopeAfter(curve, 0), 0, 0.05f);
  EXPECT_NEAR(SlopeBefore(curve, 2), 0, 0.05f);
  EXPECT_GT(SlopeAfter(curve, 1), 7);  // steepest in the middle: 7.5 per time unit
}

TEST(AnimationCurve, HermiteSegmentScalesTangentsBySegmentLength) {
  // The middle segment runs from (1, 1) leaving at slope 2 to (3, 2) arriving at slope -1. The
  // unused tangents and the outer keys are far off, so picking the wrong tangent or segment shows.
  AnimationCurve curve({{-2, 50, 0, 0}, {1, 1, 100, 2}, {3, 2, -1, -100}, {4, -50, 0, 0}});
  struct Case {
    float time;
    float expected;
  };
  // dt = 2, so m0 = 4 and m1 = -2; e.g. s = 1/4: 0.84375 * 1 + 0.140625 * 4 + 0.15625 * 2 + 0.046875 * 2.
  const Case cases[] = {{1.5f, 1.8125f}, {2, 2.25f}, {2.5f, 2.3125f}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  EXPECT_NEAR(SlopeAfter(curve, 1), 2, 0.01f);
  EXPECT_NEAR(SlopeBefore(curve, 3), -1, 0.01f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  AnimationCurve curve({
      {0, 1, 0, kInfinity},  // steps by its out tangent
      {2, 5, 0, 2},          // finite tangents on both sides: this segment is smooth
      {4, 9, 2, 0},
      {6, 13, -kInfinity, 0},  // the last segment steps by this in tangent
  });
  struct Case {
    float time;
    float expected;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {1.999f, 1}, {2, 5}, {3, 7}, {4, 9}, {5, 9}, {5.999f, 9}, {6, 13}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "at " << c.time;
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
  struct Case {
    WrapMode pre;
    WrapMode post;
    float time;
    float expected;
  };
  // Value 0 at time 1 rising linearly to 10 at time 3: v(t) = 5 (t - 1), range 2.
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 0, 0},
      {WrapMode::Clamp, WrapMode::Clamp, 4, 10},
      {WrapMode::Clamp, WrapMode::Clamp, 1000, 10},
      {WrapMode::Loop, WrapMode::Clamp, 0.5f, 7.5f},
      {WrapMode::Loop, WrapMode::Clamp, 4, 10},  // pre and post are separate
      {WrapMode::Clamp, WrapMode::Loop, 0.5f, 0},
      {WrapMode::Clamp, WrapMode::Loop, 3, 10},  // the last key itself is not wrapped to the first
      {WrapMode::Clamp, WrapMode::Loop, 3.5f, 2.5f},
      {WrapMode::Clamp, WrapMode::Loop, 5, 0},
      {WrapMode::Clamp, WrapMode::Loop, 103.5f, 2.5f},
      {WrapMode::Loop, WrapMode::Loop, -98.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::Clamp, -1, 10},
      {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 7.5f},
      {WrapMode::Clamp, WrapMode::PingPong, 5, 0},
      {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 2.5f},
      {WrapMode::Clamp, WrapMode::PingPong, 103.5f, 7.5f},
      {WrapMode::PingPong, WrapMode::PingPong, -97.5f, 7.5f},
  };
  for (const Case& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f)
        << "pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post) << " at " << c.time;
  }
}

TEST(AnimationCurve, NoKeysIsZeroAndOneKeyIsConstant) {
  const WrapMode modes[] = {WrapMode::Clamp, WrapMode::Loop, WrapMode::PingPong};
  for (WrapMode mode : modes) {
    AnimationCurve empty;
    AnimationCurve single({{2, 7, 3, -3}});
    empty.preWrapMode = empty.postWrapMode = single.preWrapMode = single.postWrapMode = mode;
    for (float t : {-5.0f, 2.0f, 9.0f}) {
      EXPECT_EQ(empty.Evaluate(t), 0) << "mode " << static_cast<int>(mode) << " at " << t;
      EXPECT_EQ(single.Evaluate(t), 7) << "mode " << static_cast<int>(mode) << " at " << t;
    }
  }
}

TEST(AnimationCurve, FactoriesWithEqualTimesStayFinite) {
  // A zero-length range must neither divide by zero in the slope nor when wrapping.
  AnimationCurve linear = AnimationCurve::Linear(2, 1, 2, 5);
  linear.postWrapMode = WrapMode::Loop;
  EXPECT_EQ(linear.Evaluate(2), 5);
  EXPECT_EQ(linear.Evaluate(10), 5);
  EXPECT_EQ(AnimationCurve::EaseInOut(1, 3, 1, 4).Evaluate(0), 4);
  // The collapsed key's tangents must stay usable once the curve gets a second key.
  for (AnimationCurve curve : {AnimationCurve::Linear(2, 1, 2, 5), AnimationCurve::Linear(2, 5, 2, 5)}) {
    curve.AddKey({4, 9, 0, 0});
    EXPECT_NEAR(curve.Evaluate(3), 7, 1e-5f);
  }
}

TEST(AnimationCurve, ConstantHoldsItsValue) {
  const AnimationCurve curve = AnimationCurve::Constant(-1, 4, 2.5f);
  for (float t : {-3.0f, -1.0f, 0.3f, 2.0f, 4.0f, 8.0f}) EXPECT_EQ(curve.Evaluate(t), 2.5f) << "at " << t;
}

TEST(AnimationCurve, KeysAreSortedAndTheLastOfEqualTimesWins) {
  const std::vector<Keyframe> given = {{3, 30}, {1, 10}, {2, 20}, {1, 11}, {3, 31, 1, 1}, {0.5f, 5}};
  const std::vector<Keyframe> expected = {{0.5f, 5}, {1, 11}, {2, 20}, {3, 31, 1, 1}};
  EXPECT_EQ(AnimationCurve(given).keys(), expected);
  AnimationCurve replaced({{7, 7}});
  replaced.SetKeys(given);
  EXPECT_EQ(replaced.keys(), expected);
  EXPECT_EQ(replaced, AnimationCurve(given));

  // Enough keys that sorting is not a simple insertion pass; times 0..3 repeat, and the last
  // four keys given (values 60..63) are the ones to keep.
  std::vector<Keyframe> many;
  for (int i = 0; i < 64; ++i) many.push_back({static_cast<float>((i * 3) % 4), static_cast<float>(i)});
  const std::vector<Keyframe> lastOfEach = {{0, 60}, {1, 63}, {2, 62}, {3, 61}};
  EXPECT_EQ(AnimationCurve(many).keys(), lastOfEach);
}

TEST(AnimationCurve, KeysWithoutAFiniteTimeAreDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  AnimationCurve curve({{1, 1}, {nan, 5}, {kInfinity, 6}, {2, 2}});
  curve.AddKey({nan, 9});
  const std::vector<Keyframe> expected = {{1, 1}, {2, 2}};
  EXPECT_EQ(curve.keys(), expected);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesAtTheSameTime) {
  AnimationCurve curve;
  curve.AddKey({2, 20});
  curve.AddKey({0, 0});
  curve.AddKey({3, 30});
  curve.AddKey({1, 10});
  curve.AddKey({2, 21, 4, 4});  // same time: replaces
  curve.AddKey({-1, -10});      // before the first
  const std::vector<Keyframe> expected = {{-1, -10}, {0, 0}, {1, 10}, {2, 21, 4, 4}, {3, 30}};
  EXPECT_EQ(curve.keys(), expected);
  EXPECT_EQ(curve.Evaluate(2), 21);
}

}  // namespace
}  // namespace vantle::testing
