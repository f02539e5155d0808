// Chart layers: the fixed and custom lists against their tables, the layer
// mask SLAY and its mirrors JL00..JL27 with the creek-bed and seabed
// switches, rebuilding only when something changed, the declutter list, the
// detail level's choice (3 or missing builds no list), the rebuild flag
// written from several threads while the lists are built, when the chart
// selection needs the custom layers, and the "Custom Chart Layers" submenu:
// its items against the rows, and its set-up called from two tasks at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../nav/nav_capture.h"

#include "chart/t_chart_layer.h"
#include "chart/t_nav_chart_standin.h"
#include "lake_slots.h"
#include "chartlib/pl_layer.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_settings.h"
#include "test_wait.h"

namespace {

std::vector<U8> Groups() {
  std::vector<U8> v;
  for (const U8* p = T_CHART_LAYERS_pu8GetGroupListPointer()[0]; *p != 0xFF; ++p) v.push_back(*p);
  return v;
}
std::vector<U8> Codes() {
  std::vector<U8> v;
  for (const U8* p = T_CHART_LAYERS_pu8GetLayerListPointer()[0]; *p != 0; ++p) v.push_back(*p);
  return v;
}

// Whether the custom layers apply: the first slot selected, holding a vendor
// chart card (TRUE) or a card the lake-chart source takes (FALSE).
void vCustomNeeded(const TEST_LAKE_SLOTS& slots, BOOLEAN bNeeded) {
  slots.Remove(0);
  slots.ChartFile(0, "FIRST.NV2");
  if (!bNeeded) slots.Mark(0);
  slots.ScanCards();
  test_settings::Set(KEY_SCSL, 2);
  ASSERT_EQ(T_CHART_LAYER_bIsCustomNeeded(), bNeeded);
}

class ChartLayerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    nav_test::CAPTURE::vInstall();
    m_capture.vForget();
    vCustomNeeded(m_slots, TRUE);
    T_CHART_LAYER_vSetupDatabaseItems(TRUE);
  }
  void TearDown() override {
    T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
    m_capture.vForget();
    T_CHART_vResetSettingsState();
  }
  nav_test::CAPTURE m_capture;
  TEST_LAKE_SLOTS m_slots;
};

TEST_F(ChartLayerSettings, ListsEqualTheirTables) {
  // Group numbers of every row with all rows on, in row order.
  const std::vector<U8> allRows = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 13, 14, 15, 16, 17,
                                   18, 20, 21, 22, 24, 25, 31, 23, 30, 26, 27, 28, 29, 32, 19};
  struct LIST_CASE {
    const char* pcName;
    LAYER_TOKENS eToken;
    std::vector<U8> groups;
    size_t nCodes;
  };
  const LIST_CASE cases[] = {
      {"weather", GRP_WEATHER, {5, 11, 27}, 5 + 3 + 3},
      {"underwater", GRP_UNDERWATER, {29, 26, 28, 4, 2, 13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}, 108},
      {"navigation", GRP_NAVIGATION, {13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}, 78},
      {"basic", GRP_BASIC, {5, 1, 15, 20}, 5 + 15 + 8 + 9},
      {"not initialised", GRP_NOT_INITIALIZED, {5, 1, 15, 20}, 37},
      {"custom, default mask: all 30 groups", GRP_CUSTOM, {}, 131},
  };
  for (const LIST_CASE& c : cases) {
    T_CHART_LAYERS_vSetupLayers(c.eToken);
    std::vector<U8> want = c.groups;
    if (c.eToken == GRP_CUSTOM) want = allRows;  // bit 17 only switches the seabed presentation
    EXPECT_EQ(Groups(), want) << c.pcName;
    EXPECT_EQ(Codes().size(), c.nCodes) << c.pcName;
  }
  EXPECT_TRUE(pl_AreCreekBedsOn());
  EXPECT_FALSE(pl_IsNatureOfSeabedOn());
  // Every row on: the same lists, the seabed presentation on as well; the
  // coastline's codes in place.
  T_CHART_LAYER_vProcessLayerChange(KEY_JL17, TRUE);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), 0xFFFFFFFFu);
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  EXPECT_EQ(Groups(), allRows);
  EXPECT_EQ(Codes().size(), 131u);
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  const std::vector<U8> codes = Codes();
  EXPECT_EQ(std::vector<U8>(codes.begin() + 24, codes.begin() + 29), (std::vector<U8>{60, 61, 62, 16, 58}));
  // The declutter list: the coastline alone.
  T_CHART_LAYERS_vSetupChartDeclutterLayer();
  EXPECT_EQ(Groups(), std::vector<U8>{5});
  EXPECT_EQ(Codes(), (std::vector<U8>{60, 61, 62, 16, 58}));
  EXPECT_EQ(T_CHART_LAYERS_pu8GetGroupListPointer()[1], nullptr);
  EXPECT_EQ(T_CHART_LAYERS_pu8GetLayerListPointer()[1], nullptr);
}

TEST_F(ChartLayerSettings, RowsFollowTheMaskAndItsMirrors) {
  EXPECT_EQ(test_settings::Get(KEY_SLAY), T_CHART_LAYER_DEFAULT_MASK);
  EXPECT_EQ(test_settings::Get(KEY_JL16), 1u);
  EXPECT_EQ(test_settings::Get(KEY_JL17), 0u);
  EXPECT_EQ(test_settings::Get(KEY_JL27), 1u);
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  const std::vector<U8> before = Groups();
  // Creek beds off: bit 16 cleared, the switch off at once, no group less.
  T_CHART_LAYER_vProcessLayerChange(KEY_JL16, FALSE);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), T_CHART_LAYER_DEFAULT_MASK & ~(1u << 16));
  EXPECT_FALSE(pl_AreCreekBedsOn());
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  EXPECT_EQ(Groups(), before);
  // A row off takes its groups out at the next build.
  T_CHART_LAYER_vProcessLayerChange(KEY_JL20, FALSE);
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  const std::vector<U8> without = Groups();
  for (U8 g : {22, 24, 25, 31}) EXPECT_EQ(std::count(without.begin(), without.end(), g), 0) << int(g);
  // A key of no row changes nothing.
  const U32 u32Mask = test_settings::Get(KEY_SLAY);
  T_CHART_LAYER_vProcessLayerChange(MAKE_FCID("JL28"), FALSE);
  T_CHART_LAYER_vProcessLayerChange(KEY_SCDL, FALSE);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), u32Mask);
  // A missing mask: a change starts from the default, a build reads all ones.
  H_DATABASE_vDeleteEntry(KEY_SLAY);
  T_CHART_LAYERS_vSetupLayers(GRP_BASIC);
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  EXPECT_EQ(Groups().size(), 30u);
  T_CHART_LAYER_vProcessLayerChange(KEY_JL00, FALSE);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), T_CHART_LAYER_DEFAULT_MASK & ~1u);
  // The set-up without force keeps a valid mask and mirrors it.
  test_settings::Set(KEY_SLAY, 0x00020000u);
  T_CHART_LAYER_vSetupDatabaseItems(FALSE);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), 0x00020000u);
  EXPECT_EQ(test_settings::Get(KEY_JL17), 1u);
  EXPECT_EQ(test_settings::Get(KEY_JL00), 0u);
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  EXPECT_FALSE(pl_AreCreekBedsOn());
}

TEST_F(ChartLayerSettings, SameTokenTwiceLeavesTheBuffersAndDeclutterEndsInTheLevelsList) {
  T_CHART_LAYERS_vSetupLayers(GRP_NAVIGATION);
  U8* pu8Groups = const_cast<U8*>(T_CHART_LAYERS_pu8GetGroupListPointer()[0]);
  pu8Groups[0] = 99;
  T_CHART_LAYERS_vSetupLayers(GRP_NAVIGATION);
  EXPECT_EQ(pu8Groups[0], 99) << "nothing changed: not rebuilt";
  T_CHART_LAYER_vProcessLayerChange(KEY_JL00, TRUE);
  T_CHART_LAYERS_vSetupLayers(GRP_NAVIGATION);
  EXPECT_EQ(pu8Groups[0], 13) << "a change marks every list for rebuilding";
  // Rendering: the detail level decides, the declutter period overrides it.
  struct RENDER_CASE {
    const char* pcName;
    bool bSetLevel;
    U32 u32Level;
    BOOLEAN bCustomNeeded;
    U32 u32Mode;
    std::vector<U8> groups;  // empty: the buffers are left as they were
  };
  const RENDER_CASE cases[] = {
      {"basic", true, 0, TRUE, 3, {5, 1, 15, 20}},
      {"navigation", true, 1, TRUE, 3, {13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}},
      {"all", true, 3, TRUE, 2, {}},
      {"missing", false, 0, TRUE, 2, {}},
      {"custom without vendor charts", true, 4, FALSE, 3, {5, 1, 15, 20}},
      {"unknown level", true, 9, TRUE, 3, {5, 1, 15, 20}},
  };
  for (const RENDER_CASE& c : cases) {
    if (c.bSetLevel) test_settings::Set(KEY_SCDL, c.u32Level);
    else H_DATABASE_vDeleteEntry(KEY_SCDL);
    vCustomNeeded(m_slots, c.bCustomNeeded);
    T_CHART_LAYERS_vSetupChartDeclutterLayer();
    EXPECT_EQ(T_CHART_LAYERS_u32SetupForRender(TRUE, TRUE), 3u) << c.pcName;
    EXPECT_EQ(Groups(), std::vector<U8>{5}) << c.pcName;
    EXPECT_EQ(T_CHART_LAYERS_u32SetupForRender(TRUE, FALSE), c.u32Mode) << c.pcName;
    EXPECT_EQ(Groups(), c.groups.empty() ? std::vector<U8>{5} : c.groups) << c.pcName;
  }
  EXPECT_EQ(T_CHART_LAYERS_u32SetupForRender(FALSE, TRUE), 3u);
  EXPECT_EQ(Groups(), (std::vector<U8>{5, 11, 27})) << "the weather view's own list";
}

TEST_F(ChartLayerSettings, RebuildFlagIsWrittenFromSeveralThreads) {
  test_settings::Set(KEY_SCDL, 4);
  std::vector<std::thread> writers;
  for (int t = 0; t < 2; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 500; ++i) {
        if (t == 0) T_CHART_LAYER_vProcessLayerChange(KEY_JL05, (i & 1) ? TRUE : FALSE);
        else T_CHART_LAYER_vSetupDatabaseItems(FALSE);
      }
    });
  }
  for (int i = 0; i < 1000; ++i) (void)T_CHART_LAYERS_u32SetupForRender(TRUE, FALSE);
  for (std::thread& w : writers) w.join();
  T_CHART_LAYER_vProcessLayerChange(KEY_JL05, TRUE);
  (void)T_CHART_LAYERS_u32SetupForRender(TRUE, FALSE);
  const std::vector<U8> groups = Groups();
  EXPECT_EQ(std::count(groups.begin(), groups.end(), 6), 1) << "the last change is built";
}

TEST_F(ChartLayerSettings, CustomNeededFollowsTheSelectedCard) {
  struct CASE {
    const char* pcName;
    S32 s32Selection;  // SCSL, -1 missing
    BOOLEAN abChart[2], abLake[2];
    BOOLEAN bNeeded;
  };
  const CASE cases[] = {
      {"automatic, lake card in slot 0", 0, {TRUE, FALSE}, {TRUE, FALSE}, FALSE},
      {"automatic, vendor card in slot 0, none in 1", 0, {TRUE, FALSE}, {FALSE, FALSE}, TRUE},
      {"automatic, vendor card in slot 0, lake card in 1", 0, {TRUE, TRUE}, {FALSE, TRUE}, FALSE},
      {"automatic, no card in 0, lake card in 1", 0, {FALSE, TRUE}, {FALSE, TRUE}, FALSE},
      {"automatic, no card in 0, vendor card in 1", 0, {FALSE, TRUE}, {FALSE, FALSE}, TRUE},
      {"automatic, no card", 0, {FALSE, FALSE}, {FALSE, FALSE}, TRUE},
      {"internal storage beside a lake card", 1, {TRUE, TRUE}, {TRUE, TRUE}, TRUE},
      {"first slot, lake card", 2, {TRUE, FALSE}, {TRUE, FALSE}, FALSE},
      {"first slot, vendor card", 3, {TRUE, TRUE}, {FALSE, TRUE}, TRUE},
      {"first slot, empty", 3, {FALSE, TRUE}, {FALSE, TRUE}, TRUE},
      {"second slot, lake card", 4, {TRUE, TRUE}, {FALSE, TRUE}, FALSE},
      {"second slot, vendor card", 5, {TRUE, TRUE}, {TRUE, FALSE}, TRUE},
      {"second slot, empty", 5, {TRUE, FALSE}, {TRUE, FALSE}, TRUE},
      {"unknown selection", 9, {TRUE, TRUE}, {TRUE, TRUE}, TRUE},
      {"missing selection", -1, {TRUE, TRUE}, {TRUE, TRUE}, TRUE},
  };
  for (const CASE& c : cases) {
    for (U32 i = 0; i < 2; ++i) {
      m_slots.Remove(i);
      if (c.abChart[i]) m_slots.ChartFile(i, "CHART.NV2");
      if (c.abLake[i]) m_slots.Mark(i);
    }
    m_slots.ScanCards();
    if (c.s32Selection >= 0) test_settings::Set(KEY_SCSL, static_cast<U32>(c.s32Selection));
    else H_DATABASE_vDeleteEntry(KEY_SCSL);
    EXPECT_EQ(T_CHART_LAYER_bIsCustomNeeded(), c.bNeeded) << c.pcName;
  }
}

TEST_F(ChartLayerSettings, CustomMenuHasOneOffOnItemPerRow) {
  const std::vector<std::string> titles = {
      "Isolated Dangers",  "Navigable Canals",  "Boundaries",        "Drying Lines",   "Coastline",
      "Bridges",           "Navaids",           "Routing Systems",   "Recom. Routes",  "Conspicuous Features",
      "Anchorage Areas",   "Anchorage Prohibited", "Restricted Areas", "Regulated Areas", "Military Practice",
      "Int. Boundaries",   "Creek Beds",        "Nature Of Seabed",  "Other Elements", "Elevation Peak",
      "Ski",               "Trails",            "Other POI",         "Roads",          "Land Coverage",
      "Hydrography",       "Outdoor POI"};
  // The menu sets the creek-bed and seabed switches from SLAY as it registers.
  test_settings::Set(KEY_SLAY, 0x00020000u);
  pl_CreekBedsOn(TRUE);
  T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);
  EXPECT_FALSE(pl_AreCreekBedsOn());
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  const std::vector<nav_test::REQUEST> v = m_capture.aDrain();
  ASSERT_EQ(v.size(), 1u + titles.size());
  EXPECT_EQ(v[0].eCmd, CMD_ID_REGISTER_MENU_ITEM);
  EXPECT_EQ(v[0].sName, "Custom Chart Layers");
  EXPECT_EQ(v[0].sTab, "Chart");
  EXPECT_EQ(v[0].eControl, M_SUB_MENU);
  EXPECT_EQ(v[0].nPriority, MENU_CUSTOM_DETAIL_SETUP);
  EXPECT_EQ(v[0].eLevel, M_BASIC);
  for (size_t i = 0; i < titles.size(); ++i) {
    const nav_test::REQUEST& r = v[1 + i];
    const std::string sKey = (i < 10 ? "JL0" : "JL") + std::to_string(i);
    EXPECT_EQ(r.eCmd, CMD_ID_REGISTER_MENU_ITEM) << i;
    EXPECT_EQ(r.sName, titles[i]) << i;
    EXPECT_EQ(r.sTab, "Custom Chart Layers") << i;
    EXPECT_EQ(r.eControl, M_SELECTION_BOX) << i;
    EXPECT_EQ(r.nPriority, static_cast<S32>(5 + i)) << i;
    EXPECT_EQ(r.key, H_DATABASE_fcidFromText(sKey.c_str())) << i;
    EXPECT_EQ(r.aChoices, (std::vector<std::string>{"Off", "On"})) << i;
    EXPECT_EQ(r.aValues, (std::vector<U32>{0, 1})) << i;
    EXPECT_EQ(r.eLevel, M_BASIC) << i;
  }
  // A second add and, after the remove, a second remove send nothing.
  T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);
  EXPECT_TRUE(m_capture.aDrain().empty());
  T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
  const std::vector<nav_test::REQUEST> removed = m_capture.aDrain();
  ASSERT_EQ(removed.size(), 1u + titles.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(removed[i].eCmd, CMD_ID_UNREGISTER_MENU_ITEM) << i;
    EXPECT_EQ(removed[i].sName, titles[i]) << i;
    EXPECT_EQ(removed[i].sTab, "Custom Chart Layers") << i;
  }
  EXPECT_EQ(removed.back().eCmd, CMD_ID_UNREGISTER_MENU_ITEM);
  EXPECT_EQ(removed.back().sName, "Custom Chart Layers");
  EXPECT_EQ(removed.back().sTab, "Chart");
  T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
  EXPECT_TRUE(m_capture.aDrain().empty());
}

TEST_F(ChartLayerSettings, CustomListThroughTheMenuItems) {
  // What the user does in the submenu: each item writes its key, and the
  // chart task turns the change into SLAY.
  const auto vSetEveryItem = [this](U32 u32Choice) {
    T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
    T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);
    size_t nItems = 0;
    for (const nav_test::REQUEST& r : m_capture.aDrain()) {
      if (r.eCmd != CMD_ID_REGISTER_MENU_ITEM || r.sTab != "Custom Chart Layers") continue;
      ASSERT_EQ(r.aValues.size(), 2u);
      ++nItems;
      test_settings::Set(r.key, r.aValues[u32Choice]);
      T_CHART_LAYER_vProcessLayerChange(r.key, r.aValues[u32Choice] != 0 ? TRUE : FALSE);
    }
    EXPECT_EQ(nItems, size_t{T_CHART_LAYER_MENU_ROWS});
  };
  test_settings::Set(KEY_SCDL, 4);
  // The default: all 30 groups and 131 codes, the seabed presentation off.
  EXPECT_EQ(T_CHART_LAYERS_u32SetupForRender(TRUE, FALSE), 3u);
  EXPECT_EQ(Groups().size(), 30u);
  EXPECT_EQ(Codes().size(), 131u);
  EXPECT_FALSE(pl_IsNatureOfSeabedOn());
  // Every item on: the same list, the seabed presentation on.
  vSetEveryItem(1);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), 0xFFFFFFFFu);
  EXPECT_EQ(T_CHART_LAYERS_u32SetupForRender(TRUE, FALSE), 3u);
  EXPECT_EQ(Groups().size(), 30u);
  EXPECT_EQ(Codes().size(), 131u);
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  EXPECT_TRUE(pl_AreCreekBedsOn());
  // Every item off: only the seabed group of the row without an item is left.
  vSetEveryItem(0);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), 0xF8000000u);
  EXPECT_EQ(T_CHART_LAYERS_u32SetupForRender(TRUE, FALSE), 3u);
  EXPECT_EQ(Groups(), std::vector<U8>{19});
  EXPECT_EQ(Codes(), (std::vector<U8>{84, 85, 86}));
  EXPECT_FALSE(pl_AreCreekBedsOn());
  EXPECT_FALSE(pl_IsNatureOfSeabedOn());
}

TEST_F(ChartLayerSettings, CustomMenuSetUpFromTwoTasksIsSerialised) {
  // The chart task and the navigation task add and remove the submenu at
  // once; the menu task must see whole adds and removes, alternating.
  constexpr int ROUNDS = 200;
  std::atomic<int> nDone{0};
  std::vector<std::thread> tasks;
  for (int t = 0; t < 2; ++t) {
    tasks.emplace_back([t, &nDone] {
      for (int i = 0; i < ROUNDS; ++i) T_CHART_LAYER_vSetupCustomChartLayerMenu(((i + t) & 1) == 0 ? TRUE : FALSE);
      ++nDone;
    });
  }
  // Drain while they run, so the message pool never runs dry.
  const bool bEnded = test_wait::bUntil(
      [&] {
        (void)m_capture.aDrain();
        return nDone.load() == 2;
      },
      30000);
  for (std::thread& th : tasks) th.join();
  ASSERT_TRUE(bEnded);
  (void)m_capture.aDrain();
  const std::vector<nav_test::REQUEST>& all = m_capture.aAll();
  const size_t nBlock = 1 + T_CHART_LAYER_MENU_ROWS;
  ASSERT_EQ(all.size() % nBlock, 0u);
  ASSERT_GT(all.size(), 0u);
  for (size_t b = 0; b < all.size() / nBlock; ++b) {
    const bool bAdd = (b % 2) == 0;
    const nav_test::REQUEST& head = all[b * nBlock + (bAdd ? 0 : nBlock - 1)];
    ASSERT_EQ(head.eCmd, bAdd ? CMD_ID_REGISTER_MENU_ITEM : CMD_ID_UNREGISTER_MENU_ITEM) << b;
    ASSERT_EQ(head.sName, "Custom Chart Layers") << b;
    for (size_t i = 0; i < T_CHART_LAYER_MENU_ROWS; ++i) {
      const nav_test::REQUEST& r = all[b * nBlock + (bAdd ? 1 : 0) + i];
      ASSERT_EQ(r.eCmd, head.eCmd) << b << " " << i;
      ASSERT_EQ(r.sTab, "Custom Chart Layers") << b << " " << i;
    }
  }
}

}  // namespace
