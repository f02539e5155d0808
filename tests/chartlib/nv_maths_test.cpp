// Navigation maths: the conversions and course operations at their limits as
// a table, the small helpers, and agreement with PROJ's Mercator projection
// and GeographicLib's rhumb lines on the International ellipsoid.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chartlib/nv_appwd.h"
#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "oracle_tool.h"

namespace {

// ---- degrees to metres and back at the edges of the plane ----

struct DEGR_CASE {
  const char* pcName;
  double lat, lon;
  ERRORCODE e;
  S32 x, y;  // expected; x 1234 where it must stay untouched
};

TEST(NavMaths, DegreesToMetresAtTheLimits) {
  const DEGR_CASE cases[] = {
      {"lat 45 lon 10", 45.0, 10.0, NV_OK, 1113239, 5591388},
      {"80 north converts", 80.0, 0.0, NV_OK, 0, 15496980},
      {"80 south converts", -80.0, 0.0, NV_OK, 0, -15496980},
      {"just beyond 80: y 0, x untouched", 80.0000001, 5.0, NV_ERR_LATITUDE, 1234, 0},
      {"lon 180 rounds to 20,038,297", 0.0, 180.0, NV_OK, 20038297, 0},
      {"lon -180", 0.0, -180.0, NV_OK, -20038297, 0},
      {"lon beyond 180: x 0, y written", 45.0, 180.5, NV_ERR_LONGITUDE, 0, 5591388},
      {"latitude not a number", std::nan(""), 0.0, NV_ERR_LATITUDE, 1234, 0},
      {"longitude not a number", 0.0, std::nan(""), NV_ERR_LONGITUDE, 0, 0},
  };
  for (const DEGR_CASE& c : cases) {
    POINT m = {1234, 4321};
    const POSITION p = {c.lat, c.lon};
    EXPECT_EQ(nv_DegrToMeter(&p, &m), c.e) << c.pcName;
    EXPECT_EQ(m.x, c.x) << c.pcName;
    EXPECT_EQ(m.y, c.y) << c.pcName;
  }
}

struct METER_CASE {
  const char* pcName;
  S32 x, y;
  ERRORCODE e;
  double lat, lon;  // expected; 99 where it must stay untouched
  double tol;
};

TEST(NavMaths, MetresToDegreesAtTheLimits) {
  const METER_CASE cases[] = {
      {"80 north lies beyond the plane", 0, 15496980, NV_ERR_LATITUDE, 0.0, 99.0, 0.0},
      {"top of the plane is about 79.9", 0, 15433198, NV_OK, 79.9, 0.0, 0.05},
      {"one metre further fails", 0, 15433199, NV_ERR_LATITUDE, 0.0, 99.0, 0.0},
      {"x of 20,038,300 clamps to 180", 20038300, 0, NV_OK, 0.0, 180.0, 0.0},
      {"x beyond: lon 0, lat written", 20038301, 5591388, NV_ERR_LONGITUDE, 45.0, 0.0, 1e-5},
      {"origin", 0, 0, NV_OK, 0.0, 0.0, 0.0},
      {"lat 45 lon 10", 1113239, 5591388, NV_OK, 45.0, 10.0, 1e-5},
  };
  for (const METER_CASE& c : cases) {
    POSITION p = {99.0, 99.0};
    const POINT m = {c.x, c.y};
    EXPECT_EQ(nv_MeterToDegr(&m, &p), c.e) << c.pcName;
    EXPECT_NEAR(p.lat, c.lat, c.tol) << c.pcName;
    EXPECT_NEAR(p.lon, c.lon, c.tol) << c.pcName;
  }
}

TEST(NavMaths, RoundTripThroughMetresStaysWithinAMetre) {
  for (double lat = -79.5; lat <= 79.5; lat += 3.1) {
    for (double lon = -179.5; lon <= 179.5; lon += 17.3) {
      const POSITION p = {lat, lon};
      POINT m{};
      ASSERT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
      POSITION q{};
      ASSERT_EQ(nv_MeterToDegr(&m, &q), NV_OK);
      POINT m2{};
      ASSERT_EQ(nv_DegrToMeter(&q, &m2), NV_OK);
      EXPECT_LE(std::abs(m2.x - m.x), 1) << lat << " " << lon;
      EXPECT_LE(std::abs(m2.y - m.y), 1) << lat << " " << lon;
    }
  }
}

TEST(NavMaths, DegreeMinuteSecondForms) {
  POINT m{};
  const GEOGRAPHIC g = {45.0, 30.0, 0.0, -10.0, -15.0, -36.0};
  ASSERT_EQ(nv_GeographicToMeters(&m, &g), NV_OK);
  POSITION p{};
  ASSERT_EQ(nv_MeterToDegr(&m, &p), NV_OK);
  EXPECT_NEAR(p.lat, 45.5, 1e-5);
  EXPECT_NEAR(p.lon, -10.26, 1e-5);
  GEOGRAPHIC bad = g;
  bad.latSec = 60.0;
  EXPECT_EQ(nv_GeographicToMeters(&m, &bad), NV_ERR_LATITUDE);
  bad = g;
  bad.lonMin = -60.0;
  EXPECT_EQ(nv_GeographicToMeters(&m, &bad), NV_ERR_LONGITUDE);

  GEOGRAPHIC out = {7, 7, 7, 7, 7, 7};
  ASSERT_EQ(nv_MetersToGeographic(&m, &out), NV_OK);
  EXPECT_EQ(out.latDeg, 45.0);
  EXPECT_NEAR(out.latMin, 30.0, 1e-3);
  EXPECT_EQ(out.lonDeg, -10.0);
  EXPECT_NEAR(out.lonMin, -15.6, 1e-3);
  EXPECT_EQ(out.lonSec, 0.0);
  // A minute count that rounds to 60 moves into the degrees.
  const POSITION almost = {10.0 - 1e-13, 0.0};
  ASSERT_EQ(nv_DegrToMeter(&almost, &m), NV_OK);
  ASSERT_EQ(nv_MetersToGeographic(&m, &out), NV_OK);
  EXPECT_GE(out.latMin, 0.0);
  EXPECT_LT(out.latMin, 60.0);
  // After an error nothing is written.
  out = {7, 7, 7, 7, 7, 7};
  const POINT off = {0, 15433199};
  EXPECT_EQ(nv_MetersToGeographic(&off, &out), NV_ERR_LATITUDE);
  EXPECT_EQ(out.latDeg, 7.0);
}

struct SESS_CASE {
  S32 deg, min, sec;
  ERRORCODE e;
  double out;
};

TEST(NavMaths, SexagesimalToDecimal) {
  const SESS_CASE cases[] = {
      {10, 30, 36, NV_OK, 10.51},  {-10, 30, 36, NV_OK, -10.51}, {0, -30, 0, NV_OK, -0.5},
      {360, 0, 0, NV_OK, 360.0},   {360, 1, 0, NV_ERR_ANGLE, 0}, {361, 0, 0, NV_ERR_ANGLE, 0},
      {10, 60, 0, NV_ERR_ANGLE, 0}, {10, 0, 60, NV_ERR_ANGLE, 0}, {INT_MIN, 0, 0, NV_ERR_ANGLE, 0},
  };
  for (const SESS_CASE& c : cases) {
    double d = 99.0;
    EXPECT_EQ(nv_SessToDecm(c.deg, c.min, c.sec, &d), c.e) << c.deg << " " << c.min << " " << c.sec;
    EXPECT_NEAR(d, c.out, 1e-12) << c.deg << " " << c.min << " " << c.sec;
  }
}

TEST(NavMaths, AllAroundMapsIntoOneWorld) {
  const S32 aCases[][2] = {{-1, 40076599},          {40076600, 0},        {0, 0},
                           {40076599, 40076599},    {-40076600, 40076600}, {80153200, 0},
                           {80153199, 40076599},    {INT_MAX, INT_MAX % 40076600},
                           {INT_MIN, 40076600 - static_cast<S32>(2147483648LL % 40076600)}};
  for (const auto& c : aCases) EXPECT_EQ(nv_AllAround(c[0]), c[1]) << c[0];
}

// ---- angles and courses ----

TEST(NavMaths, AngleFolding) {
  EXPECT_EQ(nv_RoundTo360(-90.0), 270.0);
  EXPECT_EQ(nv_RoundTo360(720.0), 0.0);
  EXPECT_LT(nv_RoundTo360(-1e-20), 360.0);
  EXPECT_EQ(nv_Coangle(190.0), -170.0);
  EXPECT_EQ(nv_Coangle(-190.0), 170.0);
  EXPECT_EQ(nv_Coangle(180.0), 180.0);
  EXPECT_EQ(nv_MagHead(10.0, 20.0), 350.0);
  EXPECT_EQ(nv_TrueHead(350.0, 20.0), 10.0);
  S32 n = -1;
  EXPECT_EQ(nv_ExpOfTwo(0, &n), NV_OK);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(nv_ExpOfTwo(1000, &n), NV_OK);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(nv_ExpOfTwo(46, &n), NV_OK);  // 2^5.52
  EXPECT_EQ(n, 6);
}

struct ROUTE_CASE {
  const char* pcName;
  POINT a, b;
  ERRORCODE e;
  double angle;
};

TEST(NavMaths, RouteAngles) {
  const ROUTE_CASE cases[] = {
      {"north", {0, 0}, {0, 1000}, NV_OK, 0.0},
      {"east", {0, 0}, {1000, 0}, NV_OK, 90.0},
      {"south", {0, 0}, {0, -1000}, NV_OK, 180.0},
      {"west", {0, 0}, {-1000, 0}, NV_OK, 270.0},
      {"north-east", {0, 0}, {1000, 1000}, NV_OK, 45.0},
      {"north-west", {0, 0}, {-1000, 1000}, NV_OK, 315.0},
      {"east across 180", {20000000, 5}, {-20000000, 5}, NV_OK, 90.0},
      {"west across 180", {-20000000, 5}, {20000000, 5}, NV_OK, 270.0},
      {"same point", {7, 7}, {7, 7}, NV_WARN_SAME_POINT, 0.0},
      {"15,433,199 passes", {0, 15433199}, {0, 0}, NV_OK, 180.0},
      {"15,433,200 is off the plane", {0, 15433200}, {0, 0}, NV_ERR_MERCATOR, 0.0},
      {"x off the plane", {0, 0}, {20038301, 0}, NV_ERR_MERCATOR, 0.0},
  };
  for (const ROUTE_CASE& c : cases) {
    double d = 99.0;
    EXPECT_EQ(nv_RouteAngle(&c.a, &c.b, &d), c.e) << c.pcName;
    EXPECT_NEAR(d, c.angle, 1e-7) << c.pcName;
  }
}

TEST(NavMaths, RhumbDistanceChoosesItsFormulaByCourse) {
  const POSITION a = {0.0, 0.0}, b = {1.0, 1.0};
  double d = 0.0;
  // Within 5 degrees of east: by longitude.
  ASSERT_EQ(nv_CalcDistance(&a, &b, 93.0, &d), NV_OK);
  EXPECT_NEAR(d, 60.0 / std::sin(93.0 * M_PI / 180.0) * std::cos(0.5 * M_PI / 180.0), 1e-9);
  // Further away: by latitude.
  ASSERT_EQ(nv_CalcDistance(&a, &b, 96.0, &d), NV_OK);
  EXPECT_NEAR(d, std::fabs(60.0 / std::cos(96.0 * M_PI / 180.0)), 1e-9);
  // Longitudes across 180 take the short way.
  const POSITION c = {0.0, 179.5}, e = {0.0, -179.5};
  ASSERT_EQ(nv_CalcDistance(&c, &e, 90.0, &d), NV_OK);
  EXPECT_NEAR(d, 60.0, 1e-9);
  const POSITION far = {80.5, 0.0};
  EXPECT_EQ(nv_CalcDistance(&far, &a, 0.0, &d), NV_ERR_LATITUDE);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(nv_CalcDistance(&a, &b, 361.0, &d), NV_ERR_ANGLE);
}

TEST(NavMaths, RangeAndBearingWithVariation) {
  POINT a{}, b{};
  const POSITION pa = {45.0, 10.0}, pb = {46.0, 10.0};
  ASSERT_EQ(nv_DegrToMeter(&pa, &a), NV_OK);
  ASSERT_EQ(nv_DegrToMeter(&pb, &b), NV_OK);
  RANGE_BEARING rb{};
  ASSERT_EQ(nv_CalcRngBrg(&a, &b, 10.0, &rb), NV_OK);
  EXPECT_NEAR(rb.range, 60.0, 1e-3);
  EXPECT_NEAR(rb.bearing, 350.0, 1e-6);
  EXPECT_EQ(nv_CalcRngBrg(&a, &b, 361.0, &rb), NV_ERR_ANGLE);
}

TEST(NavMaths, MidPoints) {
  POSITION m{};
  const POSITION a = {10.0, 170.0}, b = {20.0, -170.0};
  ASSERT_EQ(nv_MiddlePosition(&a, &b, &m), NV_OK);
  EXPECT_EQ(m.lat, 15.0);
  EXPECT_EQ(m.lon, 180.0);
  const POSITION c = {0.0, -10.0}, d = {0.0, 30.0};
  ASSERT_EQ(nv_MiddlePosition(&c, &d, &m), NV_OK);
  EXPECT_EQ(m.lon, 10.0);
  const POSITION far = {81.0, 0.0};
  EXPECT_EQ(nv_MiddlePosition(&far, &d, &m), NV_ERR_LATITUDE);
  POINT pa{}, pb{}, pm{};
  ASSERT_EQ(nv_DegrToMeter(&c, &pa), NV_OK);
  ASSERT_EQ(nv_DegrToMeter(&d, &pb), NV_OK);
  ASSERT_EQ(nv_MiddleMMPosition(&pa, &pb, &pm), NV_OK);
  EXPECT_NEAR(pm.x, 1113239, 1);
  EXPECT_EQ(pm.y, 0);
}

struct POLAR_CASE {
  const char* pcName;
  POINT origin;
  POLAR polar;
  ERRORCODE e;
};

TEST(NavMaths, PolarOffsetLimits) {
  const POLAR_CASE cases[] = {
      {"bearing beyond a turn", {0, 0}, {1.0, 360.5}, NV_ERR_ANGLE},
      {"negative range", {0, 0}, {-1.0, 0.0}, NV_ERR_DISTANCE},
      {"range beyond 21,600", {0, 0}, {21600.5, 0.0}, NV_ERR_DISTANCE},
      {"origin beyond the x limit", {20038301, 0}, {1.0, 0.0}, NV_ERR_LONGITUDE},
      {"origin beyond the y limit", {0, 15433200}, {1.0, 0.0}, NV_ERR_LATITUDE},
      {"origin on the loose y limit fails in conversion", {0, 15433199}, {1.0, 0.0}, NV_ERR_LATITUDE},
      {"end beyond 80 north", {0, 15433198}, {120.0, 0.0}, NV_ERR_LATITUDE},
  };
  for (const POLAR_CASE& c : cases) {
    POINT out{};
    EXPECT_EQ(nv_PolarToGeographic(c.origin, c.polar, &out), c.e) << c.pcName;
  }
  // 60 NM north of the equator is one degree; a whole turn also points north.
  for (double dBearing : {0.0, 360.0, -360.0}) {
    POINT out{};
    ASSERT_EQ(nv_PolarToGeographic({0, 0}, {60.0, dBearing}, &out), NV_OK) << dBearing;
    POSITION p{};
    ASSERT_EQ(nv_MeterToDegr(&out, &p), NV_OK);
    EXPECT_NEAR(p.lat, 1.0, 1e-5) << dBearing;  // a metre is 9e-6 degrees
    EXPECT_NEAR(p.lon, 0.0, 1e-5) << dBearing;
  }
  // A bearing of -45 is north-west.
  POINT out{};
  ASSERT_EQ(nv_PolarToGeographic({0, 0}, {60.0, -45.0}, &out), NV_OK);
  EXPECT_GT(out.y, 0);
  EXPECT_LT(out.x, 0);
}

TEST(NavMaths, CentredSquareAndGridFactor) {
  POINT ll{}, ur{};
  ASSERT_EQ(nv_CenteredSquare({0, 0}, 60.0, &ll, &ur), NV_OK);
  // One degree each way, east-west as north-south.
  POINT one{};
  const POSITION p1 = {1.0, 1.0};
  ASSERT_EQ(nv_DegrToMeter(&p1, &one), NV_OK);
  EXPECT_EQ(ur.x, one.x);
  EXPECT_EQ(ur.y, one.y);
  EXPECT_EQ(ll.x, -one.x);
  EXPECT_EQ(ll.y, -one.y);
  EXPECT_EQ(nv_CenteredSquare({0, 0}, -1.0, &ll, &ur), NV_ERR_DISTANCE);
  EXPECT_EQ(nv_CenteredSquare({0, 15433200}, 1.0, &ll, &ur), NV_ERR_LATITUDE);
  double k = 9.0;
  EXPECT_EQ(nv_DistCorrection(45.4, &k), NV_OK);
  EXPECT_EQ(k, 0.7051);
  EXPECT_EQ(nv_DistCorrection(-79.6, &k), NV_OK);
  EXPECT_EQ(k, 0.1707);
  EXPECT_EQ(nv_DistCorrection(80.1, &k), NV_ERR_LATITUDE);
  EXPECT_EQ(k, 0.0);
}

TEST(NavMaths, UnitFactors) {
  EXPECT_DOUBLE_EQ(nv_FeetMeters(10.0, 1), 3.048000000012192);
  EXPECT_DOUBLE_EQ(nv_FeetMeters(1.0, 0), 3.280839895);
  EXPECT_DOUBLE_EQ(nv_FathomsMeters(1.0, 1), 1.8280867578532185);
  EXPECT_DOUBLE_EQ(nv_NMilesKilometers(1.0, 0), 1.8522700032);
  EXPECT_DOUBLE_EQ(nv_NMilesTMiles(1.0, 0), 1.1511900425);
  EXPECT_DOUBLE_EQ(nv_LitersGallons(1.0, 0), 3.78501);
}

TEST(NavMaths, TimeToGoAndFuel) {
  TIME_TO_GO t{};
  double nm = 10.0;
  ASSERT_EQ(nv_CalcTimeToGo(&nm, 4.0, &t), NV_OK);
  EXPECT_EQ(t.hours, 2);
  EXPECT_EQ(t.minutes, 30);
  EXPECT_EQ(t.seconds, 0);
  nm = 25000.0;
  EXPECT_EQ(nv_CalcTimeToGo(&nm, 10.0, &t), NV_WARN_FAR);
  EXPECT_EQ(t.hours, 2500);
  nm = 5.0;
  EXPECT_EQ(nv_CalcTimeToGo(&nm, 0.05, &t), NV_WARN_SPEED);
  EXPECT_EQ(t.hours, 0);
  nm = -1.0;
  EXPECT_EQ(nv_CalcTimeToGo(&nm, 4.0, &t), NV_ERR_DISTANCE);
  nm = 1e300;
  EXPECT_EQ(nv_CalcTimeToGo(&nm, 0.1, &t), NV_WARN_FAR);
  EXPECT_EQ(t.hours, INT_MAX);  // saturates rather than wraps

  double f = -1.0;
  EXPECT_EQ(nv_DieselConsumption(100.0, 10.0, 20.0, &f), NV_OK);
  EXPECT_EQ(f, 38.0);
  EXPECT_EQ(nv_DieselConsumption(-1.0, 10.0, 20.0, &f), NV_ERR_DISTANCE);
  EXPECT_EQ(nv_DieselConsumption(100.0, 10.0, 0.0, &f), NV_ERR_RATE);
  EXPECT_EQ(nv_DieselConsumption(100.0, 0.0, 20.0, &f), NV_WARN_SPEED);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(nv_DieselConsumption(22000.0, 10.0, 20.0, &f), NV_WARN_FAR);
}

TEST(NavMaths, ApparentWind) {
  double s = 0, a = 0, d = 0;
  // Head wind adds to the boat's own wind.
  ASSERT_EQ(nv_CalcAppWind(0.0, 10.0, 90.0, 5.0, &s, &a, &d), NV_OK);
  EXPECT_NEAR(s, 15.0, 1e-9);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(d, 90.0);
  // Beam wind from starboard moves forward; the angle is kept in whole
  // degrees, truncated (the 45 degrees of equal speeds come out as 44).
  ASSERT_EQ(nv_CalcAppWind(90.0, 10.0, 0.0, 10.0, &s, &a, &d), NV_OK);
  EXPECT_NEAR(s, std::sqrt(200.0), 1e-9);
  EXPECT_EQ(a, 44.0);
  ASSERT_EQ(nv_CalcAppWind(90.0, 10.0, 0.0, 5.0, &s, &a, &d), NV_OK);
  EXPECT_EQ(a, 63.0);  // atan(2) = 63.43 degrees
  // From port, the angle is negative and the direction wraps.
  ASSERT_EQ(nv_CalcAppWind(270.0, 10.0, 0.0, 10.0, &s, &a, &d), NV_OK);
  EXPECT_EQ(a, -44.0);
  EXPECT_EQ(d, 316.0);
  ASSERT_EQ(nv_CalcAppWind(30.0, 0.0, 10.0, 4.0, &s, &a, &d), NV_OK);
  EXPECT_EQ(s, 4.0);
  EXPECT_EQ(d, 10.0);
  ASSERT_EQ(nv_CalcAppWind(30.0, 6.0, 10.0, 0.0, &s, &a, &d), NV_OK);
  EXPECT_EQ(s, 6.0);
  EXPECT_EQ(a, 30.0);
  EXPECT_EQ(d, 40.0);
}

// ---- against PROJ and GeographicLib ----

// The International ellipsoid of the Mercator plane.
const char* const INTL = "6378388 1/297";

// The plane's latitude correction (geocentric latitude) agrees with the
// conformal latitude of a true ellipsoidal Mercator to first order in the
// eccentricity; what remains stays below 23 m up to 80 degrees, so northings
// agree within 25 m and eastings within the metre of rounding.
TEST(NavMathsOracle, MercatorMetresAgreeWithProj) {
  ORACLE_REQUIRE("proj");
  std::vector<std::string> in;
  std::vector<POSITION> pos;
  for (double lat = -80.0; lat <= 80.0; lat += 5.0) {
    for (double lon = -180.0; lon <= 180.0; lon += 22.5) {
      pos.push_back({lat, lon});
      char ac[64];
      std::snprintf(ac, sizeof ac, "%.10f %.10f", lon, lat);
      in.emplace_back(ac);
    }
  }
  const auto out = oracle::Run("proj +proj=merc +ellps=intl -f %.4f", in);
  ASSERT_EQ(out.size(), pos.size());
  double dMaxY = 0.0;
  for (size_t i = 0; i < pos.size(); ++i) {
    const auto v = oracle::Numbers(out[i]);
    ASSERT_EQ(v.size(), 2u) << out[i];
    POINT m{};
    ASSERT_EQ(nv_DegrToMeter(&pos[i], &m), NV_OK);
    EXPECT_NEAR(m.x, v[0], 1.0) << pos[i].lat << " " << pos[i].lon;
    EXPECT_NEAR(m.y, v[1], 25.0) << pos[i].lat << " " << pos[i].lon;
    dMaxY = std::max(dMaxY, std::fabs(m.y - v[1]));
  }
  // At 45 degrees the correction is exact.
  POINT m{};
  const POSITION p45 = {45.0, 0.0};
  ASSERT_EQ(nv_DegrToMeter(&p45, &m), NV_OK);
  EXPECT_EQ(m.y, 5591388);
  RecordProperty("max_northing_difference_m", std::to_string(dMaxY));
}

struct RHUMB_PAIR {
  POSITION a, b;
};

const RHUMB_PAIR s_aRhumbPairs[] = {
    {{45.0, 10.0}, {46.0, 11.0}},   {{-33.9, 18.4}, {-34.5, 20.1}}, {{60.1, -1.0}, {59.2, -3.4}},
    {{10.0, 170.0}, {12.0, -175.0}}, {{0.0, 0.0}, {5.0, 0.0}},      {{-20.0, -40.0}, {-25.0, -38.0}},
    {{70.0, 20.0}, {72.0, 30.0}},   {{35.0, 139.0}, {34.0, 137.5}}, {{48.0, -125.0}, {48.3, -123.0}},
};

// Courses come from the Mercator plane, whose northings differ from a true
// ellipsoidal Mercator by at most 23 m (above): on legs of tens of miles that
// turns the course by at most a few hundredths of a degree. Distances count a
// minute of latitude as a nautical mile; on the ellipsoid a minute of latitude
// runs from 1,843 m at the equator to 1,861 m at the poles, so against the
// 1,852 m mile they agree within 0.6 %.
TEST(NavMathsOracle, RhumbCourseAndDistanceAgreeWithRhumbSolve) {
  ORACLE_REQUIRE("RhumbSolve");
  std::vector<std::string> in;
  for (const RHUMB_PAIR& r : s_aRhumbPairs) {
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.10f %.10f %.10f %.10f", r.a.lat, r.a.lon, r.b.lat, r.b.lon);
    in.emplace_back(ac);
  }
  const auto out = oracle::Run(std::string("RhumbSolve -i -e ") + INTL, in);
  ASSERT_EQ(out.size(), std::size(s_aRhumbPairs));
  for (size_t i = 0; i < out.size(); ++i) {
    const RHUMB_PAIR& r = s_aRhumbPairs[i];
    const auto v = oracle::Numbers(out[i]);
    ASSERT_GE(v.size(), 2u) << out[i];
    double dCourse = 0.0;
    ASSERT_EQ(nv_GeoRouteAngle(&r.a, &r.b, &dCourse), NV_OK);
    const double dOracleCourse = nv_RoundTo360(v[0]);
    double dDiff = std::fabs(dCourse - dOracleCourse);
    dDiff = std::min(dDiff, 360.0 - dDiff);
    EXPECT_LT(dDiff, 0.05) << i << ": " << dCourse << " vs " << dOracleCourse;
    double dNm = 0.0;
    ASSERT_EQ(nv_CalcDistance(&r.a, &r.b, dCourse, &dNm), NV_OK);
    const double dOracleNm = v[1] / 1852.0;
    EXPECT_NEAR(dNm, dOracleNm, dOracleNm * 0.006) << i;
  }
}

// The polar offset runs the same rhumb line forward: its end point lies
// within 0.6 % of the range (the mile against the ellipsoid's minute, above)
// of GeographicLib's.
TEST(NavMathsOracle, PolarOffsetAgreesWithRhumbSolve) {
  ORACLE_REQUIRE("RhumbSolve");
  struct CASE {
    POSITION origin;
    double range, bearing;
  };
  const CASE cases[] = {{{45.0, 10.0}, 30.0, 37.0},  {{-33.9, 18.4}, 120.0, 200.0}, {{60.0, -1.0}, 10.0, 271.0},
                        {{10.0, 179.5}, 60.0, 85.0}, {{0.0, 0.0}, 300.0, 135.0},     {{-60.0, -60.0}, 45.0, 315.0}};
  std::vector<std::string> in;
  for (const CASE& c : cases) {
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.10f %.10f %.10f %.6f", c.origin.lat, c.origin.lon, c.bearing, c.range * 1852.0);
    in.emplace_back(ac);
  }
  const auto out = oracle::Run(std::string("RhumbSolve -e ") + INTL, in);
  ASSERT_EQ(out.size(), std::size(cases));
  for (size_t i = 0; i < out.size(); ++i) {
    const CASE& c = cases[i];
    const auto v = oracle::Numbers(out[i]);
    ASSERT_GE(v.size(), 2u) << out[i];
    POINT origin{}, end{};
    ASSERT_EQ(nv_DegrToMeter(&c.origin, &origin), NV_OK);
    ASSERT_EQ(nv_PolarToGeographic(origin, {c.range, c.bearing}, &end), NV_OK) << i;
    POSITION p{};
    ASSERT_EQ(nv_MeterToDegr(&end, &p), NV_OK);
    const POSITION q = {v[0], v[1]};
    double dCourse = 0.0, dApart = 0.0;
    if (nv_GeoRouteAngle(&p, &q, &dCourse) == NV_OK) {
      ASSERT_EQ(nv_CalcDistance(&p, &q, dCourse, &dApart), NV_OK);
    }
    EXPECT_LT(dApart, c.range * 0.006) << i << ": " << p.lat << " " << p.lon << " vs " << q.lat << " " << q.lon;
  }
}

}  // namespace
