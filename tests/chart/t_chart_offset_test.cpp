// The vessel offset (its direction held against small heading changes, its
// distance by speed with the 1 mph hysteresis, its place on the pane's
// rectangle), the automatic zoom by speed and the automatic range to the
// destination waypoint.
#include "chart/t_chart_offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/t_chart_settings.h"
#include "chart/t_chart_view.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_settings.h"

namespace {

constexpr float OFFSET_SPEED = 2.2352044582366943f;  // 5 mph in m/s
constexpr double MPS_PER_MPH = 0.44704;
constexpr float NONE = -380.0f;

class ChartOffset : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    test_settings::Set(KEY_SVOS, 1);
    test_settings::SetF(KEY_SNOS, OFFSET_SPEED);
    test_settings::SetF(KEY_ISOG, 10.0f);
  }
  // A pane of 640 x 480 at 1 pixel a metre.
  static NAV_VIEW_INFO View(S32 nRotation, float fHeading) {
    NAV_VIEW_INFO nvi{};
    nvi.nWindowWidth = 640;
    nvi.nWindowHeight = 480;
    nvi.nChartRotation = nRotation;
    nvi.fBoatHeading = fHeading;
    nvi.nChartScale = 20;
    return nvi;
  }
  // One frame's vessel offset in North-Up at a heading.
  static POINT Offset(float fHeading, BOOLEAN bLeft, BOOLEAN bCursor, S32 nReadoutWidth) {
    const NAV_VIEW_INFO nvi = View(0, fHeading);
    return T_CHART_ptVesselOffset(&nvi, FALSE, bLeft, bCursor, nReadoutWidth, T_CHART_s32NominalPixelsPerMMM(20));
  }
};

TEST_F(ChartOffset, DistanceIsAThirdOfThePaneTowardsTheHeading) {
  struct CASE {
    const char* pcCase;
    S32 nRotation;
    float fHeading;
    double dX, dY;  // metres (1 pixel a metre)
  };
  const double s30 = 160.0 * std::sin(30.0 * M_PI / 180.0), c30 = 160.0 * std::cos(30.0 * M_PI / 180.0);
  const CASE aCases[] = {
      {"North-Up heading 0: a third of the height north", 0, 0.0f, 0.0, 160.0},
      {"North-Up heading 90: a third of the width east", 0, 90.0f, 213.0, 0.0},
      {"North-Up heading 180", 0, 180.0f, 0.0, -160.0},
      {"North-Up heading 270", 0, 270.0f, -213.0, 0.0},
      {"heading 45 meets the top edge (diagonal 36.87 degrees)", 0, 45.0f, 160.0, 160.0},
      {"heading 60 meets the right edge", 0, 60.0f, 213.0, 213.0 * std::tan(30.0 * M_PI / 180.0)},
      {"heading 300 meets the left edge", 0, 300.0f, -213.0, 213.0 * std::tan(30.0 * M_PI / 180.0)},
      {"Head-Up at 90: up the screen is east", 90, 90.0f, 160.0, 0.0},
      {"Head-Up at 30: up the screen, turned back into metres", 30, 30.0f, s30, c30},
      {"a heading of many turns", 0, 90.0f + 360.0f * 1000.0f, 213.0, 0.0},
      {"a heading of many turns back", 0, 90.0f - 360.0f * 1000.0f, 213.0, 0.0},
      {"a heading that is no number: no offset", 0, INFINITY, 0.0, 0.0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    const NAV_VIEW_INFO nvi = View(c.nRotation, c.fHeading);
    float fX = -1.0f, fY = -1.0f;
    ASSERT_TRUE(T_CHART_bGetVesselOffsetMMDistance(&nvi, 1 << 20, &fX, &fY, FALSE));
    EXPECT_NEAR(fX, c.dX, 0.01);
    EXPECT_NEAR(fY, c.dY, 0.01);
  }
}

TEST_F(ChartOffset, SpeedSwitchesTheOffsetWithOneMphOfHysteresis) {
  struct CASE {
    const char* pcCase;
    S32 nOn;        // SVOS, -1 unset
    double dBelow;  // mph below the offset speed
    bool bInForce;  // the pane had an offset the frame before
    bool bResult;
    bool bOffset;
  };
  const CASE aCases[] = {
      {"at exactly the offset speed", 1, 0.0, false, true, true},
      {"half a mph below, none in force", 1, 0.5, false, true, false},
      {"half a mph below, in force: kept", 1, 0.5, true, true, true},
      {"0.99 mph below, in force: kept", 1, 0.99, true, true, true},
      {"1.1 mph below, in force: dropped", 1, 1.1, true, true, false},
      {"switched off", 0, 0.0, true, false, false},
      {"setting unread", -1, 0.0, true, false, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    H_DATABASE_vInit();
    if (c.nOn >= 0) test_settings::Set(KEY_SVOS, static_cast<U32>(c.nOn));
    test_settings::SetF(KEY_SNOS, OFFSET_SPEED);
    test_settings::SetF(KEY_ISOG, static_cast<float>(OFFSET_SPEED - c.dBelow * MPS_PER_MPH));
    T_CHART_vUpdateVesselOffset(c.bInForce ? 3.0f : 0.0f, c.bInForce ? 7.0f : 0.0f, FALSE);
    const NAV_VIEW_INFO nvi = View(0, 0.0f);
    float fX = -1.0f, fY = -1.0f;
    EXPECT_EQ(T_CHART_bGetVesselOffsetMMDistance(&nvi, 1 << 20, &fX, &fY, FALSE) != FALSE, c.bResult);
    EXPECT_EQ(fX, 0.0f);
    EXPECT_EQ(fY, c.bOffset ? 160.0f : 0.0f);
  }
}

TEST_F(ChartOffset, EmptyPanesAndMissingViewInfoGiveNoOffset) {
  float fX = 5.0f, fY = 5.0f;
  EXPECT_FALSE(T_CHART_bGetVesselOffsetMMDistance(nullptr, 1 << 20, &fX, &fY, FALSE));
  EXPECT_EQ(fX, 5.0f) << "without a view info nothing is written";
  for (const auto& [w, h] : {std::pair{0, 480}, std::pair{640, 0}, std::pair{-3, 480}}) {
    NAV_VIEW_INFO nvi = View(0, 0.0f);
    nvi.nWindowWidth = w;
    nvi.nWindowHeight = h;
    fX = fY = 5.0f;
    EXPECT_FALSE(T_CHART_bGetVesselOffsetMMDistance(&nvi, 1 << 20, &fX, &fY, FALSE)) << w << " x " << h;
    EXPECT_EQ(fX, 0.0f);
    EXPECT_EQ(fY, 0.0f);
  }
  const NAV_VIEW_INFO nvi = View(0, 0.0f);
  EXPECT_FALSE(T_CHART_bGetVesselOffsetMMDistance(&nvi, 0, &fX, &fY, FALSE)) << "no scale, no division";
}

TEST_F(ChartOffset, DirectionIsHeldWhileTheHeadingWandersLessThanFifteenDegrees) {
  struct CASE {
    const char* pcCase;
    bool bCourseUp;
    float fHeld, fPrevious;
    S32 nCount;
    float fHeading;
    bool bResult;
    float fAngle;
    S32 nCountAfter;
  };
  const CASE aCases[] = {
      {"the chart turns with the boat", true, 10, 10, 0, 12, false, 0, 0},
      {"no offset in force: the heading", false, NONE, 0, 5, 37, true, 37, 0},
      {"14 degrees off the held direction: held", false, 10, 24, 3, 24, true, 10, 4},
      {"15 degrees off the held direction: released", false, 10, 25, 3, 25, true, 25, 0},
      {"turning 15 degrees in a frame: released", false, 10, 359, 3, 14, true, 14, 0},
      {"across north, 10 degrees off: held", false, 355, 2, 0, 5, true, 355, 1},
      {"whole degrees: 10.9 to 25.1 is 15", false, 10.9f, 25.1f, 0, 25.1f, true, 25.1f, 0},
      {"held very long a little off: the heading", false, 10, 12, 9999, 12, true, 12, 0},
      {"held very long exactly on it: held", false, 10, 10, 9999, 10.5f, true, 10, 10000},
      // 3,600,002,560 is 40 degrees on from ten million turns, beyond 32 bits.
      {"a heading of ten million turns, 10 off: held", false, 30, 30, 0, 3600002560.0f, true, 30, 1},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    for (const BOOLEAN bLeft : {FALSE, TRUE}) {
      test_settings::SetF(bLeft ? KEY_OLLC : KEY_OMLC, c.fHeld);
      test_settings::SetF(bLeft ? KEY_OLPC : KEY_OMPC, c.fPrevious);
      test_settings::SetS(bLeft ? KEY_OLCC : KEY_OMCC, c.nCount);
      float fAngle = -1.0f;
      EXPECT_EQ(T_CHART_bGetVesselOffsetAngle(c.bCourseUp ? TRUE : FALSE, c.fHeading, bLeft, &fAngle) != FALSE,
                c.bResult);
      if (!c.bResult) continue;
      EXPECT_EQ(fAngle, c.fAngle);
      EXPECT_EQ(test_settings::GetS(bLeft ? KEY_OLCC : KEY_OMCC), c.nCountAfter);
    }
  }
}

TEST_F(ChartOffset, FramesKeepTheDirectionAndHeadingForTheNext) {
  // Frame after frame in North-Up at speed: the direction the pane keeps.
  struct STEP {
    float fHeading;
    float fDirection;
  };
  const STEP aSteps[] = {{0, 0}, {14, 0}, {10, 0}, {15, 15}, {29, 15}, {44, 44}, {44, 44}};
  test_settings::SetF(KEY_OMLC, NONE);
  test_settings::SetF(KEY_OLLC, NONE);
  for (const STEP& s : aSteps) {
    SCOPED_TRACE(s.fHeading);
    const POINT pt = Offset(s.fHeading, FALSE, FALSE, 0);
    EXPECT_EQ(test_settings::GetF(KEY_OMLC), s.fDirection);
    EXPECT_EQ(test_settings::GetF(KEY_OMPC), s.fHeading);
    // North-Up, the direction within 53 degrees of north: the offset meets
    // the top edge, 160 pixels of 256 metres up.
    EXPECT_NEAR(pt.x, 160.0 * 256.0 * std::tan(s.fDirection * M_PI / 180.0), 1.0);
    EXPECT_EQ(pt.y, 160 * 256);
    EXPECT_NEAR(test_settings::GetF(KEY_OSXS), pt.x, 0.5);
  }
  // The left pane keeps its own.
  EXPECT_EQ(test_settings::GetF(KEY_OLLC), NONE);

  // The cursor: offsets 0, the rest untouched.
  const POINT ptCursor = Offset(90.0f, FALSE, TRUE, 0);
  EXPECT_EQ(ptCursor.x, 0);
  EXPECT_EQ(ptCursor.y, 0);
  EXPECT_EQ(test_settings::GetF(KEY_OSXS), 0.0f);
  EXPECT_EQ(test_settings::GetF(KEY_OSYS), 0.0f);
  EXPECT_EQ(test_settings::GetF(KEY_OMLC), 44.0f);

  // Switched off: no direction in force.
  test_settings::Set(KEY_SVOS, 0);
  const POINT ptOff = Offset(90.0f, FALSE, FALSE, 0);
  EXPECT_EQ(ptOff.x, 0);
  EXPECT_EQ(test_settings::GetF(KEY_OMLC), NONE);
  EXPECT_EQ(test_settings::GetF(KEY_OMPC), 90.0f);
}

TEST_F(ChartOffset, ReadoutBoxesNarrowThePaneOfTheOffset) {
  const POINT ptFull = Offset(90.0f, TRUE, FALSE, 0);
  const POINT ptNarrow = Offset(90.0f, TRUE, FALSE, 156);
  EXPECT_EQ(ptFull.x, 213 * 256);
  EXPECT_EQ(ptNarrow.x, (640 - 156) / 3 * 256);
  EXPECT_EQ(test_settings::GetF(KEY_OSXL), static_cast<float>(ptNarrow.x)) << "the left pane's keys";
}

TEST_F(ChartOffset, AutoZoomLevelsBySpeed) {
  struct CASE {
    double dMph;
    S32 nLevel;
  };
  const CASE aCases[] = {{0, 0}, {5.9, 0}, {6, 13}, {20, 13}, {20.1, 14}, {49, 14}, {49.1, 15}, {80, 15}};
  for (const CASE& c : aCases) EXPECT_EQ(T_CHART_s32AutoZoomLevel(c.dMph), c.nLevel) << c.dMph << " mph";
}

TEST_F(ChartOffset, AutoZoomWritesTheScaleOncePerRequest) {
  struct CASE {
    const char* pcCase;
    bool bAutoZoom, bRestore, bOverride, bRequest;
    double dMph;
    S32 nScale;  // SNCS afterwards (17 before)
  };
  const CASE aCases[] = {
      {"restored, 30 mph", true, true, false, true, 30, 14},
      {"range override, 55 mph", true, false, true, true, 55, 15},
      {"no request from the timer", true, true, false, false, 30, 17},
      {"auto zoom off", false, true, true, true, 30, 17},
      {"neither restored nor overridden", true, false, false, true, 30, 17},
      {"too slow: no level, the request stays", true, true, false, true, 3, 17},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    (void)T_CHART_bTakeUpdateAutoZoomScale();
    if (c.bRequest) T_CHART_vAutoZoomOnOff(TRUE);
    test_settings::SetS(KEY_SNCS, 17);
    test_settings::Set(KEY_SAZM, c.bAutoZoom ? 1 : 0);
    test_settings::Set(KEY_IAZR, c.bRestore ? 1 : 0);
    test_settings::Set(KEY_IARO, c.bOverride ? 1 : 0);
    test_settings::SetF(KEY_ISOG, static_cast<float>(c.dMph * MPS_PER_MPH));
    T_CHART_vAutoZoomBySpeed(FALSE);
    EXPECT_EQ(test_settings::GetS(KEY_SNCS), c.nScale);
    EXPECT_EQ(T_CHART_bUpdateAutoZoomScalePending() != FALSE, c.bRequest && c.nScale == 17);
  }
  T_CHART_vAutoZoomOnOff(FALSE);
}

TEST_F(ChartOffset, AutoRangeLevelFitsBoatAndWaypoint) {
  struct CASE {
    const char* pcCase;
    S32 nWidth, nHeight;
    S32 dx, dy;  // waypoint from the boat, metres
    S32 nLevel;
  };
  const POINT boat{1000000, 6000000};
  const CASE aCases[] = {
      {"boat and waypoint together: the finest after the clamps", 800, 480, 0, 0, 10},
      // 640 pixels right of the column; q = 640 * 2^20 / d.
      {"10 km east: q 67108, level 16 plus margin", 800, 480, 10000, 0, 17},
      {"20 km west: q 33554, level 17 plus margin", 800, 480, -20000, 0, 18},
      {"33.5 km: level 18 plus margin", 800, 480, 33554, 0, 19},
      {"134 km: level 20 stays", 800, 480, 134217, 0, 20},
      {"100 km north decides in a wide pane", 800, 480, 1000, 100000, 20},
      {"beyond the world: at most 25", 800, 480, 2000000000, 0, 25},
      {"a pane just wider than the readout column", 161, 480, 1000, 0, 22},
      {"a pane as wide as the readout column: no change", 160, 480, 1000, 0, 0},
      {"a narrower pane: no change", 100, 480, 1000, 0, 0},
      {"no height: no change", 800, 0, 1000, 0, 0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    const POINT wp{boat.x + c.dx, static_cast<S32>(boat.y + c.dy)};
    EXPECT_EQ(T_CHART_s32AutoRangeLevel(c.nWidth, c.nHeight, boat, wp), c.nLevel);
  }
}

TEST_F(ChartOffset, AutoRangeWritesThePaneScaleWhileNavigatingToAWaypoint) {
  constexpr U16 WAYPOINT_ID = 7;
  WAYPOINT* pW = T_NAV_pGetWaypoint(WAYPOINT_ID);
  ASSERT_NE(pW, nullptr);
  *pW = WAYPOINT{};
  pW->u8Status = WAYPOINT_STATUS_SAVED;
  NAV_VIEW_INFO nvi = View(0, 0.0f);
  nvi.nWindowWidth = 800;
  nvi.ptBoatMM = POINT{1000000, 6000000};
  pW->pt = POINT{nvi.ptBoatMM.x + 10000, nvi.ptBoatMM.y};
  struct CASE {
    const char* pcCase;
    U32 u32Navigating, u32Destination;
    bool bAutoRange, bCursor, bOverride;
    S32 nWidth;
    BOOLEAN bLeft;
    S32 nScale;
  };
  const CASE aCases[] = {
      {"navigating, main pane", 1, WAYPOINT_ID, true, false, false, 800, FALSE, 17},
      {"navigating, left pane", 1, WAYPOINT_ID, true, false, false, 800, TRUE, 17},
      {"not navigating", 0, WAYPOINT_ID, true, false, false, 800, FALSE, 20},
      {"no destination", 1, 0xFFFF, true, false, false, 800, FALSE, 20},
      {"auto range off", 1, WAYPOINT_ID, false, false, false, 800, FALSE, 20},
      {"cursor active", 1, WAYPOINT_ID, true, true, false, 800, FALSE, 20},
      {"range override", 1, WAYPOINT_ID, true, false, true, 800, FALSE, 20},
      {"pane within the readout column", 1, WAYPOINT_ID, true, false, false, 150, FALSE, 20},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcCase);
    test_settings::SetS(KEY_SNCS, 20);
    test_settings::SetS(KEY_SNCL, 20);
    test_settings::Set(KEY_INIP, c.u32Navigating);
    test_settings::Set(KEY_IDWP, c.u32Destination);
    test_settings::Set(KEY_SARS, c.bAutoRange ? 1 : 0);
    test_settings::Set(KEY_ICAC, c.bCursor ? 1 : 0);
    test_settings::Set(KEY_IARO, c.bOverride ? 1 : 0);
    nvi.nWindowWidth = c.nWidth;
    EXPECT_EQ(T_CHART_s32AutoRange(&nvi, c.bLeft), c.nScale);
    EXPECT_EQ(test_settings::GetS(c.bLeft ? KEY_SNCL : KEY_SNCS), c.nScale);
    EXPECT_EQ(test_settings::GetS(c.bLeft ? KEY_SNCS : KEY_SNCL), 20) << "the other pane keeps its scale";
  }
}

}  // namespace
