// The chart view's geometry against the test's own arithmetic: the map and
// suitability the view choice takes over a generated card, the scale bar's
// length against the ground distance, the grid's spacing, colours and lines;
// and the outline map drawn only while the chart task is outside the chart
// library.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cmath>
#include <set>

#include "chart_read.h"
#include "chartcard/cc_writer.h"
#include "chartlib/nv_conv.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_runtime.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "t_chart_view_fixture.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/g_fonts.h"

namespace {

using namespace chart_view_test;

constexpr S32 COARSE_HALF = 200000;  // metres either side of the boat
constexpr S32 FINE_HALF = 20000;

class ChartViewCard : public ChartViewTest {
 protected:
  void SetUp() override {
    ChartViewTest::SetUp();
    CC_CHART chart;
    CC_MAP coarse, fine;
    coarse.left = BOAT.x - COARSE_HALF;
    coarse.right = BOAT.x + COARSE_HALF;
    coarse.bottom = BOAT.y - COARSE_HALF;
    coarse.top = BOAT.y + COARSE_HALF;
    fine.left = BOAT.x - FINE_HALF;
    fine.right = BOAT.x + FINE_HALF;
    fine.bottom = BOAT.y - FINE_HALF;
    fine.top = BOAT.y + FINE_HALF;
    chart.maps = {coarse, fine};
    std::vector<U8> bytes;
    ASSERT_TRUE(CC_bWriteChart(chart, &bytes));
    m_slots.ChartFile(0, "CHART.NV2", bytes);
    test_settings::Set(KEY_CSD0, 1);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
    for (S32 e = 0; e < t.nNumCharts; ++e) {
      if (t.apMapDirectory[e] != nullptr && t.apMapDirectory[e]->iNumOfMaps == 2) m_nEntry = e;
    }
    ASSERT_GE(m_nEntry, 0) << "the card's chart is set up";
    m_nCoarse = t.apnBestChartScale[m_nEntry][0];
    m_nFine = t.apnBestChartScale[m_nEntry][1];
    ASSERT_LT(m_nFine, m_nCoarse) << "the inset is the finer map";
    T_CHART_vSetBorderPixels(320, 320, 240, 240);
  }
  S32 m_nEntry = -1;
  S32 m_nCoarse = 0;
  S32 m_nFine = 0;
};

// The rules of the choice as the test states them: a covering map at or
// finer than the scale is best (the coarsest such), then a covering finer
// map (the coarsest), then a map that does not cover the pane; a map on a
// card counts 25 more when it covers.
S32 s32Lower(S32 R, S32 S) { return (R - S) - 25 + 25; }
S32 s32Higher(S32 R, S32 S) { return (S - R) - 75 + 25; }
S32 s32Uncovered(S32 R) { return (R - 25) - 100; }

TEST_F(ChartViewCard, ViewChoiceTakesTheMapTheRulesGive) {
  const S32 Rc = m_nCoarse, Rf = m_nFine;
  const POINT east{BOAT.x + 100000, BOAT.y};
  const POINT edge{BOAT.x + COARSE_HALF - 1000, BOAT.y};
  const POINT away{BOAT.x + 2 * COARSE_HALF, BOAT.y};
  const struct {
    const char* pcCase;
    POINT ptCentre;
    S32 nScale;
    S32 nMap;  // -1: no view
    S32 nSuitability;
    bool bCovered;
  } aCases[] = {
      {"inset at its own scale", BOAT, Rf, 1, s32Lower(Rf, Rf), true},
      {"inset at the coarse map's scale", BOAT, Rc, 0, s32Lower(Rc, Rc), true},
      {"coarser than the inset, which no longer covers the pane", BOAT, Rf + 1, 0, s32Higher(Rc, Rf + 1), true},
      {"zoomed in past the inset", BOAT, Rf - 2, 1, s32Higher(Rf, Rf - 2), true},
      {"beside the inset", east, Rf, 0, s32Higher(Rc, Rf), true},
      {"beside the inset, past six levels of overzoom", east, Rc - 7, -1, 0, false},
      {"at the coarse map's edge", edge, Rc, 0, s32Uncovered(Rc), false},
      {"off every map", away, Rc, -1, 0, false},
      {"far coarser than any map: no shift that wide covers", BOAT, Rc + 18, 0, s32Uncovered(Rc), false},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    CHART_VIEW_PICK pick{};
    const BOOLEAN bPicked = T_CHART_bPickMap(T_CHART_SETUP_sTables(), CHART_FILETYPE_NV2, c.nScale, &c.ptCentre,
                                             6, &pick);
    MAPCONTEXT2 ctx{};
    T_CHART_vInitializeMapContext(&ctx, 1024, 768);
    POINT ptRel{};
    S32 nSuitability = 0;
    BOOLEAN bCovered = 2;
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      e = T_CHART_eChooseView(CHART_FILETYPE_NV2, c.nScale, &c.ptCentre, &ctx, &ptRel, 6, &nSuitability, &bCovered,
                              TRUE);
    }));
    if (c.nMap < 0) {
      EXPECT_FALSE(bPicked);
      EXPECT_EQ(e, T_CHART_NO_VIEW);
      continue;
    }
    ASSERT_TRUE(bPicked);
    EXPECT_EQ(pick.nEntry, m_nEntry);
    EXPECT_EQ(pick.nMap, c.nMap);
    ASSERT_EQ(e, NV_OK);
    EXPECT_EQ(nSuitability, c.nSuitability);
    EXPECT_EQ(bCovered != FALSE, c.bCovered);
    EXPECT_EQ(ctx.sMapHeader.iMapId, c.nMap) << "the context holds the map";
    // The centre's pixel goes back to the centre within a pixel's metres.
    POINT pt = ptRel;
    T_CHART_vConvertRelPixelToMM(&ctx, &pt);
    const double dPixelMetres = std::ldexp(1.0, c.nScale - 12);
    EXPECT_NEAR(pt.x, c.ptCentre.x, dPixelMetres + 1);
    EXPECT_NEAR(pt.y, c.ptCentre.y, dPixelMetres + 1);
  }
}

TEST_F(ChartViewTest, ScaleBarSpansItsGroundDistance) {
  NAV_VIEW_INFO nvi{};
  BITMAP pane = m_frame;
  nvi.pBitmap = &pane;
  for (const S32 nY : {0, 6500000, -9000000}) {
    // Ground metres a Mercator metre spans at this y (sphere).
    const double dLat = 2.0 * std::atan(std::exp(nY / 6378137.0)) - M_PI / 2;
    for (S32 nScale = 7; nScale <= 26; ++nScale) {
      SCOPED_TRACE(testing::Message() << "y " << nY << " scale " << nScale);
      nvi.nChartScale = nScale;
      nvi.nPixelsPerMMM = 1 << (32 - nScale);
      nvi.ptCenterMM = POINT{0, nY};
      const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(nScale);
      const S32 n = T_CHART_nScaleBarPixels(&nvi);
      if (nScale < 8 || nScale > 25) {
        EXPECT_EQ(n, 0) << "no table row";
        continue;
      }
      ASSERT_NE(pRow, nullptr);
      const double dWant = pRow->nMeters / std::cos(dLat) * nvi.nPixelsPerMMM / 1048576.0;
      EXPECT_NEAR(n, dWant, std::max(1.0, dWant * 0.01));
    }
  }
  // Drawn: the shaft in entry 104 and its lighter twin beside it.
  nvi.nChartScale = SCALE;
  nvi.nPixelsPerMMM = PPM;
  nvi.ptCenterMM = BOAT;
  const S32 n = T_CHART_nScaleBarPixels(&nvi);
  ASSERT_GT(n, 20);
  T_CHART_vRenderChartScale(&nvi, 400, 240, std_11x14_font_def_ptr);
  const S32 y0 = 240 - n / 2;
  for (S32 y = y0 + 1; y <= y0 + n - 2; ++y) {
    EXPECT_EQ(At(400, y), BAR_DARK) << y;
    EXPECT_EQ(At(401, y), BAR_LIGHT) << y;
  }
}

TEST_F(ChartViewCard, MapBordersFollowScmb) {
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  ASSERT_TRUE(t.abChartDeviceIsRemovable[t.aChartList[m_nEntry].iChartId]) << "a chart on a card";
  // At 256 m a pixel the inset's east edge lies 78 px right of the centre.
  const S32 xEdge = 400 + static_cast<S32>(std::lround(FINE_HALF * 4096.0 / 1048576.0));
  const struct {
    U32 u32Scmb;
    bool bDrawn;
  } aCases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& c : aCases) {
    std::memset(m_pu32.get(), 0, G_SCREEN_WIDTH * G_SCREEN_HEIGHT * 2);
    test_settings::Set(KEY_SCMB, c.u32Scmb);
    NAV_VIEW_INFO nvi{};
    BITMAP pane = m_frame;
    T_NAV_vInitNavViewGraphics(&nvi, &pane);
    nvi.nPixelsPerMMM = 1 << 12;
    nvi.ptOffsetCenterMM = BOAT;
    nvi.CenterOffset = POINT{400, 240};
    (void)gr_ResetRotationContext(&nvi.RotContext);
    T_CHART_vRenderMapBorders(const_cast<MAPDIRECTORY2**>(t.apMapDirectory), &nvi);
    S32 nOnEdge = 0, nElsewhere = 0;
    for (S32 y = 0; y < G_SCREEN_HEIGHT; ++y) {
      for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
        if (At(x, y) != BORDER) continue;
        const bool bFineEdge = (std::abs(x - xEdge) <= 1 || std::abs(x - (800 - xEdge)) <= 1 ||
                                std::abs(y - (xEdge - 160)) <= 1 || std::abs(y - (480 - (xEdge - 160))) <= 1);
        (bFineEdge ? nOnEdge : nElsewhere) += 1;
      }
    }
    EXPECT_EQ(nOnEdge > 100, c.bDrawn) << "SCMB " << c.u32Scmb;
    EXPECT_EQ(nElsewhere, 0) << "SCMB " << c.u32Scmb << ": the coarse map's edges lie off the pane";
    EXPECT_FALSE(nvi.GrContext.ptrnattrib.status) << "the dashes are switched off again";
  }
}

TEST_F(ChartViewTest, OrientationFollowsTheModeAndTheCursor) {
  const struct {
    const char* pcCase;
    U32 u32Scor;
    bool bCursor;
    float fIchh, fIhdg, fIhdc, fItrk, fIsog;
    U32 u32Inip, u32Kvah;
    S32 nWant;
  } aCases[] = {
      {"north-up", 0, false, 0, 100, -1, 200, 0, 0, 0, 0},
      {"the cursor's heading", 0, true, 33.6f, 100, -1, 200, 0, 0, 0, 34},
      {"head-up on the compass", 1, false, 0, 100, 120.4f, 200, 0, 0, 0, 120},
      {"head-up without a compass", 1, false, 0, 100.6f, -1, 200, 0, 0, 0, 101},
      {"course-up navigating: the leg", 2, false, 0, 100, -1, 200.2f, 0, 1, 0, 200},
      {"course-up: the autopilot's heading", 2, false, 0, 100, -1, 200, 0, 1, 46, 45},
      {"course-up after navigation: the last course", 2, false, 0, 100, -1, 300, 0, 0, 0, 45},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    test_settings::Set(KEY_SCOR, c.u32Scor);
    test_settings::SetF(KEY_ICHH, c.fIchh);
    test_settings::SetF(KEY_IHDG, c.fIhdg);
    if (c.fIhdc >= 0) test_settings::SetF(KEY_IHDC, c.fIhdc);
    else H_DATABASE_vDeleteEntry(KEY_IHDC.id);
    test_settings::SetF(KEY_ITRK, c.fItrk);
    test_settings::SetF(KEY_ISOG, c.fIsog);
    test_settings::Set(KEY_INIP, c.u32Inip);
    test_settings::Set(KEY_KVNO, c.u32Kvah != 0 ? TRUE : FALSE);
    test_settings::Set(KEY_KVMD, 0);
    test_settings::Set(KEY_KVAH, c.u32Kvah);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(c.bCursor ? TRUE : FALSE), c.nWant);
  }
}

TEST_F(ChartViewTest, CourseUpWithoutNavigationHoldsTheHeadingUntilUnderWay) {
  T_CHART_vResetOrientation();
  test_settings::Set(KEY_SCOR, 2);
  test_settings::Set(KEY_INIP, 0);
  test_settings::Set(KEY_KVNO, FALSE);
  H_DATABASE_vDeleteEntry(KEY_IHDC.id);
  test_settings::SetF(KEY_ISOG, 0.1f);
  const struct {
    float fIhdg, fIsog;
    S32 nWant;
  } aSteps[] = {{0.01f, 0.1f, 0},    // too small to hold
                {70.2f, 0.1f, 70},   // held
                {80.0f, 0.1f, 70},   // drifting at rest: still the held heading
                {80.0f, 0.7f, 80}};  // under way (2.5 km/h): the heading
  for (const auto& s : aSteps) {
    test_settings::SetF(KEY_IHDG, s.fIhdg);
    test_settings::SetF(KEY_ISOG, s.fIsog);
    EXPECT_EQ(T_CHART_s32GetChartOrientationAngle(FALSE), s.nWant) << s.fIhdg << " " << s.fIsog;
  }
}

TEST(ChartViewGrid, SpacingAndColoursFollowTheTables) {
  const double s = 1.0 / 3600.0, m = 1.0 / 60.0;
  const struct {
    S32 nScale;
    double dPlain, dCartography;
  } aSpacing[] = {{7, 0, 0},        {8, 0.5 * s, s}, {12, 5 * s, 15 * s}, {16, m, 3 * m},
                  {20, 15 * m, 1}, {25, 10, 30},   {26, 0, 0}};
  for (const auto& c : aSpacing) {
    EXPECT_DOUBLE_EQ(T_CHART_dLatLonLineSpacing(c.nScale, FALSE), c.dPlain) << c.nScale;
    EXPECT_DOUBLE_EQ(T_CHART_dLatLonLineSpacing(c.nScale, TRUE), c.dCartography) << c.nScale;
  }
  const struct {
    double dValue;
    SINT nColour;
  } aColour[] = {{45.0, 16}, {45.0 + 20 * s, 18}, {45.0 + m, 17}, {-45.0, 16}, {-12.0 - 2 * m, 17},
                 {0.25, 17},  {45.0 + 0.4 * s, 16}, {45.0 + 30 * s, 18}};
  for (const auto& c : aColour) EXPECT_EQ(T_CHART_nLatLonLineColour(c.dValue), c.nColour) << c.dValue;
}

TEST_F(ChartViewTest, GridLinesLieOnTheirLatitudesAndLongitudes) {
  NAV_VIEW_INFO nvi{};
  BITMAP pane = m_frame;
  T_NAV_vInitNavViewGraphics(&nvi, &pane);
  nvi.nChartScale = 20;  // lines every 15 minutes
  nvi.nPixelsPerMMM = 1 << 12;
  nvi.ptCenterMM = BOAT;
  nvi.CenterOffset = POINT{400, 240};
  (void)gr_ResetRotationContext(&nvi.RotContext);
  H_DATABASE_vDeleteEntry(KEY_SDTM.id);
  T_CHART_vRenderLatLonLines(&nvi, FALSE);
  POSITION c{};
  ASSERT_EQ(nv_MeterToDegr(&BOAT, &c), NV_OK);
  const double dStep = 0.25;
  S32 nRows = 0, nColumns = 0;
  for (S32 k = -10; k <= 10; ++k) {
    const double lat = std::floor(c.lat / dStep) * dStep + k * dStep;
    const double lon = std::floor(c.lon / dStep) * dStep + k * dStep;
    const POSITION pos{lat, lon};
    POINT m{};
    ASSERT_EQ(nv_DegrToMeter(&pos, &m), NV_OK);
    const double y = 240 + (m.y - BOAT.y) * nvi.nPixelsPerMMM / 1048576.0;
    const double x = 400 + (m.x - BOAT.x) * nvi.nPixelsPerMMM / 1048576.0;
    const COLOR want = std::fabs(lat - std::round(lat)) < 1e-9 ? GRID_DEGREE : GRID_MINUTE;
    const COLOR wantX = std::fabs(lon - std::round(lon)) < 1e-9 ? GRID_DEGREE : GRID_MINUTE;
    const auto bNear = [&](bool bRow, double v, COLOR col) {
      for (S32 d = -1; d <= 1; ++d) {
        const S32 p = static_cast<S32>(std::lround(v)) + d;
        if (bRow ? (p >= 0 && p < G_SCREEN_HEIGHT && At(700, p) == col) : (p >= 0 && p < G_SCREEN_WIDTH && At(p, 50) == col))
          return true;
      }
      return false;
    };
    if (y >= 2 && y < G_SCREEN_HEIGHT - 2) {
      ++nRows;
      EXPECT_TRUE(bNear(true, y, want)) << "latitude " << lat;
    }
    if (x >= 2 && x < G_SCREEN_WIDTH - 2) {
      ++nColumns;
      EXPECT_TRUE(bNear(false, x, wantX)) << "longitude " << lon;
    }
  }
  EXPECT_GE(nRows, 3);
  EXPECT_GE(nColumns, 5);
  std::set<S32> rows;
  for (S32 y = 0; y < G_SCREEN_HEIGHT; ++y) {
    const COLOR col = At(700, y);
    if (col == GRID_DEGREE || col == GRID_MINUTE || col == GRID_OTHER) rows.insert(y);
  }
  EXPECT_LE(static_cast<S32>(rows.size()), nRows + 1) << "no line but those";
}

TEST_F(ChartViewCard, FastMapWaitsUntilTheChartTaskIsOutsideTheLibrary) {
  // A detailed render is inside the library and has not reached a checkpoint.
  s_bDetailedRenderingInProgress = TRUE;
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32FastMapSlices, 0u) << "not while the render is inside";
  EXPECT_EQ(s_stateMain.eSavedBitmapState.load(), SBS_FAST_IN_PROGRESS);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_CHART_SLEEP), -lsSEMA_DONE) << "the pause is asked for";
  EXPECT_EQ(At(600, 100), BACKGROUND);

  // The chart task reaches its checkpoint and parks until the release.
  std::atomic<bool> bReleased{false}, bEnded{false};
  TEST_vRunAsTask(CHARTTASK, [&] {
    (void)L_SEMA_Wait(SEMA_CHART_SLEEP);
    const ERC erc = L_SEMA_WaitTicks(SEMA_CHART_AWAKE, 20000);
    s_bDetailedRenderingInProgress = FALSE;
    bReleased = erc == lsSUCCESS;
    bEnded = true;
  });
  const bool bFastComplete = test_wait::WaitFor([&] {
    Draw();
    return s_stateMain.eSavedBitmapState.load() == SBS_FAST_COMPLETE;
  });
  // The task uses this frame's locals: waited for to its end (its own wait
  // is bounded) before anything may end the test.
  test_wait::vAwaitUntil([&] { return bEnded.load(); }, 30000, "the chart task's pause");
  ASSERT_TRUE(bFastComplete);
  EXPECT_GE(T_CHART_sViewCounters().u32FastMapSlices, 1u);
  EXPECT_LE(T_CHART_u32LibraryPeakOccupancy(), 1u) << "never both tasks in the library";
  EXPECT_TRUE(bReleased.load()) << "released when the map is done";
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_CHART));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->Cmd, CMD_ID_CHART_WAKE_UP);
  H_MEMORY_vDumpMail(&pMsg->msghdr);

  // The outline stays until the chart task's image arrives.
  const U32 u32Saved = T_CHART_sViewCounters().u32SavedFrames;
  Draw();
  EXPECT_EQ(T_CHART_sViewCounters().u32SavedFrames, u32Saved + 1);
  ASSERT_NE(pRenderImage(PAINTED_IMAGE{}), nullptr);
  s_stateMain.bBitmapUpdateAvailable = TRUE;
  Draw();
  EXPECT_EQ(s_stateMain.eSavedBitmapState.load(), SBS_COMPLETE);
  EXPECT_EQ(T_CHART_sViewCounters().u32Pastes, 1u);
}

}  // namespace
