// The GPS-detected set-up's choices as a table: the chart card's kind and
// slots, a stored map offset, the side-looking transducer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/t_nav_chart_standin.h"
#include "lake_slots.h"
#include "nav/t_nav_gps.h"
#include "nav_fixture.h"
#include "sonar_view/t_n_history_int.h"

namespace {

using namespace nav_test;

class NavGpsSetUp : public NavFixture {
 protected:
  void TearDown() override {
    g_sHistory.s_db_TransducerSelectArray[1] = 0;
    NavFixture::TearDown();
  }
};

TEST_F(NavGpsSetUp, ChoicesTable) {
  struct CASE {
    const char* pcName;
    S32 s32Source;       // IPCS
    BOOLEAN abValid[2];  // lake-chart cards
    U32 au32Masks[2];    // custom maps
    S32 s32Lakes;
    S32 s32North, s32East;  // SCOT, SCON
    U32 u32Side;             // side-looking transducer
    std::vector<const char*> aIn;
    std::vector<const char*> aOut;
    size_t nBirdsEyeSplits;  // registrations of the chart/bird's-eye panes
  };
  const CASE aCases[] = {
      {"vendor card", 0, {FALSE, FALSE}, {0, 0}, 0, 0, 0, 4,
       {"Shaded Depth", "Map Borders", "Spot Soundings", "Set Map Offset"}, {"FK Navigation", "Depth Colors"}, 2},
      {"stored map offset", 0, {FALSE, FALSE}, {0, 0}, 0, 0, -12, 3, {"Clear Map Offset", "FK Navigation"},
       {"Set Map Offset"}, 2},
      {"lake card in the left slot", 1, {TRUE, FALSE}, {0, 0}, 0, 0, 0, 5,
       {"Depth Colors", "Contour Lines", "Water Level Offset", "FK Navigation"},
       {"Chart Card", "Lake List", "Set Map Offset", "Base Layer"}, 0},
      {"lake cards in both slots", 1, {TRUE, TRUE}, {0, 0}, 4, 0, 0, 9, {"Chart Card", "Lake List", "FK Navigation"},
       {"Shaded Depth"}, 0},
      {"custom maps beside a lake card", 1, {FALSE, TRUE}, {1, 0}, 0, 0, 0, 10, {"Chart Card"}, {}, 0},
  };
  for (const CASE& c : aCases) {
    T_NAV_GPS_vTestReset();
    test_settings::SetS(KEY_IPCS, c.s32Source);
    test_settings::SetS(KEY_SCOT, c.s32North);
    test_settings::SetS(KEY_SCON, c.s32East);
    // Lake-chart cards in the slots; with lakes, the first one open.
    const TEST_LAKE_SLOTS slots;
    std::vector<lakecard::LAKE_ENTRY> aLakes;
    for (S32 i = 0; i < c.s32Lakes; ++i) {
      aLakes.push_back({"Lake " + std::to_string(i), "Polk", 45.0 + 0.01 * i, -93.0, 800, 600, 120, "QMX"});
    }
    for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) {
      if (c.abValid[u32Slot] == FALSE) continue;
      if (aLakes.empty()) {
        slots.Mark(u32Slot);
      } else {
        (void)slots.Card(u32Slot, "", aLakes);
      }
    }
    if (!aLakes.empty()) {
      U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
      ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), c.s32Lakes) << c.pcName;
    }
    T_CHART_vSetPlotsmithFolders(0, c.au32Masks[0]);
    T_CHART_vSetPlotsmithFolders(1, c.au32Masks[1]);
    test_settings::SetS(KEY_IPCS, c.s32Source);  // opening a card publishes it too
    g_sHistory.s_db_TransducerSelectArray[1] = c.u32Side;
    m_capture.vForget();
    T_NAV_vHandleGPSDetected();
    const auto v = m_capture.aDrain();
    for (const char* pc : c.aIn) EXPECT_GE(nCount(v, CMD_ID_REGISTER_MENU_ITEM, pc), 1u) << c.pcName << ": " << pc;
    for (const char* pc : c.aOut) EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, pc), 0u) << c.pcName << ": " << pc;
    EXPECT_EQ(nLayers(v, CMD_ID_REGISTER_LAYER, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY), c.nBirdsEyeSplits) << c.pcName;
    if (c.nBirdsEyeSplits == 0) {
      EXPECT_EQ(nLayers(v, CMD_ID_UNREGISTER_LAYER, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY), 2u) << c.pcName;
    }
    const auto card = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Chart Card");
    for (const REQUEST& r : card) {
      EXPECT_EQ(r.eView, CHART_PLUS_CHART_VIEW_PRIORITY);
      EXPECT_EQ(r.eSplit, SPLIT_RIGHT_WINDOW);
      EXPECT_EQ(r.key, MAKE_FCID("CACR"));
    }
  }
}

}  // namespace
