// Scale bars, rings and limits: the scale-bar rows by units and scale, the
// target rings with their labels (close in, far off and in pieces), the
// grid, the casting rings, and the alarm-limit shapes with continuous
// navigation, the autopilot and man overboard.
#include <cstring>

#include "overlay_fixture.h"

namespace {

using namespace ovl;

constexpr COLOR LABEL_BOX = 0xFFDF;

class OverlayRings : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    COLOR_vSetColorTableSection(100, 1, &LABEL_BOX);
  }
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  // Mercator metres of ground metres at the view centre, as the overlay scales them.
  static double dMM(double dMetres) { return std::floor(dMetres) * U_NAV_u16ScalingMMPerKm(CY) / 1024.0; }
  // Of 24 points on the circle, how many show the colour.
  int nOnCircle(POINT centre, double r, COLOR c, S32 nFrom = 0, S32 nTo = 360) const {
    int n = 0;
    for (S32 a = nFrom; a < nTo; a += 15) {
      const POINT p = ptExpected(centre.x + r * std::sin(a * M_PI / 180), centre.y + r * std::cos(a * M_PI / 180));
      n += bNear(p.x, p.y, c);
    }
    return n;
  }
};

TEST_F(OverlayRings, ScaleBarRowsFollowTheUnitsAndStopOutsideTheTables) {
  struct ROW_CASE {
    U32 u32Units;
    S32 nScale;
    const char* pc1;
    const char* pc3;
    const char* pcUnit;
    U32 nMeters;
  };
  const ROW_CASE cases[] = {
      {U_KM, 8, "5", "15", "m", 5},
      {U_KM, 16, "1", "3", "km", 1000},
      {U_NAUT_MILES_M, 14, "250", "750", "m", 250},
      {U_NAUT_MILES_M, 15, "0.25", "0.75", "nm", 463},
      {U_NAUT_MILES_FT, 12, "200", "600", "ft", 61},
      {U_NAUT_MILES_FT, 25, "250", "750", "nm", 463000},
      {U_STAT_MILES, 21, "20", "60", "sm", 32187},
      {U_NAUT_MILES, 24, "150", "450", "sm", 241402},  // any other units: statute miles
  };
  for (const auto& k : cases) {
    test_settings::Publish(KEY_SUDS, k.u32Units, D_UNSIGNED32);
    const SCALE_BAR_LENGTHS* p = T_NAV_pGetScaleBarLengths(k.nScale);
    ASSERT_NE(p, nullptr) << k.u32Units << " " << k.nScale;
    EXPECT_STREQ(p->sNumber, k.pc1);
    EXPECT_STREQ(p->sNumber3, k.pc3);
    EXPECT_STREQ((*p->sUnits)[0], k.pcUnit);
    EXPECT_EQ(p->nMeters, k.nMeters);
  }
  for (S32 nScale : {-1, 0, 7, 26, 1000}) EXPECT_EQ(T_NAV_pGetScaleBarLengths(nScale), nullptr) << nScale;
}

TEST_F(OverlayRings, TargetRingsFiveMetresApartAtScaleEightWithTheirLabels) {
  m_nvi.nChartScale = 8;
  m_nvi.nPixelsPerMMM = 4 << 20;  // 4 pixels per metre: the rings' close-in scaling
  const POINT off{-20, 10};
  test_settings::Publish(KEY_ITWP, u16Waypoint(mm(off.x, off.y), "T"), D_UNSIGNED32);
  T_NAV_vRenderWaypointTarget(&m_nvi, FALSE);
  const double R = std::floor(dMM(5));
  for (S32 k = 1; k <= 3; ++k) {
    EXPECT_GE(nOnCircle(off, k * R, RINGS, -120, 120), 15) << "ring " << k;
    // The label below the ring: a box of entry 100 under its lowest point.
    const POINT low = ptExpected(off.x, off.y - k * R);
    EXPECT_TRUE(bNear(low.x, low.y - 1, LABEL_BOX, 2)) << "label " << k;
  }
  EXPECT_EQ(m_nvi.GrContext.PixelSize, 1);
}

TEST_F(OverlayRings, RingsFarOffDrawNothingAndCrossingRingsDrawTheirPieces) {
  m_nvi.nChartScale = 17;  // 2 km in kilometre units
  const U16 id = u16Waypoint(mm(-900000, 0), "FAR");
  test_settings::Publish(KEY_ITWP, id, D_UNSIGNED32);
  T_NAV_vRenderWaypointTarget(&m_nvi, FALSE);
  EXPECT_EQ(count(RINGS), 0);
  EXPECT_EQ(count(LABEL_BOX), 0);

  // Off the screen to the west, its first two rings reach into the pane.
  T_NAV_pGetWaypoint(id)->pt = mm(-6000, 0);
  T_NAV_vRenderWaypointTarget(&m_nvi, FALSE);
  const double R = std::floor(dMM(2000));
  EXPECT_EQ(nOnCircle({-6000, 0}, R, RINGS, 75, 106), 3);
  EXPECT_EQ(nOnCircle({-6000, 0}, 2 * R, RINGS, 75, 106), 3);
}

TEST_F(OverlayRings, GridIsSixByThreeCellsTurnedBySNGA) {
  m_nvi.nChartScale = 14;  // 250 m cells
  test_settings::Publish(KEY_IGWP, u16Waypoint(mm(0, 0), "G", WAYPOINT_STATUS_SAVED, 0, true), D_UNSIGNED32);
  const double s = std::floor(dMM(250));
  for (float fAngle : {0.0f, 30.0f}) {
    vClear();
    test_settings::PublishF(KEY_SNGA, fAngle, D_FLOAT);
    T_NAV_vRenderWaypointGrid(&m_nvi, FALSE);
    // A positive angle turns the grid counter-clockwise on the screen.
    const double c = std::cos(fAngle * M_PI / 180), sn = std::sin(fAngle * M_PI / 180);
    int nLit = 0, nTried = 0;
    for (S32 i = -3; i <= 3; ++i) {
      for (S32 j = -3; j <= 3; ++j) {
        const double x = i * s, y = j * s;
        const POINT p = ptExpected(x * c - y * sn, x * sn + y * c);
        if (j < 0 && std::abs(i) <= 1) continue;  // under the labels on the lower axis
        ++nTried;
        nLit += bNear(p.x, p.y, RINGS);
      }
    }
    EXPECT_EQ(nLit, nTried) << fAngle;
    // Nothing beyond the grid's edge.
    const POINT out = ptExpected(4.5 * s * c, 4.5 * s * sn);
    EXPECT_FALSE(bNear(out.x, out.y, RINGS, 2)) << fAngle;
    EXPECT_GT(count(LABEL_BOX), 0);
  }
}

TEST_F(OverlayRings, CastingRingsOnlyUpToScaleTwelveAndForARadius) {
  struct CAST_CASE {
    S32 nScale;
    float fRadius;
    bool bDrawn;
  };
  const CAST_CASE cases[] = {{12, 200.0f, true}, {8, 40.0f, true}, {13, 200.0f, false}, {12, 0.0f, false}};
  const POINT pt{400, 240};
  for (const auto& k : cases) {
    vClear();
    m_nvi.nChartScale = k.nScale;
    test_settings::PublishF(KEY_SNCR, k.fRadius, D_FLOAT);
    T_NAV_vDrawCastingRings(&m_nvi, &pt);
    EXPECT_EQ(count(CASTING) > 0, k.bDrawn) << k.nScale << " " << k.fRadius;
    if (k.bDrawn) {
      // Diameter: the radius in Mercator metres of the row's unit, in pixels, twice.
      const double d = k.fRadius * 2 * m_nvi.nPixelsPerMMM / 1048576.0 * 1.0;
      const double dScale = U_NAV_u16ScalingMMPerKm(CY) / 1024.0;
      const S32 r = static_cast<S32>(d * dScale / 2);
      EXPECT_TRUE(bNear(pt.x + r, pt.y, CASTING, 2)) << k.nScale;
      EXPECT_TRUE(bNear(pt.x, pt.y - r, CASTING, 2)) << k.nScale;
    }
  }
  // Without the setting no ring either.
  vClear();
  H_DATABASE_vDeleteEntry(MAKE_FCID("SNCR"));
  m_nvi.nChartScale = 10;
  T_NAV_vDrawCastingRings(&m_nvi, &pt);
  EXPECT_EQ(count(CASTING), 0);
}

class OverlayLimits : public OverlayRings {
 protected:
  void SetUp() override {
    OverlayRings::SetUp();
    // Navigating from A to B (C waits beyond); the drift anchor west of them.
    vCurrentRoute({u16Waypoint(mm(A.x, A.y), "A", WAYPOINT_STATUS_SAVED, 0, true),
                   u16Waypoint(mm(B.x, B.y), "B", WAYPOINT_STATUS_SAVED, 0, true),
                   u16Waypoint(mm(C.x, C.y), "C", WAYPOINT_STATUS_SAVED, 0, true)},
                  1);
    T_NAV_pGetCurrentRoute()->nCount = 2;
    test_settings::PublishF(KEY_ITRK, 90.0f, D_FLOAT);
    test_settings::PublishF(KEY_SNAO, 100.0f, D_FLOAT);
    test_settings::PublishF(KEY_SNAA, 150.0f, D_FLOAT);
    test_settings::PublishF(KEY_SIOC, 100.0f, D_FLOAT);
    test_settings::PublishF(KEY_SIAA, 150.0f, D_FLOAT);
    test_settings::PublishF(KEY_CNDA, 120.0f, D_FLOAT);
    test_settings::PublishS(KEY_IDLT, CY + D.y);
    test_settings::PublishS(KEY_IDLN, CX + D.x);
  }
  bool bArrival(COLOR c = LIMITS) const { return nOnCircle(B, dMM(150), c) >= 20; }
  bool bCorridor() const {
    // The corridor's two sides and its near end round A.
    const double r = dMM(100);
    const POINT n = ptExpected(0, A.y + r), sth = ptExpected(0, A.y - r);
    return bNear(n.x, n.y, LIMITS) && bNear(sth.x, sth.y, LIMITS) && nOnCircle(A, r, LIMITS, 195, 330) >= 8;
  }
  bool bDrift() const { return nOnCircle(D, dMM(120), LIMITS) >= 20; }
  static constexpr POINT A{-2000, 0}, B{2000, 0}, C{3000, 1000}, D{-2500, -1800};
};

TEST_F(OverlayLimits, ContinuousNavigationAndManOverboardKeepOnlyTheDriftCircle) {
  struct LIMIT_CASE {
    const char* pcName;
    bool bContinuous, bMOB;
    bool bArrival, bCorridor, bDrift;
  };
  const LIMIT_CASE cases[] = {
      {"navigating", false, false, true, true, true},
      {"continuous navigation", true, false, false, false, true},
      {"man overboard", false, true, false, false, true},
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_CCNC, k.bContinuous ? TRUE : FALSE);
    if (k.bMOB) T_NAV_MOB_vTestSet(0); else T_NAV_vResetMOB();
    T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
    EXPECT_EQ(bArrival(), k.bArrival) << k.pcName;
    EXPECT_EQ(bCorridor(), k.bCorridor) << k.pcName;
    EXPECT_EQ(bDrift(), k.bDrift) << k.pcName;
  }
}

TEST_F(OverlayLimits, AfterARecalculationTheCorridorStartsAtTheFix) {
  T_NAV_psRouteState()->bRecalculate = TRUE;
  T_NAV_psRouteState()->ptRecalculateOrigin = mm(-1000, 800);
  T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
  EXPECT_FALSE(bCorridor());
  EXPECT_GE(nOnCircle({-1000, 800}, dMM(100), LIMITS, 195, 330), 6);
}

TEST_F(OverlayLimits, UnderTheAutopilotOnlyTheLastLegsArrivalCircleShowsInItsColour) {
  const COLOR AP = COLOR_vGetPivoraColorDef(16);
  ROUTE* pRoute = T_NAV_pGetCurrentRoute();
  pRoute->nCount = 3;
  test_settings::Publish(KEY_KVNO, TRUE);
  // Heading for B, not the last point: no arrival circle and never a corridor.
  T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
  EXPECT_FALSE(bArrival(AP));
  EXPECT_FALSE(bArrival());
  EXPECT_FALSE(bCorridor());
  // The last leg.
  vClear();
  pRoute->nCount = 2;
  T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
  EXPECT_TRUE(bArrival(AP));
  EXPECT_FALSE(bCorridor());
  // Following a Wakeline: the circle sits on its end, even without a route.
  vClear();
  test_settings::Publish(KEY_INIP, 0, D_UNSIGNED32);
  test_settings::Publish(KEY_KVMD, 2, D_UNSIGNED32);
  T_PIVORA_NAV_STANDIN sNav{};
  sNav.ptWakelineEnd = mm(B.x, B.y);
  T_PIVORA_vStandInSetNav(sNav);
  T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
  EXPECT_TRUE(bArrival(AP));
}

TEST_F(OverlayLimits, NotNavigatingDrawsOnlyTheDriftCircle) {
  test_settings::Publish(KEY_INIP, 0, D_UNSIGNED32);
  T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
  EXPECT_FALSE(bArrival());
  EXPECT_FALSE(bCorridor());
  EXPECT_TRUE(bDrift());
  vClear();
  test_settings::PublishF(KEY_CNDA, 0.0f, D_FLOAT);
  T_NAV_vRenderAlarmLimits(&m_nvi, FALSE);
  EXPECT_EQ(count(LIMITS), 0);
}

}  // namespace
