#pragma once
// Writes what the current OpenGL framebuffer shows to a PNG file.

#include <string>

namespace vantle {

// True when written; a failure is logged with the path.
bool WriteScreenshot(const std::string& path, int width, int height);

// A fresh file name for a screenshot taken while playing: "screenshot-YYYYMMDD-HHMMSS.png".
std::string ScreenshotName();

}  // namespace vantle
