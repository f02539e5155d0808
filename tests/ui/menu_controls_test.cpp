// Menu controls: the slider's thumb at the bounds and beyond, the numeric
// entry's end texts and triangles, the selection box's triangles, and the
// closed-row markers.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "runtime/color.h"
#include "ui/g_fonts.h"
#include "ui/u_menu_controls.h"

namespace {

constexpr COLOR BG = 0x0001;

DB_DATA_TYPE S(S32 s) {
  DB_DATA_TYPE d;
  d.s32Val = s;
  return d;
}

U_MENU_RANGE Range(S32 s32Min, S32 s32Max, const char* pcLeft = nullptr, const char* pcRight = nullptr) {
  U_MENU_RANGE r{};
  r.minValue = S(s32Min);
  r.maxValue = S(s32Max);
  r.dataFormat = DF_SIGNED32;
  r.pcCtrlTextLeft = pcLeft;
  r.pcCtrlTextRight = pcRight;
  r.pcMinString = "0";
  r.pcMaxString = "100";
  return r;
}

// The x of the thumb: the leftmost column of the outer thumb colour below the trough.
S32 ThumbX(const Surface& s, S32 y) {
  for (S32 x = 0; x < s->pixels_wide; ++x) {
    if (s.at(x, y) == gCOLOR_pcolColorTable[67]) return x;
  }
  return -1;
}

TEST(MenuSlider, ThumbPlacement) {
  COLOR_vResetColorTable();
  struct CASE {
    S32 s32Min, s32Max, s32Value, s32ThumbX;
  };
  // Width 106: p = (106 - 6) x percent / 100; the thumb starts at anchor + p + 1.
  const CASE aCases[] = {{0, 100, 50, 100 + 50 + 1},  {0, 100, 0, 101},       {10, 10, 10, 101},
                         {0, 100, -5, 101},           {0, 100, 150, 100 + 150 + 1}, {0, 100, 100, 201}};
  for (const CASE& c : aCases) {
    Surface s(400, 40, BG);
    const U_MENU_RANGE r = Range(c.s32Min, c.s32Max);
    U_MENU_vDrawSlider(s.p(), POINT{100, 10}, S(c.s32Value), &r, 106, 14);
    // One row below the trough only the thumb is drawn.
    EXPECT_EQ(ThumbX(s, 9), c.s32ThumbX) << c.s32Min << ".." << c.s32Max << " at " << c.s32Value;
  }
}

TEST(MenuNumericEntry, EndTextsAndTriangles) {
  COLOR_vResetColorTable();
  const COLOR frame = gCOLOR_pcolColorTable[67];
  struct CASE {
    S32 s32Value;
    bool bLeft, bRight;
  };
  // Triangles sit on the columns anchor.x - 4 and anchor.x + width + 1.
  const CASE aCases[] = {{5, true, true}, {0, false, true}, {10, true, false}};
  for (const CASE& c : aCases) {
    Surface s(300, 40, BG);
    const U_MENU_RANGE r = Range(0, 10, "Off", "Max");
    U_MENU_vDrawNumericEntry(s.p(), POINT{100, 10}, S(c.s32Value), &r, 60, 15);
    EXPECT_EQ(s.at(96, 12) == frame, c.bLeft) << c.s32Value;
    EXPECT_EQ(s.at(161, 12) == frame, c.bRight) << c.s32Value;
  }
  // Both bounds equal: only the left triangle is hidden.
  Surface s(300, 40, BG);
  const U_MENU_RANGE r = Range(3, 3);
  U_MENU_vDrawNumericEntry(s.p(), POINT{100, 10}, S(3), &r, 60, 15);
  EXPECT_NE(s.at(96, 12), frame);
  EXPECT_EQ(s.at(161, 12), frame);
}

TEST(MenuSelectionBox, TrianglesByChoice) {
  COLOR_vResetColorTable();
  const COLOR frame = gCOLOR_pcolColorTable[67];
  struct CASE {
    U8 u8Sel;
    U32 u32Count;
    bool bLeft, bRight;
  };
  const CASE aCases[] = {{0, 3, false, true}, {1, 3, true, true}, {2, 3, true, false}, {0, 1, false, false}};
  for (const CASE& c : aCases) {
    Surface s(300, 40, BG);
    U_MENU_vDrawSelectionBox(s.p(), POINT{100, 10}, c.u8Sel, c.u32Count, "Auto", nullptr, 152, 24, 0x1111);
    EXPECT_EQ(s.at(94, 12) == frame, c.bLeft) << int(c.u8Sel) << "/" << c.u32Count;
    EXPECT_EQ(s.at(256, 12) == frame, c.bRight) << int(c.u8Sel) << "/" << c.u32Count;
  }
}

// Closed rows end in the right-pointing marker; the sub-menu's "no arrow"
// form draws it too; a check box shows its mark only when set.
TEST(MenuMarkers, ClosedRows) {
  COLOR_vResetColorTable();
  const COLOR frame = gCOLOR_pcolColorTable[67];
  M_SUB_MENU_PARAMETERS sm{};
  sm.numberChoices = 3;
  Surface a(300, 60, BG), b(300, 60, BG), c(300, 60, BG);
  U_MENU_vDrawControlSubMenu(a.p(), POINT{0, 0}, 0, &sm, 200, 60);
  U_MENU_vDrawControlSubMenuWithNoArrow(b.p(), POINT{0, 0}, 0, &sm, 200, 60);
  EXPECT_EQ(a.at(145, 6), frame);  // base column 200 - 60 + 5, from y 6
  EXPECT_EQ(a.count(frame), b.count(frame));
  U_MENU_vDrawControlAction(c.p(), POINT{0, 0}, 0, 200, 60);
  EXPECT_EQ(c.at(150, 3), frame);
  EXPECT_EQ(c.at(150, 3 + 54), frame);  // 60 is even: 55 rows
  EXPECT_NE(c.at(150, 3 + 55), frame);
  Surface d(300, 60, BG);
  U_MENU_vDrawControlCheckBox(d.p(), POINT{0, 0}, 0, 200, 60);
  EXPECT_EQ(d.count(BG), 300 * 60);
  U_MENU_vDrawControlCheckBox(d.p(), POINT{0, 0}, 1, 200, 60);
  EXPECT_LT(d.count(BG), 300 * 60);
}

}  // namespace
