#pragma once
// FontAtlas: glyphs of a TrueType font (stb_truetype) rendered once into a single-channel
// texture, and the layout of a line of text as quads on it. Shared by interface labels and
// labels placed in the world. An atlas made for measuring only (LoadMetrics) lays out the
// very same quads without a GL context and has no texture.

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl/GlObjects.h"

namespace vantle {

// One glyph of a laid-out line: where it goes (pixels at the requested size, y up, the
// origin at the start of the baseline) and where it lies in the atlas texture (0..1).
// uvMin is the texture coordinate of the corner `min` (bottom-left), uvMax that of `max`.
struct GlyphQuad {
  glm::vec2 min, max;
  glm::vec2 uvMin, uvMax;
};

class FontAtlas {
  struct Glyphs;

 public:
  // Needs a current GL context. nullptr (logged) when the font file cannot be read.
  // `bakePixelHeight` is the size the glyphs are rendered at; other sizes scale it.
  static std::unique_ptr<FontAtlas> Load(const std::string& ttfPath, float bakePixelHeight = 64);
  // The game's font: DejaVu Sans Bold from fonts-dejavu-core.
  static std::unique_ptr<FontAtlas> LoadDefault();
  // As Load and LoadDefault, without uploading the texture: needs no GL context, measures and
  // lays out exactly as the drawn atlas does (headless checks of where text goes).
  static std::unique_ptr<FontAtlas> LoadMetrics(const std::string& ttfPath, float bakePixelHeight = 64);
  static std::unique_ptr<FontAtlas> LoadDefaultMetrics();
  // Made by the loaders, which alone can build the glyphs; no texture: measuring only.
  FontAtlas(std::unique_ptr<Glyphs> glyphs, std::optional<GlTexture> texture);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Lays out one line of UTF-8 text at `pixelSize` (the font's height from descender to
  // ascender, in pixels); `width` receives its advance width. Characters the atlas lacks
  // (ASCII, Latin-1 and a few symbols such as × ★ ✓ are in it) and malformed UTF-8 are
  // drawn as '?'. Blanks advance the pen without a quad.
  std::vector<GlyphQuad> Layout(const std::string& text, float pixelSize, float& width) const;
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;  // negative: below the baseline
  float LineHeight(float pixelSize) const;
  // GL_R8 coverage texture; sample .r as alpha. 0 for an atlas made by LoadMetrics.
  GLuint texture() const { return texture_ ? texture_->name() : 0; }

 private:
  static std::unique_ptr<FontAtlas> Make(const std::string& ttfPath, float bakePixelHeight, bool upload);

  std::unique_ptr<Glyphs> glyphs_;
  std::optional<GlTexture> texture_;
};

}  // namespace vantle
