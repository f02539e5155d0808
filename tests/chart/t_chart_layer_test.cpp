// Chart layers: the fixed and custom lists against their tables, the layer
// mask SLAY and its mirrors JL00..JL27 with the creek-bed and seabed
// switches, rebuilding only when something changed, the declutter list, the
// detail level's choice (3 or missing builds no list), and the rebuild flag
// written from several threads while the lists are built.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "chart/t_chart_layer.h"
#include "chart/t_nav_chart_standin.h"
#include "chartlib/chartlib_standin.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_settings.h"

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

class ChartLayerSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vStandInReset();
    T_CHART_NAV_STANDIN s{};
    s.bCustomNeeded = TRUE;
    T_CHART_vStandInSet(s);
    T_CHART_LAYER_vSetupDatabaseItems(TRUE);
  }
  void TearDown() override { T_CHART_vStandInReset(); }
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
  EXPECT_TRUE(PL_STANDIN_bCreekBedsOn());
  EXPECT_FALSE(PL_STANDIN_bNatureOfSeabedOn());
  // Every row on: the same lists, the seabed presentation on as well; the
  // coastline's codes in place.
  T_CHART_LAYER_vProcessLayerChange(KEY_JL17, TRUE);
  EXPECT_EQ(test_settings::Get(KEY_SLAY), 0xFFFFFFFFu);
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  EXPECT_EQ(Groups(), allRows);
  EXPECT_EQ(Codes().size(), 131u);
  EXPECT_TRUE(PL_STANDIN_bNatureOfSeabedOn());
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
  EXPECT_FALSE(PL_STANDIN_bCreekBedsOn());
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
  EXPECT_TRUE(PL_STANDIN_bNatureOfSeabedOn());
  EXPECT_FALSE(PL_STANDIN_bCreekBedsOn());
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
    T_CHART_NAV_STANDIN s{};
    s.bCustomNeeded = c.bCustomNeeded;
    T_CHART_vStandInSet(s);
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

}  // namespace
