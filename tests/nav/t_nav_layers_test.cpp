// The chart layer menus: the detail level, and the base layer, overlay and
// transparency items built from the custom-map folders of the two cards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/t_nav_chart_standin.h"
#include "lake_slots.h"
#include "nav/t_nav_layers.h"
#include "nav_fixture.h"

namespace {

using namespace nav_test;

class NavLayers : public NavFixture {
 protected:
  // The custom-map folders on each card, by row, found by the folder scan.
  void vCards(std::vector<U32> aRows0, std::vector<U32> aRows1) {
    m_pSlots.reset();
    m_pSlots = std::make_unique<TEST_LAKE_SLOTS>();
    for (U32 r : aRows0) m_pSlots->Mark(0, U_CHART_GENERIC_pcFolderDirectory(r));
    for (U32 r : aRows1) m_pSlots->Mark(1, U_CHART_GENERIC_pcFolderDirectory(r));
    (void)U_CHART_GENERIC_vScanPlotsmithFolders(0);
    (void)U_CHART_GENERIC_vScanPlotsmithFolders(1);
  }
  void TearDown() override {
    m_pSlots.reset();
    NavFixture::TearDown();
  }
  std::unique_ptr<TEST_LAKE_SLOTS> m_pSlots;
  std::vector<REQUEST> aBase(U32 n0, U32 n1, BOOLEAN bExpress) {
    m_capture.vForget();
    T_NAV_vRegisterBaseChartMenuItem(n0, n1, bExpress);
    return m_capture.aDrain();
  }
  std::vector<REQUEST> aOverlay(U32 n0, U32 n1, BOOLEAN bExpress) {
    m_capture.vForget();
    T_NAV_vRegisterOverlayChartMenuItem(n0, n1, bExpress);
    return m_capture.aDrain();
  }
};

TEST_F(NavLayers, DetailLevel) {
  struct CASE {
    const char* pcName;
    S32 s32Source;  // IPCS, -1 missing
    BOOLEAN bCustom;  // the selected card shows vendor charts
    U32 u32Level;
    size_t nChoices;  // 0: not registered
    size_t nCustomAdded, nCustomRemoved;  // the "Custom Chart Layers" submenu
  };
  const CASE aCases[] = {
      {"vendor card", 0, FALSE, 4, 4, 0, 0},
      {"no source", -1, FALSE, 0, 4, 0, 0},
      {"custom layer offered", 0, TRUE, 2, 5, 0, 0},
      {"custom layer chosen", 0, TRUE, 4, 5, 1, 0},
      {"custom layer chosen again", 0, TRUE, 4, 5, 0, 0},
      {"lake-chart card", 1, TRUE, 4, 0, 0, 1},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vDeleteEntry(MAKE_FCID("IPCS"));
    if (c.s32Source >= 0) test_settings::SetS(KEY_IPCS, c.s32Source);
    test_settings::Set(KEY_SCDL, c.u32Level);
    // Custom applies on internal storage; not on the first slot's lake-chart card.
    const TEST_LAKE_SLOTS slots;
    slots.Mark(0);
    slots.ScanCards();
    test_settings::Set(KEY_SCSL, c.bCustom ? 1u : 2u);
    m_capture.vForget();
    T_NAV_vRegisterChartDetailMenuItem();
    const auto v = m_capture.aDrain();
    EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Chart Detail Level"), 1u) << c.pcName;
    const auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Chart Detail Level");
    if (c.nChoices == 0) {
      EXPECT_TRUE(items.empty()) << c.pcName;
    } else {
      ASSERT_EQ(items.size(), 1u) << c.pcName;
      EXPECT_EQ(items[0].aChoices.size(), c.nChoices) << c.pcName;
      EXPECT_EQ(items[0].key, MAKE_FCID("SCDL"));
      EXPECT_EQ(items[0].nPriority, 233);
    }
    EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Custom Chart Layers"), c.nCustomAdded) << c.pcName;
    EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Custom Chart Layers"), c.nCustomRemoved) << c.pcName;
  }
}

TEST_F(NavLayers, BaseLayerLists) {
  // Only the base chart: one entry, no item.
  vCards({0}, {});
  auto v = aBase(1, 0, FALSE);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Base Layer"), 0u);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Base Layer"), 1u);
  // The base chart and the aerial folder: its two other presentations follow the first entry.
  vCards({0, 1}, {});
  v = aBase(2, 0, FALSE);
  auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Base Layer");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].aChoices,
            (std::vector<std::string>{"Default", "Satellite + Contour", "Satellite-Land", "Satellite-Only"}));
  EXPECT_EQ(items[0].aValues, (std::vector<U32>{1, 39, 38, 2}));
  EXPECT_EQ(items[0].sTab, "Chart");
  EXPECT_EQ(items[0].key, MAKE_FCID("CCAB"));
  EXPECT_EQ(items[0].nPriority, 659);
  // Both cards: the main menu follows SCSL, the express menu CACR.
  vCards({0, 2}, {0, 26, 50});
  struct CASE {
    BOOLEAN bExpress;
    const char* pcKey;
    U32 u32Value;
    std::vector<std::string> aExpect;
  };
  const CASE aCases[] = {
      {FALSE, "SCSL", 0, {"Default", "ZP"}},
      {FALSE, "SCSL", 4, {"Default", "Topographic Map", "AER2008"}},
      {TRUE, "CACR", 0, {"Default", "ZP"}},
      {TRUE, "CACR", 1, {"Default", "Topographic Map", "AER2008"}},
  };
  for (const CASE& c : aCases) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(H_DATABASE_fcidFromText(c.pcKey), c.u32Value, P_NORMAL));
    items = aFind(aBase(2, 3, c.bExpress), CMD_ID_REGISTER_MENU_ITEM, "Base Layer");
    ASSERT_EQ(items.size(), 1u) << c.pcKey << c.u32Value;
    EXPECT_EQ(items[0].aChoices, c.aExpect) << c.pcKey << c.u32Value;
    EXPECT_EQ(items[0].eView, c.bExpress ? CHART_PLUS_CHART_VIEW_PRIORITY : USED_BY_ALL);
    if (c.bExpress) {
      EXPECT_EQ(items[0].eSplit, SPLIT_RIGHT_WINDOW);
      EXPECT_EQ(items[0].key, MAKE_FCID("CARB"));
    }
  }
  // A second card with a lone folder that the menu does not use leaves the
  // first card's item in place.
  vCards({0, 2}, {0});
  test_settings::Set(KEY_SCSL, 0);
  v = aBase(2, 1, FALSE);
  EXPECT_EQ(nCount(v, CMD_ID_REGISTER_MENU_ITEM, "Base Layer"), 1u);
  EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Base Layer"), 0u);
}

TEST_F(NavLayers, OverlayItems) {
  struct CASE {
    const char* pcName;
    std::vector<U32> aRows0;
    U32 n0;
    std::vector<U32> aRows1;
    U32 n1;
    U32 u32Scsl, u32Csd0, u32Csd1;
    std::vector<std::string> aExpect;  // empty: the items are removed
  };
  const CASE aCases[] = {
      {"base and aerial only", {0, 1}, 2, {}, 0, 0, 1, 0, {}},
      {"base, aerial and a zone", {0, 1, 2}, 3, {}, 0, 0, 1, 0, {"Off", "Satellite-Only", "ZP"}},
      {"base only", {0}, 1, {}, 0, 0, 1, 0, {}},
      {"second card chosen", {0, 2}, 2, {0, 30}, 2, 4, 1, 1, {"Off", "Weather Data Pack"}},
      {"first card off", {0, 2}, 2, {0, 30}, 2, 0, 0, 1, {"Off", "Weather Data Pack"}},
  };
  for (const CASE& c : aCases) {
    T_NAV_vLayerMenusRemoved(TRUE, TRUE);
    vCards(c.aRows0, c.aRows1);
    test_settings::Set(KEY_SCSL, c.u32Scsl);
    test_settings::Set(KEY_CSD0, c.u32Csd0);
    test_settings::Set(KEY_CSD1, c.u32Csd1);
    const auto v = aOverlay(c.n0, c.n1, FALSE);
    const auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Overlay");
    if (c.aExpect.empty()) {
      EXPECT_TRUE(items.empty()) << c.pcName;
      EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Overlay Transparency"), 1u) << c.pcName;
      EXPECT_EQ(nCount(v, CMD_ID_UNREGISTER_MENU_ITEM, "Overlay"), 1u) << c.pcName;
      continue;
    }
    ASSERT_EQ(items.size(), 1u) << c.pcName;
    EXPECT_EQ(items[0].aChoices, c.aExpect) << c.pcName;
    EXPECT_EQ(items[0].aValues.front(), 0u);
    EXPECT_EQ(items[0].key, MAKE_FCID("CCAO"));
    const auto slider = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Overlay Transparency");
    ASSERT_EQ(slider.size(), 1u) << c.pcName;
    ASSERT_NE(slider[0].pLimits, nullptr);
    EXPECT_EQ(slider[0].pLimits->fMaximum, 100.0f);
    EXPECT_EQ(slider[0].pLimits->fIncrement, 10.0f);
    EXPECT_EQ(slider[0].key, MAKE_FCID("CALT"));
  }
  EXPECT_FALSE(T_NAV_bLayerExpressMenuRegistered());
  vCards({0, 1, 2}, {});
  test_settings::Set(KEY_CSD0, 1);
  test_settings::Set(KEY_CSD1, 0);
  const auto v = aOverlay(3, 0, TRUE);
  const auto items = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Overlay");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].eView, CHART_PLUS_CHART_VIEW_PRIORITY);
  EXPECT_EQ(items[0].key, MAKE_FCID("CARO"));
  EXPECT_TRUE(T_NAV_bLayerExpressMenuRegistered());
}

TEST(NavLayerTable, SixtyThreeRowsInOrder) {
  EXPECT_STREQ(T_NAV_pcPlotsmithLayerName(0), "Default");
  EXPECT_STREQ(T_NAV_pcPlotsmithLayerName(38), "Satellite + Contour");
  EXPECT_STREQ(T_NAV_pcPlotsmithLayerName(39), "AER1991");
  EXPECT_STREQ(T_NAV_pcPlotsmithLayerName(41), "AER1999");
  EXPECT_STREQ(T_NAV_pcPlotsmithLayerName(62), "AER2020");
  EXPECT_STREQ(T_NAV_pcPlotsmithLayerName(63), "");
}

}  // namespace
