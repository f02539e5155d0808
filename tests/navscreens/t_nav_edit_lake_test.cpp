// The lake list on a lake card's lakes: which range opens it, name order
// without regard to case, wrapping between the last lake and the sort row,
// empty ranges, high-definition lakes, the chosen lake's point, and a range
// larger than the index buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "chart/t_chart_image.h"
#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "edit_fixture.h"
#include "lake_slots.h"
#include "navscreens/t_nav_edit_lake.h"

namespace {

class NavEditLake : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    T_CHART_vResetChartMemory();
  }
  void TearDown() override {
    U_CHART_GENERIC_vChartCardClose();
    NavEditTest::TearDown();
  }

 public:
  // A lake card of these lakes opened as the lake-chart source.
  void vCard(const std::vector<lakecard::LAKE_ENTRY>& lakes) {
    (void)m_slots.Card(0, "", lakes);
    U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
    ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), static_cast<S32>(lakes.size()));
  }
  static lakecard::LAKE_ENTRY Lake(const std::string& sName, const std::string& sType = "X", double dLat = 45.0) {
    return lakecard::LAKE_ENTRY{sName, "Polk", dLat, -93.0, 800, 600, 10, sType};
  }
  // The names listed, in order.
  static std::vector<std::string> vNames() {
    std::vector<std::string> v;
    const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
    for (U32 i = 0; i < s.nCount; ++i) v.emplace_back(U_CHART_GENERIC_pcLakeListGetName(s.au16SortedIndexes[i]));
    return v;
  }
  TEST_LAKE_SLOTS m_slots;
};

TEST_F(NavEditLake, OnlyTheFirstRangeDecidesWhetherTheListOpens) {
  EXPECT_FALSE(T_NAV_EDIT_bSelectLakeListSetup(vIndexCall, nullptr, nullptr)) << "no lake card";
  vCard({Lake("Gull"), Lake("Heron"), Lake("Loon")});
  EXPECT_FALSE(T_NAV_EDIT_bSelectLakeListSetup(vIndexCall, nullptr, nullptr));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(T_NAV_EDIT_bLakeListMode()) << "until a waypoint picker clears it";
  U32 n = 0;
  U16 au16[4];
  T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_BY_G_L, &n, au16);
  EXPECT_EQ(n, 3u) << "the G - L range would have had them";
}

TEST_F(NavEditLake, RangesListTheirLakesInNameOrderWithoutRegardToCase) {
  vCard({Lake("otter"), Lake("eagle"), Lake("Bass"), Lake("alder"), Lake("Zander"), Lake("mink"), Lake("Fox")});
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(vIndexCall, nullptr, nullptr));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_WAYPOINT);
  EXPECT_EQ(vNames(), (std::vector<std::string>{"Alder", "Bass", "Eagle", "Fox"}));
  // The range steps on the sort row and rebuilds the list.
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_TRUE(vNames().empty()) << "G - L";
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(vNames(), (std::vector<std::string>{"Mink", "Otter"})) << "an e before an O in any case";
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(vNames(), (std::vector<std::string>{"Zander"}));
  EXPECT_EQ(T_NAV_EDIT_rWptSel().nPosition, -1) << "the highlight stays on the sort row";
  EXPECT_EQ(Clicks("r"), "+");
  EXPECT_EQ(Clicks("r"), "-") << "Hi-Def is the last range, no wrap";
  EXPECT_EQ(Clicks("lllll"), "++++-");
  EXPECT_EQ(T_NAV_EDIT_rWptSel().eSortByLakeList, NAV_LAKELIST_SORT_BY_A_F);
}

TEST_F(NavEditLake, UpAndDownWrapBetweenTheLastLakeAndTheSortRow) {
  vCard({Lake("Alpha"), Lake("Beta"), Lake("Cedar"), Lake("Moss")});
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(vIndexCall, nullptr, nullptr));
  const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  EXPECT_EQ(Clicks("u"), "+");
  EXPECT_EQ(s.nPosition, 2) << "the third lake";
  EXPECT_EQ(s.nTop, -1) << "the sort row stays visible";
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_EQ(s.nPosition, -1);
  EXPECT_EQ(s.nTop, -1);
  // An empty range: down stays on the sort row with the good click.
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(s.nCount, 0u);
  (void)sClicks();
  EXPECT_EQ(Press("d"), "T");
  EXPECT_EQ(s.nPosition, -1);
  EXPECT_EQ(sClicks(), "+");
  // Right on a lake selects its record index and closes.
  EXPECT_EQ(Press("l"), "T");
  EXPECT_EQ(Press("ddr"), "TTT");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{1}) << "Beta is record 1";
}

TEST_F(NavEditLake, HiDefRangeListsHighDefinitionLakesWithoutTheirCode) {
  vCard({Lake("Clear", "QM12"), Lake("7 Mile", "QM40"), Lake("Cold"), Lake("Round", "QM7")});
  const std::string sCode = U_CHART_GENERIC_pcLakeListGetHiDefCode();
  ASSERT_EQ(sCode.size(), 2u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(vIndexCall, nullptr, nullptr));
  EXPECT_EQ(vNames(), (std::vector<std::string>{"Clear", "Cold"})) << "a digit first lists in Hi-Def only";
  char ac[64];
  T_NAV_EDIT_vLakeRowText(0, NAV_LAKELIST_SORT_BY_A_F, ac, sizeof ac);
  EXPECT_EQ(std::string(ac), "Clear (" + sCode + ")");
  T_NAV_EDIT_vLakeRowText(2, NAV_LAKELIST_SORT_BY_A_F, ac, sizeof ac);
  EXPECT_STREQ(ac, "Cold");
  EXPECT_EQ(Press("rrrr"), "TTTT");
  EXPECT_EQ(vNames(), (std::vector<std::string>{"7 Mile", "Clear", "Round"}));
  T_NAV_EDIT_vLakeRowText(1, NAV_LAKELIST_SORT_BY_HI_DEF, ac, sizeof ac);
  EXPECT_STREQ(ac, "7 Mile") << "no code in the Hi-Def range";
}

TEST_F(NavEditLake, LakeRowsStayWithinFortyCharacters) {
  const std::string s37(37, 'a'), s35 = "B" + std::string(34, 'b');
  vCard({Lake(s37, "QM1"), Lake(s35, "QM2")});
  char ac[64];
  T_NAV_EDIT_vLakeRowText(0, NAV_LAKELIST_SORT_BY_A_F, ac, sizeof ac);
  EXPECT_EQ(std::strlen(ac), 37u) << "name and code would not fit 40: the name alone";
  T_NAV_EDIT_vLakeRowText(1, NAV_LAKELIST_SORT_BY_A_F, ac, sizeof ac);
  EXPECT_EQ(std::strlen(ac), 40u) << "35 + \" (\" + 2 + \")\"";
}

TEST_F(NavEditLake, CopyLakeListPointWritesOnlyForAValidRecord) {
  vCard({Lake("Alpha", "X", 45.5), Lake("Beta")});
  POINT pt{-1, -1};
  S32 s32Scale = -1;
  T_NAV_vCopyLakeListPoint(7, &pt, &s32Scale);
  EXPECT_EQ(pt.x, -1);
  EXPECT_EQ(s32Scale, -1) << "an invalid record leaves the outputs";
  T_NAV_vCopyLakeListPoint(0, &pt, &s32Scale);
  const POSITION deg{45.5, -93.0};
  POINT ptExpected{};
  ASSERT_EQ(nv_DegrToMeter(&deg, &ptExpected), NV_OK);
  EXPECT_EQ(pt.x, ptExpected.x);
  EXPECT_EQ(pt.y, ptExpected.y);
  EXPECT_EQ(s32Scale, U_CHART_GENERIC_fLakeListGetChartScale(0));
}

TEST_F(NavEditLake, ARangeAboveTheBufferKeepsTheFirstRecords) {
  constexpr U32 LAKES = NAV_EDIT_INDEX_BUFFER + 40;
  std::vector<lakecard::LAKE_ENTRY> lakes;
  lakes.reserve(LAKES);
  for (U32 i = 0; i < LAKES; ++i) {
    char ac[16];
    std::snprintf(ac, sizeof ac, "A%05u", LAKES - i);  // the last records sort first
    lakes.push_back(Lake(ac));
  }
  vCard(lakes);
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(vIndexCall, nullptr, nullptr));
  const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  ASSERT_EQ(s.nCount, NAV_EDIT_INDEX_BUFFER);
  std::vector<U16> v(s.au16SortedIndexes, s.au16SortedIndexes + s.nCount);
  std::vector<U16> vExpected(NAV_EDIT_INDEX_BUFFER);
  std::iota(vExpected.rbegin(), vExpected.rend(), 0);  // records 0.. in name order
  EXPECT_EQ(v, vExpected);
}

}  // namespace
