// The generated pictures: the emblems differ in the pattern of their dark and light pixels, not
// only in the tint they are drawn with, and a loading screen can prepare them all ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/objects/Log.h"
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

// A loading screen prepares the pictures one at a time: each call makes one that is not
// there yet (skipping those already drawn), every listed id paints, and the prepared sprite
// is the one drawing then gets, not the white stand-in of an unknown id.
TEST(Sprites, LoadNextPreparesEveryListedPictureOnceAndSkipsThoseAlreadyLoaded) {
  GlFixture gl(64, 64);
  if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
  const LogCapture log;
  const std::vector<std::string> ids = SpriteIds();
  ASSERT_FALSE(ids.empty());
  SpriteSet sprites;
  const GLuint coin = sprites.Get("coin").texture;  // drawn before the loading screen reached it
  size_t made = 0;
  while (sprites.LoadNext()) ++made;
  EXPECT_EQ(made, ids.size() - 1);
  EXPECT_FALSE(sprites.LoadNext());
  EXPECT_EQ(sprites.Get("coin").texture, coin);
  for (const std::string& id : ids) {
    EXPECT_TRUE(GenerateSprite(id)) << id;
    EXPECT_NE(sprites.Get(id).texture, sprites.White().texture) << id;
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace vantle::testing
