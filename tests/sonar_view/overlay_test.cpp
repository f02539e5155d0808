// Measuring aids over the sonar pictures: depth-line labels and rows, the
// depth scale with and without its divider, the A-scope bars, the
// temperature chart's range, gaps and columns, and one golden frame of all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "history_fixture.h"
#include "runtime/color.h"
#include "sonar_golden.h"
#include "sonar_view/t_n_history_overlay.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

using namespace history_test;

constexpr COLOR GROUND = 0x18E3;  // a dark grey none of the overlays draws in

class Overlay : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    COLOR_vResetColorTable();
    T_N_HISTORY_vResetTemperatureChart();
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
    G_BMP_vSet(m_p, GROUND);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_p);
    T_N_HISTORY_vResetTemperatureChart();
    {
      std::lock_guard<std::mutex> guard(g_TemperatureLock);
      g_sHistory.bInitialTemperatureCycle = TRUE;
    }
    HistoryFixture::TearDown();
  }
  // Logical pixel: y counts upwards from the bottom row.
  COLOR At(S32 x, S32 y) const { return G_PIXEL_colorGetPhysicalPixel(m_p, x, 479 - y); }
  static COLOR Entry(U32 u32Entry) { return gCOLOR_pcolColorTable[u32Entry]; }

  // The readings newest first; the rest are gaps.
  static void Readings(std::initializer_list<float> list) {
    std::lock_guard<std::mutex> guard(g_TemperatureLock);
    std::fill(std::begin(g_sHistory.fTemperatureReading), std::end(g_sHistory.fTemperatureReading),
              NO_TEMPERATURE_READING);
    U32 i = 0;
    for (const float f : list) g_sHistory.fTemperatureReading[i++] = f;
    g_sHistory.bInitialTemperatureCycle = FALSE;
  }

  BITMAP* m_p = nullptr;
};

TEST(DepthLineLabels, Table) {
  struct CASE {
    U32 k, N, h, U, L;
    U32 u32Tenths;
    const char* pcText;
  };
  const CASE aCases[] = {
      {3, 3, 400, 0, 30, 225, "22.5"}, {2, 3, 400, 0, 30, 150, "15"}, {1, 3, 400, 0, 30, 75, "7.5"},
      {3, 3, 40, 0, 30, 230, "23"},    {2, 3, 40, 0, 30, 150, "15"},  {1, 3, 40, 0, 30, 80, "8"},
      {1, 1, 400, 10, 11, 105, "10.5"},  // half a unit
      {1, 3, 400, 0, 2, 5, "0.5"},       // one digit gets "0."
      {1, 3, 400, 30, 30, 0, ""},        // an empty range
      {1, 0, 400, 0, 30, 0, ""},         // no lines
  };
  for (const CASE& c : aCases) {
    const U32 u32Tenths = T_N_HISTORY_u32DepthLineTenths(c.k, c.N, c.h, c.U, c.L);
    EXPECT_EQ(u32Tenths, c.u32Tenths) << c.k << "/" << c.N << " h " << c.h << " " << c.U << ".." << c.L;
    char ac[16];
    T_N_HISTORY_vDepthLineText(u32Tenths, ac, sizeof(ac));
    EXPECT_STREQ(ac, c.pcText);
  }
  char acSmall[3] = {'x', 'x', 'x'};
  T_N_HISTORY_vDepthLineText(125, acSmall, sizeof(acSmall));
  EXPECT_STREQ(acSmall, "12");  // cut, never past the buffer
  char acLong[32];
  T_N_HISTORY_vDepthLineText(4294967295u, acLong, sizeof(acLong));
  EXPECT_STREQ(acLong, "429496729.5");
}

TEST_F(Overlay, DepthLinesAtTheirRowsWithLabelBoxes) {
  vDrawDepthLines(m_p, 3, 160, 700, 400, 0, 0, 30);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  struct ROW {
    S32 y;
    const char* pcLabel;
  };
  for (const ROW r : {ROW{180, "22.5"}, ROW{280, "15"}, ROW{380, "7.5"}}) {
    const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, r.pcLabel));
    EXPECT_EQ(At(160, r.y), Entry(OVERLAY_LINE)) << r.pcLabel;
    EXPECT_EQ(At(700 - w - 1, r.y), Entry(OVERLAY_LINE)) << r.pcLabel;
    EXPECT_EQ(At(159, r.y), GROUND);
    EXPECT_NE(At(700 - w, r.y - 8), GROUND) << "label box " << r.pcLabel;
    EXPECT_EQ(At(701, r.y - 8), GROUND);
  }
  int nLineRows = 0;
  for (S32 y = 0; y < 480; ++y) nLineRows += At(200, y) == Entry(OVERLAY_LINE);
  EXPECT_EQ(nLineRows, 3);
  // Nothing for an empty range or no lines.
  G_BMP_vSet(m_p, GROUND);
  vDrawDepthLines(m_p, 3, 160, 700, 400, 0, 30, 30);
  vDrawDepthLines(m_p, 0, 160, 700, 400, 0, 0, 30);
  EXPECT_EQ(At(200, 180), GROUND);
}

TEST_F(Overlay, DepthScaleDividerAndRightEdge) {
  const FONT_DEF* pFont = &f15x21_font_def;
  const S32 wU = static_cast<S32>(G_STRING_u32GetWidth(pFont, "0"));
  const S32 wL = static_cast<S32>(G_STRING_u32GetWidth(pFont, "30"));
  // At x 799 no divider, and the numbers' boxes end at 799.
  vDrawDepthScale(m_p, 799, 0, 30, 480, 0, FALSE, FALSE);
  EXPECT_NE(At(799, 457), GROUND);
  EXPECT_NE(At(799 - wU, 457), GROUND);
  EXPECT_EQ(At(799 - wU - 1, 457), GROUND);
  EXPECT_NE(At(799 - wL, 0), GROUND);
  EXPECT_EQ(At(799 - wL - 1, 0), GROUND);
  EXPECT_EQ(At(799, 240), GROUND);
  // Elsewhere a divider over the window's rows, the boxes 3 pixels in.
  G_BMP_vSet(m_p, GROUND);
  vDrawDepthScale(m_p, 500, 0, 30, 240, 0, FALSE, FALSE);
  for (S32 y : {240, 300, 479}) {
    EXPECT_EQ(At(500, y), Entry(OVERLAY_BOX)) << y;
    EXPECT_EQ(At(499, y), Entry(OVERLAY_TEXT)) << y;
    EXPECT_EQ(At(498, y), Entry(OVERLAY_BOX)) << y;
  }
  EXPECT_EQ(At(499, 239), GROUND);
  EXPECT_NE(At(497, 457), GROUND);
  EXPECT_EQ(At(497 - wU - 1, 457), GROUND);
  // Suppressed: no divider.
  G_BMP_vSet(m_p, GROUND);
  vDrawDepthScale(m_p, 500, 0, 30, 240, 0, FALSE, TRUE);
  EXPECT_EQ(At(499, 300), GROUND);
  // Manual: the mark stands left of the lower number.
  G_BMP_vSet(m_p, GROUND);
  vDrawDepthScale(m_p, 799, 0, 30, 480, 0, TRUE, FALSE);
  EXPECT_NE(At(799 - wL - 5, 3), GROUND);
}

TEST_F(Overlay, AScopeBars) {
  U8 au8[480] = {};
  au8[0] = 255;    // top row: the whole strip less one pixel
  au8[100] = 128;  // half
  au8[200] = 1;    // under one pixel: nothing
  struct CASE {
    BOOLEAN bTvg;
    S32 x;     // the strip's left edge
    S32 iRow;  // sample index: 0 is the top row
    S32 s32LastX;  // -1: nothing on the row
  };
  const CASE aCases[] = {
      {FALSE, 600, 0, 600 + 99}, {FALSE, 600, 100, 600 + 50}, {FALSE, 600, 200, -1}, {FALSE, 600, 300, -1},
      {TRUE, 600, 0, 600 + 141},  // 180 full scale: past the strip
      {TRUE, 600, 100, 600 + 71},
      {TRUE, 700, 0, 799},  // ... and cut at the frame's edge
  };
  for (const CASE& c : aCases) {
    G_BMP_vSet(m_p, GROUND);
    g_sHistory.s_bSelectTvgView = c.bTvg;
    vDrawAScopeNowscan(m_p, au8, static_cast<U32>(c.x), 100);
    const S32 y = 479 - c.iRow;
    EXPECT_EQ(At(c.x - 1, y), GROUND);
    if (c.s32LastX < 0) {
      EXPECT_EQ(At(c.x, y), Entry(OVERLAY_BOX)) << c.iRow;
      continue;
    }
    EXPECT_EQ(At(c.x, y), Entry(OVERLAY_TEXT)) << c.iRow;
    EXPECT_EQ(At(c.s32LastX, y), Entry(OVERLAY_TEXT)) << c.iRow;
    if (c.s32LastX < c.x + 99) {
      EXPECT_EQ(At(c.s32LastX + 1, y), Entry(OVERLAY_BOX)) << c.iRow;
    } else if (c.s32LastX < 799) {
      EXPECT_EQ(At(c.s32LastX + 1, y), GROUND) << c.iRow;
    }
  }
}

TEST_F(Overlay, TemperatureRangeFollowsTheReadings) {
  const POINT pt{0, 387};
  S32 lo = 0, up = 0;
  struct STEP {
    std::initializer_list<float> readings;
    S32 s32Lower, s32Upper;
  };
  const STEP aSteps[] = {
      {{16.1f, 15.2f, 17.0f, 16.0f}, 11, 21},         // span 1.8 under 10: centred on the extremes
      {{16.5f, 16.1f, 15.2f, 17.0f}, 11, 21},         // inside: kept
      {{25.0f, 16.5f, 16.1f, 15.2f, 17.0f}, 15, 25},  // span 9.8 taken as 9, newest out: recomputed
      {{30.5f, 10.0f}, 25, 35},                       // span over 10: centred on the newest
      {{20.0f, 30.0f}, 20, 30},                       // span exactly 10: the extremes
  };
  for (const STEP& s : aSteps) {
    Readings(s.readings);
    T_N_HISTORY_vDrawTemperatureChart(m_p, &pt, 800, 40);
    T_N_HISTORY_vTemperatureChartRange(&lo, &up);
    EXPECT_EQ(lo, s.s32Lower) << *s.readings.begin();
    EXPECT_EQ(up, s.s32Upper) << *s.readings.begin();
  }
}

TEST_F(Overlay, TemperatureMarksGapsAndColumns) {
  const POINT pt{0, 387};
  // Newest 16.1 at x 799; then a gap of each kind; then 16.1 again at x 795.
  Readings({16.1f, NO_TEMPERATURE_READING, NAN, 1e30f, 16.1f, 15.2f, 17.0f});
  T_N_HISTORY_vDrawTemperatureChart(m_p, &pt, 800, 40);
  // Range 11..21: 16.1 lies 51 tenths up, 4 rows per unit: row 392 + 20.
  const S32 y = 387 + 5 + 4 * 51 / 10;
  for (S32 x : {799, 795}) {
    EXPECT_EQ(At(x, y), Entry(OVERLAY_BOX)) << x;
    EXPECT_EQ(At(x, y - 1), Entry(OVERLAY_TEXT)) << x;
    EXPECT_EQ(At(x, y - 4), Entry(OVERLAY_TEXT)) << x;
    EXPECT_EQ(At(x, y - 5), Entry(OVERLAY_BOX)) << x;
  }
  for (S32 x : {798, 797, 796}) {
    for (S32 yy = 387; yy <= 430; ++yy) ASSERT_EQ(At(x, yy), GROUND) << "gap at " << x << ", " << yy;
  }
  // Narrower than the screen: the newest is left out, the next at pt.x + W - 1.
  G_BMP_vSet(m_p, GROUND);
  const POINT ptNarrow{200, 387};
  T_N_HISTORY_vDrawTemperatureChart(m_p, &ptNarrow, 400, 40);
  EXPECT_EQ(At(600, y), GROUND);
  EXPECT_EQ(At(596, y - 1), Entry(OVERLAY_TEXT));
  // Before the first readings nothing is drawn.
  G_BMP_vSet(m_p, GROUND);
  {
    std::lock_guard<std::mutex> guard(g_TemperatureLock);
    g_sHistory.bInitialTemperatureCycle = TRUE;
  }
  T_N_HISTORY_vDrawTemperatureChart(m_p, &pt, 800, 40);
  EXPECT_EQ(At(799, y - 1), GROUND);
  EXPECT_EQ(At(20, 387), GROUND);
}

TEST_F(Overlay, GoldenFrame) {
  COLOR_vResetColorTable();
  G_BMP_vSet(m_p, GROUND);
  vDrawDepthLines(m_p, 3, 160, 560, 480, 0, 0, 30);
  vDrawDepthScale(m_p, 563, 0, 30, 480, 0, TRUE, FALSE);
  U8 au8[480];
  for (U32 i = 0; i < 480; ++i) au8[i] = static_cast<U8>((i * 7) % 256);
  g_sHistory.s_bSelectTvgView = FALSE;
  vDrawAScopeNowscan(m_p, au8, 700, 100);
  Readings({16.1f, 16.0f, 15.8f, 15.5f, 15.2f, 15.6f, 16.4f, 17.0f, 16.8f});
  const POINT pt{0, 387};
  T_N_HISTORY_vDrawTemperatureChart(m_p, &pt, 560, 40);
  sonar_golden::vCompare("overlay_lines_scale_ascope_temperature", m_p);
}

}  // namespace
