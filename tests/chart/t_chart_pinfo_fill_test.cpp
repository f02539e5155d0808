// The chart point information fill over a generated card: the land area
// under the point becomes its object text, sites of the port tables follow,
// and a chart read error in a later table ends the fill, keeping the lines
// already added and leaving the page lock free.
#include <gtest/gtest.h>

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
#include "lake_slots.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "test_settings.h"

namespace {

constexpr S32 MAP_LEFT = 1000000, MAP_BOTTOM = 6000000, MAP_SIZE = 40000;
constexpr S32 LAND_LEFT = 1021000, LAND_BOTTOM = 6020500, LAND_SIZE = 1500;
constexpr POINT HERE{LAND_LEFT + 700, LAND_BOTTOM + 700};

std::vector<U8> LandCard() {
  CC_MAP m;
  m.left = MAP_LEFT;
  m.bottom = MAP_BOTTOM;
  m.right = MAP_LEFT + MAP_SIZE;
  m.top = MAP_BOTTOM + MAP_SIZE;
  m.s32ResolutionX = m.s32ResolutionY = 4096;
  CC_COORDS ring;
  ring.points = {CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM), CC_xyToFile(m, LAND_LEFT + LAND_SIZE, LAND_BOTTOM),
                 CC_xyToFile(m, LAND_LEFT + LAND_SIZE, LAND_BOTTOM + LAND_SIZE),
                 CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM + LAND_SIZE), CC_xyToFile(m, LAND_LEFT, LAND_BOTTOM)};
  CC_FEATURE f;
  f.u8Type = 24;
  f.u8S57Type = static_cast<U8>(ch2_GetS57TypeFromAcronym("LNDARE"));
  f.boundary = {ring};
  CC_LAYER l;
  l.u8Code = 62;
  l.features.push_back(f);
  m.layers.push_back(l);
  CC_CHART chart;
  chart.maps = {m};
  CC_LANGUAGE en;
  en.texts = {{9, "EN"}};
  chart.languages = {en};
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(chart, &v, nullptr));
  return v;
}

class ChartPointFill : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    m_slots.ChartFile(0, "LAND.NV2", LandCard());
    test_settings::Set(KEY_CSD0, TRUE);
    test_settings::Set(KEY_CSD1, FALSE);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    ASSERT_EQ(T_CHART_SETUP_sTables().nNumCharts, 1);
    test_settings::PublishS(KEY_CVEW, CHART_VIEW_PRIORITY);
    test_settings::SetS(KEY_SNCS, T_CHART_SETUP_sTables().apnBestChartScale[0][0]);
    XP_STANDIN_vSetClassText(static_cast<UCHAR>(ch2_GetS57TypeFromAcronym("LNDARE")), 'J', "Land area");
    T_NAV_INFO_STANDIN_vOpen();
  }
  void TearDown() override {
    T_NAV_INFO_STANDIN_vClose();
    T_NAV_INFO_vSetPortTables(nullptr);
    U_CHART_CACHE_vCloseAllChartFiles();
  }
  static std::vector<std::string> Lines() {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    const NAV_INFO_PAGE* p = T_NAV_INFO_psPage();
    std::vector<std::string> v;
    for (U32 i = 0; i < p->nCount; ++i) v.emplace_back(p->sLine[i]);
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

}  // namespace
