// The generated font data: the 48 bitmap fonts keep the metrics and code
// coverage the interface lays text out by, and the TrueType font carries its
// three character maps.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "g_font_defs.h"
#include "ui/g_ttf_font.h"

namespace {

unsigned GlyphCount(const FONT_DEF& f) {
  unsigned n = 0;
  for (int c = 0; c < 256; ++c) n += f.ppCharDesc[c] != nullptr;
  return n;
}

bool Ink(const FONT_DEF& f, int code, U32 row, U32 col) {
  const CHAR_DESC* g = f.ppCharDesc[code];
  const U32 rowBytes = (g->u32Width + 7) / 8;
  return (g->pBuffer[row * rowBytes + col / 8] >> (7 - col % 8)) & 1;
}

// First and last cell rows that hold ink in a glyph.
std::pair<int, int> InkRows(const FONT_DEF& f, int code) {
  int first = -1, last = -1;
  for (U32 r = 0; r < f.u32Height; ++r)
    for (U32 c = 0; c < f.ppCharDesc[code]->u32Width; ++c)
      if (Ink(f, code, r, c)) {
        if (first < 0) first = static_cast<int>(r);
        last = static_cast<int>(r);
      }
  return {first, last};
}

}  // namespace

TEST(FontData, TextFontsHaveTheirSpecifiedMetrics) {
  struct Row {
    const FONT_DEF* font;
    U32 height, ascender, descender, maxWidth, glyphs;
  };
  const Row rows[] = {
      {&tolvex_11x14_font_def, 22, 4, 4, 18, 251},
      {&tolvex_11x14_Cro_Rus_font_def, 22, 4, 4, 18, 229},
      {&tolvex_16x17_font_def, 27, 5, 5, 22, 251},
      {&tolvex_16x17_Cro_Rus_font_def, 27, 5, 5, 22, 229},
      {&tolvex_6x11short_font_def, 17, 3, 3, 11, 90},
      {&a14x21_font_def, 34, 7, 6, 19, 90},
      {&f15x21_font_def, 33, 6, 6, 26, 91},
      {&a15x25_font_def, 40, 7, 8, 29, 245},
      {&atwentfourfourthreegreek_font_def, 68, 12, 14, 50, 245},
      {&atwentfourfourthreeRUS_font_def, 66, 12, 12, 50, 229},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.height);
    EXPECT_EQ(r.font->u32Height, r.height);
    EXPECT_EQ(r.font->u32Ascender, r.ascender);
    EXPECT_EQ(r.font->u32Descender, r.descender);
    EXPECT_EQ(r.font->u32MaxWidth, r.maxWidth);
    EXPECT_EQ(GlyphCount(*r.font), r.glyphs);
    // Capitals fill exactly the core rows: top on the first row under the
    // ascender, bottom on the row just above the descender.
    const auto [top, bottom] = InkRows(*r.font, 'H');
    EXPECT_EQ(top, static_cast<int>(r.ascender));
    EXPECT_EQ(bottom, static_cast<int>(r.height - r.descender - 1));
  }
  // The standard text fonts: codes 2-9, 11-12 and 14-254.
  for (int c = 0; c < 256; ++c) {
    const bool want = c >= 2 && c <= 254 && c != 10 && c != 13;
    EXPECT_EQ(tolvex_11x14_font_def.ppCharDesc[c] != nullptr, want) << c;
    EXPECT_EQ(tolvex_16x17_font_def.ppCharDesc[c] != nullptr, want) << c;
  }
  // Descenders reach the bottom row of the cell.
  EXPECT_EQ(InkRows(tolvex_11x14_font_def, 'g').second, 21);
}

TEST(FontData, EveryFontIsWellFormed) {
  ASSERT_EQ(G_FONT_COUNT, 48u);
  U32 minHeight = 1000, maxHeight = 0;
  for (unsigned i = 0; i < G_FONT_COUNT; ++i) {
    const FONT_DEF& f = *g_apAllFonts[i];
    SCOPED_TRACE(g_apcAllFontNames[i]);
    minHeight = std::min(minHeight, f.u32Height);
    maxHeight = std::max(maxHeight, f.u32Height);
    EXPECT_LE(f.u32InterCharSpacing, 4u);
    EXPECT_GT(f.u32Height, f.u32Ascender + f.u32Descender);
    U32 widest = 0;
    for (int c = 0; c < 256; ++c) {
      const CHAR_DESC* g = f.ppCharDesc[c];
      if (g == nullptr) continue;
      EXPECT_GE(g->u32Width, 1u);
      widest = std::max(widest, g->u32Width);
    }
    EXPECT_LE(widest, f.u32MaxWidth);
    const std::string name = g_apcAllFontNames[i];
    const bool digitFont = f.ppCharDesc['B'] == nullptr && f.ppCharDesc['b'] == nullptr;
    if (digitFont) {
      // Readout fonts: the digits and their punctuation, and the degree mark
      // at the code page's degree sign (0xB0 in both font sets).
      for (int c : {32, 34, 39, 45, 46, 47, 58, 0xB0}) EXPECT_NE(f.ppCharDesc[c], nullptr) << c;
      U32 digitWidth = f.ppCharDesc['0']->u32Width;
      for (int c = '0'; c <= '9'; ++c) EXPECT_EQ(f.ppCharDesc[c]->u32Width, digitWidth) << c;
      EXPECT_LE(GlyphCount(f), 20u);  // 18 and at most two letters more
      // The digits are the core height.
      const auto [top, bottom] = InkRows(f, '1');
      EXPECT_EQ(bottom - top + 1, static_cast<int>(f.u32Height - f.u32Ascender - f.u32Descender));
    }
  }
  EXPECT_EQ(minHeight, 10u);
  EXPECT_EQ(maxHeight, 182u);
  EXPECT_EQ(f13x19a_font_def.ppCharDesc['a'] != nullptr, true);
  EXPECT_EQ(f13x19_font_def.ppCharDesc['a'], nullptr);
  EXPECT_EQ(f9x14_font_def_ptr, &f9x14_font_def);
}

TEST(FontData, TrueTypeFontHasThreeCharacterMaps) {
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(lib, fnt, static_cast<FT_Long>(fnt_u32Size), 0, &face), 0);
  EXPECT_EQ(face->num_glyphs, 322);
  EXPECT_EQ(face->units_per_EM, 2048);
  ASSERT_EQ(face->num_charmaps, 3);
  EXPECT_EQ(face->charmaps[0]->platform_id, 1);
  EXPECT_EQ(face->charmaps[0]->encoding_id, 0);
  EXPECT_EQ(face->charmaps[1]->platform_id, 1);
  EXPECT_EQ(face->charmaps[1]->encoding_id, 0);
  EXPECT_EQ(face->charmaps[2]->platform_id, 3);
  EXPECT_EQ(face->charmaps[2]->encoding_id, 1);
  auto glyphIn = [&](int map, FT_ULong code) {
    EXPECT_EQ(FT_Set_Charmap(face, face->charmaps[map]), 0);
    return FT_Get_Char_Index(face, code);
  };
  // Every code of either 8-bit map names the glyph of its Unicode character.
  for (const auto& r : Unicode_Table_Hex) {
    const FT_UInt g = glyphIn(2, r.u16Unicode);
    EXPECT_NE(g, 0u) << std::hex << r.u16Unicode;
    if (r.u8Set1 != 0) {
      EXPECT_EQ(glyphIn(0, r.u8Set1), g) << std::hex << r.u16Unicode;
    }
    if (r.u8Set2 != 0) {
      EXPECT_EQ(glyphIn(1, r.u8Set2), g) << std::hex << r.u16Unicode;
    }
  }
  EXPECT_NE(glyphIn(0, 0xC0), glyphIn(1, 0xC0));  // A-grave against Cyrillic A
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
