// Dialog boxes and message blocks: the word wrap, the box sizes that follow
// from the text, placement by justification, the option line of the confirm
// dialog, the fatal path of a bad justification, and a golden confirm box.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "draw_fixture.h"
#include "golden_support.h"
#include "runtime/color.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "ui/u_menu.h"
#include "ui/u_menu_arrow.h"

namespace {

// A measuring font: letters 10 pixels wide, the blank 5, every other
// character 7; 10 rows high. Its glyphs are blank, so it draws nothing.
struct TEST_FONT {
  std::array<BYTE, 64> aBlank{};
  CHAR_DESC letter{aBlank.data(), 10};
  CHAR_DESC blank{aBlank.data(), 5};
  CHAR_DESC other{aBlank.data(), 7};
  std::array<const CHAR_DESC*, 256> apTable{};
  FONT_DEF font{};
  TEST_FONT() {
    for (int c = 0; c < 256; ++c) apTable[c] = &other;
    for (int c = 'a'; c <= 'z'; ++c) apTable[c] = &letter;
    apTable[' '] = &blank;
    font.ppCharDesc = apTable.data();
    font.u32Height = 10;
    font.u32Ascender = 2;
    font.u32Descender = 2;
    font.u32MaxWidth = 10;
  }
};

std::string sLine(const LINEOFTEXT& l) { return std::string(l.pcStartOfText, l.u8NumberOfCharsInLine); }

TEST(DialogWrap, LinesAndWidths) {
  TEST_FONT f;
  struct CASE {
    const char* pcText;
    U16 u16Limit;
    std::vector<std::pair<std::string, U16>> lines;
  };
  const CASE aCases[] = {
      {"aa aa", 30, {{"aa", 19}, {"aa", 19}}},
      {"aa aa", 50, {{"aa aa", 44}}},
      {"", 50, {}},
      {"  aa", 50, {{"  aa", 29}}},                   // leading blanks stay in the first line
      {"aa   aa", 30, {{"aa", 19}, {"aa", 19}}},      // separating blanks belong to no line
      {"aa   ", 40, {{"aa   ", 34}}},              // trailing blanks that fit stay
      {"aa aa   ", 30, {{"aa", 19}, {"aa", 19}}},  // ... the others make no line of their own
      {"aaaaaa a", 30, {{"aaaaaa", 59}, {"a", 9}}},   // a wide word stands alone, past the limit
      {"a\na", 100, {{"a\na", 26}}},                  // a line feed is part of a word
  };
  for (const CASE& c : aCases) {
    std::array<LINEOFTEXT, 20> a{};
    const U16 n = U_DIALOG_u16ExtractTextIntoLines(c.pcText, a.data(), &f.font, c.u16Limit);
    ASSERT_EQ(n, c.lines.size()) << '"' << c.pcText << "\" at " << c.u16Limit;
    for (U16 i = 0; i < n; ++i) {
      EXPECT_EQ(sLine(a[i]), c.lines[i].first) << c.pcText << " line " << i;
      EXPECT_EQ(a[i].u16WidthOfLine, c.lines[i].second) << c.pcText << " line " << i;
    }
  }
}

TEST(DialogWrap, TwentyLinesAtMost) {
  TEST_FONT f;
  std::string s;
  for (int i = 0; i < 30; ++i) s += "aaa ";
  std::array<LINEOFTEXT, 20> a{};
  EXPECT_EQ(U_DIALOG_u16ExtractTextIntoLines(s.c_str(), a.data(), &f.font, 30), 20);
  EXPECT_EQ(sLine(a[19]), "aaa");
}

TEST(DialogWrap, WidestWord) {
  TEST_FONT f;
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("", &f.font), 0u);
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("   ", &f.font), 0u);
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength(" aa aaaa a ", &f.font), 40u);
  EXPECT_EQ(U_DIALOG_u32GetMaxWordLength("a1a", &f.font), 27u);
}

// Box sizes follow the text: width from the widest word or the asked width,
// height from the lines, place from the justification.
TEST(DialogBox, SizeAndPlace) {
  TEST_FONT f;
  Surface s(800, 480);
  std::string s150(15, 'a');  // one word of 150 pixels
  U_DIALOG_BOX b = U_DIALOG_sMeasureDialog(s.p(), s150.c_str(), &f.font, 0, 100, nullptr, nullptr,
                                           JUSTIFICATION_SCREEN_CENTER, 0);
  EXPECT_EQ(b.s32Width, 161);
  EXPECT_EQ(b.anchor.x, (800 - 161) / 2);
  b = U_DIALOG_sMeasureDialog(s.p(), s150.c_str(), &f.font, 0, 900, nullptr, nullptr, JUSTIFICATION_CENTER, 0);
  EXPECT_EQ(b.s32Width, 800);
  EXPECT_EQ(b.anchor.x, 80);  // 80 right of the screen's centre
  b = U_DIALOG_sMeasureDialog(s.p(), "aa aa", &f.font, 4, 300, nullptr, nullptr, JUSTIFICATION_TOP, 0);
  EXPECT_EQ(b.s32Width, 300);
  EXPECT_EQ(b.anchor.x, 250 + 80);
  EXPECT_EQ(b.u16Lines, 1);
  EXPECT_EQ(b.s32Height, 14 + 12);
  EXPECT_EQ(b.anchor.y, 480 - 26);
  b = U_DIALOG_sMeasureDialog(s.p(), "aa aa", &f.font, 4, 30, nullptr, nullptr, JUSTIFICATION_BOTTOM, 0);
  EXPECT_EQ(b.s32Width, 31);  // widest word 20 - 1 + 12
  EXPECT_EQ(b.u16Lines, 2);   // wrap limit 31 - 12
  EXPECT_EQ(b.s32Height, 2 * 14 + 12);
  EXPECT_EQ(b.anchor.y, 0);
  // Empty text: the frame only; trailing blanks do not widen the box.
  b = U_DIALOG_sMeasureDialog(s.p(), "", &f.font, 0, 0, nullptr, nullptr, JUSTIFICATION_CENTER, 0);
  EXPECT_EQ(b.s32Height, 12);
  EXPECT_EQ(b.s32Width, 12);
  EXPECT_EQ(b.anchor.y, (480 - 12) / 2);
  EXPECT_EQ(U_DIALOG_sMeasureDialog(s.p(), "aaa   ", &f.font, 0, 0, nullptr, nullptr, JUSTIFICATION_CENTER, 0).s32Width,
            U_DIALOG_sMeasureDialog(s.p(), "aaa", &f.font, 0, 0, nullptr, nullptr, JUSTIFICATION_CENTER, 0).s32Width);
}

// Where the drawn frame lies: its outer frame colour at the measured corners.
TEST(DialogBox, DrawnWhereMeasured) {
  COLOR_vResetColorTable();
  const COLOR frame = gCOLOR_pcolColorTable[130];
  Surface s(800, 480, 0x1234);
  const char* pcText = "Card removed while recording";
  U_DIALOG_vDrawDialog(s.p(), pcText, std_16x17_font_def_ptr, 2, 200, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_SCREEN_CENTER);
  const U_DIALOG_BOX b = U_DIALOG_sMeasureDialog(s.p(), pcText, std_16x17_font_def_ptr, 2, 200, nullptr, nullptr,
                                                 JUSTIFICATION_SCREEN_CENTER, 0);
  const S32 x0 = b.anchor.x, y0 = b.anchor.y, x1 = x0 + b.s32Width - 1, y1 = y0 + b.s32Height - 1;
  EXPECT_EQ(s.at((x0 + x1) / 2, y0), frame);
  EXPECT_EQ(s.at((x0 + x1) / 2, y1), frame);
  EXPECT_EQ(s.at(x0, (y0 + y1) / 2), frame);
  EXPECT_EQ(s.at(x1, (y0 + y1) / 2), frame);
  EXPECT_EQ(s.at(x0 - 1, (y0 + y1) / 2), 0x1234);
  EXPECT_EQ(s.at(x1 + 1, (y0 + y1) / 2), 0x1234);
  EXPECT_EQ(s.at((x0 + x1) / 2, y1 + 1), 0x1234);
}

// Without options the confirm dialog is the framed dialog, pixel for pixel;
// with options it is font height x 3 / 2 higher and its text moves up by that.
TEST(DialogBox, ConfirmOptionLine) {
  COLOR_vResetColorTable();
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const char* pcText = "Delete all waypoints and routes?";
  Surface a(800, 480), b(800, 480);
  U_DIALOG_vDrawDialog(a.p(), pcText, pFont, 3, 300, nullptr, nullptr, JUSTIFICATION_LEFT, JUSTIFICATION_BOTTOM);
  U_DIALOG_vDrawDialogWithConfirm(b.p(), pcText, pFont, 3, 300, "No", "Yes", JUSTIFICATION_LEFT,
                                  JUSTIFICATION_BOTTOM, FALSE, FALSE);
  for (S32 y = 0; y < 480; ++y) {
    for (S32 x = 0; x < 800; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
  }
  Surface c(800, 480);
  U_DIALOG_vDrawDialogWithConfirm(c.p(), pcText, pFont, 3, 300, "No", "Yes", JUSTIFICATION_LEFT,
                                  JUSTIFICATION_BOTTOM, TRUE, TRUE);
  const S32 fh = static_cast<S32>(G_FONTS_u32GetHeight(pFont));
  const U_DIALOG_BOX m = U_DIALOG_sMeasureDialog(c.p(), pcText, pFont, 3, 300, nullptr, nullptr,
                                                 JUSTIFICATION_BOTTOM, static_cast<U32>(fh * 3 / 2));
  const COLOR text = gCOLOR_pcolColorTable[131];
  // The text rows of the plain box reappear fh * 3 / 2 higher.
  int nText = 0;
  for (S32 y = 9; y < 9 + fh; ++y) {
    for (S32 x = m.anchor.x + 6; x < m.anchor.x + m.s32Width - 6; ++x) {
      if (a.at(x, y) == text) {
        ++nText;
        EXPECT_EQ(c.at(x, y + fh * 3 / 2), text) << x << "," << y;
      }
    }
  }
  EXPECT_GT(nText, 50);
  // The two option arrows: tips fh / 2 away from their base columns.
  EXPECT_EQ(c.at(m.anchor.x + fh, m.anchor.y + fh / 3), text);
  EXPECT_EQ(c.at(m.anchor.x + fh - (fh - 1 + (fh & 1)) / 2, m.anchor.y + fh / 3 + (fh - 1 + (fh & 1)) / 2 - 0), text);
  EXPECT_EQ(c.at(m.anchor.x + m.s32Width - fh, m.anchor.y + fh / 3), text);
}

TEST(MessageBlock, HeightPlaceAndJustification) {
  TEST_FONT f;
  Surface s(400, 200);
  POINT anchor{10, 100};
  EXPECT_EQ(U_DIALOG_u32DrawMessageBlock(s.p(), "", &f.font, 3, JUSTIFICATION_LEFT, JUSTIFICATION_BOTTOM, &anchor, 50,
                                         0x00FF, 0xFFFF),
            2u);
  EXPECT_EQ(s.at(10, 100), 0x00FF);
  EXPECT_EQ(s.at(10, 102), 0);
  const U32 h = U_DIALOG_u32DrawMessageBlock(s.p(), "aa aa aa", &f.font, 3, JUSTIFICATION_LEFT, JUSTIFICATION_TOP,
                                             &anchor, 50, 0x0F0F, 0xFFFF);
  EXPECT_EQ(h, 2u * 13 + 2);  // two lines within 50 pixels
  EXPECT_EQ(s.at(10, 100), 0x0F0F);
  EXPECT_EQ(s.at(10, 100 - 27), 0x0F0F);
  EXPECT_EQ(s.at(10, 100 - 28), 0);
  EXPECT_EQ(s.at(59, 90), 0x0F0F);
  EXPECT_EQ(s.at(60, 90), 0);
}

// Text placed left for NOT_USED and LEFT, centred and right as asked.
TEST(MessageBlock, TextJustification) {
  COLOR_vResetColorTable();
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const char* pcText = "Saving";
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText)) - 1;
  struct CASE {
    JUSTIFICATION e;
    S32 s32Left;
  };
  const CASE aCases[] = {{JUSTIFICATION_NOT_USED, 0}, {JUSTIFICATION_LEFT, 0}, {JUSTIFICATION_CENTER, (200 - w) / 2},
                         {JUSTIFICATION_RIGHT, 200 - w}};
  for (const CASE& c : aCases) {
    Surface s(300, 60);
    POINT anchor{0, 10};
    (void)U_DIALOG_u32DrawMessageBlock(s.p(), pcText, pFont, 0, c.e, JUSTIFICATION_BOTTOM, &anchor, 200, 0x0001,
                                       0xFFFF);
    S32 s32First = -1;
    for (S32 x = 0; x < 300 && s32First < 0; ++x) {
      for (S32 y = 0; y < 60; ++y) {
        if (s.at(x, y) == 0xFFFF) {
          s32First = x;
          break;
        }
      }
    }
    // The first lit column lies within the first glyph's advance.
    EXPECT_GE(s32First, c.s32Left) << c.e;
    EXPECT_LT(s32First, c.s32Left + 6) << c.e;
  }
}

TEST(MessageBlock, OutlinedStaysInsideTheBitmap) {
  TEST_FONT f;
  Surface s(100, 50);
  POINT anchor{0, 0};
  U_DIALOG_vDrawMessageBlockOutlined(s.p(), "aa", &f.font, 0, JUSTIFICATION_LEFT, JUSTIFICATION_BOTTOM, &anchor, 40,
                                     0x0001, 0xFFFF, 0xF800);
  // x and y are clamped to the clip edges: the outline starts at (0, 0).
  EXPECT_EQ(s.at(20, 0), 0xF800);
  EXPECT_EQ(s.at(0, 6), 0xF800);
  EXPECT_EQ(s.at(43, 6), 0xF800);  // 40 + 4 wide
}

TEST(DialogDeath, InvalidBoxJustificationIsFatal) {
  TEST_FONT f;
  Surface s(100, 100);
  POINT a{0, 0};
  EXPECT_EXIT(U_DIALOG_vDrawDialog(s.p(), "a", &f.font, 0, 50, nullptr, nullptr, JUSTIFICATION_LEFT,
                                   JUSTIFICATION_LEFT),
              ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT((void)U_DIALOG_u32DrawMessageBlock(s.p(), "a", &f.font, 0, JUSTIFICATION_LEFT,
                                                 JUSTIFICATION_SCREEN_CENTER, &a, 50, 0, 1),
              ::testing::ExitedWithCode(10), "");
}

TEST(MenuArrow, EvenSizeLosesOne) {
  Surface s(12, 12);
  U_MENU_vDrawArrowUp(s.p(), POINT{1, 1}, 6, 0xFFFF);
  const std::vector<std::string> up = s.art(0xFFFF);
  EXPECT_EQ(up[12 - 2], ".#####......");
  EXPECT_EQ(up[12 - 3], "..###.......");
  EXPECT_EQ(up[12 - 4], "...#........");
  EXPECT_EQ(s.count(0xFFFF), 9u);
  Surface r(12, 12);
  U_MENU_vDrawArrowLeft(r.p(), POINT{5, 0}, 5, 0xFFFF);
  const std::vector<std::string> left = r.art(0xFFFF);
  EXPECT_EQ(left[11], ".....#......");
  EXPECT_EQ(left[9], "...###......");
  EXPECT_EQ(left[7], ".....#......");
}

TEST(MenuArrow, PrecisionFormat) {
  char ac[48];
  const std::pair<U8, const char*> aCases[] = {{0, "3"}, {1, "3.1"}, {2, "3.14"}, {3, "3.142"}, {7, "3.142"}};
  for (const auto& c : aCases) {
    U_MENU_vPrecisionFormat(ac, 3.14159f, c.first);
    EXPECT_STREQ(ac, c.second) << int(c.first);
  }
}

TEST(DialogGolden, ConfirmBoxAndBlocks) {
  golden::vCheck("dialogs", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
    U_DIALOG_vDrawDialogWithConfirm(p, "Erase all tracks from the internal memory? This cannot be undone.",
                                    std_16x17_font_def_ptr, 4, 300, "No", "Yes", JUSTIFICATION_CENTER,
                                    JUSTIFICATION_CENTER, TRUE, TRUE);
    U_DIALOG_vDrawDialog(p, "Saving screen", std_11x14_font_def_ptr, 2, 120, nullptr, nullptr, JUSTIFICATION_LEFT,
                         JUSTIFICATION_TOP);
    POINT a{10, 40};
    U_DIALOG_vDrawMessageBlockOutlined(p, "Simulating", std_11x14_font_def_ptr, 0, JUSTIFICATION_CENTER,
                                       JUSTIFICATION_BOTTOM, &a, 140, gCOLOR_pcolColorTable[64],
                                       gCOLOR_pcolColorTable[68], gCOLOR_pcolColorTable[67]);
  });
}

}  // namespace
