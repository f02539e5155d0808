// UTM conversions against PROJ (proj-bin's cs2cs, +proj=utm on the same
// ellipsoid) as the oracle, the engine's own example points, hemispheres,
// latitude bands and the LLTRAN.txt correction.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../chartlib/oracle_tool.h"
#include "lake_fixture.h"
#include "lakechart/cl_utm.h"

namespace {

constexpr char ELLIPSOID[] = "+a=6378137 +es=0.00669438";

std::string Utm(S32 s32Zone, bool bSouth) {
  return std::string("+proj=utm +zone=") + std::to_string(s32Zone) + (bSouth ? " +south " : " ") + ELLIPSOID;
}

struct POINT_CASE {
  const char* pcName;
  double dLat;
  double dLon;
  S32 s32Zone;
  S32 s32Hemisphere;
  double dInverseMetres;  // how near the inverse comes to PROJ's
};

// Points in their own zone, points forced into a neighbouring zone (as a
// card crossing a zone border has them), and hemisphere 0 both sides of the
// equator. The forward projection matches PROJ within 1 mm everywhere, the
// inverse within 1 mm up to 3 degrees from the zone's meridian; beyond, the
// inverse series is refined only until its forward projection lies within
// 5 cm of the point asked for.
constexpr double MM = 0.001, REFINED = 0.05;
const POINT_CASE s_aPoints[] = {
    {"central meridian", 45.0, -93.0, 15, 1, MM},
    {"west of the meridian", 47.3, -95.9, 15, 1, MM},
    {"east of the meridian", 45.0, -90.5, 15, 1, MM},
    {"Florida", 25.5, -80.5, 17, 1, MM},
    {"tropics", 10.0, 3.0, 31, 1, MM},
    {"Finland", 60.1, 24.9, 35, 1, MM},
    {"Norway's wide zone", 59.5, 5.5, 32, 1, REFINED},
    {"forced east", 44.9, -89.4, 15, 1, REFINED},
    {"forced west", 46.2, -97.5, 15, 1, REFINED},
    {"forced, southern", -37.5, 145.4, 54, 0, REFINED},
    {"southern", -33.9, 151.2, 56, 0, MM},
    {"southern island", -45.5, 170.5, 59, 0, MM},
    {"hemisphere 0 in the north", 45.0, -93.0, 15, 0, MM},
    {"hemisphere 0 near the equator", 1.0, -93.4, 15, 0, MM},
};

TEST(Utm, ForwardAndInverseMatchProj) {
  ORACLE_REQUIRE("cs2cs");
  for (const POINT_CASE& c : s_aPoints) {
    const bool bSouth = c.s32Hemisphere < 1;
    std::ostringstream in;
    in.precision(12);
    in << c.dLon << " " << c.dLat;
    const std::vector<std::string> fwd =
        oracle::Run(std::string("cs2cs -f %.6f +proj=longlat ") + ELLIPSOID + " +to " + Utm(c.s32Zone, bSouth), {in.str()});
    ASSERT_EQ(fwd.size(), 1u) << c.pcName;
    const std::vector<double> want = oracle::Numbers(fwd[0]);
    ASSERT_GE(want.size(), 2u);
    double dNorthing = 0, dEasting = 0;
    char acZone[CL_ZONE_TEXT_SIZE];
    ASSERT_TRUE(LLtoUTM(CL_WGS84, c.dLat, c.dLon, &dNorthing, &dEasting, c.s32Zone, acZone, c.s32Hemisphere));
    EXPECT_NEAR(dEasting, want[0], 0.001) << c.pcName;
    EXPECT_NEAR(dNorthing, want[1], 0.001) << c.pcName;

    std::ostringstream en;
    en.precision(12);
    en << dEasting << " " << dNorthing;
    const std::vector<std::string> inv =
        oracle::Run(std::string("cs2cs -f %.10f ") + Utm(c.s32Zone, bSouth) + " +to +proj=longlat " + ELLIPSOID,
                    {en.str()});
    ASSERT_EQ(inv.size(), 1u);
    const std::vector<double> ll = oracle::Numbers(inv[0]);
    double dLat = 0, dLon = 0;
    ASSERT_TRUE(UTMtoLL(CL_WGS84, dNorthing, dEasting, c.s32Zone, c.s32Hemisphere, &dLat, &dLon));
    // Degrees to metres on the ground.
    const double dNorthErr = (dLat - ll[1]) * 111320.0;
    const double dEastErr = (dLon - ll[0]) * 111320.0 * std::cos(c.dLat * M_PI / 180.0);
    EXPECT_LT(std::hypot(dNorthErr, dEastErr), c.dInverseMetres) << c.pcName << " " << dLat << " " << dLon;
  }
}

TEST(Utm, ExamplePoints) {
  double dNorthing = 0, dEasting = 0;
  char acZone[CL_ZONE_TEXT_SIZE];
  ASSERT_TRUE(LLtoUTM(CL_WGS84, 45.0, -93.0, &dNorthing, &dEasting, 15, acZone, 1));
  EXPECT_EQ(dEasting, 500000.0);
  EXPECT_NEAR(dNorthing, 4982950.4, 0.05);
  EXPECT_STREQ(acZone, "15T");
  ASSERT_TRUE(LLtoUTM(CL_WGS84, 45.0, -93.0, &dNorthing, &dEasting, 16, acZone, 1));
  EXPECT_NEAR(dEasting, 27108, 1.0);
  EXPECT_NEAR(dNorthing, 5000491, 1.0);
  EXPECT_STREQ(acZone, "15T") << "the text names the zone the point lies in";
  S32 s32Zone = 0;
  double dE2 = 0, dN2 = 0;
  EXPECT_EQ(Convert_Geodetic_To_UTM(45.0, -93.0, 16, &s32Zone, nullptr, &dE2, &dN2, 1), 0);
  EXPECT_EQ(s32Zone, 15);
  EXPECT_EQ(dE2, dEasting);
}

// Below 1 is south: 10,000,000 m more northing, whatever the latitude, and
// the inverse takes it back; any other value is north.
TEST(Utm, HemisphereValues) {
  struct CASE {
    S32 s32Hemisphere;
    double dFalseNorthing;
  };
  const CASE cases[] = {{1, 0}, {0, 1e7}, {-1, 1e7}, {2, 0}, {-2147483647 - 1, 1e7}, {2147483647, 0}};
  double dNorth1 = 0, dEast1 = 0;
  ASSERT_TRUE(LLtoUTM(CL_WGS84, 47.0, -94.0, &dNorth1, &dEast1, 15, nullptr, 1));
  for (const CASE& c : cases) {
    CL_DPOINT p{-94.0, 47.0};
    ASSERT_TRUE(ConvertLatLontoUTM(&p, 15, nullptr, c.s32Hemisphere));
    EXPECT_DOUBLE_EQ(p.x, dEast1) << c.s32Hemisphere;
    EXPECT_DOUBLE_EQ(p.y, dNorth1 + c.dFalseNorthing) << c.s32Hemisphere;
    ASSERT_TRUE(ConvertUTMtoLatLon(&p, 15, c.s32Hemisphere));
    EXPECT_NEAR(p.x, -94.0, 1e-8) << c.s32Hemisphere;
    EXPECT_NEAR(p.y, 47.0, 1e-8) << c.s32Hemisphere;
  }
}

TEST(Utm, RoundTripNearTheMeridianStaysWithinFiveCentimetres) {
  for (double dLat = -60; dLat <= 70; dLat += 10) {
    for (double dOff = -2.5; dOff <= 2.5; dOff += 1.25) {
      const S32 s32Hemisphere = dLat < 0 ? 0 : 1;
      double dN = 0, dE = 0, dLat2 = 0, dLon2 = 0, dN2 = 0, dE2 = 0;
      ASSERT_TRUE(LLtoUTM(CL_WGS84, dLat, -93.0 + dOff, &dN, &dE, 15, nullptr, s32Hemisphere));
      ASSERT_TRUE(UTMtoLL(CL_WGS84, dN, dE, 15, s32Hemisphere, &dLat2, &dLon2));
      ASSERT_TRUE(LLtoUTM(CL_WGS84, dLat2, dLon2, &dN2, &dE2, 15, nullptr, s32Hemisphere));
      EXPECT_LT(std::hypot(dN2 - dN, dE2 - dE), 0.05) << dLat << " " << dOff;
    }
  }
}

TEST(Utm, LatitudeBandsAndValuesThatAreNotPositions) {
  struct CASE {
    double dLat;
    char cBand;
  };
  const CASE cases[] = {{84.0, 'X'}, {72.0, 'X'}, {71.9, 'W'}, {64.0, 'W'}, {45.0, 'T'}, {0.0, 'N'},  {-0.1, 'M'},
                        {-8.0, 'M'}, {-79.9, 'C'}, {-80.0, 'C'}, {84.1, 'Z'}, {-80.1, 'Z'}, {NAN, 'Z'}};
  for (const CASE& c : cases) EXPECT_EQ(UTMLetterDesignator(c.dLat), c.cBand) << c.dLat;
  char acZone[CL_ZONE_TEXT_SIZE];
  double dN = 0, dE = 0;
  EXPECT_TRUE(LLtoUTM(CL_WGS84, 75.0, 10.0, &dN, &dE, 33, acZone, 1));
  EXPECT_STREQ(acZone, "33X");
  EXPECT_TRUE(LLtoUTM(CL_WGS84, 45.0, 187.0, &dN, &dE, 1, acZone, 1));
  EXPECT_STREQ(acZone, "2T") << "longitudes wrap: 187 is -173";
  EXPECT_FALSE(LLtoUTM(CL_WGS84, NAN, 10.0, &dN, &dE, 33, acZone, 1));
  EXPECT_FALSE(LLtoUTM(CL_WGS84, 91.0, 10.0, &dN, &dE, 33, acZone, 1));
  EXPECT_FALSE(LLtoUTM(CL_WGS84, 45.0, INFINITY, &dN, &dE, 33, acZone, 1));
  EXPECT_TRUE(std::isnan(dN));
  S32 s32Zone = 0;
  EXPECT_EQ(Convert_Geodetic_To_UTM(NAN, 0, 15, &s32Zone, nullptr, &dE, &dN, 1), 1);
  double dLat = 1, dLon = 1;
  EXPECT_FALSE(UTMtoLL(CL_WGS84, NAN, 500000, 15, 1, &dLat, &dLon));
  EXPECT_FALSE(UTMtoLL(0, 5000000, 500000, 15, 1, &dLat, &dLon)) << "the placeholder row";
  EXPECT_EQ(dLat, 0.0);
}

class GridCorrection : public LakeTest {
 protected:
  void TearDown() override {
    ClearUtmGridCorrection();
    LakeTest::TearDown();
  }
};

// Cell (h, f) of n = 3 moves points by (1 + h / 100, f / 100) metres; the
// rows of the file have n + 1 records, and row and column n are cells too.
TEST_F(GridCorrection, PointsMoveByTheirCellsRecord) {
  const lakecard::CARD card = WriteSmallCard("lltran");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  CL_DPOINT p{1234.0, 5678.0};
  ConvertUTMtoLatLon_grid(&p, FALSE);
  EXPECT_EQ(p.x, 1234.0) << "no LLTRAN.txt: the point stays";
  ASSERT_TRUE(lakecard::bWriteLltran(card.sFolder + "LLTRAN.txt", 3, 200, 1000.0, 400000.0, 5000000.0, 1.0, 0.0));
  struct CASE {
    double dE;
    double dN;
    double dMoveE;  // NAN: the point stays
    double dMoveN;
  };
  const CASE cases[] = {
      {400500.0, 5000500.0, 1.0, 0.0},    {401500.0, 5000500.0, 1.01, 0.0},  {400500.0, 5002500.0, 1.0, 0.02},
      {403500.0, 5003500.0, 1.03, 0.03},  {402999.5, 5001000.0, 1.02, 0.01}, {404500.0, 5000500.0, NAN, NAN},
      {399000.0, 5000500.0, NAN, NAN},    {400500.0, 4998000.0, NAN, NAN},   {400500.0, 5000500.0, 1.0, 0.0},
  };
  for (const CASE& c : cases) {
    for (CL_BOOL bReload : {FALSE, TRUE}) {
      CL_DPOINT q{c.dE, c.dN};
      ConvertUTMtoLatLon_grid(&q, bReload);
      if (std::isnan(c.dMoveE)) {
        EXPECT_EQ(q.x, c.dE) << c.dE << " " << c.dN;
        EXPECT_EQ(q.y, c.dN);
      } else {
        EXPECT_NEAR(q.x - c.dE, c.dMoveE, 1e-6) << c.dE << " " << c.dN << " reload " << int(bReload);
        EXPECT_NEAR(q.y - c.dN, c.dMoveN, 1e-6) << c.dE << " " << c.dN;
      }
    }
  }
}

TEST_F(GridCorrection, DamagedFilesLeaveThePoint) {
  const lakecard::CARD card = WriteSmallCard("lltran");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const std::string sPath = card.sFolder + "LLTRAN.txt";
  ASSERT_TRUE(lakecard::bWriteLltran(sPath, 3, 200, 1000.0, 400000.0, 5000000.0, 1.0, 0.0));
  std::vector<U8> good;
  {
    FILE* pf = fopen(sPath.c_str(), "rb");
    int c;
    while ((c = fgetc(pf)) != EOF) good.push_back(static_cast<U8>(c));
    fclose(pf);
  }
  auto Header = [&good](const char* pcHead) {
    std::vector<U8> v = good;
    std::string s(pcHead);
    s.resize(100, ' ');
    std::copy(s.begin(), s.end(), v.begin());
    return v;
  };
  struct CASE {
    const char* pcName;
    std::vector<U8> file;
  };
  std::vector<U8> shortRecord = good;
  shortRecord[100 + 2] = 'x';  // the first record's numbers do not parse
  const CASE cases[] = {
      {"header of five fields", Header("3 200 1000 1000 400000")},
      {"negative n", Header("-3 200 1000 1000 400000 5000000")},
      {"record length 0", Header("3 0 1000 1000 400000 5000000")},
      {"record length beyond the file", Header("3 100000 1000 1000 400000 5000000")},
      {"cell width 0", Header("3 200 0 1000 400000 5000000")},
      {"cell height not a number", Header("3 200 1000 nan 400000 5000000")},
      {"file cut after the header", std::vector<U8>(good.begin(), good.begin() + 120)},
      {"record that does not parse", shortRecord},
      {"empty file", {}},
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(lakecard::bWriteFile(sPath, c.file));
    CL_DPOINT q{400500.0, 5000500.0};
    ConvertUTMtoLatLon_grid(&q, TRUE);
    EXPECT_EQ(q.x, 400500.0) << c.pcName;
    EXPECT_EQ(q.y, 5000500.0) << c.pcName;
  }
}

}  // namespace
