#pragma once
// A level built in code for the carrying tests: the game data with a brick arc (up 2 units at
// mid-flight, back to the ground at the end) and half a second of flight, and makers of
// bricks, backpacks, houses, their trigger volumes and a player's leader. Stepped at 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "ObjectTree.h"
#include "carrying/Backpack.h"
#include "carrying/Brick.h"
#include "carrying/CarryingTypes.h"
#include "carrying/House.h"
#include "carrying/HouseTrigger.h"
#include "carrying/ItemTrigger.h"
#include "core/DataManager.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Engine.h"
#include "platform/physics/Collider.h"

namespace vantle::testing {

// The player's leader without its own steps: it stands where it is put.
class StillLeader : public MyPlayer {
 public:
  void OnStart() override {}
  void OnUpdate() override {}
};

// Counts the calls of the event it listens to.
class CallCounter : public Component {
 public:
  void Note() { ++calls; }
  int calls = 0;
};

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what = "") {
  EXPECT_LT(glm::distance(actual, expected), 1e-4f)
      << what << ": " << actual.x << " " << actual.y << " " << actual.z << " wanted " << expected.x << " "
      << expected.y << " " << expected.z;
}

struct CarryWorld {
  static constexpr float kTravelTime = 0.5f;
  static constexpr float kArc = 2;

  Engine engine;
  std::shared_ptr<GameData> data = std::make_shared<GameData>();

  CarryWorld() {
    RegisterCarryingTypes();
    auto tuning = std::make_shared<GameplayData>();
    tuning->curve = AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
    tuning->maxY = kArc;
    tuning->travelTime = kTravelTime;
    data->gameplayData = tuning;
    CreateObject("Data").AddComponent<DataManager>()._gameData = data;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }

  Brick& MakeBrick(glm::vec3 at) {
    GameObject& object = CreateObject("Brick");
    object.transform().SetPosition(at);
    return object.AddComponent<Brick>();
  }

  // A brick lying in its own pick-up volume.
  Brick& MakeLooseBrick(glm::vec3 at) {
    Brick& brick = MakeBrick(at);
    GameObject& volume = Child("Pick-up", brick.gameObject());
    volume.AddComponent<SphereCollider>().isTrigger = true;
    volume.AddComponent<ItemTrigger>().brick = Ref<Brick>(brick);
    return brick;
  }

  // A backpack at `at` whose `slots` markers stand in a row 0.5 apart on a parent turned by
  // `tilt` (degrees) and lifted 1 above it.
  Backpack& MakeBackpack(GameObject& holder, int slots, float heightOffset = 0.3f,
                         glm::vec3 tilt = {0, 0, 0}) {
    GameObject& object = Child("Backpack", holder);
    GameObject& parent = Child("Slots", object);
    parent.transform().SetLocalPosition({0, 1, 0});
    parent.transform().SetLocalEulerAngles(tilt);
    for (int i = 0; i < slots; ++i) {
      GameObject& marker = Child("Slot " + std::to_string(i), parent);
      marker.transform().SetLocalPosition({0.5f * static_cast<float>(i), 0, 0});
      marker.transform().SetLocalEulerAngles({0, 10.0f * static_cast<float>(i), 0});
    }
    Backpack& backpack = object.AddComponent<Backpack>();
    backpack.positionsParent = Ref<Transform>(parent.transform());
    backpack.heightOffset = heightOffset;
    return backpack;
  }
  Backpack& MakeBackpack(int slots, float heightOffset = 0.3f, glm::vec3 tilt = {0, 0, 0}) {
    return MakeBackpack(CreateObject("Holder"), slots, heightOffset, tilt);
  }

  // A house at `at` with `places` markers a unit apart along x, each turned a quarter more.
  House& MakeHouse(glm::vec3 at, int places) {
    GameObject& object = CreateObject("House");
    object.transform().SetPosition(at);
    GameObject& parent = Child("Places", object);
    for (int i = 0; i < places; ++i) {
      GameObject& marker = Child("Place " + std::to_string(i), parent);
      marker.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      marker.transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
    }
    House& house = object.AddComponent<House>();
    house.positionsParent = Ref<Transform>(parent.transform());
    return house;
  }

  // The unloading volume by `house`: a box of `size` round it.
  HouseTrigger& AddHouseTrigger(House& house, float interval, float size = 4) {
    GameObject& volume = Child("Unloading", house.gameObject());
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {size, 2, size};
    HouseTrigger& trigger = volume.AddComponent<HouseTrigger>();
    trigger.house = Ref<House>(house);
    trigger.interval = interval;
    return trigger;
  }

  // The player's leader, tagged "Player" with a solid body, a backpack on its back.
  StillLeader& MakeLeader(glm::vec3 at, int slots = 4, const std::string& tag = "Player") {
    GameObject& object = CreateObject("Leader");
    object.SetTag(tag);
    object.transform().SetPosition(at);
    object.AddComponent<CapsuleCollider>().radius = 0.4f;
    StillLeader& leader = object.AddComponent<StillLeader>();
    if (slots > 0) MakeBackpack(object, slots);
    return leader;
  }

  // Sends `brick` onto `backpack` and steps until it has landed; the frames it took.
  int Carry(Brick& brick, Backpack& backpack, int most = 600) {
    bool landed = false;
    brick.SendToBackpack(backpack, [&landed](Brick&) { landed = true; });
    int frames = 0;
    while (!landed && frames < most) {
      Step();
      ++frames;
    }
    return frames;
  }
};

}  // namespace vantle::testing
