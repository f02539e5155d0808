// AIS targets drawn on the chart, over the radar and in the highway view,
// each frame written as PNG and read back: the hull points along the
// course in 10-degree sectors (3, 92, 95 and 184 degrees, and on a turned
// chart), the course line covers STCL seconds at the target's speed (the
// end checked against GeographicLib's RhumbSolve), the symbol turns grey
// after 11 silent minutes unless its alarm is on, the ship type picks the
// family, a dangerous target marks both meeting points, the label follows
// its setting and the chart scale, and targets that cannot be placed draw
// nothing.
#include <cstdio>

#include "../instruments/ais/ais_encoder.h"
#include "ais_view_fixture.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_ais_view.h"
#include "oracle_tool.h"
#include "runtime/l_mutex.h"

namespace {

using namespace ais_view_test;

constexpr COLOR MEETING = 0x3C3C;  // palette 9
constexpr double KNOT_MPS = 1852.0 / 3600.0;

class AisView : public AisViewTest {
 protected:
  void SetUp() override {
    AisViewTest::SetUp();
    vPalette(9, MEETING);
    test_settings::PublishS(KEY_STCL, 0);
  }
  void vDraw(ais_DeviceInfo& d, BOOLEAN bRadar = FALSE) { T_NAV_vRenderAIS(&d, &m_nvi, bRadar); }
  [[nodiscard]] POINT ptCentre() const { return ptExpectedMM(POINT{CX, CY}); }

  // The end of a rhumb line from a Mercator position, by GeographicLib.
  static POINT ptRhumb(POINT ptFrom, double dAzimuth, double dMetres) {
    POSITION deg{};
    EXPECT_EQ(nv_MeterToDegr(&ptFrom, &deg), NV_OK);
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.9f %.9f %.6f %.3f", deg.lat, deg.lon, dAzimuth, dMetres);
    const auto out = oracle::Run("RhumbSolve -e 6378388 1/297", {ac});
    EXPECT_EQ(out.size(), 1u);
    const auto v = out.empty() ? std::vector<double>{} : oracle::Numbers(out[0]);
    EXPECT_GE(v.size(), 2u);
    const POSITION to{v.size() >= 2 ? v[0] : 0.0, v.size() >= 2 ? v[1] : 0.0};
    POINT m{};
    EXPECT_EQ(nv_DegrToMeter(&to, &m), NV_OK);
    return m;
  }
};

TEST_F(AisView, SymbolPointsAlongItsCourseInTenDegreeSectors) {
  struct CASE {
    double dCog;
    S32 nRotation;
    double dBow;  // where the hull points on the screen
  };
  const CASE aCases[] = {
      {3.0, 0, 0.0},    {356.0, 0, 0.0},   {92.0, 0, 90.0},  {95.0, 0, 100.0}, {184.0, 0, 180.0},
      {44.0, 0, 40.0},  {273.0, 0, 270.0}, {90.0, 90, 0.0},  {10.0, 90, 280.0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << "COG " << c.dCog << " on a chart turned " << c.nRotation);
    vClear();
    vRotate(c.nRotation);
    ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = c.dCog, .dSog = 4.0});
    vDraw(d);
    if (c.dCog == 95.0) vReadBack("ais_cog95.png");
    const POINT P = ptCentre();
    EXPECT_LT(dAngleBetween(dBow(P), c.dBow), 4.0) << "bow at " << dBow(P);
    const auto [x, y] = centreOfHull(P);
    EXPECT_NEAR(x, P.x, 1.5);
    EXPECT_NEAR(y, P.y, 1.5);
  }
}

TEST_F(AisView, CourseLineCoversStclSecondsAtTheTargetsSpeed) {
  ORACLE_REQUIRE("RhumbSolve");
  struct CASE {
    double dCog;
    S32 nRotation;
  };
  for (const CASE& c : {CASE{90.0, 0}, CASE{120.0, 90}, CASE{225.0, 0}}) {
    SCOPED_TRACE(testing::Message() << "COG " << c.dCog << " on a chart turned " << c.nRotation);
    vClear();
    vRotate(c.nRotation);
    test_settings::PublishS(KEY_STCL, 360);
    ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = c.dCog, .dSog = 10.0, .nShipType = 70});
    vDraw(d);
    vReadBack("ais_course_line.png");
    // Six minutes at ten knots: one nautical mile.
    const POINT P = ptCentre(), Q = ptExpectedMM(ptRhumb(POINT{CX, CY}, c.dCog, 1852.0));
    EXPECT_TRUE(bIconNear(POINT{Q.x - 4, Q.y - 3}, 8, 7, 3)) << "the course line's end near " << Q.x << "," << Q.y;
    EXPECT_TRUE(bNear((P.x + Q.x) / 2, (P.y + Q.y) / 2, PROJECTION, 2)) << "the line half-way";
    const double dLength = std::hypot(Q.x - P.x, Q.y - P.y);
    EXPECT_GT(dLength, 200.0) << "a nautical mile is about 245 pixels here";
  }
  // STCL 0: the circle sits on the target and no line is drawn.
  vClear();
  vRotate(0);
  test_settings::PublishS(KEY_STCL, 0);
  ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = 90.0, .dSog = 10.0, .nShipType = 70});
  vDraw(d);
  const POINT P = ptCentre();
  EXPECT_TRUE(bIconNear(POINT{P.x - 4, P.y - 3}, 8, 7, 1));
  EXPECT_EQ(count(PROJECTION), 0);
}

TEST_F(AisView, SymbolTurnsGreyAfterElevenSilentMinutesUnlessItsAlarmIsOn) {
  struct CASE {
    U32 u32Silent;
    bool bAlarm;
    bool bClock;
    COLOR outline;
  };
  const CASE aCases[] = {
      {0, false, true, OUTLINE_NORMAL},    {659, false, true, OUTLINE_NORMAL},  {660, false, true, OUTLINE_LOST},
      {700, true, true, OUTLINE_DANGEROUS}, {0, true, true, OUTLINE_DANGEROUS}, {700, false, false, OUTLINE_NORMAL},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << c.u32Silent << " s silent, alarm " << c.bAlarm << ", clock " << c.bClock);
    vClear();
    if (c.bClock) {
      test_settings::Publish(KEY_IDTM, NOW, D_UNSIGNED32);
    } else {
      H_DATABASE_vDeleteEntry(MAKE_FCID("IDTM"));
    }
    ais_DeviceInfo d =
        sTarget(POINT{CX, CY}, TARGET_SPEC{.nShipType = 60, .u32Silent = c.u32Silent, .bAlarm = c.bAlarm});
    vDraw(d);
    if (c.u32Silent == 660) vReadBack("ais_lost.png");
    for (COLOR o : {OUTLINE_NORMAL, OUTLINE_LOST, OUTLINE_DANGEROUS}) {
      if (o == c.outline) {
        EXPECT_GT(nNear(o, ptCentre(), 20), 40u) << std::hex << o;
      } else {
        EXPECT_EQ(nNear(o, ptCentre(), 20), 0u) << std::hex << o;
      }
    }
    EXPECT_GT(nNear(FILL_PASSENGER, ptCentre(), 20), 20u) << "the family stays in every state";
  }
}

TEST_F(AisView, ShipTypeChoosesTheFamily) {
  const std::pair<int, COLOR> aCases[] = {
      {52, FILL_TUG},       {50, FILL_TUG},       {37, FILL_PASSENGER}, {65, FILL_PASSENGER}, {0, FILL_UNKNOWN},
      {51, FILL_UNKNOWN},   {99, FILL_UNKNOWN},   {NO_TYPE, FILL_UNKNOWN}, {55, FILL_LAW},    {35, FILL_LAW},
      {54, FILL_DREDGE},    {21, FILL_DREDGE},    {39, FILL_DREDGE},    {44, FILL_CARGO},     {53, FILL_CARGO},
      {89, FILL_CARGO},     {31, FILL_TOW},       {36, FILL_SAIL},
  };
  for (const auto& [nType, fill] : aCases) {
    SCOPED_TRACE(testing::Message() << "ship type " << nType);
    vClear();
    ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.nShipType = nType});
    vDraw(d);
    EXPECT_GT(nNear(fill, ptCentre(), 20), 20u);
    size_t nOther = 0;
    for (COLOR c : {FILL_DREDGE, FILL_CARGO, FILL_PASSENGER, FILL_TUG, FILL_LAW, FILL_TOW, FILL_SAIL, FILL_UNKNOWN}) {
      if (c != fill) nOther += nNear(c, ptCentre(), 20);
    }
    EXPECT_EQ(nOther, 0u);
  }
}

TEST_F(AisView, DangerousTargetMarksWhereItAndTheBoatMeet) {
  ORACLE_REQUIRE("RhumbSolve");
  const POINT ptBoat{CX - 3000, CY - 2000};
  m_nvi.ptBoatMM = ptBoat;
  m_nvi.fBoatHeading = 90.0f;
  const POINT P = ptCentre(), B = ptExpectedMM(ptBoat);
  const auto bCross = [this](POINT c) { return bIconNear(POINT{c.x - 7, c.y - 8}, 14, 17, 2); };
  // TCPA 0: the crosses on the target and on the boat.
  test_settings::PublishF(KEY_ISOG, static_cast<float>(6.0 * KNOT_MPS), D_FLOAT);
  ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = 270.0, .dSog = 6.0, .nShipType = 70, .bAlarm = true});
  vDraw(d);
  EXPECT_TRUE(bCross(P));
  EXPECT_TRUE(bCross(B));
  // Ten minutes to go at six knots each: a nautical mile along the target's
  // course and the boat's heading.
  vClear();
  d.aisInfo.TCPA = 10.0;
  vDraw(d);
  vReadBack("ais_meeting_points.png");
  const POINT T = ptExpectedMM(ptRhumb(POINT{CX, CY}, 270.0, 1852.0)), O = ptExpectedMM(ptRhumb(ptBoat, 90.0, 1852.0));
  EXPECT_TRUE(bCross(T)) << T.x << "," << T.y;
  EXPECT_TRUE(bCross(O)) << O.x << "," << O.y;
  EXPECT_TRUE(bNear((P.x + T.x) / 2, P.y, MEETING, 2));
  EXPECT_TRUE(bNear((B.x + O.x) / 2, B.y, MEETING, 2));
  // The boat at 0.1 knots: its line has no length, its cross sits on it.
  vClear();
  test_settings::PublishF(KEY_ISOG, static_cast<float>(0.1 * KNOT_MPS), D_FLOAT);
  vDraw(d);
  EXPECT_TRUE(bCross(T));
  EXPECT_TRUE(bCross(B));
  EXPECT_FALSE(bNear((B.x + O.x) / 2, B.y, MEETING, 2));
  // Without its alarm the target marks nothing.
  vClear();
  d.bAisAlarmActive = FALSE;
  vDraw(d);
  EXPECT_EQ(count(MEETING), 0);
  EXPECT_FALSE(bCross(T));
}

TEST_F(AisView, LabelFollowsItsSettingAndTheChartScale) {
  struct CASE {
    BOOLEAN bVisible;
    S32 nScale;
    bool bLabel;
  };
  for (const CASE& c : {CASE{TRUE, 17, true}, CASE{TRUE, 12, true}, CASE{TRUE, 18, false}, CASE{FALSE, 10, false}}) {
    SCOPED_TRACE(testing::Message() << "SLBL " << c.bVisible << " at scale " << c.nScale);
    vClear();
    test_settings::Publish(KEY_SLBL, c.bVisible);
    m_nvi.nChartScale = c.nScale;
    ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = 0.0});
    vDraw(d);
    const POINT P = ptCentre();
    // "211000042" from 18 pixels right of the target, a little below it.
    const size_t n = aPixels({LABEL}, POINT{P.x + 18 + 50, P.y - 7 + 6}, 55).size();
    EXPECT_EQ(n > 0, c.bLabel) << n;
    EXPECT_EQ(count(LABEL) > 0, c.bLabel);
  }
}

// At a pixel per Mercator metre the metres of an hour's line times the scale
// pass 32 bits; the line keeps its cap of twice the clip limit (1,600
// pixels, cut at the screen) at any speed rather than wrapping to a short or
// backward line.
TEST_F(AisView, HourLongCourseLinesKeepTheirCapAtAnySpeed) {
  m_nvi.nPixelsPerMMM = 1 << 20;
  m_nvi.nChartScale = 12;
  test_settings::PublishS(KEY_STCL, 3600);
  for (const double dSog : {1.0, 5.0, 20.0, 60.0, 102.2}) {
    SCOPED_TRACE(dSog);
    vClear();
    ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = 90.0, .dSog = dSog, .nShipType = 70});
    vDraw(d);
    const POINT P = ptCentre();
    EXPECT_TRUE(bNear(790, P.y, PROJECTION, 1)) << "the line runs off the right edge";
    EXPECT_TRUE(bNear(P.x + 200, P.y, PROJECTION, 1));
    int nWest = 0;
    for (S32 x = 0; x < P.x - 20; ++x) nWest += at(x, P.y) == PROJECTION;
    EXPECT_EQ(nWest, 0) << "nothing behind the target";
  }
}

TEST_F(AisView, TargetsThatCannotBePlacedDrawNothingAndOneWithoutCourseStaysUpright) {
  struct CASE {
    const char* pcWhat;
    POINT ptMM;
    bool bPosition;
    double dLatitude;  // 0: from the point
  };
  const CASE aCases[] = {
      {"a static report alone", POINT{CX, CY}, false, 0.0},
      {"beyond 80 degrees", POINT{CX, CY}, true, 85.0},
      {"outside the clip square", POINT{CX + 8100, CY}, true, 0.0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    vClear();
    ais_DeviceInfo d = sTarget(c.ptMM, TARGET_SPEC{.dCog = 0.0, .dSog = 5.0});
    d.aisInfo.validityFlag[SHIPPOS_FLAG_INDEX] = c.bPosition ? TRUE : FALSE;
    if (c.dLatitude != 0.0) d.aisInfo.Latitude = c.dLatitude;
    if (!c.bPosition) d.aisInfo.Latitude = d.aisInfo.Longitude = 0.0;
    vDraw(d);
    EXPECT_TRUE(std::all_of(m_pixels.begin(), m_pixels.end(), [](COLOR p) { return p == BACKGROUND; }));
  }
  // No course: icon 0, unturned, one pixel further left than a course-up one.
  vClear();
  test_settings::PublishS(KEY_STCL, 360);
  ais_DeviceInfo d = sTarget(POINT{CX, CY}, TARGET_SPEC{.dSog = 5.0, .nShipType = 70});
  vDraw(d);
  const POINT P = ptCentre();
  EXPECT_LT(dAngleBetween(dBow(P), 0.0), 4.0);
  EXPECT_NEAR(centreOfHull(P).first, P.x - 1.5, 1.0);
  EXPECT_EQ(count(PROJECTION), 0) << "no course line";
  EXPECT_FALSE(bAnyIconPixel()) << "no course line end";
  // A record whose course and speed are flagged but not numbers is drawn as
  // one without a course, not turned or lined by garbage.
  vClear();
  ais_DeviceInfo bad = sTarget(POINT{CX, CY}, TARGET_SPEC{.dCog = 0.0, .dSog = 5.0, .nShipType = 70});
  bad.aisInfo.Cog = NAN;
  bad.aisInfo.Sog = INFINITY;
  vDraw(bad);
  EXPECT_LT(dAngleBetween(dBow(P), 0.0), 4.0);
  EXPECT_NEAR(centreOfHull(P).first, P.x - 1.5, 1.0);
  EXPECT_EQ(count(PROJECTION), 0);
  EXPECT_FALSE(bAnyIconPixel());
}

TEST_F(AisView, RadarOverlayDrawsThePoolAtTheRadarScaleWhileTheSwitchIsOn) {
  ORACLE_REQUIRE("RhumbSolve");
  m_nvi.nPixelsPerMMM = 0;  // the radar fills its own scale only
  m_nvi.fPixelsPerMM = 0.05f;
  m_nvi.nChartScale = 0;
  test_settings::PublishS(KEY_STCL, 360);
  test_settings::Publish(KEY_SLBL, TRUE);
  T_NMEA_vInitAisPool();
  const POINT ptTarget{CX + 1000, CY + 500};
  POSITION deg{};
  ASSERT_EQ(nv_MeterToDegr(&ptTarget, &deg), NV_OK);
  {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    std::string s = ais_encoder::PositionReport(211000077u, deg.lat, deg.lon, 10.0, 90.0);
    ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, NOW), AIS_SUCCESS);
  }
  T_NAV_vDrawRadarAisOverlay(&m_nvi);
  EXPECT_TRUE(std::all_of(m_pixels.begin(), m_pixels.end(), [](COLOR p) { return p == BACKGROUND; }));
  test_settings::Publish(KEY_SAIS, TRUE);
  T_NAV_vDrawRadarAisOverlay(&m_nvi);
  vReadBack("ais_radar.png");
  const auto px = [this](POINT pt) {
    return POINT{m_nvi.CenterOffset.x + static_cast<S32>(std::lround((pt.x - CX) * 0.05)),
                 m_nvi.CenterOffset.y + static_cast<S32>(std::lround((pt.y - CY) * 0.05))};
  };
  const POINT P = px(ptTarget), Q = px(ptRhumb(ptTarget, 90.0, 1852.0));
  EXPECT_LT(dAngleBetween(dBow(P), 90.0), 4.0);
  EXPECT_TRUE(bIconNear(POINT{Q.x - 4, Q.y - 3}, 8, 7, 3)) << "a nautical mile at the radar's scale";
  EXPECT_TRUE(bNear((P.x + Q.x) / 2, P.y, PROJECTION, 2));
  EXPECT_GT(count(LABEL), 0) << "the label on the radar, which has no chart scale";
  T_NMEA_vInitAisPool();
}

class AisHighway : public AIS_MEASURE<highway_test::HighwayTest> {
 protected:
  [[nodiscard]] std::vector<POINT> aHull() const {
    std::vector<POINT> v;
    for (S32 y = 0; y < testpng::H; ++y) {
      for (S32 x = 0; x < testpng::W; ++x) {
        if (aHullColours().count(at(x, y)) != 0) v.push_back(POINT{x, y});
      }
    }
    return v;
  }
};

TEST_F(AisHighway, SymbolStandsUprightOnItsPositionWithItsLabelAbove) {
  struct CASE {
    double dHeading;
    double dx, dy;
    bool bShown;
  };
  const CASE aCases[] = {
      {0.0, 200.0, 1500.0, true},    {30.0, 900.0, 1300.0, true}, {0.0, 0.0, -2000.0, false},
      {0.0, 0.0, 4200.0, false},     {0.0, 2500.0, 1000.0, false},
  };
  test_settings::Publish(KEY_SLBL, FALSE);  // the highway's label does not follow it
  m_nvi.nChartScale = 20;
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.dHeading << " at " << c.dx << "," << c.dy);
    vClear();
    vHighway(16, c.dHeading);
    ais_DeviceInfo d = sTarget(mm(c.dx, c.dy), TARGET_SPEC{.dCog = 45.0, .nShipType = 52, .u32Silent = 700});
    T_NAV_vRenderPerspectiveAis(&d, &m_nvi);
    const std::vector<POINT> v = aHull();
    if (!c.bShown) {
      EXPECT_TRUE(v.empty());
      EXPECT_EQ(count(LABEL), 0);
      continue;
    }
    const POINT p = ptPerspective(c.dx, c.dy);
    S32 x0 = 10000, x1 = -10000, y0 = 10000, y1 = -10000;
    for (const POINT& q : v) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    EXPECT_NEAR((x0 + x1) / 2.0, p.x + 0.5, 1.5);
    EXPECT_NEAR(y0, p.y + 2, 2) << "the hull stands on the point";
    // Upright whatever the course: taller than wide, the bow's tip at the top centre.
    EXPECT_GT(y1 - y0, x1 - x0);
    for (const POINT& q : v) {
      if (q.y == y1) {
        EXPECT_NEAR(q.x, (x0 + x1) / 2.0, 1.0);
      }
    }
    EXPECT_GT(aPixels({OUTLINE_LOST}, p, 45).size(), 40u);
    EXPECT_GT(aPixels({FILL_TUG}, p, 45).size(), 40u);
    // The MMSI centred above the icon.
    const std::vector<POINT> label = aPixels({LABEL}, POINT{p.x, p.y + 48}, 60);
    ASSERT_FALSE(label.empty());
    S32 lx0 = 10000, lx1 = -10000, ly0 = 10000;
    for (const POINT& q : label) lx0 = std::min(lx0, q.x), lx1 = std::max(lx1, q.x), ly0 = std::min(ly0, q.y);
    EXPECT_NEAR((lx0 + lx1) / 2.0, p.x, 3.0);
    EXPECT_GT(ly0, y1 - 2);
  }
}

TEST_F(AisHighway, OverlayDrawsThePoolWhileTargetsAreShownAndTheBoatLast) {
  vHighway(16, 0.0);
  T_NMEA_vInitAisPool();
  const double dx = 300.0, dy = 1500.0;
  const POINT ptTarget = mm(dx, dy);
  POSITION deg{};
  ASSERT_EQ(nv_MeterToDegr(&ptTarget, &deg), NV_OK);
  {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    std::string s = ais_encoder::PositionReport(211000077u, deg.lat, deg.lon, 10.0, 90.0);
    ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, NOW), AIS_SUCCESS);
  }
  m_nvi.ptBoatMM = mm(0.0, 0.0);
  const POINT p = ptPerspective(dx, dy);
  T_NAV_vDrawHighwayOverlay(&m_nvi);
  EXPECT_TRUE(aPixels({OUTLINE_NORMAL}, p, 45).empty()) << "targets hidden";
  EXPECT_GT(count(highway_test::BOAT), 100);
  vClear();
  test_settings::Publish(KEY_SAIS, TRUE);
  T_NAV_vDrawHighwayOverlay(&m_nvi);
  vReadBack("ais_highway_overlay.png");
  EXPECT_GT(aPixels({OUTLINE_NORMAL}, p, 45).size(), 40u) << "the target where it is";
  EXPECT_GT(count(LABEL), 0);
  EXPECT_GT(count(highway_test::BOAT), 100);
  T_NMEA_vInitAisPool();
}

}  // namespace
