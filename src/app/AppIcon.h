#pragma once
// The game's desktop icon: the player's own star banner, in the player's blue, painted by the
// sprite painter at any size (the desktop wants 64 to 512 pixels).

#include <string>

#include "platform/render/gl/Sprites.h"

namespace vantle {

constexpr int kMinIconSize = 16;
constexpr int kMaxIconSize = 1024;

// Premultiplied, rows from the bottom up, as every sprite.
SpriteImage PaintAppIcon(int size);

// Writes the icon as a PNG of `size` pixels square (straight alpha, rows from the top); false
// when the file could not be written, which is logged with the path.
bool WriteAppIcon(int size, const std::string& path);

}  // namespace vantle
