/*
 * Pins down a seeded random generator in two ways: exact outputs for fixed seeds, and bounds with
 * rough distribution over thousands of draws. The generators start from a fixed or default seed,
 * so a statistical check gives the same result on each run and its margin need not allow for bad
 * luck. The generator carries its state from call to call, which is why the order of draws matters
 * within a test. Draw turns a stretch of that sequence into a comparable vector, while Octant
 * sorts directions into eight bins to show lopsided sampling.
 */
#include "platform/objects/RandomGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace vantle {
namespace {

// Taken by reference so that the caller's generator moves on: a second call continues the sequence
// instead of repeating it.
std::vector<uint32_t> Draw(RandomGenerator& random, int count) {
  std::vector<uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Next());
  return values;
}

float Length(glm::vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// One bit per negative axis, so (-1, 2, -3) gives 1 + 4 = 5. Zero counts as positive, which keeps
// the result within 0..7 for use as an array index.
int Octant(glm::vec3 v) { return (v.x < 0 ? 1 : 0) + (v.y < 0 ? 2 : 0) + (v.z < 0 ? 4 : 0); }

// Values worked out with the published xoshiro128** and splitmix64 reference code, so a
// change of algorithm, seeding or float conversion shows here.
TEST(RandomGeneratorTest, MatchesTheReferenceSequence) {
  RandomGenerator raw(42);
  EXPECT_EQ(raw.Next(), 0x69e85a2au);
  EXPECT_EQ(raw.Next(), 0xf843fad0u);
  EXPECT_EQ(raw.Next(), 0x0105185fu);
  EXPECT_EQ(raw.Next(), 0x8a1f1ea6u);

  // Same seed as above, so the floats line up with the raw numbers: 0x69e85a2a / 2^32 is about
  // 0.4137 and 0xf843fad0 / 2^32 about 0.9698. One call of Value therefore uses up one raw number.
  RandomGenerator floats(42);
  EXPECT_EQ(floats.Value(), 0.413701683f);
  EXPECT_EQ(floats.Value(), 0.9697873f);
  EXPECT_EQ(floats.Value(), 0.00398397492f);
  EXPECT_EQ(floats.Value(), 0.53953737f);

  RandomGenerator ints(7);
  for (int expected : {69, 24, 42, 40, 66, 51}) EXPECT_EQ(ints.Range(0, 100), expected);
}

TEST(RandomGeneratorTest, SameSeedGivesSameSequence) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{42}, std::numeric_limits<uint64_t>::max()}) {
    SCOPED_TRACE(seed);
    RandomGenerator first(seed);
    RandomGenerator second(seed);
    EXPECT_EQ(Draw(first, 64), Draw(second, 64));
  }
}

TEST(RandomGeneratorTest, DifferentSeedsGiveDifferentSequences) {
  // The last pair shares its low 32 bits, so it differs only if the high half of the seed is used
  // as well.
  const std::array<std::array<uint64_t, 2>, 3> pairs = {{{0, 1}, {1, 2}, {1, (uint64_t{1} << 32) | 1}}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(testing::Message() << a << " vs " << b);
    RandomGenerator first(a);
    RandomGenerator second(b);
    EXPECT_NE(Draw(first, 8), Draw(second, 8));
  }
}

TEST(RandomGeneratorTest, SeedRestartsTheSequence) {
  RandomGenerator random(5);
  const auto firstRun = Draw(random, 16);
  // Moves the state further on, so the equal run below can only come from Seed putting the whole
  // state back.
  Draw(random, 3);
  random.Seed(5);
  EXPECT_EQ(Draw(random, 16), firstRun);

  RandomGenerator byDefault;
  RandomGenerator seededOne(1);
  EXPECT_EQ(Draw(byDefault, 16), Draw(seededOne, 16));
}

TEST(RandomGeneratorTest, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float min, max;
  };
  // Includes equal ends, which must give exactly that value, and reversed ends. Near 1e6 a float
  // moves in steps of 0.0625, so rounding while scaling could easily land past an end.
  const Case cases[] = {{0.0f, 1.0f},    {-5.0f, -2.0f},      {3.0f, 3.0f},    {5.0f, -5.0f}, {0.1f, 0.3f},
                        {-1e-3f, 1e-3f}, {1e6f, 1e6f + 1.0f}, {-1e30f, 1e30f}, {-0.0f, 0.0f}};
  RandomGenerator random(9);
  for (const auto& [min, max] : cases) {
    SCOPED_TRACE(testing::Message() << min << " .. " << max);
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    for (int i = 0; i < 2000; ++i) {
      const float value = random.Range(min, max);
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
  }
}

TEST(RandomGeneratorTest, IntRangeExcludesMaxAndReachesEveryValue) {
  struct Case {
    int min, maxExclusive;
    std::set<int> expected;  // empty: too wide to list, check bounds only
  };
  const int lowest = std::numeric_limits<int>::min();
  const int highest = std::numeric_limits<int>::max();
  // An empty or reversed range gives min: 5..5 gives 5 and 7..3 gives 7. From lowest to highest
  // the span is 2^32 - 1, which does not fit in an int.
  const Case cases[] = {
      {0, 6, {0, 1, 2, 3, 4, 5}},
      {-10, -7, {-10, -9, -8}},
      {-2, 2, {-2, -1, 0, 1}},
      {0, 1, {0}},
      {5, 5, {5}},
      {7, 3, {7}},
      {lowest, highest, {}},
      {lowest, lowest + 2, {lowest, lowest + 1}},
  };
  RandomGenerator random(11);
  for (const auto& [min, maxExclusive, expected] : cases) {
    SCOPED_TRACE(testing::Message() << min << " .. " << maxExclusive);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
      const int value = random.Range(min, maxExclusive);
      // With an empty or reversed range the result is min, which is not below maxExclusive, so the
      // expected set does the checking there.
      if (maxExclusive > min) {
        ASSERT_GE(value, min);
        ASSERT_LT(value, maxExclusive);
      }
      seen.insert(value);
    }
    if (!expected.empty()) {
      EXPECT_EQ(seen, expected);
    }
  }
}

TEST(RandomGeneratorTest, IntRangeHasNoModuloBias) {
  // With a span of 3 * 2^30, plain modulo would put half of all draws in the lowest third.
  const int lowest = std::numeric_limits<int>::min();
  // 64 bits wide because 3 * 2^30 overflows an int; the sum lowest + 3 * 2^30 is 2^30 and fits
  // again.
  const int64_t third = int64_t{1} << 30;
  RandomGenerator random(13);
  const int draws = 3000;
  int inLowestThird = 0;
  for (int i = 0; i < draws; ++i) {
    if (random.Range(lowest, static_cast<int>(lowest + 3 * third)) < lowest + third) ++inLowestThird;
  }
  // The standard deviation of this share is about 0.009, so 0.04 leaves ample room, while the one
  // half that plain modulo gives is far outside.
  EXPECT_NEAR(inLowestThird / double(draws), 1.0 / 3.0, 0.04);
}

TEST(RandomGeneratorTest, InsideUnitSphereFillsTheBall) {
  RandomGenerator random(3);
  std::array<int, 8> octants{};
  glm::vec3 sum{0.0f};
  float longest = 0.0f;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const glm::vec3 point = random.InsideUnitSphere();
    ASSERT_LE(Length(point), 1.0f);
    ++octants[Octant(point)];
    sum += point;
    longest = std::max(longest, Length(point));
  }
  // 4000 draws make 500 per octant; the floor is 500 * 3 / 4 = 375.
  for (int count : octants) EXPECT_GT(count, draws / 8 * 3 / 4);  // each near an eighth
  EXPECT_LT(Length(sum / float(draws)), 0.05f);
  // In an even ball about 14% of the volume lies beyond radius 0.95, so points bunched towards the
  // centre fail here.
  EXPECT_GT(longest, 0.95f);
}

TEST(RandomGeneratorTest, InsideUnitCircleFillsTheDisc) {
  RandomGenerator random(4);
  std::array<int, 4> quadrants{};
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const glm::vec2 point = random.InsideUnitCircle();
    ASSERT_LE(point.x * point.x + point.y * point.y, 1.0f);
    // The same bit scheme as Octant, without z.
    ++quadrants[(point.x < 0 ? 1 : 0) + (point.y < 0 ? 2 : 0)];
  }
  for (int count : quadrants) EXPECT_GT(count, draws / 4 * 3 / 4);
}

TEST(RandomGeneratorTest, OnUnitSphereHasLengthOneInEveryDirection) {
  RandomGenerator random(5);
  std::array<int, 8> octants{};
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const glm::vec3 point = random.OnUnitSphere();
    ASSERT_NEAR(Length(point), 1.0f, 1e-5f);
    ++octants[Octant(point)];
  }
  for (int count : octants) EXPECT_GT(count, draws / 8 * 3 / 4);
}

}  // namespace
}  // namespace vantle
