// Persistent integers, configuration assets and the small helpers.
#include <gtest/gtest.h>

#include <limits>

#include "Recorder.h"
#include "core/ConfigAssets.h"
#include "core/CoreTypes.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/PersistentInt.h"
#include "core/VectorExtensions.h"
#include "platform/EngineRegistration.h"
#include "platform/content/ContentLibrary.h"
#include "platform/motion/Animator.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

// Exercises integers kept in the preference store, configuration loaded from asset files, and the
// vector and animator helpers. The integer tests work from both ends: they put a value in through
// Preferences and read it through PersistentInt, or write through PersistentInt and look at the
// store. That keeps the cached value apart from the stored one, which is where the two can differ.
// Apart from the plain vector arithmetic, the tests build an Engine before they touch the store,
// assets or objects.
TEST(PersistentInt, AnAbsentKeyReadsItsDefaultAndWritesNothing) {
  struct Case {
    const char* key;
    int32_t fallback;
  };
  // A fallback of 0 alone could not be told from a plain zeroed value, so 225 is tried as well.
  for (const Case& c : {Case{"Level", 0}, Case{"COINS", 225}}) {
    Engine engine;
    PersistentInt value(c.key, c.fallback);
    EXPECT_EQ(value.Value(), c.fallback) << c.key;
    // A default copied into the store by a read would hide any later change of that default.
    EXPECT_FALSE(Preferences::HasKey(c.key)) << c.key;
  }
}

TEST(PersistentInt, ReadsOnceThenKeepsItsCacheAndWritesThrough) {
  Engine engine;
  Preferences::SetInt("COINS", 300);
  PersistentInt coins("COINS", 225);
  EXPECT_EQ(coins.Value(), 300);
  Preferences::SetInt("COINS", 999);  // changed behind its back
  EXPECT_EQ(coins.Value(), 300);

  coins.SetValue(410);
  EXPECT_EQ(Preferences::GetInt("COINS"), 410);
  EXPECT_EQ(coins.Value(), 410);
  // The key holds 410 by now, so this object starts beside a stored value it has not read yet.
  PersistentInt fresh("COINS", 225);
  fresh.SetValue(5);
  EXPECT_FALSE(fresh.initialized);  // a write does not count as the first read
  // This is the first read. It finds 5 and not 410 because SetValue has already written through to
  // the store.
  EXPECT_EQ(fresh.Value(), 5);
}

// The store is outside input: a value the game cannot count or show is brought into range.
TEST(PersistentInt, AStoredValueOutsideItsRangeIsBroughtToTheNearerEndAndLogged) {
  struct Case {
    int32_t stored;
    int32_t read;
  };
  // With a range of 0..99, 100 and -1 lie one step outside and the int32_t limits as far out as
  // possible. 42 passes unchanged and must log nothing.
  for (const Case& c : {Case{std::numeric_limits<int32_t>::max(), 99}, Case{100, 99}, Case{-1, 0},
                        Case{std::numeric_limits<int32_t>::min(), 0}, Case{42, 42}}) {
    Engine engine;
    Preferences::SetInt("Level", c.stored);
    LogCapture log;
    PersistentInt level("Level", 0, 0, 99);
    EXPECT_EQ(level.Value(), c.read) << c.stored;
    EXPECT_EQ(log.ErrorCount(), c.read == c.stored ? 0 : 1) << c.stored;
    if (c.read != c.stored)
      EXPECT_TRUE(log.HasError("The stored Level of " + std::to_string(c.stored) +
                               " is outside 0..99; using " + std::to_string(c.read)));
    EXPECT_EQ(Preferences::GetInt("Level"), c.stored);  // reading writes nothing
  }
}

TEST(PersistentInt, AStoredTextReadsAsTheDefaultAndIsLogged) {
  {
    Engine engine;
    Preferences::SetString("COINS", "abc");
    LogCapture log;
    PersistentInt coins("COINS", 225, 0, 99999);
    // The result is the default, 225, and not the lower bound 0 that a text taken for zero would
    // give.
    EXPECT_EQ(coins.Value(), 225);
    EXPECT_TRUE(log.HasError("The stored COINS is not a number; using 225"));
  }
  // A stored 0 or 1 is a number like any other.
  for (int32_t stored : {0, 1}) {
    Engine engine;
    // Both values differ from the default of 225, so a wrong fallback would show.
    Preferences::SetInt("COINS", stored);
    LogCapture quiet;
    EXPECT_EQ(PersistentInt("COINS", 225, 0, 99999).Value(), stored);
    EXPECT_EQ(quiet.ErrorCount(), 0);
  }
}

TEST(PersistentInt, WritesAreKeptInTheRange) {
  Engine engine;
  PersistentInt level("Level", 0, 0, 99);
  // The limit applies before the store is written: 150 arrives there as 99, and -3 as 0.
  level.SetValue(150);
  EXPECT_EQ(level.Value(), 99);
  EXPECT_EQ(Preferences::GetInt("Level"), 99);
  level.SetValue(-3);
  EXPECT_EQ(Preferences::GetInt("Level"), 0);
}

const char* const kConfigContent = "tests/core/content";

TEST(Configuration, GameDataLoadsFromAssetFilesAndAMissingColourIsAKeyError) {
  // Both registrations come before the load, which has to build GameData and the objects it refers
  // to from files.
  RegisterEngineTypes();
  RegisterCoreTypes();
  Engine engine;
  LogCapture log;
  ContentLibrary library(engine, kConfigContent);
  auto data = library.GetAsset<GameData>("GameData");
  EXPECT_EQ(log.ErrorCount(), 0);
  ASSERT_TRUE(data);
  // The lines below dereference both references, so a null one must end the test here.
  ASSERT_TRUE(data->gameplayData && data->colorConfig);
  EXPECT_FLOAT_EQ(data->gameplayData->sellDelay, 0.15f);
  EXPECT_FLOAT_EQ(data->gameplayData->curve.Evaluate(0.5f), 1);
  const ColorConfiguration& colors = *data->colorConfig;
  EXPECT_EQ(ColorEntry(colors.ColorsConfig, Colors::BLUE)->GetColor("_BaseColor"), Color(0.2f, 0.45f, 1, 1));
  EXPECT_EQ(ColorEntry(colors.TextConfig, Colors::RED), Color(1, 0.3f, 0.3f, 1));
  EXPECT_THROW(ColorEntry(colors.TextConfig, Colors::GREEN), KeyNotFoundError);
}

TEST(Configuration, ADataManagerMadeByALookupHasNoGameData) {
  Engine engine;
  EXPECT_THROW(DataManager::Instance().GetGameData(), MissingReferenceError);
}

TEST(VectorExtensions, Reshape) {
  // Three different components make a swapped axis visible: XOY moves y into the z slot and gives
  // (1, 0, 5), while XOZ gives (1, 0, 2).
  const glm::vec3 v(1, 5, 2);
  EXPECT_EQ(VectorExtensions::IgnoreY(v), glm::vec3(1, 0, 2));
  EXPECT_EQ(VectorExtensions::XOY(v), glm::vec3(1, 0, 5));
  EXPECT_EQ(VectorExtensions::XYO(v), glm::vec3(1, 5, 0));
  EXPECT_EQ(VectorExtensions::XOZ(v), glm::vec3(1, 0, 2));
  EXPECT_EQ(VectorExtensions::Multiply(v, 2, 3, 4), glm::vec3(2, 15, 8));
  EXPECT_EQ(VectorExtensions::Multiply(v, glm::vec3(0, 1, -1)), glm::vec3(0, 5, -2));
}

TEST(ExtensionMethods, ResetParametersLeavesTriggersAlone) {
  Engine engine;
  Animator& animator = CreateObject("figure").AddComponent<Animator>();
  // Velocity defaults to 0.5 and Step to 2, so a reset that only cleared values to zero would
  // fail.
  animator.AddParameter({"Velocity", AnimatorParameterType::Float, 0.5f, 0, false});
  animator.AddParameter({"Lose", AnimatorParameterType::Bool, 0, 0, false});
  animator.AddParameter({"Step", AnimatorParameterType::Int, 0, 2, false});
  animator.AddParameter({"Jump", AnimatorParameterType::Trigger, 0, 0, false});
  animator.SetFloat("Velocity", 3);
  animator.SetBool("Lose", true);
  animator.SetInteger("Step", 7);
  animator.SetTrigger("Jump");
  ExtensionMethods::ResetParameters(animator);
  EXPECT_FLOAT_EQ(animator.GetFloat("Velocity"), 0.5f);
  EXPECT_FALSE(animator.GetBool("Lose"));
  EXPECT_EQ(animator.GetInteger("Step"), 2);
  EXPECT_TRUE(animator.GetTrigger("Jump"));
}

}  // namespace
}  // namespace vantle::testing
