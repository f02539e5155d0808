// Sonar cursor: the store column under a pixel in each scroll direction, what
// the cursor publishes for a sideways picture (depth by window and pane, the
// column's bottom and position) and for the side-looking picture (range by
// side, bottom near the boat, the echo's ground offset to port or
// starboard), the position in degrees and datum, readouts kept when the
// column store or the side setting cannot say, switching off, and which
// panes own the cursor.
#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "history_fixture.h"
#include "nav/u_datum.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_render.h"
#include "ui/u_keyboard.h"

namespace {

using namespace history_test;

// A position near the equator, where a ground metre is 1,019/1,024 Mercator metres.
constexpr S32 LON = 1200000, LAT = 0;
constexpr float UNSET = 99.0f;

class Cursor : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    StartUnit();
    SetS(KEY_SDTM, 0);
  }
  // The column k of a beam's store, with the store's next free column n.
  static void Column(BEAM b, U32 n, U32 k, float fDepth, bool bValid = true,
                     HEADING_SOURCE eHeading = HEADING_SOURCE_GPS, float fHeading = 0.0f) {
    L_MUTEX_GUARD guard(RES_TSU);
    TSUStore[b].u32NextFreeColumn = n;
    TSU_STORE_COLUMN& c = TSUStore[b].aTsuStore[k];
    c.Location = SONAR_PING_LOCATION{static_cast<BOOLEAN>(bValid ? TRUE : FALSE), LON, LAT};
    c.fDepthMetres = fDepth;
    c.HeadingSource = eHeading;
    c.fHeadingTrueDegrees = fHeading;
  }
  static void Range(U32 i, float fUpper, float fLower) {
    L_MUTEX_GUARD guard(RES_S_INFO);
    SonarViewInfo.Window[i].fUpperDisplayedMetres = fUpper;
    SonarViewInfo.Window[i].fLowerDisplayedMetres = fLower;
  }
  static void Unset() {
    for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_ICCD, KEY_ICDP}) SetF(id, UNSET);
    SetS(KEY_ICLN, 0);
    SetS(KEY_ICLT, 0);
  }
};

TEST(CursorColumn, UnderAPixel) {
  struct CASE {
    bool bVertical;
    U32 n;
    S32 s32Pixel, s32Edge;
    U32 u32Expected;
  };
  for (const CASE& c : {CASE{false, 0, 799, 799, 819}, CASE{false, 100, 794, 799, 94}, CASE{false, 5, 700, 799, 725},
                        CASE{false, 819, 799, 799, 818}, CASE{true, 0, 400, 400, 819}, CASE{true, 10, 397, 400, 6},
                        CASE{true, 3, 0, 400, 422}}) {
    const U32 k = c.bVertical ? T_N_HISTORY_u32CursorColumnVertical(c.n, c.s32Pixel, c.s32Edge)
                              : T_N_HISTORY_u32CursorColumnHoriz(c.n, c.s32Pixel, c.s32Edge);
    EXPECT_EQ(k, c.u32Expected) << (c.bVertical ? "vertical " : "sideways ") << c.n << ", " << c.s32Pixel;
  }
}

// A sideways picture: the depth of the row under the cursor in the window
// of the pane it is over, the column's bottom and position.
TEST_F(Cursor, SidewaysPictureByViewAndPane) {
  struct CASE {
    LAYER_ID eView;
    BOOLEAN bBottomLock;
    S32 x, y;
    float fDepth;
  };
  // Window 0 shows 0 to 30 m, window 1 4 to 10 m (or, locked to the bottom,
  // 5 m above it and 2 m below).
  const CASE aCases[] = {
      {SONAR_VIEW_PRIORITY, FALSE, 700, 479, 0.0f},          {SONAR_VIEW_PRIORITY, FALSE, 700, 0, 30.0f},
      {SONAR_VIEW_PRIORITY, FALSE, 700, 240, 14.9687f},      {SONAR_ZOOM_VIEW_PRIORITY, FALSE, 300, 479, 4.0f},
      {SONAR_ZOOM_VIEW_PRIORITY, FALSE, 300, 0, 10.0f},      {SONAR_ZOOM_VIEW_PRIORITY, FALSE, 600, 0, 30.0f},
      {SONAR_ZOOM_VIEW_PRIORITY, TRUE, 300, 479, 5.0f},      {SONAR_ZOOM_VIEW_PRIORITY, TRUE, 300, 0, -2.0f},
      {SONAR_DUAL_BEAM_VIEW_PRIORITY, FALSE, 300, 0, 30.0f},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(std::to_string(c.eView) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    ShowView(c.eView);
    Range(0, 0.0f, 30.0f);
    if (c.bBottomLock) {
      Range(1, 5.0f, 2.0f);
    } else {
      Range(1, 4.0f, 10.0f);
    }
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      SonarViewInfo.Window[0].Beam = BEAM_200;
      SonarViewInfo.bBottomLockZoom = c.bBottomLock;
    }
    T_N_HISTORY_vSetCursorWindow(WINDOW_LOCATION{0, 479, 799, 0});
    // The newest column is at the pane's right edge: 799, the zoomed pane's
    // 476 or the dual beam's left pane's 477.
    const S32 s32Right = c.eView == SONAR_ZOOM_VIEW_PRIORITY && c.x < 476        ? 476
                         : c.eView == SONAR_DUAL_BEAM_VIEW_PRIORITY && c.x < 478 ? 477
                                                                                 : 799;
    Column(BEAM_200, 100, (100 + TSU_COLUMNS - 1 - static_cast<U32>(s32Right - c.x)) % TSU_COLUMNS, 12.5f);
    Unset();
    const POINT pt{c.x, c.y};
    Clear(SEMA_VIEW_UPDATE);
    vUpdateSonarCursorPositionHorizScroll(&pt, 799);
    EXPECT_EQ(GetS(KEY_ICPX), c.x);
    EXPECT_EQ(GetS(KEY_ICPY), c.y);
    EXPECT_NEAR(GetF(KEY_ICCD), c.fDepth, 1e-3f);
    EXPECT_FLOAT_EQ(GetF(KEY_ICDP), 12.5f) << "the bottom of the column under the cursor";
    EXPECT_EQ(GetS(KEY_ICLN), LON);
    EXPECT_EQ(GetS(KEY_ICLT), LAT);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS);
  }
}

// A range change: the depth again from the cursor's row, nothing without one.
TEST_F(Cursor, DepthFollowsTheRange) {
  ShowView(SONAR_VIEW_PRIORITY);
  T_N_HISTORY_vSetCursorWindow(WINDOW_LOCATION{0, 479, 799, 0});
  Range(0, 0.0f, 20.0f);
  H_DATABASE_vDeleteEntry(KEY_ICPY);
  SetF(KEY_ICCD, UNSET);
  vUpdateCursorDepthHorizScroll();
  EXPECT_FLOAT_EQ(GetF(KEY_ICCD), UNSET) << "no cursor row: kept";
  SetS(KEY_ICPY, 0);
  vUpdateCursorDepthHorizScroll();
  EXPECT_FLOAT_EQ(GetF(KEY_ICCD), 20.0f);
}

// The side-looking picture: range by side beam, the bottom within 2 m of the
// boat, the echo's position moved along the ground to port or starboard.
TEST_F(Cursor, SideLookingPicture) {
  struct CASE {
    U32 u32Sides;
    S32 x;
    float fHeading;
    float fRange, fBottom;
    S32 s32East, s32North;  // the echo from the ping's position, Mercator metres
  };
  // The pane spans 160 to 760 (600 wide) and the window 0 to 30 m; the
  // bottom is 10 m down, so an echo at 30 m lies sqrt(800) = 28.3 m away on
  // the ground, 28 Mercator metres here.
  const CASE aCases[] = {
      {SIDE_BEAM_RIGHT, 760, 0.0f, 30.0f, 0.0f, 28, 0},    // starboard of north is east
      {SIDE_BEAM_RIGHT, 760, 90.0f, 30.0f, 0.0f, 0, -28},  // starboard of east is south
      {SIDE_BEAM_LEFT, 160, 0.0f, 30.0f, 0.0f, -28, 0},    // port of north is west
      {SIDE_BEAM_BOTH, 460, 0.0f, 0.0f, 10.0f, 0, 0},      // the centre: under the boat
      {SIDE_BEAM_RIGHT, 360, 0.0f, 10.0f, 0.0f, 0, 0},     // the range of the bottom itself
      {SIDE_BEAM_BOTH, 760, 180.0f, 30.0f, 0.0f, -28, 0},  // starboard of south is west
  };
  ShowView(SONAR_SIDEVIEW);
  const WINDOW_LOCATION pane{160, 400, 760, 0};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(std::to_string(c.u32Sides) + " at " + std::to_string(c.x) + " heading " + std::to_string(c.fHeading));
    Set(KEY_SSWV, c.u32Sides);
    Range(1, 0.0f, 30.0f);
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      SonarViewInfo.Window[0].Beam = BEAM_NONE;
    }
    // One column per row, the newest at the pane's top: row 300 is 101 back.
    Column(BEAM_200, 50, (50 + TSU_COLUMNS - 101) % TSU_COLUMNS, 10.0f, true, HEADING_SOURCE_GPS, c.fHeading);
    Unset();
    const POINT pt{c.x, 300};
    vUpdateSonarCursorPositionVerticalScroll(&pt, &pane);
    EXPECT_FLOAT_EQ(GetF(KEY_ICCD), c.fRange);
    EXPECT_FLOAT_EQ(GetF(KEY_ICDP), c.fBottom);
    EXPECT_EQ(GetS(KEY_ICLN) - LON, c.s32East);
    EXPECT_EQ(GetS(KEY_ICLT) - LAT, c.s32North);
  }
}

// Readouts the cursor cannot work out are left as they were.
TEST_F(Cursor, ReadoutsKeptWhenTheColumnCannotSay) {
  ShowView(SONAR_SIDEVIEW);
  const WINDOW_LOCATION pane{160, 400, 760, 0};
  Range(1, 0.0f, 30.0f);
  const POINT pt{700, 300};
  struct CASE {
    const char* pcWhat;
    U32 u32Sides;
    HEADING_SOURCE eHeading;
    bool bValid;
    bool bPositionWritten;
  };
  for (const CASE& c : {CASE{"a side setting outside its choices", 7, HEADING_SOURCE_GPS, true, false},
                        CASE{"a column without heading", SIDE_BEAM_RIGHT, HEADING_SOURCE_NO_DATA, true, false},
                        CASE{"a column without position", SIDE_BEAM_RIGHT, HEADING_SOURCE_COMPASS, false, true}}) {
    SCOPED_TRACE(c.pcWhat);
    Set(KEY_SSWV, c.u32Sides);
    Column(BEAM_200, 50, (50 + TSU_COLUMNS - 101) % TSU_COLUMNS, 10.0f, c.bValid, c.eHeading);
    Unset();
    vUpdateSonarCursorPositionVerticalScroll(&pt, &pane);
    EXPECT_FLOAT_EQ(GetF(KEY_ICCD), UNSET);
    EXPECT_FLOAT_EQ(GetF(KEY_ICDP), UNSET);
    EXPECT_EQ(GetS(KEY_ICLN), c.bPositionWritten ? LON : 0);
    EXPECT_EQ(GetS(KEY_ICPY), 300) << "the cursor's own pixel is always published";
  }
  // A sideways picture whose window shows a composite no store belongs to.
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    SonarViewInfo.Window[0].Beam = BEAM_COMPOSITE_DOWN;
    for (U32 b = 0; b < SONAR_BEAMS; ++b) s_sBeamInfo[b].beamBlend = BEAM_NONE;
  }
  Unset();
  vUpdateSonarCursorPositionHorizScroll(&pt, 799);
  EXPECT_FLOAT_EQ(GetF(KEY_ICCD), UNSET);
  EXPECT_EQ(GetS(KEY_ICLN), 0);
}

// The published degrees are the chart library's for the echo's Mercator
// position, in the chosen datum; the boat's bearing and distance to it.
TEST_F(Cursor, PositionInDegreesAndDatum) {
  const SONAR_PING_LOCATION loc{TRUE, -9000000, 5500000};
  POSITION wgs{};
  const POINT m{loc.s32LongitudeMM, loc.s32LatitudeMM};
  ASSERT_EQ(nv_MeterToDegr(&m, &wgs), NV_OK);
  for (S32 s32Datum : {0, static_cast<S32>(DATUM_North_American_1927_Mean), static_cast<S32>(DATUM_Tokyo_Mean)}) {
    SetS(KEY_SDTM, s32Datum);
    SetS(KEY_ILAT, loc.s32LatitudeMM);
    SetS(KEY_ILON, loc.s32LongitudeMM - 1000);
    vUpdateCursorNavData(&loc);
    double dLat = wgs.lat, dLon = wgs.lon;
    WGS84_2_Datum(wgs.lat, wgs.lon, &dLat, &dLon, static_cast<DATUM_PLANE>(s32Datum));
    EXPECT_FLOAT_EQ(GetF(KEY_ICTD), static_cast<float>(dLat)) << s32Datum;
    EXPECT_FLOAT_EQ(GetF(KEY_ICND), static_cast<float>(dLon)) << s32Datum;
    EXPECT_EQ(GetS(KEY_ICLN), loc.s32LongitudeMM);
    EXPECT_EQ(GetS(KEY_ICLT), loc.s32LatitudeMM);
    EXPECT_EQ(Get(KEY_ICLV), TRUE);
    EXPECT_NEAR(GetF(KEY_ICBH), 90.0f, 0.5f) << "the echo lies east of the boat";
  }
  // Datum 0 publishes WGS 84 unchanged.
  SetS(KEY_SDTM, 0);
  vUpdateCursorNavData(&loc);
  EXPECT_FLOAT_EQ(GetF(KEY_ICTD), static_cast<float>(wgs.lat));
}

TEST_F(Cursor, SwitchingOffTwiceDoesItOnce) {
  test_settings::Publish(KEY_TKBD, static_cast<U32>(M_KEYB), D_MAILBOX);
  g_sHistory.s_bCursorActive = TRUE;
  g_sHistory.s_bPKZoomKeysRegistered = TRUE;
  g_sHistory.s_u32SystemState = STATE_PLAYBACK;
  g_sHistory.s_u32OldPlaybackMode = PLAYBACK_MODE_2XREVERSE;
  Set(KEY_ICAC, TRUE);
  auto released = [] {
    U32 u32 = 0;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_KEYB))) {
      if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) u32 |= reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p)->keys;
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return u32;
  };
  vMakeCursorInactive();
  EXPECT_EQ(released(), 0x68u) << "EXIT and the Plumbscope zoom keys";
  EXPECT_EQ(Get(KEY_ICAC), FALSE);
  EXPECT_EQ(Get(KEY_CPSP), PLAYBACK_MODE_2XREVERSE);
  EXPECT_FALSE(g_sHistory.s_bPKZoomKeysRegistered);
  Set(KEY_CPSP, PLAYBACK_MODE_PAUSED);
  vMakeCursorInactive();
  EXPECT_EQ(released(), 0u);
  EXPECT_EQ(Get(KEY_CPSP), PLAYBACK_MODE_PAUSED);
}

TEST_F(Cursor, PanesThatOwnTheCursor) {
  struct CASE {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    U32 u32Side;
    BOOLEAN bCursor, bPlumbscope;
  };
  const CASE aCases[] = {
      {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, TRUE, FALSE},
      {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, TRUE, FALSE},
      {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, TRUE, FALSE},
      {SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, 5, TRUE, FALSE},
      {PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, TRUE, TRUE},
      {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, 3, FALSE, FALSE},
      {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, 10, TRUE, FALSE},
      {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, 5, TRUE, FALSE},
      {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, 5, TRUE, TRUE},
      {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, 5, TRUE, FALSE},
      {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, 5, FALSE, FALSE},
      {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, 5, TRUE, FALSE},
      {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW, 5, TRUE, FALSE},
      {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW, 5, TRUE, FALSE},
      {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, 5, TRUE, FALSE},
      {CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, 5, TRUE, TRUE},
      {CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, 5, FALSE, FALSE},
      {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW, 2, FALSE, FALSE},
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, FALSE, FALSE},
  };
  for (const CASE& c : aCases) {
    Set(KEY_YST3, c.u32Side);
    EXPECT_EQ(T_N_HISTORY_bIsMyCursorView(c.eView, c.eSplit), c.bCursor) << c.eView << " pane " << c.eSplit;
    EXPECT_EQ(T_N_HISTORY_bIsPlumbscopeView(c.eView, c.eSplit), c.bPlumbscope) << c.eView << " pane " << c.eSplit;
    // The same through the current view and pane.
    SetS(KEY_CVEW, c.eView);
    SetS(KEY_CVAS, c.eSplit);
    EXPECT_EQ(T_N_HISTORY_bIsMyCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT), c.bCursor) << c.eView;
    EXPECT_EQ(
        T_N_HISTORY_bInFlankscopeView(),
        c.eView == SONAR_SIDEVIEW || (c.eView == SONAR_SIDESCAN_PLUS_2D_PRIORITY && c.eSplit == SPLIT_RIGHT_WINDOW))
        << c.eView;
  }
}

}  // namespace
