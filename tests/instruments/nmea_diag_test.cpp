// The GPS diagnostics page on a full-screen surface: the label limit tables
// and the placement of satellite labels, where a satellite and its label are
// drawn, signal bar widths, the fix type, the readouts of the right column,
// the card slots' texts, the blink of invalid values, and golden frames of
// the page under tests/instruments/golden/ with the sky plot checked pixel by
// pixel: each dot at its elevation and azimuth in its colour, each bar as
// wide as its signal calls for.
//
// To make or remake the goldens after a deliberate change of the page:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_instruments --gtest_filter='NmeaDiag.Golden*'
// then look at every tests/instruments/golden/gps_diag_*.png and commit them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "instruments/t_nmea.h"
#include "instruments/t_nmea_diag.h"
#include "instruments/t_nmea_sat.h"
#include "platform/t_mmc.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_png.h"
#include "test_settings.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"
#include "ui/u_fonts.h"

namespace {

constexpr FOURCHARID IDTM = MAKE_FCID("IDTM"), SITF = MAKE_FCID("SITF"), SIDF = MAKE_FCID("SIDF");
constexpr FOURCHARID ILTD = MAKE_FCID("ILTD"), ILND = MAKE_FCID("ILND"), SIPF = MAKE_FCID("SIPF");
constexpr FOURCHARID CGPS = MAKE_FCID("CGPS"), IGSM = MAKE_FCID("IGSM"), IPFI = MAKE_FCID("IPFI");
constexpr FOURCHARID GPSC = MAKE_FCID("GPSC"), IHDP = MAKE_FCID("IHDP"), IEPE = MAKE_FCID("IEPE");
constexpr FOURCHARID IALT = MAKE_FCID("IALT"), ISPD = MAKE_FCID("ISPD"), IHDG = MAKE_FCID("IHDG");
constexpr FOURCHARID IMGV = MAKE_FCID("IMGV"), SUHD = MAKE_FCID("SUHD"), SUSP = MAKE_FCID("SUSP");
constexpr FOURCHARID SUDS = MAKE_FCID("SUDS"), YUDP = MAKE_FCID("YUDP"), CSD0 = MAKE_FCID("CSD0");
constexpr FOURCHARID CSD1 = MAKE_FCID("CSD1"), CCHA = MAKE_FCID("CCHA"), CCH1 = MAKE_FCID("CCH1");
using test_settings::Publish;
using test_settings::PublishF;

constexpr U32 ITEM_TIMEOUT_S = 4;
constexpr int W = 800, H = 480;

// Written with the GPS items' time-out, then aged past it.
void Age() { H_DATABASE_vTestAdvanceClock(ITEM_TIMEOUT_S + 1); }

struct SAT {
  int nSlot;
  U32 u32Num, u32Elevation, u32Azimuth, u32Snr;
  bool bUsed;
};
void SetSat(const SAT& s, U32 u32TimeOut = DB_NEVER_TIMES_OUT) {
  Publish(T_NMEA_fcidSatSlot(s.nSlot),
          T_NMEA_u32PackSatellite(s.u32Num, s.u32Elevation, s.u32Azimuth, s.u32Snr, s.bUsed), D_UNKNOWN, u32TimeOut);
}

SAT_INFO Sat(U16 nAzimuth) {
  SAT_INFO s{};
  s.nAzimuth = nAzimuth;
  return s;
}

// Whether the 64 x 18 label boxes at two angles share a pixel.
bool Overlap(U16 a, U16 b) {
  SAT_INFO sa = Sat(0), sb = Sat(0);
  sa.nAngle = a;
  sb.nAngle = b;
  const POINT pa = T_NMEA_ptLabelPoint(sa), pb = T_NMEA_ptLabelPoint(sb);
  return std::abs(pa.x - pb.x) < 64 && std::abs(pa.y - pb.y) < 18;
}

class NmeaDiag : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    T_NMEA_vResetState();
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
  }
  void TearDown() override { G_BUFFERS_vFreeFullScreenBitmap(m_p); }

  void Draw() { T_NMEA_vDrawDiagnosticView(m_p, nullptr); }
  COLOR At(S32 x, S32 y) const { return *G_PIXEL_pLogical(m_p, x, y); }
  static COLOR Entry(U32 u) { return COLOR_colEntry(u); }
  // Pixels of a colour in the rectangle [x0, x1) x [y0, y1).
  int Count(COLOR c, S32 x0, S32 y0, S32 x1, S32 y1) const {
    int n = 0;
    for (S32 y = y0; y < y1; ++y) {
      for (S32 x = x0; x < x1; ++x) n += At(x, y) == c;
    }
    return n;
  }
  std::vector<U16> Frame() const {
    std::vector<U16> v(static_cast<size_t>(W) * H);
    for (int row = 0; row < H; ++row) {
      for (int x = 0; x < W; ++x) v[static_cast<size_t>(row) * W + x] = G_PIXEL_colorGetPhysicalPixel(m_p, x, row);
    }
    return v;
  }
  void Golden(const char* pcName) {
    testpng::vCheckGolden("instruments", pcName, Frame());
  }
  // The page's settings of a fix in the English defaults.
  static void Fix() {
    Publish(SITF, 3);
    Publish(SIDF, 1);
    Publish(SIPF, 6);
    Publish(IDTM, 1721046919);  // 15.07.24 12:35:19 UTC
    PublishF(ILTD, -45.5f, D_POSITION_LAT);
    PublishF(ILND, 11.25f, D_POSITION_LON);
    Publish(CGPS, ID_EXTERNAL_GPS);
    Publish(IGSM, 3);
    Publish(IPFI, 1);
    PublishF(IHDP, 1.4f, D_FLOAT);
    PublishF(IEPE, 12.3f, D_DISTANCE);
    PublishF(IALT, 545.4f, D_DEPTH);
    PublishF(ISPD, 5.144f, D_SPEED);
    PublishF(IHDG, 84.4f, D_HEADING);
    Publish(SUSP, U_KNOTS);
    Publish(SUDS, U_KM);
    Publish(YUDP, U_FEET);
  }

  BITMAP* m_p = nullptr;
};

// ---- label limits and placement ----

TEST(NmeaDiagLimits, TablesKeepNeighbouringLabelsApart) {
  struct CASE {
    U16 nAngle;
    S16 nUpper, nLower;
  };
  for (const CASE& c : {CASE{0, 33, 327}, CASE{90, 102, 78}, CASE{180, 213, 147}}) {
    EXPECT_EQ(T_NMEA_nUpperLimit(c.nAngle), c.nUpper) << c.nAngle;
    EXPECT_EQ(T_NMEA_nLowerLimit(c.nAngle), c.nLower) << c.nAngle;
  }
  EXPECT_EQ(T_NMEA_nUpperLimit(359), 32);
  for (U16 t = 0; t < 360; ++t) {
    const S32 s = (T_NMEA_nUpperLimit(t) - t + 360) % 360;
    EXPECT_GE(s, 11) << t;
    EXPECT_LE(s, 33) << t;
    EXPECT_EQ(s, (T_NMEA_nUpperLimit(static_cast<U16>((t + 180) % 360)) - (t + 180) % 360 + 360) % 360) << t;
    EXPECT_EQ(T_NMEA_nLowerLimit(t), (360 - T_NMEA_nUpperLimit(static_cast<U16>((360 - t) % 360))) % 360) << t;
    EXPECT_FALSE(Overlap(t, static_cast<U16>(T_NMEA_nUpperLimit(t)))) << t;
    EXPECT_FALSE(Overlap(t, static_cast<U16>(T_NMEA_nLowerLimit(t)))) << t;
  }
}

TEST(NmeaDiagLimits, LabelsSpreadThenMoveTowardTheirSatellites) {
  struct CASE {
    std::vector<U16> azimuths;
    std::vector<U16> angles;  // empty: only that no two labels overlap
  };
  const CASE aCases[] = {
      {{10, 20, 30, 40}, {0, 90, 180, 270}},             // fewer than five: spread only
      {{0, 72, 144, 216, 300}, {0, 72, 144, 216, 300}},  // the last moves the 12° to its satellite
      {{0, 5, 10, 180, 270}, {0, 33, 51, 180, 270}},     // each stops at its neighbour's limit
      {{100, 102, 104, 106, 108}, {}},
      {{350, 355, 0, 5, 10, 90, 180, 270}, {}},
      {{20, 40, 60, 80, 100, 200}, {}},
  };
  for (const CASE& c : aCases) {
    std::vector<SAT_INFO> v;
    for (U16 a : c.azimuths) v.push_back(Sat(a));
    T_NMEA_vPlaceSatelliteLabels(v.data(), static_cast<int>(v.size()));
    std::vector<U16> angles;
    for (const SAT_INFO& s : v) angles.push_back(s.nAngle);
    if (!c.angles.empty()) {
      EXPECT_EQ(angles, c.angles) << c.azimuths.size();
    }
    for (size_t i = 0; i < v.size(); ++i) {
      for (size_t j = i + 1; j < v.size(); ++j) EXPECT_FALSE(Overlap(angles[i], angles[j])) << i << " " << j;
    }
  }
}

// ---- the satellites and where they are drawn ----

TEST_F(NmeaDiag, SatellitesAreCollectedOncePerNumberInAzimuthOrder) {
  SetSat({1, 7, 40, 200, 30, true});
  SetSat({2, 12, 10, 50, 41, false});
  SetSat({3, 0, 0, 0, 0, false});     // an empty slot
  Publish(T_NMEA_fcidSatSlot(4), 0);   // cleared
  SetSat({6, 7, 45, 210, 35, false});  // the same satellite again: its values, its place
  SetSat({9, 3, 80, 10, 20, true});
  SetSat({10, 22, 5, 120, 44, false}, ITEM_TIMEOUT_S);
  SetSat({20, 30, 60, 50, 25, true});  // equal azimuth: before the one already held
  Age();
  SAT_INFO a[SKY_MAX_SATELLITES];
  const int n = T_NMEA_nCollectSatellites(a);
  struct EXPECTED {
    int nNum, nElevation, nAzimuth, nSnr;
    bool bUsed;
  };
  const std::vector<EXPECTED> expected = {
      {3, 80, 10, 20, true}, {30, 60, 50, 25, true}, {12, 10, 50, 41, false}, {7, 45, 210, 35, false}};
  ASSERT_EQ(n, static_cast<int>(expected.size()));
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(a[i].nSatNum, expected[i].nNum) << i;
    EXPECT_EQ(a[i].nElevation, expected[i].nElevation) << i;
    EXPECT_EQ(a[i].nAzimuth, expected[i].nAzimuth) << i;
    EXPECT_EQ(a[i].nSNR, expected[i].nSnr) << i;
    EXPECT_EQ(a[i].bUsed != FALSE, expected[i].bUsed) << i;
    EXPECT_EQ(a[i].nAngle, 0) << i;
  }
}

TEST(NmeaDiagGeometry, SatelliteAtItsElevationAndAzimuth) {
  struct CASE {
    U8 nElevation;
    U16 nAzimuth;
    POINT pt;
  };
  for (const CASE& c : {CASE{90, 0, {373, 301}}, CASE{90, 200, {373, 301}}, CASE{0, 0, {373, 391}},
                        CASE{0, 90, {463, 301}}, CASE{0, 180, {373, 211}}, CASE{30, 270, {313, 301}}}) {
    SAT_INFO s{};
    s.nElevation = c.nElevation;
    s.nAzimuth = c.nAzimuth;
    const POINT pt = T_NMEA_ptSkyPoint(s);
    EXPECT_EQ(pt.x, c.pt.x) << int(c.nElevation) << " " << c.nAzimuth;
    EXPECT_EQ(pt.y, c.pt.y) << int(c.nElevation) << " " << c.nAzimuth;
  }
  // Everywhere 90 - elevation pixels from the centre, north up, east right.
  for (U8 el = 0; el <= 90; el += 15) {
    for (U16 az = 0; az < 360; az += 15) {
      SAT_INFO s{};
      s.nElevation = el;
      s.nAzimuth = az;
      const POINT pt = T_NMEA_ptSkyPoint(s);
      const double dx = pt.x - 373, dy = pt.y - 301;
      EXPECT_NEAR(std::hypot(dx, dy), 90 - el, 1.5) << int(el) << " " << az;
      if (el <= 60) {
        const double dAz = std::fmod(std::atan2(dx, dy) * 180.0 / M_PI + 360.0, 360.0);
        EXPECT_NEAR(std::remainder(dAz - az, 360.0), 0.0, 3.0) << int(el) << " " << az;
      }
    }
  }
  SAT_INFO s{};
  s.nAngle = 0;
  EXPECT_EQ(T_NMEA_ptLabelPoint(s).y, 301 + 128);
  s.nAngle = 90;
  EXPECT_EQ(T_NMEA_ptLabelPoint(s).x, 373 + 128);
}

TEST(NmeaDiagGeometry, SignalBarWidthBySnr) {
  const std::pair<U32, U32> aCases[] = {{0, 0}, {3, 0}, {4, 2}, {47, 22}, {48, 24}, {60, 24}, {99, 24}};
  for (const auto& [u32Snr, u32Width] : aCases) EXPECT_EQ(T_NMEA_u32SignalBarWidth(u32Snr), u32Width) << u32Snr;
}

// ---- texts ----

TEST_F(NmeaDiag, FixTypeFromFixIndicatorAndSolutionMode) {
  struct CASE {
    int nPfi, nGsm, nGpsc;  // -1 missing, -2 there but invalid
    const char* pcText;
  };
  const CASE aCases[] = {
      {2, 3, -1, "Enhanced"}, {1, 2, -1, "2D Fix"},  {1, 3, -1, "3D Fix"},  {1, 1, -1, "Unknown"},
      {0, 3, 5, "No Fix"},    {-1, 3, 5, "No Fix"},  {-2, 3, 5, "No Fix"},  {1, -1, -1, "No Fix"},
      {1, -1, 5, "Unknown"},  {1, -2, 5, "3D Fix"},  {1, -2, -1, "No Fix"}, {2, -1, 0, "Enhanced"},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    H_DATABASE_vTestAdvanceClock(0);
    const std::pair<FOURCHARID, int> aKeys[] = {{IPFI, c.nPfi}, {IGSM, c.nGsm}, {GPSC, c.nGpsc}};
    for (const auto& [id, n] : aKeys) {
      if (n == -2) Publish(id, 3, D_UNKNOWN, ITEM_TIMEOUT_S);  // aged below: its value stays, invalid
      if (n >= 0) Publish(id, static_cast<U32>(n));
    }
    Age();
    EXPECT_STREQ(T_NMEA_pFixType()[0], c.pcText) << c.nPfi << " " << c.nGsm << " " << c.nGpsc;
    H_DATABASE_vTestAdvanceClock(-static_cast<S32>(ITEM_TIMEOUT_S + 1));
  }
}

TEST_F(NmeaDiag, SourceNames) {
  const std::pair<U32, const char*> aCases[] = {
      {ID_NETWORK_GPS, "Ethernet GPS"},         {ID_GATEWAY_ATTACHED_GPS, "Vellicor GPS"},
      {ID_EXTERNAL_GPS, "External GPS"},        {ID_EXTERNAL_AIS, "External GPS"},
      {ID_EXTERNAL_AIS2, "External GPS"},       {ID_INTERNAL_GPS, "Internal GPS"},
      {ID_REMOTE_EXTERNAL_GPS, "Remote External GPS"}, {ID_REMOTE_INTERNAL_GPS, "Remote Internal GPS"},
      {ID_NMEA2K_GPS, "NMEA2K GPS"},            {ID_AUTO_SELECT, "Auto"},
      {0, "Auto"},                              {77, "Auto"},
  };
  for (const auto& [u32, pc] : aCases) EXPECT_STREQ(T_NMEA_pGetGPSSourceText(u32)[0], pc) << u32;
}

TEST_F(NmeaDiag, ReadoutsOfTheRightColumn) {
  struct CASE {
    DIAG_READOUT eRow;
    std::function<void()> fnSet;
    bool bShown;
    const char* pcValue;
    const char* pcUnit;
  };
  const CASE aCases[] = {
      {DIAG_READOUT::HDOP, [] { PublishF(IHDP, 1.4f, D_FLOAT); }, true, "  1.40", ""},
      {DIAG_READOUT::HDOP, [] { PublishF(IHDP, 1.4f, D_FLOAT, ITEM_TIMEOUT_S); }, true, "  1.40", ""},
      {DIAG_READOUT::HDOP, [] {}, false, "", ""},
      {DIAG_READOUT::POSITION_ERROR, [] { PublishF(IEPE, 12.3f, D_DISTANCE); Publish(SUDS, U_KM); }, true, "12", "m"},
      {DIAG_READOUT::ALTITUDE, [] { PublishF(IALT, 10.0f, D_DEPTH); Publish(YUDP, U_FEET); }, true, "32.8", "ft"},
      {DIAG_READOUT::SPEED, [] { PublishF(ISPD, 5.144f, D_SPEED); Publish(SUSP, U_KNOTS); }, true, "  10.0", "kts"},
      {DIAG_READOUT::SPEED, [] { PublishF(ISPD, 5.144f, D_SPEED); Publish(SUSP, 99); }, true, "   5.1", ""},
      {DIAG_READOUT::COURSE, [] { PublishF(IHDG, 84.4f, D_HEADING); Publish(SUHD, U_DEG_TRUE); }, true, "084",
       "\xB0t"},
      {DIAG_READOUT::COURSE,
       [] {
         PublishF(IHDG, 10.0f, D_HEADING);
         Publish(SUHD, U_DEG_MAGNETIC);
         PublishF(IMGV, 15.0f, D_FLOAT);
       },
       true, "355", "\xB0m"},
      {DIAG_READOUT::COURSE, [] { PublishF(IHDG, 10.0f, D_HEADING); Publish(SUHD, U_DEG_MAGNETIC); }, true, "---", ""},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    c.fnSet();
    Age();  // the readouts show what can be fetched, valid or not
    char ac[T_INFO_MAX_TEXT + 1] = "";
    const char* pcUnit = "?";
    const BOOLEAN b = T_NMEA_bDiagReadout(c.eRow, ac, &pcUnit, LANGUAGE_ENGLISH);
    H_DATABASE_vTestAdvanceClock(-static_cast<S32>(ITEM_TIMEOUT_S + 1));
    EXPECT_EQ(b != FALSE, c.bShown) << c.pcValue;
    if (!c.bShown) continue;
    EXPECT_STREQ(ac, c.pcValue);
    EXPECT_STREQ(pcUnit, c.pcUnit) << c.pcValue;
  }
}

TEST(NmeaDiagCards, SpaceInTheUnitItsTotalCallsFor) {
  const std::tuple<U32, U32, const char*> aCases[] = {
      {1000000, 2000000, "0.95/1.9GB"}, {1048576, 1048576, "1.00/1.0GB"}, {524288, 1048575, "512/1024MB"},
      {51200, 102400, "50/100MB"},      {1536, 102399, "1.5/100.0MB"},   {1024, 1025, "1.0/1.0MB"},
      {100, 500, "100/500KB"},          {1024, 1024, "1024/1024KB"},     {0xFFFFFFFF, 0xFFFFFFFF, "4096.00/4096.0GB"},
  };
  for (const auto& [u32Free, u32Total, pc] : aCases) {
    char ac[CARD_TEXT_SIZE];
    T_NMEA_vFormatCardSpace(u32Free, u32Total, ac);
    EXPECT_STREQ(ac, pc) << u32Total;
  }
}

// A chart card's name, cut to the 19 characters of the value's room; a slot
// whose card flag is missing, invalid or off shows "---".
TEST_F(NmeaDiag, CardSlotTexts) {
  static const char s_acLake[] = "Lake Chart";
  static const char s_acLong[] = "A chart name far longer than the room";
  struct CASE {
    FOURCHARID fcidCard, fcidChart;
    int nCard;  // -1 missing, -2 invalid, else the flag
    const char* pcChart;
    int nSlot;
    CARD_PRESENT eType;
    const char* pcText;
  };
  const CASE aCases[] = {
      {CSD0, CCHA, -1, s_acLake, 0, SD_CARD_PRESENT, "---"},
      {CSD0, CCHA, -2, s_acLake, 0, SD_CARD_PRESENT, "---"},
      {CSD0, CCHA, 0, s_acLake, 0, SD_CARD_PRESENT, "---"},
      {CSD0, CCHA, 1, s_acLake, 0, CHART_CARD_PRESENT, "Lake Chart"},
      {CSD1, CCH1, 1, s_acLong, 1, CHART_CARD_PRESENT, "A chart name far lo"},
      {CSD1, CCH1, 1, nullptr, 1, T_MMC_eReadMMCCardType(1), "---"},  // no chart name and no card mounted
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    if (c.nCard != -1) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(c.fcidCard, c.nCard != 0 ? TRUE : FALSE, P_NORMAL, D_UNKNOWN,
                                                       nullptr, c.nCard == -2 ? ITEM_TIMEOUT_S : DB_NEVER_TIMES_OUT));
    }
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingVoidPointer(c.fcidChart, const_cast<char*>(c.pcChart), P_NORMAL,
                                                         D_POINTER, nullptr, DB_NEVER_TIMES_OUT));
    Age();
    char ac[CARD_TEXT_SIZE];
    EXPECT_EQ(T_NMEA_eCardText(c.nSlot, ac), c.eType) << c.pcText;
    EXPECT_STREQ(ac, c.pcText);
    H_DATABASE_vTestAdvanceClock(-static_cast<S32>(ITEM_TIMEOUT_S + 1));
  }
}

// ---- the page ----

// Invalid values blink with the time: drawn in its on phase, gone in its off
// phase; without any time at all an invalid position or source is not drawn.
TEST_F(NmeaDiag, InvalidValuesBlinkWithTheTime) {
  const COLOR cText = Entry(131);
  auto fnInk = [&](S32 y0, S32 y1) { return Count(cText, 170, y0, 586, y1); };
  auto fnPhase = [](bool bOn) {
    while ((T_INFO_bBlinkState() != FALSE) != bOn) T_INFO_vHandleTimer();
  };
  Publish(SITF, 4);
  Publish(SIDF, 1);
  Publish(IDTM, 1721046919, D_UNKNOWN, ITEM_TIMEOUT_S);
  PublishF(ILTD, 45.5f, D_POSITION_LAT, ITEM_TIMEOUT_S);
  PublishF(ILND, 11.25f, D_POSITION_LON, ITEM_TIMEOUT_S);
  Publish(CGPS, ID_EXTERNAL_GPS, D_UNKNOWN, ITEM_TIMEOUT_S);
  Age();
  fnPhase(true);
  Draw();
  EXPECT_GT(fnInk(2, 38), 0) << "time";
  EXPECT_GT(fnInk(39, 112), 0) << "position";
  EXPECT_GT(fnInk(114, 149), 0) << "source";
  fnPhase(false);
  Draw();
  EXPECT_EQ(fnInk(2, 38), 0);
  EXPECT_EQ(fnInk(39, 112), 0);
  EXPECT_EQ(fnInk(114, 149), 0);
  H_DATABASE_vDeleteEntry(IDTM);
  fnPhase(true);
  Draw();
  EXPECT_EQ(fnInk(2, 149), 0) << "no time: no blink phase";
}

// The page with a fix and six satellites, used and unused, over the whole
// range of signal; every satellite's dot, line end and bar checked in the frame.
TEST_F(NmeaDiag, GoldenFixAndSatellites) {
  Fix();
  static const char s_acChart[] = "Great Lakes North";
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(CSD1, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingVoidPointer(CCH1, const_cast<char*>(s_acChart), P_NORMAL, D_POINTER,
                                                       nullptr, DB_NEVER_TIMES_OUT));
  const SAT aSats[] = {{1, 1, 90, 0, 47, true},   {2, 5, 0, 90, 48, true},  {3, 12, 30, 200, 60, false},
                       {4, 17, 60, 300, 3, false}, {5, 24, 15, 20, 25, true}, {6, 31, 45, 135, 36, false}};
  for (const SAT& s : aSats) SetSat(s);
  Draw();
  Golden("gps_diag_fix");

  SAT_INFO a[SKY_MAX_SATELLITES];
  const int n = T_NMEA_nCollectSatellites(a);
  ASSERT_EQ(n, 6);
  T_NMEA_vPlaceSatelliteLabels(a, n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(int(a[i].nSatNum));
    const COLOR cMarks = Entry(a[i].bUsed ? 131 : 130), cBar = Entry(a[i].bUsed ? 130 : 129);
    const POINT s = T_NMEA_ptSkyPoint(a[i]), l = T_NMEA_ptLabelPoint(a[i]);
    // The dot is the satellite's own, a disc of diameter 10 about its point.
    EXPECT_EQ(At(s.x, s.y), cMarks);
    EXPECT_EQ(At(s.x + 4, s.y), cMarks);
    EXPECT_EQ(At(s.x - 4, s.y), cMarks);
    // The label's divider and outline.
    EXPECT_EQ(At(l.x, l.y), cMarks);
    EXPECT_EQ(At(l.x - 32, l.y), cMarks);
    // The bar runs from 4 right of the label point, as wide as the signal calls for.
    const S32 y = l.y;
    S32 w = 0;
    while (At(l.x + 4 + w, y) == cBar && w < 40) ++w;
    EXPECT_EQ(static_cast<U32>(w), T_NMEA_u32SignalBarWidth(a[i].nSNR));
    EXPECT_EQ(Count(cBar, l.x + 4, l.y - 7, l.x + 4 + w, l.y + 7), w * 14);
  }
  // The readouts and the card in the frame as their texts would be drawn:
  // the fix type ends at x 777, the speed's unit 20 in from the right edge.
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const S32 wFix = static_cast<S32>(G_STRING_u32GetWidth(pFont, "3D Fix"));
  EXPECT_GT(Count(Entry(131), 777 - wFix, H - 89 + 6, 777, H - 89 + 24), 0);
  EXPECT_EQ(Count(Entry(131), 777, H - 89 + 6, 790, H - 89 + 24), 0);
  EXPECT_EQ(Count(Entry(131), 781, H - 313 + 6, 800, H - 313 + 24), 0) << "the unit ends at R - 20";
}

// All twenty slots in use: twenty labels around the plot, each joined to its
// satellite, 24-hour time, a position in degrees, minutes and seconds.
TEST_F(NmeaDiag, GoldenCrowdedSky) {
  Fix();
  Publish(SITF, 4);
  Publish(SIPF, 7);
  for (int i = 1; i <= SAT_SLOT_COUNT; ++i) {
    SetSat({i, static_cast<U32>(i * 3 + 1), static_cast<U32>(i * 4 % 90), static_cast<U32>(i * 37 % 360),
            static_cast<U32>(i * 5 % 60), i % 3 != 0});
  }
  Draw();
  Golden("gps_diag_crowded");
  SAT_INFO a[SKY_MAX_SATELLITES];
  const int n = T_NMEA_nCollectSatellites(a);
  ASSERT_EQ(n, SKY_MAX_SATELLITES);
  T_NMEA_vPlaceSatelliteLabels(a, n);
  for (int i = 0; i < n; ++i) {
    const POINT s = T_NMEA_ptSkyPoint(a[i]);
    EXPECT_EQ(At(s.x, s.y), Entry(a[i].bUsed ? 131 : 130)) << int(a[i].nSatNum);
  }
}

// With no satellite word (all missing, zero or invalid) the plot holds only
// its circles and compass letters.
TEST_F(NmeaDiag, GoldenEmptySky) {
  SetSat({1, 9, 40, 100, 40, true}, ITEM_TIMEOUT_S);
  Publish(T_NMEA_fcidSatSlot(2), 0);
  Age();
  Draw();
  Golden("gps_diag_empty");
  EXPECT_EQ(Count(Entry(131), 163, 152, 583, 440), 0) << "no satellite mark";
  EXPECT_GT(Count(Entry(130), 163, 152, 583, 440), 0) << "circles";
}

}  // namespace
