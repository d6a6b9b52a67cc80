#include "app/AppIcon.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/objects/Log.h"

namespace vantle {

namespace {

// The icon is the banner the player's leader carries over its army, in the same tint
// ("TextConfig" BLUE, #4C8DFF, in content/assets/ColorConfiguration.json).
constexpr float kBlue[3] = {0x4C / 255.0f, 0x8D / 255.0f, 0xFF / 255.0f};

// Premultiplied rows from the bottom up into straight-alpha rows from the top, as PNG has them.
std::vector<unsigned char> ForPng(const SpriteImage& image) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<unsigned char> out(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* from = image.rgba.data() + row * static_cast<size_t>(image.height - 1 - y);
    unsigned char* to = out.data() + row * static_cast<size_t>(y);
    for (size_t i = 0; i < row; i += 4) {
      const int alpha = from[i + 3];
      for (int c = 0; c < 3; ++c)
        to[i + c] = alpha == 0
                        ? 0
                        : static_cast<unsigned char>(std::min(255, (from[i + c] * 255 + alpha / 2) / alpha));
      to[i + 3] = static_cast<unsigned char>(alpha);
    }
  }
  return out;
}

}  // namespace

SpriteImage PaintAppIcon(int size) {
  SpriteImage icon = *GenerateEmblem("emblem-star", size);
  // A tint of premultiplied pixels stays premultiplied: the white banner turns blue, the dark
  // outline and star stay dark.
  for (size_t i = 0; i < icon.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      icon.rgba[i + c] = static_cast<std::uint8_t>(std::lround(icon.rgba[i + c] * kBlue[c]));
  return icon;
}

bool WriteAppIcon(int size, const std::string& path) {
  const SpriteImage icon = PaintAppIcon(size);
  const std::vector<unsigned char> pixels = ForPng(icon);
  if (!stbi_write_png(path.c_str(), icon.width, icon.height, 4, pixels.data(), icon.width * 4)) {
    Log::Error("Icon '{}' could not be written", path);
    return false;
  }
  return true;
}

}  // namespace vantle
