#include "platform/render/gl/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "platform/objects/Log.h"

namespace vantle {

namespace {

// Beyond printable ASCII and Latin-1: the symbols the game's captions may use (× for
// multipliers, arrows, stars, ticks). Those the font lacks are left out.
constexpr std::array<int, 24> kExtraCodepoints = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
    0x2193, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2714, 0x2715, 0x2716, 0x2764, 0x221E, 0x2212};

// Gaps between glyphs, so the mipmap levels used for small text do not bleed neighbours in.
constexpr int kPadding = 4;
constexpr int kMaxMipLevel = 2;
constexpr char32_t kReplacement = 0xFFFD;

// A file that cannot be opened and an empty one both give an empty vector, which Load treats as
// the same failure.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes UTF-8; each malformed sequence (a bad lead byte, or a lead with the continuation
// bytes that came of it) gives one U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = byte(i);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte (0x80 to 0xBF) matches no case and gets 0.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // Checked before the loop below, so a sequence cut off by the end of the text is not read past
    // it.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // 97, 0xC3 & 0x1F is 3, and (3 << 6) | 0x17 gives 0xD7, the × sign.
    char32_t code = length == 1 ? lead : length > 1 ? lead & (0x7F >> length) : 0;
    for (int k = 1; valid && k < length; ++k) {
      valid = (byte(i + static_cast<size_t>(k)) & 0xC0) == 0x80;
      code = (code << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    }
    // At least one byte is consumed, so the outer loop moves on. For E2 82 41 the skip takes E2
    // and 82 but stops at 41, which is then decoded as 'A'.
    size_t used = valid ? static_cast<size_t>(length) : 1;
    while (!valid && used < static_cast<size_t>(length) && i + used < text.size() &&
           (byte(i + used) & 0xC0) == 0x80)
      ++used;
    out.push_back(valid ? code : kReplacement);
    i += used;
  }
  return out;
}

}  // namespace

struct FontAtlas::Glyphs {
  std::vector<unsigned char> ttf;  // stb_truetype reads from it for metrics and kerning
  // Points into the bytes of `ttf`, so that vector must not be changed or reallocated once the
  // font is initialised.
  stbtt_fontinfo info{};
  float bakeSize = 64;
  int width = 0, height = 0;
  std::vector<int> codepoints;  // ascending
  std::vector<int> glyphIndices;
  std::vector<stbtt_packedchar> packed;
  size_t fallback = 0;  // the index of '?'
  int ascent = 0, descent = 0, lineGap = 0;

  // The index of `code` in the atlas, or of the fallback glyph.
  size_t Find(char32_t code) const {
    // lower_bound gives the first entry not below `code`, which may be a different character,
    // hence the equality test.
    const auto at = std::lower_bound(codepoints.begin(), codepoints.end(), static_cast<int>(code));
    if (at == codepoints.end() || *at != static_cast<int>(code)) return fallback;
    return static_cast<size_t>(at - codepoints.begin());
  }
  // Converts font units to pixels; the atlas's own pixels need a different factor, see Layout.
  float Scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }
  std::vector<unsigned char> Pack();
};

namespace {

std::vector<int> WantedCodepoints(const stbtt_fontinfo& info) {
  std::vector<int> wanted;
  for (int c = 32; c <= 126; ++c) wanted.push_back(c);
  for (int c = 160; c <= 255; ++c) wanted.push_back(c);
  wanted.insert(wanted.end(), kExtraCodepoints.begin(), kExtraCodepoints.end());
  std::vector<int> present;
  // Glyph index 0 means that the font lacks the character. Space is kept without that test, so
  // Find has an entry for it.
  for (int c : wanted)
    if (c == ' ' || stbtt_FindGlyphIndex(&info, c) != 0) present.push_back(c);
  // kExtraCodepoints is not in ascending order (0x2212 follows 0x221E), and both binary searches
  // depend on sorted input.
  std::sort(present.begin(), present.end());
  return present;
}

}  // namespace

// Packs every glyph into the smallest of a few atlas sizes it fits in; empty when none. Only
// the rectangles are tried at each size; the glyphs are rendered once, into the size that fits.
std::vector<unsigned char> FontAtlas::Glyphs::Pack() {
  Glyphs& g = *this;
  stbtt_pack_range range{};
  range.font_size = g.bakeSize;
  range.array_of_unicode_codepoints = g.codepoints.data();
  range.num_chars = static_cast<int>(g.codepoints.size());
  for (const auto& [w, h] : {std::pair{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}}) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, pixels.data(), w, h, 0, kPadding, nullptr)) return {};
    // Reset for each size, so nothing from a failed attempt remains. The range holds a raw pointer
    // to this storage, so it must not be resized before rendering is done.
    g.packed.assign(g.codepoints.size(), stbtt_packedchar{});
    range.chardata_for_range = g.packed.data();
    std::vector<stbrp_rect> rects(g.codepoints.size());
    const int count = stbtt_PackFontRangesGatherRects(&context, &g.info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&context, rects.data(), count);
    const bool fitted = std::all_of(rects.begin(), rects.begin() + count,
                                    [](const stbrp_rect& rect) { return rect.was_packed != 0; }) &&
                        stbtt_PackFontRangesRenderIntoRects(&context, &g.info, &range, 1, rects.data()) != 0;
    // Frees the packer's working memory whether or not the glyphs fitted; `pixels` belongs to this
    // function and survives it.
    stbtt_PackEnd(&context);
    if (fitted) {
      g.width = w;
      g.height = h;
      return pixels;
    }
  }
  return {};
}

FontAtlas::FontAtlas(std::unique_ptr<Glyphs> glyphs, std::optional<GlTexture> texture)
    : glyphs_(std::move(glyphs)), texture_(std::move(texture)) {}

// Defined here because Glyphs is complete only in this file, and unique_ptr needs the complete
// type to delete it.
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& ttfPath, float bakePixelHeight) {
  return Make(ttfPath, bakePixelHeight, true);
}

std::unique_ptr<FontAtlas> FontAtlas::LoadMetrics(const std::string& ttfPath, float bakePixelHeight) {
  return Make(ttfPath, bakePixelHeight, false);
}

// The glyphs are packed (and rendered) the same way either way, so both lay out alike.
std::unique_ptr<FontAtlas> FontAtlas::Make(const std::string& ttfPath, float bakePixelHeight, bool upload) {
  auto glyphs = std::make_unique<Glyphs>();
  Glyphs& g = *glyphs;
  g.ttf = ReadFile(ttfPath);
  if (g.ttf.empty() || !stbtt_InitFont(&g.info, g.ttf.data(), stbtt_GetFontOffsetForIndex(g.ttf.data(), 0))) {
    Log::Error("Cannot read the font '{}'", ttfPath);
    return nullptr;
  }
  g.bakeSize = std::max(8.0f, bakePixelHeight);
  g.codepoints = WantedCodepoints(g.info);
  if (!std::binary_search(g.codepoints.begin(), g.codepoints.end(), int{'?'})) {
    Log::Error("The font '{}' has no '?' to stand in for missing characters", ttfPath);
    return nullptr;
  }
  const std::vector<unsigned char> pixels = g.Pack();
  if (pixels.empty()) {
    Log::Error("The glyphs of '{}' at {} px do not fit an atlas", ttfPath, g.bakeSize);
    return nullptr;
  }
  for (int code : g.codepoints) g.glyphIndices.push_back(stbtt_FindGlyphIndex(&g.info, code));
  g.fallback = g.Find(U'?');
  stbtt_GetFontVMetrics(&g.info, &g.ascent, &g.descent, &g.lineGap);
  std::optional<GlTexture> texture;
  if (upload) texture = UploadTexture(pixels.data(), g.width, g.height, GL_R8, GL_RED, kMaxMipLevel);
  return std::make_unique<FontAtlas>(std::move(glyphs), std::move(texture));
}

namespace {
std::string DefaultFont() { return std::string(VANTLE_FONT_DIR) + "/DejaVuSans-Bold.ttf"; }
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::LoadDefault() { return Load(DefaultFont()); }

std::unique_ptr<FontAtlas> FontAtlas::LoadDefaultMetrics() { return LoadMetrics(DefaultFont()); }

std::vector<GlyphQuad> FontAtlas::Layout(const std::string& text, float pixelSize, float& width) const {
  const Glyphs& g = *glyphs_;
  const float k = pixelSize / g.bakeSize;  // atlas pixels to output pixels
  // Kerning comes in font units, not atlas pixels, so `k` would be the wrong factor for it.
  const float kernScale = g.Scale(pixelSize);
  const glm::vec2 texel(1.0f / static_cast<float>(g.width), 1.0f / static_cast<float>(g.height));
  std::vector<GlyphQuad> quads;
  float pen = 0;
  int previous = 0;
  for (char32_t code : DecodeUtf8(text)) {
    const size_t index = g.Find(code);
    const stbtt_packedchar& c = g.packed[index];
    const int glyph = g.glyphIndices[index];
    // `previous` is 0 before the first character, so the line starts without kerning.
    if (previous) pen += kernScale * static_cast<float>(stbtt_GetGlyphKernAdvance(&g.info, previous, glyph));
    previous = glyph;
    if (c.x1 > c.x0 && c.y1 > c.y0) {
      // The atlas runs y down from its first row; quads run y up from the baseline.
      GlyphQuad quad;
      // The offsets run y down, so the signs flip and top and bottom swap. With k = 0.5, yoff =
      // -40 and yoff2 = 10, the quad spans y from -5 to 20.
      quad.min = {pen + c.xoff * k, -c.yoff2 * k};
      quad.max = {pen + c.xoff2 * k, -c.yoff * k};
      // The bottom corner takes y1, the lower atlas row, to match the flip above.
      quad.uvMin = glm::vec2(c.x0, c.y1) * texel;
      quad.uvMax = glm::vec2(c.x1, c.y0) * texel;
      quads.push_back(quad);
    }
    pen += c.xadvance * k;
  }
  // Includes kerning and the advance of blanks; an empty text gives 0 and no quads.
  width = pen;
  return quads;
}

float FontAtlas::Ascent(float pixelSize) const {
  return static_cast<float>(glyphs_->ascent) * glyphs_->Scale(pixelSize);
}

float FontAtlas::Descent(float pixelSize) const {
  return static_cast<float>(glyphs_->descent) * glyphs_->Scale(pixelSize);
}

float FontAtlas::LineHeight(float pixelSize) const {
  // `descent` is negative, so subtracting it adds the part below the baseline. With a line gap of
  // 0 the result equals `pixelSize`.
  return static_cast<float>(glyphs_->ascent - glyphs_->descent + glyphs_->lineGap) *
         glyphs_->Scale(pixelSize);
}

}  // namespace vantle
