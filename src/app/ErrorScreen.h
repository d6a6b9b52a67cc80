#pragma once
// When a scene the game needs (the world, a level) cannot be built, or a level lacks what
// its kind needs to be played to an end (LevelChecks.h), nothing can be played:
// the app stops the game, logs why, and shows this screen over everything: which scene,
// which file, what is wrong in it, and a way out. It is made in code, not read from a
// file, since the files are what failed.

#include <exception>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace vantle {

class Canvas;

struct LoadFailure {
  std::string scene;
  std::string file;                   // the scene's file; empty when no file was at fault
  std::vector<std::string> problems;  // each "#/json/pointer: what was expected"
};

// The failure as the builder's error tells it: a ContentError brings the file's problems.
// Problems in other files (a template the scene uses) name them from `contentRoot`.
LoadFailure DescribeLoadFailure(const std::string& scene, const std::exception& error,
                                const std::filesystem::path& contentRoot);

// The width of a line of text at a font size, both in canvas units.
using TextWidth = std::function<float(const std::string& text, float fontSize)>;
// A width the game's font (DejaVu Sans Bold) stays within, for when no font is loaded.
float EstimatedTextWidth(const std::string& text, float fontSize);

// `text` in lines no wider than `maxWidth`: broken at spaces, a word too long for a line
// after a '/' or '#' (paths, JSON pointers), else wherever it must.
std::vector<std::string> WrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& width);

// Builds the screen as a canvas above every other; its QUIT button calls `quit`.
Canvas& ShowErrorScreen(const LoadFailure& failure, const TextWidth& width, std::function<void()> quit);
// Scales the screen so that all of it shows on a screen of `screen` pixels, of any shape.
void FitToScreen(Canvas& canvas, glm::vec2 screen);

}  // namespace vantle
