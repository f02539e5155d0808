// Icon printing: nibble order, bottom row first, palette colours, the
// transparent value, the clip, zoom and the four quarter turns.
#include <gtest/gtest.h>

#include <vector>

#include "chartlib/gf_bitmap.h"
#include "gr_fixture.h"

namespace {

// A 3 x 2 icon, two to a table: icon 0 all value 1; icon 1 bottom row 1 2 3,
// top row 4 5 0 (rows padded to 2 bytes).
const UCHAR s_aIcons[8] = {0x11, 0x10, 0x11, 0x10, 0x12, 0x30, 0x45, 0x00};
constexpr SINT SLOT = 90;

class IconSlot : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = BitmapInfo[SLOT];
    (void)gr_InitBitmap(&m_c.gc, s_aIcons, SLOT, 3, 2, 4);
  }
  void TearDown() override { BitmapInfo[SLOT] = m_saved; }
  GrCanvas m_c{20, 20};

 private:
  BITMAP_INFO m_saved{};
};

TEST_F(IconSlot, InitRecordsTheTableAndSelectsIt) {
  EXPECT_EQ(BitmapInfo[SLOT].bytesPerRow, 2);
  EXPECT_EQ(m_c.gc.bmpattrib.type, SLOT);
  EXPECT_EQ(m_c.gc.bmpattrib.ptr, s_aIcons + 4);
}

TEST_F(IconSlot, FastPrintPaintsPaletteColoursBottomRowFirstAtThePen) {
  m_c.gc.colour = 0x7777;
  m_c.gc.cp = PIXELPOS{5, 10};
  EXPECT_EQ(gr_PrintBitmapWithType(&m_c.gc, SLOT, 1), GR_OK);
  const COLOR* p = m_c.palette();
  EXPECT_EQ(m_c.dev(5, 10), p[1]);
  EXPECT_EQ(m_c.dev(6, 10), p[2]);
  EXPECT_EQ(m_c.dev(7, 10), p[3]);
  EXPECT_EQ(m_c.dev(5, 9), p[4]);
  EXPECT_EQ(m_c.dev(6, 9), p[5]);
  EXPECT_EQ(m_c.dev(7, 9), p[0]);  // value 0 is painted while transparency is off
  EXPECT_EQ(m_c.lit().size(), 6u);
  EXPECT_EQ(m_c.gc.colour, 0x7777u);  // restored
  EXPECT_EQ(m_c.gc.cp.px, 5);         // the pen stays
}

TEST_F(IconSlot, TransparentValueIsSkippedOnlyWhileTheFlagIsSet) {
  m_c.gc.cp = PIXELPOS{5, 10};
  (void)gr_SetTranspAttr(&m_c.gc, 1, 5);
  (void)gr_PrintBitmapWithType(&m_c.gc, SLOT, 1);
  EXPECT_EQ(m_c.dev(6, 9), 0);
  EXPECT_EQ(m_c.lit().size(), 5u);
}

TEST_F(IconSlot, PixelsOutsideTheClipAreDroppedWithAWarning) {
  m_c.gc.cp = PIXELPOS{18, 0};
  EXPECT_EQ(gr_PrintBitmapWithType(&m_c.gc, SLOT, 0), GR_WARN_CLIPPED);
  EXPECT_EQ(m_c.lit(), (PIXELS{{18, 0}, {19, 0}}));
}

TEST_F(IconSlot, QuarterTurnsAndZoomPlaceEachPixel) {
  // Where the icon's bottom-left (value 1), bottom-right (3) and top-left (4)
  // land for each direction, the pen at (10, 10).
  struct TURN_CASE {
    PRINTDIR dir;
    PIXELPOS bl, br, tl;
  };
  const TURN_CASE cases[] = {
      {0, {10, 10}, {12, 10}, {10, 9}},
      {1, {10, 10}, {10, 12}, {11, 10}},
      {2, {10, 10}, {8, 10}, {10, 11}},
      {3, {10, 10}, {10, 8}, {9, 10}},
  };
  for (const auto& k : cases) {
    GrCanvas c(20, 20);
    (void)gr_InitBitmap(&c.gc, s_aIcons, SLOT, 3, 2, 4);
    (void)gr_SetBitmapDirection(&c.gc, k.dir);
    c.gc.cp = PIXELPOS{10, 10};
    (void)gr_PrintBitmapWithType(&c.gc, SLOT, 1);
    EXPECT_EQ(c.dev(k.bl.px, k.bl.py), c.palette()[1]) << int{k.dir};
    EXPECT_EQ(c.dev(k.br.px, k.br.py), c.palette()[3]) << int{k.dir};
    EXPECT_EQ(c.dev(k.tl.px, k.tl.py), c.palette()[4]) << int{k.dir};
    EXPECT_EQ(c.lit().size(), 6u) << int{k.dir};
  }
  GrCanvas z(20, 20);
  (void)gr_InitBitmap(&z.gc, s_aIcons, SLOT, 3, 2, 4);
  (void)gr_SetBitmapZoom(&z.gc, 2, 3);
  z.gc.cp = PIXELPOS{2, 15};
  (void)gr_PrintBitmapWithType(&z.gc, SLOT, 0);
  EXPECT_EQ(z.lit().size(), 36u);  // 6 x 6
  EXPECT_EQ(z.lit().count({7, 10}), 1u);
  (void)gr_SetBitmapZoom(&z.gc, 0, 1);
  std::fill(z.words().begin(), z.words().end(), 0u);
  (void)gr_PrintBitmapWithType(&z.gc, SLOT, 0);
  EXPECT_TRUE(z.lit().empty());
}

TEST(GrBitmap, AnEmptyTableDrawsNothing) {
  GrCanvas c(8, 8);
  EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 97, 0), GR_WARN_CLIPPED);
  EXPECT_TRUE(c.lit().empty());
}

}  // namespace
