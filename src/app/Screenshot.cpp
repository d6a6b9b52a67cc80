/*
 * Reads the current framebuffer back as RGBA bytes, turns the rows over, makes them opaque and has
 * stb encode them as a PNG; a separate function builds a file name from the local time.
 */
#include "app/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/objects/Log.h"

namespace vantle {

bool WriteScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screenshot '{}': there is nothing drawn to capture", path);
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
  // Alignment 1 packs the rows without padding, whatever was set before; the buffer's size relies
  // on that.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows start at the bottom; a PNG's at the top.
  std::vector<unsigned char> flipped(pixels.size());
  // With a height of 3, output row 0 comes from input row 2, row 1 from 1 and row 2 from 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<long>(row) * (height - 1 - y), row,
                flipped.begin() + static_cast<long>(row) * y);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window is opaque
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    Log::Error("Screenshot '{}' could not be written", path);
    return false;
  }
  Log::Info("Screenshot written to {}", path);
  return true;
}

std::string ScreenshotName() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  // A four-digit year gives 30 characters, which fit the buffer with their terminator.
  std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
  return name;
}

}  // namespace vantle
