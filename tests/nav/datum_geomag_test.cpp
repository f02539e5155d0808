// Datums against PROJ's Molodensky transformation (cct) for every row, their
// identities and folding; the magnetic model's published test values and its
// clamping in time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "nav/u_datum.h"
#include "nav/u_geomag.h"
#include "oracle_tool.h"

namespace {

constexpr double WGS84_A = 6378137.0;
constexpr double WGS84_F = 1.0 / 298.257223563;

// Metres per degree, near enough to turn a difference into a distance.
double dMetresApart(double dLat1, double dLon1, double dLat2, double dLon2) {
  double dLon = dLon2 - dLon1;
  if (dLon > 180.0) dLon -= 360.0;
  if (dLon < -180.0) dLon += 360.0;
  const double dNorth = (dLat2 - dLat1) * 111320.0;
  const double dEast = dLon * 111320.0 * std::cos(dLat1 * M_PI / 180.0);
  return std::hypot(dNorth, dEast);
}

// The PROJ pipeline of a datum: from its own ellipsoid to WGS 84. The shifts
// carry the full Molodensky terms of the axis and flattening differences
// (radii of curvature in both directions); PROJ's "+abridged" form, which
// folds them into one term, differs by up to 15 cm on the International
// ellipsoid's datums, so the full form is the oracle.
std::string ProjOf(const GEODETIC_DATUM& d) {
  const double a = WGS84_A - d.deltas.da;
  const double f = WGS84_F - d.deltas.df / 10000.0;
  char ac[256];
  std::snprintf(ac, sizeof ac, "+proj=molodensky +a=%.6f +rf=%.15g +da=%.6f +df=%.15g +dx=%g +dy=%g +dz=%g", a,
                1.0 / f, d.deltas.da, d.deltas.df / 10000.0, d.deltas.dx, d.deltas.dy, d.deltas.dz);
  return ac;
}

const double s_aPlaces[][2] = {{45.0, -93.0}, {51.5, -0.1},  {-33.9, 151.2}, {35.7, 139.7}, {19.7, -155.1},
                               {18.4, -66.1}, {-44.0, -176.5}, {64.2, -51.7}, {0.0, 0.0},   {-12.0, -77.0}};

// Every datum with parameters, both ways, at places around the world: within
// a centimetre of PROJ's Molodensky shifts (datum to WGS 84 forward, WGS 84 to
// the datum by PROJ's inverse).
TEST(DatumOracle, EveryDatumMatchesProjWithinACentimetre) {
  ORACLE_REQUIRE("cct");
  for (U32 u = 1; u < DATUM_COUNT; ++u) {
    const DATUM_PLANE dp = static_cast<DATUM_PLANE>(u);
    const GEODETIC_DATUM* pRow = U_DATUM_pFind(dp);
    ASSERT_EQ(pRow->datum, dp);
    std::vector<std::string> in;
    for (const auto& p : s_aPlaces) {
      char ac[96];
      std::snprintf(ac, sizeof ac, "%.12f %.12f 0 0", p[1], p[0]);
      in.emplace_back(ac);
    }
    const std::string sProj = ProjOf(*pRow);
    const auto fwd = oracle::Run("cct -d 12 " + sProj, in);
    const auto inv = oracle::Run("cct -d 12 -I " + sProj, in);
    ASSERT_EQ(fwd.size(), in.size()) << U_DATUM_pcName(dp);
    ASSERT_EQ(inv.size(), in.size()) << U_DATUM_pcName(dp);
    for (size_t i = 0; i < in.size(); ++i) {
      const auto f = oracle::Numbers(fwd[i]);
      const auto r = oracle::Numbers(inv[i]);
      ASSERT_GE(f.size(), 2u);
      ASSERT_GE(r.size(), 2u);
      double dLat = 0, dLon = 0;
      Datum_2_WGS84(dp, s_aPlaces[i][0], s_aPlaces[i][1], &dLat, &dLon);
      EXPECT_LT(dMetresApart(dLat, dLon, f[1], f[0]), 0.01) << U_DATUM_pcName(dp) << " at " << i;
      WGS84_2_Datum(s_aPlaces[i][0], s_aPlaces[i][1], &dLat, &dLon, dp);
      EXPECT_LT(dMetresApart(dLat, dLon, r[1], r[0]), 0.01) << U_DATUM_pcName(dp) << " back at " << i;
    }
  }
}

TEST(Datum, IdentitiesAreBitForBit) {
  for (DATUM_PLANE dp : {DATUM_WGS_84, DATUM_Ghana, DATUM_Montjong_Lowe, DATUM_Sierra_Leone_1960}) {
    double dLat = 0, dLon = 0;
    WGS84_2_Datum(12.345678901234, 200.0, &dLat, &dLon, dp);
    EXPECT_EQ(dLat, 12.345678901234) << dp;
    EXPECT_EQ(dLon, 200.0) << dp;  // not folded either
    Datum_2_WGS84(dp, -1.25, -190.0, &dLat, &dLon);
    EXPECT_EQ(dLat, -1.25) << dp;
    EXPECT_EQ(dLon, -190.0) << dp;
  }
}

TEST(Datum, ValuesWithoutParametersOnlyFold) {
  for (S32 s : {30, 31, 62, 123, 124, 999, -5}) {
    const DATUM_PLANE dp = static_cast<DATUM_PLANE>(s);
    EXPECT_EQ(U_DATUM_pFind(dp)->datum, NO_MORE_DATUMS) << s;
    double dLat = 0, dLon = 0;
    WGS84_2_Datum(10.5, 190.0, &dLat, &dLon, dp);
    EXPECT_NEAR(dLat, 10.5, 1e-12) << s;
    EXPECT_NEAR(dLon, -170.0, 1e-12) << s;
    Datum_2_WGS84(dp, 10.5, -180.0, &dLat, &dLon);
    EXPECT_NEAR(dLon, 180.0, 1e-12) << s;  // -180 folds to 180
  }
}

TEST(Datum, RoundTripAndFoldingAcross180) {
  double dLat = 0, dLon = 0, dBackLat = 0, dBackLon = 0;
  WGS84_2_Datum(45.0, -93.0, &dLat, &dLon, DATUM_North_American_1927_Mean);
  EXPECT_GT(dMetresApart(45.0, -93.0, dLat, dLon), 10.0);  // the datums do differ here
  Datum_2_WGS84(DATUM_North_American_1927_Mean, dLat, dLon, &dBackLat, &dBackLon);
  EXPECT_LT(dMetresApart(45.0, -93.0, dBackLat, dBackLon), 0.001);

  Datum_2_WGS84(DATUM_Chatham_1971, -44.0, 179.9999, &dLat, &dLon);
  EXPECT_NEAR(dLon, -179.9996, 0.0002);
  EXPECT_LT(dLon, 0.0);

  EXPECT_STREQ(U_DATUM_pcName(DATUM_WGS_84), "WGS 84 (Default)");
  EXPECT_STREQ(U_DATUM_pcName(DATUM_Tokyo_Mean), "Tokyo Mean");
  EXPECT_STREQ(U_DATUM_pcName(DATUM_Custom_Datum), "");
}

// ---- magnetic variation ----

struct GEOMAG_CASE {
  U32 u32Time;
  double lat, lon, declination;
};

// The model's published test values: mid-2017, and the epoch for any time up
// to it.
TEST(MagneticVariation, PublishedTestValues) {
  const GEOMAG_CASE cases[] = {
      {1498986000u, 80.0, 0.0, -2.75}, {1498986000u, 0.0, 120.0, 0.32}, {1498986000u, -80.0, 240.0, 69.58},
      {1420070400u, 80.0, 0.0, -3.85}, {1420070400u, 0.0, 120.0, 0.57}, {1420070400u, -80.0, 240.0, 69.81},
      {0u, 80.0, 0.0, -3.85},          {1000000000u, -80.0, 240.0, 69.81},
  };
  for (const GEOMAG_CASE& c : cases) {
    EXPECT_NEAR(dMagneticVariation(0.0, c.lat, c.lon, c.u32Time), c.declination, 0.01)
        << c.u32Time << " " << c.lat << " " << c.lon;
  }
}

TEST(MagneticVariation, AfterTheModelsEndTheFieldOf2020Holds) {
  const U32 u32End = static_cast<U32>((45.0 + 5.0) * 31557600.0);
  for (const auto& p : s_aPlaces) {
    const double d2020 = dMagneticVariation(0.0, p[0], p[1], u32End);
    EXPECT_EQ(dMagneticVariation(0.0, p[0], p[1], u32End + 86400u * 365u * 3u), d2020);
    EXPECT_EQ(dMagneticVariation(0.0, p[0], p[1], 0xFFFFFFFFu), d2020);
  }
}

TEST(MagneticVariation, FiniteEverywhereIncludingThePoles) {
  for (double lat = -90.0; lat <= 90.0; lat += 7.5) {
    for (double lon = -180.0; lon <= 180.0; lon += 30.0) {
      const double d = dMagneticVariation(0.0, lat, lon, 1498986000u);
      EXPECT_TRUE(std::isfinite(d)) << lat << " " << lon;
      EXPECT_LE(std::fabs(d), 180.0) << lat << " " << lon;
    }
  }
  EXPECT_TRUE(std::isfinite(dMagneticVariation(0.0, 90.0, 0.0, 1498986000u)));
  EXPECT_TRUE(std::isfinite(dMagneticVariation(0.0, -90.0, 0.0, 1498986000u)));
}

}  // namespace
