// The chart point information fill over a generated card: the land area
// under the point becomes its object text, sites of the port tables follow,
// and a chart read error in a later table ends the fill, keeping the lines
// already added and leaving the page lock free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_pinfo.h"
#include "chart/t_chart_readb.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "info_page.h"
#include "land_chart.h"
#include "lake_slots.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "test_settings.h"

namespace {

using namespace test_land_chart;

class ChartPointFill : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    Load(m_slots);
    test_info_page::Open();
  }
  void TearDown() override {
    test_info_page::Close();
    T_NAV_INFO_vSetPortTables(nullptr);
    U_CHART_CACHE_vCloseAllChartFiles();
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> v;
    for (const auto& line : test_info_page::Lines()) v.push_back(line.first);
    return v;
  }
  TEST_LAKE_SLOTS m_slots;
};

BPTABLE Table(std::span<const BP_STANDIN_SITE> sites) {
  BPTABLE t{};
  bp_ResetBPTable(&t);
  BP_STANDIN_vSetSites(&t, sites);
  return t;
}

TEST_F(ChartPointFill, ObjectsThenSitesAndAReadErrorKeepsWhatWasAdded) {
  const BP_STANDIN_SITE aFirst[] = {{TOWN, POINT{HERE.x + 20, HERE.y}, "Ayr"}};
  const BP_STANDIN_SITE aBroken[] = {{PORT, POINT{HERE.x + 10, HERE.y}, "Dock"}};
  const BP_STANDIN_SITE aLast[] = {{TOWN, POINT{HERE.x + 30, HERE.y}, "Zed"}};
  BPTABLE t1 = Table(aFirst), t2 = Table(aBroken), t3 = Table(aLast);
  // The second table's chart file slot holds no file: its reads fail.
  t2.s32ChartId = T_CHART_READB_LIST_SIZE - 1;
  BPTABLE* apFirst[] = {&t1, &t2, &t3};
  const T_NAV_INFO_PORT_TABLES tables{apFirst, {}};
  T_NAV_INFO_vSetPortTables(&tables);

  T_NAV_INFO_vAddChartInfo(HERE);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Land area");
  EXPECT_EQ(lines[1], "TOWN: Ayr");
  EXPECT_EQ(lines[2].rfind("Latitude: ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Longitude: ", 0), 0u);
  const XP_STANDIN_INIT init = XP_STANDIN_sLastInit();
  EXPECT_EQ(init.u32Language, 0u);
  EXPECT_EQ(init.pNv2, T_CHART_SETUP_sTables().apResourceContext[0]);

  // The page lock is free for another task.
  bool bLocked = false;
  std::thread other([&] {
    bLocked = L_MUTEX_bHeld(L_MUTEX_LockTime(RES_NAV_INFO, 10000)) != FALSE;
    if (bLocked) (void)L_MUTEX_Unlock(RES_NAV_INFO);
  });
  other.join();
  EXPECT_TRUE(bLocked);
}

TEST_F(ChartPointFill, NothingAwayFromTheChartOrWithTheSiteBeyondTheRadius) {
  const BP_STANDIN_SITE aSites[] = {{TOWN, POINT{HERE.x + 5000000, HERE.y}, "Far"}};
  BPTABLE t = Table(aSites);
  BPTABLE* apFirst[] = {&t};
  const T_NAV_INFO_PORT_TABLES tables{apFirst, {}};
  T_NAV_INFO_vSetPortTables(&tables);
  T_NAV_INFO_vAddChartInfo(POINT{-5000000, -5000000});
  EXPECT_TRUE(Lines().empty()) << "no chart at the point";
  T_NAV_INFO_vAddChartInfo(POINT{MAP_LEFT + 100, MAP_BOTTOM + 100});
  EXPECT_TRUE(Lines().empty()) << "open water, the town far away";
}

TEST_F(ChartPointFill, PortAtTheCursorFromTheChartsSecondTable) {
  MAPCONTEXT2 map{};
  RESOURCECONTEXT2* pRc = nullptr;
  POINT here = HERE;
  ASSERT_TRUE(T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &here, &map, &pRc));
  const double dRadius = T_NAV_INFO_dSearchRadius(map.sMapView.fRange);
  ASSERT_GT(dRadius, 0.0);
  // Mercator metres stretch with latitude: these offsets lie well inside and
  // well beyond the radius whatever the latitude here.
  const S32 s32Near = static_cast<S32>(0.5 * dRadius * 1852), s32Far = static_cast<S32>(4 * dRadius * 1852 * 2);
  const S32 s32Chart = map.sMapHeader.iChartDeviceId;
  struct CASE {
    const char* pcName;
    S32 dx;
    bool bSecondTable;
    BOOLEAN bFound;
  };
  const CASE aCases[] = {{"at the cursor", 0, true, TRUE},
                         {"near", s32Near, true, TRUE},
                         {"beyond the radius", s32Far, true, FALSE},
                         {"no second table", 0, false, FALSE}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const BP_STANDIN_SITE aSites[] = {{TOWN, HERE, "Town on the cursor"}, {PORT, POINT{HERE.x + c.dx, HERE.y}, "Dock"}};
    BPTABLE t = Table(aSites);
    std::vector<BPTABLE*> apSecond(T_CHART_READB_LIST_SIZE, nullptr);
    if (c.bSecondTable) apSecond[static_cast<size_t>(s32Chart)] = &t;
    const T_NAV_INFO_PORT_TABLES tables{{}, apSecond};
    T_NAV_INFO_vSetPortTables(&tables);
    POINT cursor = HERE, port{};
    int nCode = 0;
    EXPECT_EQ(T_NAV_INFO_bGetPortAtCursor(&cursor, &port, &nCode), c.bFound);
    if (c.bFound) {
      EXPECT_EQ(nCode, 2) << "the town is not a port";
      EXPECT_EQ(port.x, HERE.x + c.dx);
      EXPECT_EQ(port.y, HERE.y);
    }
  }
}

TEST_F(ChartPointFill, ServicesGuideEntriesAtThePointShowTheirLines) {
  using namespace chartattrs;
  // The land chart's services guide: the same entry twice beside the point
  // (listed once), without toll-free number, fax or e-mail.
  const std::vector<U8> card = PointCard(
      188, "psgiio", {HERE, POINT{HERE.x + 5, HERE.y}},
      {Enum("catser", 3), List("catsub", {1, 2}), TextId("OBJNAM", 20), TextId("strnam", 21), TextId("citynm", 22),
       TextId("stanam", 23), List("zipcde", {'0', '4', '1', '0', '1'}), List("NATION", {'U', 'S'}),
       List("telnum", {'5', '5', '5', '-', '0', '1', '0', '0'}), List("websit", {'b', 'a', 'i', 't', '.', 'e', 'x'})},
      {{20, "Bait & Tackle & Ice"}, {21, "1 Quay Road"}, {22, "Portside"}, {23, "ME"}});
  m_slots.ChartFile(0, "LAND.PSG", card);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  ASSERT_EQ(T_CHART_SETUP_sTables().nNumCharts, 2) << "the chart and its services guide";

  T_NAV_INFO_vAddChartInfo(HERE);
  const std::string sCategory = std::string("-") + ch2_GetAttributeEnumText(Code("catser"), 3) + "-";
  const std::string sSub = std::string("--") + ch2_GetAttributeEnumText(Code("catsub"), 1) + ", " +
                           ch2_GetAttributeEnumText(Code("catsub"), 2) + "--";
  const std::vector<std::string> aExpected = {
      "Land area",   "",   sCategory, sSub, "Bait and Tackle and Ice", "1 Quay Road", "Portside, ME 04101",
      "US", "tel: 555-0100", "http://bait.ex"};
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 Quay Road"), 1) << "the second entry is the first's text";
  ASSERT_GE(lines.size(), aExpected.size());
  lines.resize(aExpected.size());
  EXPECT_EQ(lines, aExpected);
  for (const auto& line : test_info_page::Lines()) EXPECT_EQ(line.second, 0u) << line.first;

  // Away from the entries (the land's far corner): none of them.
  test_info_page::Close();
  test_info_page::Open();
  T_NAV_INFO_vAddChartInfo(POINT{LAND_LEFT + 1400, LAND_BOTTOM + 1400});
  for (const std::string& s : Lines()) EXPECT_EQ(s.find("Quay"), std::string::npos) << s;
}

}  // namespace
