// The carrying pieces as a scene file wires them: a house with its places, its unloading
// volume and a loose brick in its pick-up volume; values outside their ranges are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CarryFixture.h"
#include "SceneText.h"
#include "platform/EngineRegistration.h"
#include "platform/content/ContentLibrary.h"

namespace vantle::testing {
namespace {

// Splices an interval and a capacity as raw text into one JSON scene, which LoadScene then loads
// into a CarryWorld while gathering the problems reported. With good values the tests follow the
// references from the loaded components back to their targets; with bad ones they expect a problem
// instead. Since the values go in unquoted, "-1" reaches the loader as a number and not as a
// string.
std::string SceneWith(const std::string& interval, const std::string& capacity) {
  return R"({ "objects": [
    { "name": "House", "id": "house", "transform": { "position": [0, 0, 10] },
      "components": [{ "type": "House", "fields": { "positionsParent": { "object": "places" } } }],
      "children": [
        { "name": "Places", "id": "places", "children": [
          { "name": "A", "transform": { "position": [2, 0, 0] } },
          { "name": "B", "transform": { "position": [-2, 0, 0] } } ] },
        { "name": "Unloading", "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 2, 4] } },
          { "type": "HouseTrigger", "fields": { "house": { "object": "house", "component": "House" },
                                                "interval": )" +
         interval + R"( } } ] } ] },
    { "name": "Brick", "id": "brick", "components": [{ "type": "Brick" }],
      "children": [{ "name": "Pick-up", "components": [
        { "type": "SphereCollider", "fields": { "isTrigger": true } },
        { "type": "ItemTrigger", "fields": { "brick": { "object": "brick", "component": "Brick" } } } ] }] },
    { "name": "Pack", "id": "pack",
      "components": [{ "type": "Backpack", "fields": { "positionsParent": { "object": "slots" },
                                                       "heightOffset": 0.3, "capacity": )" +
         capacity + R"( } }],
      "children": [{ "name": "Slots", "id": "slots", "children": [{ "name": "S0" }, { "name": "S1" }] }] } ] })";
}

// Returns what the loader reported, empty when it found nothing wrong. The carrying types are
// already registered by the CarryWorld passed in; the engine's own, such as the colliders, are
// added here.
std::vector<ContentProblem> LoadScene(CarryWorld& w, const std::string& text) {
  RegisterEngineTypes();
  // The content library has to be attached first, since the load below asks the engine for it.
  SetContent(w.engine, std::make_unique<ContentLibrary>(w.engine, "content"));
  std::vector<ContentProblem> problems;
  // The callback writes into a local of this function, so the report has to arrive before the
  // return.
  LoadSceneText(w.engine, ContentOf(w.engine), "Test", text, "Test.json", LoadSceneMode::Single,
                [&problems](const std::vector<ContentProblem>& found) { problems = found; });
  // Two frames give the load time to finish and the new components time to start before a test
  // looks at them.
  w.Step(2);
  return problems;
}

TEST(CarryingContent, AHouseItsVolumesAndABackpackAreWiredFromTheFile) {
  CarryWorld w;
  // The capacity of 12 is far above the two slot markers, which shows that it is kept as written
  // and not cut down to the number of slots.
  ASSERT_TRUE(LoadScene(w, SceneWith("0.25", "12")).empty());
  const Scene scene = w.engine.scenes().GetActiveScene();
  House& house = *RootNamed(scene, "House")->GetComponent<House>();
  // The places are the children of the object named by `positionsParent`, here A and B.
  ASSERT_EQ(house.positions.size(), 2u);
  // Nothing has been delivered yet, so the next place is the first child in the file's order.
  EXPECT_EQ(house.NextPosition()->gameObject().name(), "A");
  const HouseTrigger& unloading = *house.GetComponentsInChildren<HouseTrigger>().front();
  EXPECT_EQ(unloading.house.Get(), &house);
  EXPECT_FLOAT_EQ(unloading.interval, 0.25f);
  Brick& brick = *RootNamed(scene, "Brick")->GetComponent<Brick>();
  // The volume is a child of the brick it refers to, so the reference must lead back up to that
  // same component.
  EXPECT_EQ(brick.GetComponentsInChildren<ItemTrigger>().front()->brick.Get(), &brick);
  const Backpack& pack = *RootNamed(scene, "Pack")->GetComponent<Backpack>();
  EXPECT_EQ(pack.positions.size(), 2u);
  EXPECT_EQ(pack.capacity, 12);
}

TEST(CarryingContent, ValuesOutsideTheirRangesAreRefused) {
  // Each pair spoils one value and keeps the other good: -1 with 3, then 0.2 with -2. That is why
  // exactly one problem is expected, and a fresh world keeps the two loads apart.
  for (const auto& [interval, capacity] : {std::pair{"-1", "3"}, std::pair{"0.2", "-2"}}) {
    CarryWorld w;
    const std::vector<ContentProblem> problems = LoadScene(w, SceneWith(interval, capacity));
    // Stops the test here when the count is wrong, because the next line reads the first element.
    ASSERT_EQ(problems.size(), 1u) << interval << " " << capacity;
    EXPECT_NE(problems[0].message.find("out of range"), std::string::npos) << problems[0].ToString();
  }
}

}  // namespace
}  // namespace vantle::testing
