// The battlefield framed on every screen shape: the bot plays a level to its end at each
// shape, and every frame the view holds the field (ground past it is at most 3 % of the
// screen), and the world labels as drawn overlap neither each other nor the interface, nor
// are they cut by the screen's edge. Level 1 is a narrow field; level 4 a wider one with a
// waist of rocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "flow/GameFixture.h"
#include "gameplay/CameraFraming.h"
#include "platform/objects/Clock.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/LabelPlacement.h"
#include "platform/store/Preferences.h"

namespace vantle::testing {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {
    {"phone 9:16", 540, 960},    {"phone 9:19.5", 1080, 2340},  {"tablet 3:4", 768, 1024},
    {"desktop 16:9", 1280, 720}, {"phone landscape", 844, 390},
};

// The share of the screen whose view of the ground lies past the field, on a grid of rays
// through the main camera; a ray that meets no ground counts as past it.
float ShareBeyondField(const Camera& camera, const FieldRect& field) {
  constexpr int kColumns = 27, kRows = 48;
  int beyond = 0;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const Ray ray = camera.ViewportPointToRay({(column + 0.5f) / kColumns, (row + 0.5f) / kRows});
      if (ray.direction.y >= 0) {
        ++beyond;
        continue;
      }
      const glm::vec3 at = ray.GetPoint(-ray.origin.y / ray.direction.y);
      if (at.x < field.min.x || at.x > field.max.x || at.z < field.min.y || at.z > field.max.y) ++beyond;
    }
  return static_cast<float>(beyond) / (kColumns * kRows);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// What is wrong with this frame's world labels, or nothing; `drawn` learns how many show.
std::string LabelFault(Engine& engine, const FontAtlas& font, const Camera& camera, size_t& drawn) {
  const Rect screen{glm::vec2(0), engine.screen().size()};
  const InterfaceCover cover = InterfaceCover::Of(engine);
  const std::vector<PlacedLabel> labels = PlaceSceneLabels(engine, font, camera);
  drawn = std::max(drawn, labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const PlacedLabel& label = labels[i];
    if (label.alpha <= 0) continue;
    const std::string name = "'" + label.label->text + "'";
    if (label.screen.min.x < screen.min.x || label.screen.min.y < screen.min.y ||
        label.screen.max.x > screen.max.x || label.screen.max.y > screen.max.y)
      return name + " is cut by the screen's edge";
    if (cover.Covers(label.screen)) return name + " lies under the interface";
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (labels[j].alpha > 0 && Overlap(label.screen, labels[j].screen))
        return name + " overlaps '" + labels[j].label->text + "'";
  }
  return {};
}

// The worst frame of one level played to its end, and the first label fault.
struct Worst {
  float beyond = 0;
  double at = 0;
  std::string labels;
  size_t drawn = 0;  // the most labels drawn in a frame: the check saw labels at all
};

// A battle of the play order (its counter) and the bot's profile that plays it: level 1 by a
// newcomer, who wanders more than the expert, who wins it in seconds.
struct Battle {
  int level;
  const char* scene;
  AutoplayProfile profile;
};

class FramingRun : public ::testing::TestWithParam<Battle> {};

TEST_P(FramingRun, TheViewHoldsTheFieldAndLabelsNeverCollideInEveryFrameOnEveryScreenShape) {
  const int level = GetParam().level;
  const std::unique_ptr<FontAtlas> font = FontAtlas::LoadDefaultMetrics();
  ASSERT_TRUE(font);
  for (const Shape& shape : kShapes) {
    GameFixture game;
    game.engine.screen().width = shape.width;
    game.engine.screen().height = shape.height;
    game.engine.random().Seed(5);
    Preferences::SetInt("Level", level);
    Autoplay bot(GetParam().profile);
    game.ReachMenu();
    ASSERT_EQ(game.ActiveScene(), GetParam().scene);
    Worst worst;
    const double start = Time::time();
    while (game.Level() == level && Time::time() - start < 5 * 60) {
      Input::BeginFrame();
      bot.Step();
      game.engine.Frame(1.0 / 60);
      const CameraFraming* framing = FindFirst<CameraFraming>();
      const Camera* camera = Camera::main();
      if (!framing || !camera || !framing->field().valid()) continue;
      const float beyond = ShareBeyondField(*camera, framing->field());
      if (beyond > worst.beyond) worst.beyond = beyond, worst.at = Time::time() - start;
      if (worst.labels.empty())
        if (std::string fault = LabelFault(game.engine, *font, *camera, worst.drawn); !fault.empty())
          worst.labels = fault + " at " + std::to_string(Time::time() - start) + " s";
    }
    EXPECT_EQ(game.Level(), level + 1) << shape.name << ": the bot did not win";
    EXPECT_LE(worst.beyond, 0.03f) << shape.name << ": " << worst.beyond * 100 << " % past the field at "
                                   << worst.at << " s";
    EXPECT_EQ(worst.labels, "") << shape.name;
    EXPECT_GT(worst.drawn, 2u) << shape.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Battles, FramingRun,
                         ::testing::Values(Battle{0, "Level-1", AutoplayProfile::Newcomer},
                                           Battle{4, "Level-4", AutoplayProfile::Expert}),
                         [](const auto& info) { return "Level" + std::string(info.param.scene).substr(6); });

}  // namespace
}  // namespace vantle::testing
