// A level's look over the world's light: applied while its level is loaded, the world's own
// back once it goes, whatever other levels come and go around it. The point lamp listed before
// the sun is never the one changed.
#include <gtest/gtest.h>

#include <string>

#include "SceneText.h"
#include "effects/EffectsTypes.h"
#include "effects/LevelLook.h"
#include "platform/EngineRegistration.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace vantle::testing {
namespace {

// What the world shows: the sun, its ambient light and the sky.
struct Look {
  Color sun;
  float sunIntensity;
  Color ambient;
  float ambientIntensity;
  Color sky;
  // Floats compare exactly here, with no tolerance, so a look has to survive the trip through the
  // scene text and come back as the same values.
  friend bool operator==(const Look&, const Look&) = default;
};

std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// GoogleTest finds this when a Look comparison fails; without it the message would show only raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Look& look) {
  return out << "sun " << look.sun << " x" << look.sunIntensity << ", ambient " << look.ambient << " x"
             << look.ambientIntensity << ", sky " << look.sky;
}

// Shifts out one byte per channel and scales it to 0..1: 0xFF9050 gives 1, 144/255 and 80/255,
// with alpha fixed at 1.
constexpr Color Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

const Look kWorld{Hex(0xFFF4E0), 1, Hex(0xB8D4F0), 0.55f, Hex(0x8FC9F0)};
// This look and the night one differ from the world's and from each other in all five values, so a
// value not applied or not given back fails a comparison.
const Look kDusk{Hex(0xFF9050), 1.4f, Hex(0x806070), 0.4f, Hex(0x603048)};
const Look kNight{Hex(0x8090FF), 0.3f, Hex(0x202840), 0.8f, Hex(0x101020)};

// The reverse of Hex for channels in 0..1. The cast truncates, so the added half keeps a product
// such as 143.99999 at 144 instead of dropping it to 143.
std::string HexText(const Color& c) {
  // Room for the hash sign, six digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
  return text;
}

// A level scene: some ground, and a look when one is given.
std::string LevelText(const Look* look) {
  std::string components;
  // With a null look the "Look" object is still created, only without its component.
  if (look)
    components = R"(, "components": [{ "type": "LevelLook", "fields": { "sunColor": ")" + HexText(look->sun) +
                 R"(", "sunIntensity": )" + std::to_string(look->sunIntensity) + R"(, "ambientColor": ")" +
                 HexText(look->ambient) + R"(", "ambientIntensity": )" +
                 std::to_string(look->ambientIntensity) + R"(, "skyColor": ")" + HexText(look->sky) +
                 R"(" } }])";
  return R"({ "objects": [{ "name": "Ground" }, { "name": "Look")" + components + "}] }";
}

struct LookFixture {
  Engine engine;
  ContentLibrary library{engine, "content"};

  LookFixture() {
    RegisterEngineTypes();
    RegisterEffectsTypes();
    // The load is only asked for here; the frame below lets it finish, which the check after it
    // confirms.
    AsyncOperation world = LoadSceneText(engine, library, "World",
                                         ReadText("tests/effects/content/LookWorld.json"), "LookWorld.json");
    Step();
    EXPECT_TRUE(world.isDone() && !world.failed());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  // Asks for the level's load; it arrives with the next frame.
  void Load(const std::string& name, const Look* look) {
    // Additive, so the world and the levels already there stay loaded beside the new one.
    LoadSceneText(engine, library, name, LevelText(look), name + ".json", LoadSceneMode::Additive);
  }
  void Unload(const std::string& name) {
    engine.scenes().UnloadSceneAsync(engine.scenes().GetSceneByName(name));
  }

  Light& Sun() {
    return *RootNamed(engine.scenes().GetSceneByName("World"), "Directional Light")->GetComponent<Light>();
  }
  Light& Lamp() { return *RootNamed(engine.scenes().GetSceneByName("World"), "Lamp")->GetComponent<Light>(); }
  // Gathers the look from two places: light and ambient from the sun, the sky from the main
  // camera's background.
  Look Shown() {
    const Light& sun = Sun();
    return {sun.color, sun.intensity, sun.ambientColor, sun.ambientIntensity,
            Camera::main()->backgroundColor};
  }
};

TEST(LevelLook, ShowsWhileItsLevelIsLoadedAndGivesTheWorldItsOwnLookBack) {
  LookFixture f;
  // An assertion that ends the test, since the later comparisons mean nothing if the world does
  // not start out as kWorld.
  ASSERT_EQ(f.Shown(), kWorld);
  f.Load("Dusk", &kDusk);
  f.Step();
  EXPECT_EQ(f.Shown(), kDusk);
  EXPECT_EQ(f.Lamp().color, Hex(0xFF0000));  // only the sun takes the look
  EXPECT_EQ(f.Lamp().intensity, 2);
  f.Unload("Dusk");
  f.Step();
  EXPECT_EQ(f.Shown(), kWorld);
}

// Unloading the older of two overlapping levels must leave the newer look showing. When Night goes
// after Dusk, the world's look must return, not the Dusk one that was showing when Night arrived.
TEST(LevelLook, EachLevelInTurnShowsItsOwnLookOrTheWorlds) {
  enum class Order { GoneFirst, AskedTogether, Overlapping };
  struct Case {
    const char* what;
    Order order;
  };
  const Case cases[] = {
      {"the old level is gone before the next is asked for", Order::GoneFirst},
      {"both asked for at once: the next arrives before the old one is torn down", Order::AskedTogether},
      {"the next arrives while the old one is still there", Order::Overlapping},
  };
  struct Level {
    const char* name;
    const Look* look;
    // The look expected once the previous level is gone; for a level without its own, that is the
    // world's.
    const Look& shown;
  };
  const Level levels[] = {{"Dusk", &kDusk, kDusk},
                          {"Night", &kNight, kNight},
                          {"Plain", nullptr, kWorld},
                          {"Dusk again", &kDusk, kDusk},
                          {"Plain again", nullptr, kWorld}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each order, so no level or look carries over from the case before.
    LookFixture f;
    std::string previous;
    Look before = kWorld;
    for (const Level& level : levels) {
      SCOPED_TRACE(level.name);
      if (!previous.empty() && c.order != Order::Overlapping) {
        f.Unload(previous);
        // This frame completes the unload before the next load is asked for. Without it, as in
        // AskedTogether, both requests wait for the same frame.
        if (c.order == Order::GoneFirst) f.Step();
      }
      f.Load(level.name, level.look);
      f.Step();
      if (!previous.empty() && c.order == Order::Overlapping) {
        // Both levels are loaded here: Night over Dusk shows Night at once, while Plain over Night
        // still shows Night until the unload below.
        EXPECT_EQ(f.Shown(), level.look ? *level.look : before);  // one without a look changes nothing yet
        f.Unload(previous);
        f.Step();
      }
      EXPECT_EQ(f.Shown(), level.shown);
      previous = level.name;
      before = level.shown;
    }
    f.Unload(previous);
    f.Step();
    EXPECT_EQ(f.Shown(), kWorld);
  }
}

// The opposite order to the overlapping case above: the newer level leaves first, so the look
// beneath it has to return before the world's does.
TEST(LevelLook, AnOlderLookShowsAgainWhenTheOneOverItGoesFirst) {
  LookFixture f;
  f.Load("Dusk", &kDusk);
  f.Step();
  f.Load("Night", &kNight);
  f.Step();
  EXPECT_EQ(f.Shown(), kNight);
  f.Unload("Night");
  f.Step();
  EXPECT_EQ(f.Shown(), kDusk);
  f.Unload("Dusk");
  f.Step();
  EXPECT_EQ(f.Shown(), kWorld);
}

}  // namespace
}  // namespace vantle::testing
