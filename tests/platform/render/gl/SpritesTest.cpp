// The generated pictures that must read without their colour: the emblems differ in the
// pattern of their dark and light pixels, not only in the tint they are drawn with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gl/Sprites.h"

namespace vantle::testing {
namespace {

// Per pixel: whether it is an opaque light one (premultiplied, so light means bright and
// opaque).
std::vector<bool> LightPixels(const SpriteImage& image) {
  std::vector<bool> light(static_cast<size_t>(image.width * image.height));
  for (size_t i = 0; i < light.size(); ++i) light[i] = image.rgba[i * 4] > 160 && image.rgba[i * 4 + 3] > 200;
  return light;
}

TEST(Sprites, TheEmblemsDifferInShapeSoThatNoTeamNeedsItsColourToBeKnown) {
  const std::vector<std::string> ids = {"emblem-ring", "emblem-star", "emblem-triangle", "emblem-diamond",
                                        "emblem-plus"};
  std::vector<std::vector<bool>> patterns;
  for (const std::string& id : ids) {
    const auto image = GenerateSprite(id);
    ASSERT_TRUE(image) << id;
    EXPECT_EQ(image->width, 128);
    patterns.push_back(LightPixels(*image));
  }
  const size_t pixels = patterns[0].size();
  for (size_t a = 0; a < patterns.size(); ++a)
    for (size_t b = a + 1; b < patterns.size(); ++b) {
      size_t differ = 0;
      for (size_t i = 0; i < pixels; ++i) differ += patterns[a][i] != patterns[b][i];
      EXPECT_GT(differ, pixels / 25) << ids[a] << " and " << ids[b] << " look alike";
    }
}

}  // namespace
}  // namespace vantle::testing
