// FontAtlas: glyph layout of a line, sizes, metrics and the fallback for missing characters.
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "platform/render/gl/FontAtlas.h"

namespace vantle::testing {
namespace {

// Lays out text with the default font and checks the quads, widths and metrics that come back; no
// pixels are read. A test builds the fixture, which loads a font only if the offscreen context is
// ready, and then runs the skip macro before it touches the font. The font is declared after the
// context, so it is destroyed first.
struct FontFixture {
  GlFixture gl{64, 64};
  std::unique_ptr<FontAtlas> font = gl.ready() ? FontAtlas::LoadDefault() : nullptr;
};

// A macro because GTEST_SKIP and ASSERT_NE return from the function they stand in; inside a helper
// they would leave the test running with a null font.
#define SKIP_WITHOUT_FONT(f)                                      \
  if (!(f).gl.ready()) GTEST_SKIP() << "no offscreen GL context"; \
  ASSERT_NE((f).font, nullptr)

std::vector<GlyphQuad> Lay(const FontAtlas& font, const std::string& text, float size = 48) {
  float width = 0;
  return font.Layout(text, size, width);
}

float WidthOf(const FontAtlas& font, const std::string& text, float size) {
  float width = 0;
  font.Layout(text, size, width);
  return width;
}

TEST(FontAtlas, LaysOutOneQuadPerVisibleGlyphLeftToRight) {
  FontFixture f;
  SKIP_WITHOUT_FONT(f);
  float width = 0;
  const std::vector<GlyphQuad> quads = f.font->Layout("LEVEL 1", 48, width);
  // Seven characters give six quads: 0 to 4 are the letters of "LEVEL", and 5 is the "1" because
  // the space takes no index.
  ASSERT_EQ(quads.size(), 6u) << "the space has no quad";
  for (size_t i = 0; i < quads.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(quads[i].min.x, quads[i].max.x);
    EXPECT_LT(quads[i].min.y, quads[i].max.y);
    EXPECT_GE(quads[i].min.x, -1.0f);
    EXPECT_LE(quads[i].max.x, width + 1);
    for (glm::vec2 uv : {quads[i].uvMin, quads[i].uvMax}) {
      EXPECT_GE(uv.x, 0);
      EXPECT_LE(uv.x, 1);
      EXPECT_GE(uv.y, 0);
      EXPECT_LE(uv.y, 1);
    }
    if (i > 0) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
  }
  // The space between "LEVEL" and "1" leaves a gap wider than the one between letters.
  EXPECT_GT(quads[5].min.x - quads[4].max.x, quads[4].min.x - quads[3].max.x);
}

TEST(FontAtlas, QuadsRunUpFromTheBaselineWithTheTextureTopAtTheTop) {
  FontFixture f;
  SKIP_WITHOUT_FONT(f);
  const GlyphQuad capital = Lay(*f.font, "H").at(0);
  EXPECT_NEAR(capital.min.y, 0, 2) << "a capital stands on the baseline";
  EXPECT_GT(capital.max.y, 48 * 0.5f);
  EXPECT_LE(capital.max.y, f.font->Ascent(48) + 1);
  // The atlas is stored from its first row down: a glyph's top lies at the smaller v.
  EXPECT_LT(capital.uvMax.y, capital.uvMin.y);
  // At size 48 the "g" has to reach more than 4.8 below the baseline.
  EXPECT_LT(Lay(*f.font, "g").at(0).min.y, -48 * 0.1f) << "a descender reaches below the baseline";
}

TEST(FontAtlas, WidthAndMetricsScaleWithTheSize) {
  FontFixture f;
  SKIP_WITHOUT_FONT(f);
  float previous = 0;
  // The sizes must stay in rising order, since each width is compared with the one before.
  for (float size : {12.0f, 24.0f, 48.0f, 96.0f, 160.0f}) {
    SCOPED_TRACE(size);
    const float width = WidthOf(*f.font, "TAP TO PLAY", size);
    EXPECT_GT(width, previous);
    // The tolerance is per unit of size: at 160 the width may be off by 3.2, at 12 by only 0.24.
    EXPECT_NEAR(width / size, WidthOf(*f.font, "TAP TO PLAY", 48) / 48, 0.02f) << "proportional to the size";
    previous = width;
    EXPECT_GT(f.font->Ascent(size), 0);
    EXPECT_LT(f.font->Descent(size), 0);
    // Descent is negative, so the subtraction adds both extents.
    EXPECT_NEAR(f.font->Ascent(size) - f.font->Descent(size), size, size * 0.01f);
    EXPECT_GE(f.font->LineHeight(size), size - 0.01f);
  }
}

TEST(FontAtlas, MissingCharactersAndBrokenUtf8DrawAsAQuestionMark) {
  FontFixture f;
  SKIP_WITHOUT_FONT(f);
  const GlyphQuad question = Lay(*f.font, "?").at(0);
  struct Case {
    const char* name;
    std::string text;
  };
  // Each text must give a single mark, whatever its byte count: the cut-off sequence has two bytes
  // but may not draw two.
  for (const Case& c : {Case{"a CJK character", "\xE4\xB8\xAD"}, Case{"a stray continuation byte", "\x80"},
                        Case{"a cut-off sequence", "\xE2\x82"}, Case{"an invalid lead byte", "\xFF"}}) {
    SCOPED_TRACE(c.name);
    const std::vector<GlyphQuad> quads = Lay(*f.font, c.text);
    ASSERT_EQ(quads.size(), 1u);
    // Equal texture corners mean the same atlas glyph, so the fallback is recognised without
    // drawing.
    EXPECT_EQ(quads[0].uvMin, question.uvMin);
    EXPECT_EQ(quads[0].uvMax, question.uvMax);
    EXPECT_FLOAT_EQ(WidthOf(*f.font, c.text, 48), WidthOf(*f.font, "?", 48));
  }
  // The symbols the game shows are in the atlas.
  for (const char* symbol : {"\xC3\x97", "\xE2\x98\x85", "\xC3\xA9"}) {  // × ★ é
    SCOPED_TRACE(symbol);
    const std::vector<GlyphQuad> quads = Lay(*f.font, symbol);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].uvMin, question.uvMin);
  }
}

TEST(FontAtlas, AnUnreadableFileGivesNoAtlas) {
  GlFixture gl(64, 64);
  if (!gl.ready()) GTEST_SKIP() << "no offscreen GL context";
  // The capture has to exist before the load, or the error would go unseen.
  LogCapture log;
  EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(log.HasError("/nonexistent/font.ttf"));
}

}  // namespace
}  // namespace vantle::testing
