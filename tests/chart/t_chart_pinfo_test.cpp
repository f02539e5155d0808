// Chart point information: the tide graph of the stand-in sine has its curve
// at the 97 pixels the test computes (through a PNG of the graph), east steps
// a day, a flat series draws a flat line; station events, a port's services,
// sites within the search radius with the duplicate rule, the object list
// with its land text replaced in place, and the bounded services-guide text.
#include "chart/t_chart_pinfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "generated/g_language.h"
#include "info_page.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "test_png.h"
#include "test_settings.h"
#include "tides/tc_tides_standin.h"

namespace {

constexpr S32 PERIOD = 44700;
// 2026-06-10 12:07:30 UTC: the time marker then stands between two curve points.
S32 Noonish() {
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 5;
  tm.tm_mday = 10;
  tm.tm_hour = 12;
  tm.tm_min = 7;
  tm.tm_sec = 30;
  return static_cast<S32>(timegm(&tm));
}

// The test's own colours for the graph's colour-table entries.
constexpr U32 ENTRIES[] = {106, 128, 129, 130, 131};
constexpr COLOR COLOURS[] = {0xF800, 0x0000, 0x07E0, 0x001F, 0xFFFF};
COLOR Colour(U32 u32Entry) {
  for (size_t i = 0; i < std::size(ENTRIES); ++i) {
    if (ENTRIES[i] == u32Entry) return COLOURS[i];
  }
  return 0;
}

class ChartPointInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < std::size(ENTRIES); ++i) {
      m_aSaved[i] = COLOR_colEntry(ENTRIES[i]);
      COLOR_vSetColorTableSection(ENTRIES[i], 1, &COLOURS[i]);
    }
    test_settings::Set(KEY_YUDP, U_METRES);
    test_settings::Set(KEY_SUSP, U_KNOTS);
    test_settings::Set(KEY_SUHD.id, U_DEG_TRUE);
    test_settings::SetS(KEY_SLTZ.id, 0);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SDST.id, FALSE, P_NORMAL);
    test_settings::Set(KEY_IDTM.id, static_cast<U32>(Noonish()));
    TC_STANDIN_vSetSine(0.0, 1.0, PERIOD);
    test_info_page::Open();
  }
  void TearDown() override {
    test_info_page::Close();
    T_NAV_INFO_vSetPortTables(nullptr);
    for (size_t i = 0; i < std::size(ENTRIES); ++i) COLOR_vSetColorTableSection(ENTRIES[i], 1, &m_aSaved[i]);
  }

  // The page's lines and their indents.
  static test_info_page::LINES Lines(U32 u32First = 0) { return test_info_page::Lines(u32First); }
  // The page's graph.
  static NAV_INFO_GRAPH Page() { return T_NAV_INFO_sGetGraph(); }
  // The graph as an 800 x 480 frame (graph at the bottom left), through a PNG file.
  static std::vector<U16> GraphFrame() {
    const NAV_INFO_GRAPH p = Page();
    std::vector<U16> frame(static_cast<size_t>(testpng::W) * testpng::H, 0);
    if (p.pGraphBitmap == nullptr) return frame;
    const BITMAP* b = p.pGraphBitmap;
    const U16* px = reinterpret_cast<const U16*>(b->pBuffer);
    for (S32 y = 0; y < static_cast<S32>(NAV_INFO_GRAPH_HEIGHT); ++y) {
      for (S32 x = 0; x < static_cast<S32>(NAV_INFO_GRAPH_WIDTH); ++x) {
        frame[static_cast<size_t>(testpng::H - 1 - y) * testpng::W + x] =
            px[x + b->__u32PixelWidthOfBuffer * static_cast<U32>(b->pixels_high_full_screen - 1 - y)];
      }
    }
    // Tests run side by side in processes of their own: one file each.
    const std::string sFile = ::testing::TempDir() + "graph_" + std::to_string(getpid()) + "_" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    std::vector<U16> back;
    EXPECT_TRUE(testpng::bWritePng(sFile, frame));
    EXPECT_TRUE(testpng::bReadPng(sFile, back));
    std::remove(sFile.c_str());
    return back;
  }
  static U16 At(const std::vector<U16>& f, S32 x, S32 y) {
    return f[static_cast<size_t>(testpng::H - 1 - y) * testpng::W + x];
  }
  // The curve's rows of the day starting at local midnight: the tide graph
  // formulas over the sine the stand-in was given.
  static std::array<S32, 97> CurveRows(S32 s32Midnight, double dMean, double dAmplitude) {
    std::array<double, 97> h{};
    double dMin = 0, dMax = 0;
    for (size_t i = 0; i < h.size(); ++i) {
      const S32 t = s32Midnight + static_cast<S32>(i) * 900;
      h[i] = dMean + dAmplitude * std::sin(2 * std::numbers::pi * std::fmod(t, PERIOD) / PERIOD);
      dMin = i == 0 ? h[i] : std::min(dMin, h[i]);
      dMax = i == 0 ? h[i] : std::max(dMax, h[i]);
    }
    const long nMax = std::max(std::lround(dMax + 0.5), 0L), nMin = std::min(std::lround(dMin - 0.5), 0L);
    std::array<S32, 97> rows{};
    for (size_t i = 0; i < h.size(); ++i) {
      rows[i] = static_cast<S32>(17 + std::lround(120.0 * (h[i] - nMin) / static_cast<double>(nMax - nMin)));
    }
    return rows;
  }
  static void ExpectCurve(const std::vector<U16>& f, const std::array<S32, 97>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(At(f, 68 + 4 * static_cast<S32>(i), rows[i]), Colour(106)) << "point " << i;
    }
  }

  std::array<COLOR, std::size(ENTRIES)> m_aSaved{};
};

BPTABLE Table(std::span<const BP_STANDIN_SITE> sites) {
  BPTABLE t{};
  bp_ResetBPTable(&t);
  BP_STANDIN_vSetSites(&t, sites);
  return t;
}

S32 Midnight(S32 t) { return t - t % 86400; }

TEST_F(ChartPointInfo, TideGraphCurveLiesAtTheComputedPixelsAndEastStepsADay) {
  const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, POINT{0, 0}, "Harbour Mouth"}};
  BPTABLE t = Table(aSites);
  T_NAV_INFO_vSetupGraph(&t, 1, TRUE);
  ASSERT_TRUE(Page().bGraphPresent);
  std::vector<U16> f = GraphFrame();
  ExpectCurve(f, CurveRows(Midnight(Noonish()), 0.0, 1.0));
  // The time marker at 12:07:30: x = 2 x (43,650 / 450 + 34).
  EXPECT_EQ(At(f, 262, 100), Colour(129));
  EXPECT_EQ(At(f, 262, 137), Colour(130)) << "the marker stops below the top axis";

  T_NAV_INFO_vStepGraphDay(1);
  EXPECT_EQ(Page().nGraphDate, Noonish() + 86400);
  f = GraphFrame();
  const auto next = CurveRows(Midnight(Noonish()) + 86400, 0.0, 1.0);
  ExpectCurve(f, next);
  EXPECT_NE(next, CurveRows(Midnight(Noonish()), 0.0, 1.0)) << "the next day's tide differs";
}

TEST_F(ChartPointInfo, ARedrawTakesTheNewColours) {
  const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, POINT{0, 0}, "Quay"}};
  BPTABLE t = Table(aSites);
  T_NAV_INFO_vSetupGraph(&t, 1, TRUE);
  const COLOR night = 0x8010;
  COLOR_vSetColorTableSection(106, 1, &night);
  T_NAV_INFO_vRedrawGraph();
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
  const std::vector<U16> f = GraphFrame();
  const auto rows = CurveRows(Midnight(Noonish()), 0.0, 1.0);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(At(f, 68 + 4 * static_cast<S32>(i), rows[i]), night) << i;
}

TEST_F(ChartPointInfo, ScaleOfHeightsBetweenPointTwoAndOnePointFour) {
  // Heights 0.2 .. 1.4 m: nMin 0, nMax 2, the zero line at y 77.
  TC_STANDIN_vSetSine(0.8, 0.6, PERIOD);
  const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, POINT{0, 0}, "Quay"}};
  BPTABLE t = Table(aSites);
  T_NAV_INFO_vSetupGraph(&t, 1, TRUE);
  const std::vector<U16> f = GraphFrame();
  ExpectCurve(f, CurveRows(Midnight(Noonish()), 0.8, 0.6));
  EXPECT_EQ(At(f, 100, 77), Colour(130));
}

TEST_F(ChartPointInfo, AFlatSeriesDrawsAFlatLine) {
  TC_STANDIN_vSetSine(0.0, 0.0, PERIOD);
  struct CASE {
    BOOLEAN bTide;
    S32 y;
  };
  // Heights all 0: nMin -1, nMax 1, the curve on the middle row; speeds all
  // 0: the speed curve on its axis.
  for (const CASE& c : {CASE{TRUE, 77}, CASE{FALSE, 82}}) {
    SCOPED_TRACE(c.bTide);
    test_info_page::Open();
    const BP_STANDIN_SITE aSites[] = {{c.bTide ? TIDE_STATION : CURRENT_STATION, POINT{0, 0}, "Flat"}};
    BPTABLE t = Table(aSites);
    T_NAV_INFO_vSetupGraph(&t, 1, c.bTide);
    ASSERT_TRUE(Page().bGraphPresent);
    const std::vector<U16> f = GraphFrame();
    for (S32 i = 0; i < 97; ++i) EXPECT_EQ(At(f, 68 + 4 * i, c.y), Colour(106)) << i;
  }
}

TEST_F(ChartPointInfo, AGraphThatCannotBeDrawnLeavesNoBitmapAndTheNextStationGetsIt) {
  const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, POINT{0, 0}, "A"}, {CURRENT_STATION, POINT{0, 0}, "B"}};
  BPTABLE t = Table(aSites);
  TC_STANDIN_vSetFails(TRUE);
  T_NAV_INFO_vSetupGraph(&t, 1, TRUE);
  EXPECT_FALSE(Page().bGraphPresent);
  EXPECT_EQ(Page().pGraphBitmap, nullptr);
  TC_STANDIN_vSetFails(FALSE);
  T_NAV_INFO_vSetupGraph(&t, 2, FALSE);
  EXPECT_TRUE(Page().bGraphPresent);
  EXPECT_EQ(Page().nSiteCode, 2);
  EXPECT_FALSE(Page().bGraphIsTideStation);
  const BITMAP* pFirst = Page().pGraphBitmap;
  T_NAV_INFO_vSetupGraph(&t, 1, TRUE);
  EXPECT_EQ(Page().pGraphBitmap, pFirst) << "the first drawable station keeps the graph";
  EXPECT_EQ(Page().nSiteCode, 2);
}

TEST_F(ChartPointInfo, TideEventsOfTheDayAtIndentOneSkippingTypeSix) {
  struct CASE {
    const char* pcName;
    std::array<UCHAR, 5> aTypes;
    std::vector<std::string> labels;
  };
  const CASE aCases[] = {
      {"one none", {0, 1, 6, 0, 1}, {"High Tide: ", "Low Tide: ", "High Tide: ", "Low Tide: "}},
      {"five kinds", {2, 3, 4, 5, 9}, {"Up Tide: ", "Down Tide: ", "Rising Tide: ", "Falling Tide: ", "Unknown: "}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    test_info_page::Open();
    DAILY_TIDES d{};
    for (size_t i = 0; i < 5; ++i) d.Tide[i] = TIDE{c.aTypes[i], static_cast<UT_TIMEOFS>(10000 * (i + 1)), 1.25};
    TC_STANDIN_vSetDailyTides(&d);
    BPTABLE t = Table({});
    EXPECT_EQ(T_NAV_INFO_eGetTideInfo(&t, 1), NV_OK);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), c.labels.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first.rfind(c.labels[i], 0), 0u) << lines[i].first;
      EXPECT_NE(lines[i].first.find(" 1.25m"), std::string::npos) << lines[i].first;
      EXPECT_LE(lines[i].first.size(), 43u);
      EXPECT_EQ(lines[i].second, 1u);
    }
  }
}

TEST_F(ChartPointInfo, CurrentEventsShowSpeedAndMagneticDirection) {
  DAILY_CURRENTS d{};
  for (CURRENT& c : d.Curr) c = CURRENT{TC_CURRENT_NONE, 0, 0, 0};
  d.Curr[0] = CURRENT{0, 30000, 10.0, 1.5};
  d.Curr[1] = CURRENT{7, 60000, -1.0, 0.0};
  TC_STANDIN_vSetDailyCurrents(&d);
  test_settings::Set(KEY_SUHD.id, U_DEG_MAGNETIC);
  test_settings::PublishF(KEY_IMGV.id, 15.0f, D_HEADING);
  BPTABLE t = Table({});
  EXPECT_EQ(T_NAV_INFO_eGetCurrentInfo(&t, 1), NV_OK);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (std::pair<std::string, U32>{"Max Flood:", 1}));
  EXPECT_EQ(lines[1].second, 2u);
  EXPECT_NE(lines[1].first.find(" 1.50kts"), std::string::npos) << lines[1].first;
  EXPECT_NE(lines[1].first.find(" 355"), std::string::npos) << lines[1].first;
  EXPECT_EQ(lines[2], (std::pair<std::string, U32>{"Slack:", 1}));
  EXPECT_EQ(lines[3].first.find("kts"), std::string::npos) << "no speed at 0: " << lines[3].first;
  EXPECT_EQ(lines[3].first.find(" 0"), std::string::npos) << "no direction below 0: " << lines[3].first;
}

TEST_F(ChartPointInfo, PortServicesAndTelephone) {
  const BP_STANDIN_SERVICE aServices[] = {
      {10, 0, "Fuel"}, {11, 10, "Diesel"}, {12, 10, nullptr}, {13, 10, "Petrol"}, {20, 0, nullptr}, {21, 20, "Water"},
  };
  const BP_STANDIN_SITE aSites[] = {{PORT, POINT{0, 0}, "Marina", "555 0100", aServices}};
  BPTABLE t = Table(aSites);
  EXPECT_EQ(T_NAV_INFO_eGetPortServices(&t, &t, 1), NV_OK);
  const std::vector<std::pair<std::string, U32>> want = {
      {"TEL: 555 0100", 1}, {"Fuel", 1}, {"Diesel", 2}, {"Petrol", 2}, {"Water", 2}};
  EXPECT_EQ(Lines(), want);
  // Without the second table no telephone; a full page ends with the warning.
  const U32 u32Filler = test_info_page::OpenWithRoom(2);
  EXPECT_EQ(T_NAV_INFO_eGetPortServices(&t, nullptr, 1), T_NAV_INFO_WARN_PAGE_FULL);
  EXPECT_EQ(Lines(u32Filler), (std::vector<std::pair<std::string, U32>>{{"Fuel", 1}, {"Diesel", 2}}));
}

// Sites east of a point on the equator, where a nautical mile is 1,852 m.
constexpr S32 NM = 1855;

TEST_F(ChartPointInfo, SitesBeyondTheRadiusEndTheTableAndDuplicatesEndTheSlot) {
  const POINT ptHere{0, 0};
  const BP_STANDIN_SITE aFirst[] = {{TOWN, POINT{NM / 2, 0}, "Ayr"}, {TIDE_STATION, POINT{2 * NM, 0}, "Bar"},
                                    {PORT, POINT{3 * NM, 0}, "Cove"}};
  BPTABLE t1 = Table(aFirst);
  // Radius 1.5: the town is listed; the station at 2 miles ends the table.
  T_NAV_INFO_vGetClosestSites(&t1, nullptr, &ptHere, 1.5, T_NAV_INFO_MAX_SITES);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (std::pair<std::string, U32>{"TOWN: Ayr", 0}));
  EXPECT_EQ(lines[1].first.rfind("Latitude: ", 0), 0u);
  EXPECT_EQ(lines[2].first.rfind("Longitude: ", 0), 0u);
  EXPECT_EQ(lines[1].second, 1u);

  // The same town first in a second chart's table: that slot adds nothing,
  // not even its own port.
  const BP_STANDIN_SITE aSecond[] = {{TOWN, POINT{NM / 2, 0}, "Ayr"}, {PORT, POINT{NM, 0}, "Dock"}};
  BPTABLE t2 = Table(aSecond);
  T_NAV_INFO_vGetClosestSites(&t2, nullptr, &ptHere, 1.5, T_NAV_INFO_MAX_SITES);
  EXPECT_EQ(Lines().size(), 3u);

  // A wider radius reaches the station: its events and its graph.
  test_info_page::Open();
  T_NAV_INFO_vGetClosestSites(&t1, nullptr, &ptHere, 2.5, T_NAV_INFO_MAX_SITES);
  lines = Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[3].first, "TIDE STATION: Bar");
  EXPECT_EQ(lines[6].first.rfind("High Tide: ", 0), 0u);
  EXPECT_TRUE(Page().bGraphPresent);
}

TEST_F(ChartPointInfo, ObjectListLandTextIsReplacedInPlaceAndDuplicatesSkipped) {
  static XP_OBJSLIST_CONTEXT s_List;
  xp_reset_objectinfo_list(&s_List);
  XP_STANDIN_vAddObject(&s_List, 'B', "Buoy, lateral, red");
  XP_STANDIN_vAddObject(&s_List, 'J', "Land area");
  XP_STANDIN_vAddObject(&s_List, 'B', "Buoy, lateral, red");
  XP_STANDIN_vAddObject(&s_List, 'C', "");
  XP_STANDIN_vAddObject(&s_List, 'F', "Land region: Long Island, a name longer than a line");
  XP_STANDIN_vAddObject(&s_List, 'D', "Depth area 5 - 10 m");
  T_NAV_INFO_vConvertObjectList(&s_List);
  const std::vector<std::pair<std::string, U32>> want = {
      {"Buoy, lateral, red", 0}, {"Land region: Long Island, a name longer th", 0}, {"Depth area 5 - 10 m", 0}};
  EXPECT_EQ(Lines(), want);

  // A second land feature finds no land line left: the conversion ends.
  test_info_page::Open();
  xp_reset_objectinfo_list(&s_List);
  XP_STANDIN_vAddObject(&s_List, 'J', "Land area");
  XP_STANDIN_vAddObject(&s_List, 'F', "Land region");
  XP_STANDIN_vAddObject(&s_List, 'F', "Another region");
  XP_STANDIN_vAddObject(&s_List, 'D', "Depth area");
  T_NAV_INFO_vConvertObjectList(&s_List);
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, U32>>{{"Land region", 0}}));

  // A full page ends it at the first refused line.
  const U32 u32Filler = test_info_page::OpenWithRoom(1);
  xp_reset_objectinfo_list(&s_List);
  XP_STANDIN_vAddObject(&s_List, 'D', "Depth area");
  XP_STANDIN_vAddObject(&s_List, 'B', "Buoy");
  XP_STANDIN_vAddObject(&s_List, 'C', "Light");
  T_NAV_INFO_vConvertObjectList(&s_List);
  EXPECT_EQ(Lines(u32Filler), (std::vector<std::pair<std::string, U32>>{{"Depth area", 0}}));
}

TEST_F(ChartPointInfo, DuplicateRuleRunsAcrossFollowingLines) {
  ASSERT_TRUE(T_NAV_INFO_bAddLine("PORT: Long ", FALSE, 0));
  ASSERT_TRUE(T_NAV_INFO_bAddLine("Harbour", FALSE, 1));
  ASSERT_TRUE(T_NAV_INFO_bAddLine("TOWN: X", FALSE, 0));
  struct CASE {
    const char* pcText;
    BOOLEAN bExists;
  };
  const CASE aCases[] = {{"PORT: Long Harbour", TRUE}, {"PORT: Long ", TRUE},  {"TOWN: X", TRUE},
                         {"PORT: Long Harb", FALSE},   {"Harbour", FALSE},     {"TOWN: X and more", FALSE},
                         {"PORT: Long HarbourTOWN: X", TRUE}};
  for (const CASE& c : aCases) EXPECT_EQ(T_NAV_INFO_bLineExists(c.pcText, 0), c.bExists) << c.pcText;
}

TEST_F(ChartPointInfo, ServicesGuideTextStaysWithinItsBuffer) {
  char ac[T_NAV_INFO_PSG_LINE] = {};
  T_NAV_INFO_vTranslateAmpersand(ac, sizeof ac, "Bait & Tackle & Ice");
  EXPECT_STREQ(ac, "Bait and Tackle and Ice");
  // 250 characters with two ampersands need 255 bytes: they fit; three need 257.
  std::string s(248, 'x');
  s += "&&";
  T_NAV_INFO_vTranslateAmpersand(ac, sizeof ac, s.c_str());
  EXPECT_EQ(std::strlen(ac), 254u);
  s += "&";
  T_NAV_INFO_vTranslateAmpersand(ac, sizeof ac, s.c_str());
  EXPECT_STREQ(ac, "") << "left out, not cut";

  char line[16] = "tel: ";
  EXPECT_TRUE(T_NAV_INFO_bAppend(line, sizeof line, "0123456789"));
  EXPECT_FALSE(T_NAV_INFO_bAppend(line, sizeof line, "X"));
  EXPECT_STREQ(line, "tel: 0123456789");
}

TEST_F(ChartPointInfo, ObjectTextLanguageAndDepthUnit) {
  struct CASE {
    U32 nLanguage, u32Text;
  };
  const CASE aCases[] = {{LANGUAGE_DANISH, 5}, {LANGUAGE_DUTCH, 6},   {LANGUAGE_FINNISH, 8}, {LANGUAGE_FRENCH, 1},
                         {LANGUAGE_GERMAN, 3}, {LANGUAGE_GREEK, 10},  {LANGUAGE_ITALIAN, 4}, {LANGUAGE_NORWEGIAN, 7},
                         {LANGUAGE_SPANISH, 2}, {LANGUAGE_SWEDISH, 9}, {LANGUAGE_ENGLISH, 0}, {LANGUAGE_POLISH, 0}};
  for (const CASE& c : aCases) EXPECT_EQ(T_NAV_INFO_u32ObjectTextLanguage(c.nLanguage), c.u32Text) << c.nLanguage;
  EXPECT_EQ(T_NAV_INFO_u32ObjectTextDepthUnit(U_FEET), 2u);
  EXPECT_EQ(T_NAV_INFO_u32ObjectTextDepthUnit(U_FATHOMS), 3u);
  EXPECT_EQ(T_NAV_INFO_u32ObjectTextDepthUnit(U_METRES), 1u);
  EXPECT_DOUBLE_EQ(T_NAV_INFO_dSearchRadius(38.4), 1.5);
}

}  // namespace
