// Emblems painted larger than their sprite: the same figure, only finer. A painter that
// scaled its shapes but not its edges would blur or thin them at 512 pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/gl/Sprites.h"

namespace vantle::testing {
namespace {

// The mean of channel `c` over the `block` x `block` pixels at block (bx, by).
double BlockMean(const SpriteImage& image, int block, int bx, int by, int c) {
  double sum = 0;
  for (int y = by * block; y < (by + 1) * block; ++y)
    for (int x = bx * block; x < (bx + 1) * block; ++x)
      sum += image.rgba[static_cast<size_t>((y * image.width + x) * 4 + c)];
  return sum / (block * block);
}

// Pixels an edge covers only in part: along an edge one pixel soft, they grow with the
// outline's length, that is with the picture's side.
int SoftPixels(const SpriteImage& image) {
  int soft = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) soft += image.rgba[i] > 0 && image.rgba[i] < 255;
  return soft;
}

TEST(EmblemSize, AtTheSpriteSizeItIsTheSpriteAndLargerItIsTheSameFigureFiner) {
  for (const std::string id : {"emblem-star", "emblem-ring", "emblem-plus"}) {
    const SpriteImage sprite = *GenerateSprite(id);
    EXPECT_EQ(GenerateEmblem(id, 128)->rgba, sprite.rgba) << id;
    for (int size : {256, 512}) {
      const SpriteImage big = *GenerateEmblem(id, size);
      ASSERT_EQ(big.width, size);
      ASSERT_EQ(big.height, size);
      const int block = size / 128;
      int off = 0;  // sprite pixels whose block of the big picture differs plainly
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
          for (int c = 0; c < 4; ++c)
            off += std::abs(BlockMean(big, block, x, y, c) -
                            sprite.rgba[static_cast<size_t>((y * 128 + x) * 4 + c)]) > 40;
      // Only edge pixels may differ, where the finer picture resolves what the sprite averages.
      EXPECT_LT(off, 128 * 128 / 50) << id << " at " << size;
      EXPECT_LT(SoftPixels(big), SoftPixels(sprite) * block * 3 / 2)
          << id << " at " << size << ": edges blurred";
    }
  }
}

TEST(EmblemSize, OnlyEmblemsHaveOtherSizes) {
  EXPECT_FALSE(GenerateEmblem("coin", 256));
  EXPECT_FALSE(GenerateEmblem("gear", 256));
  EXPECT_FALSE(GenerateEmblem("emblem-", 256));
}

}  // namespace
}  // namespace vantle::testing
