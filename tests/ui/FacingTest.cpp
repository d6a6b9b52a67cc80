// A label facing the camera keeps facing it through whatever turns it or the view, though it
// is turned again only when something changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "ui/LookAtCamera.h"

namespace vantle::testing {
namespace {

// The pointers refer to objects of this fixture's own engine and are good only as long as it
// lives.
struct Fixture {
  Engine engine;
  Transform* camera = nullptr;
  Transform* holder = nullptr;  // what the label hangs from (a leader, a building)
  Transform* label = nullptr;

  Fixture() {
    GameObject& view = engine.CreateObject("Main Camera");
    view.SetTag("MainCamera");
    view.AddComponent<Camera>();
    // The view starts tilted, so a label left unturned would already fail the first check.
    view.transform().SetEulerAngles({52, 0, 0});
    camera = &view.transform();
    holder = &engine.CreateObject("Leader").transform();
    GameObject& sign = engine.CreateObject("Label");
    sign.transform().SetParent(holder, false);
    sign.AddComponent<LookAtCamera>();
    label = &sign.transform();
  }
  void Step() { engine.Frame(1.0 / 60); }
  // Facing means having the same forward direction as the camera, within 1e-5 on each axis, not
  // pointing at its position. A roll about that direction goes unnoticed.
  bool FacesCamera() const { return glm::all(glm::epsilonEqual(label->forward(), camera->forward(), 1e-5f)); }
};

TEST(LookAtCamera, FacesTheCameraAgainAfterAnyTurnOfTheViewOfItsHolderOrItself) {
  struct Case {
    std::string name;
    std::function<void(Fixture&)> turn;
  };
  const std::vector<Case> cases = {
      {"the camera tilts",
       [](Fixture& f) {
         f.camera->SetEulerAngles({30, 0, 0});
       }},
      {"the camera turns round",
       [](Fixture& f) {
         f.camera->SetEulerAngles({52, 90, 0});
       }},
      {"the holder turns",
       [](Fixture& f) {
         f.holder->SetEulerAngles({0, 135, 0});
       }},
      {"the holder moves and turns",
       [](Fixture& f) {
         // The glm quaternion takes radians, so this is a turn of about 57 degrees, while the
         // Euler setters here take degrees.
         f.holder->SetPositionAndRotation({4, 0, -2}, glm::quat(glm::vec3(0, 1, 0)));
       }},
      {"something turns the label",
       [](Fixture& f) {
         // This replaces the whole local rotation. The 45 is only a roll, but the tilt of 52 is
         // lost with it, so the forward direction does change.
         f.label->SetLocalEulerAngles({0, 0, 45});
       }},
      {"the label moves to another holder",
       [](Fixture& f) {
         Transform& other = f.engine.CreateObject("Building").transform();
         other.SetEulerAngles({0, -60, 0});
         f.label->SetParent(&other, false);
       }},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case, so the turns do not add up.
    Fixture f;
    f.Step();
    ASSERT_TRUE(f.FacesCamera()) << c.name << ": before";
    f.Step();  // nothing changed: still facing
    ASSERT_TRUE(f.FacesCamera()) << c.name << ": unchanged";
    c.turn(f);
    // One frame has to be enough for the label to catch up.
    f.Step();
    EXPECT_TRUE(f.FacesCamera()) << c.name;
  }
}

}  // namespace
}  // namespace vantle::testing
