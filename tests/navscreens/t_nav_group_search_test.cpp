// Searches over trees built through the navigation database: the windows
// typed into and saved with their keys, the results read back as (name,
// parent) pairs in the order found, and the path above the list.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "generated/keys/g_keys_ui.h"
#include "manager_fixture.h"
#include "navscreens/t_nav_group_search.h"
#include "test_settings.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"

namespace {

using RESULT = std::pair<std::string, std::string>;  // item name, parent name

class ManagerSearch : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vSetMaxShowItems(32);
    (void)sClicks();
  }

 public:
  static std::string sName(U16 id) {
    if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) return std::string(p->sName, strnlen(p->sName, 12));
    if (const ROUTE* p = T_NAV_GROUP_pRoute(id)) return std::string(p->sName, strnlen(p->sName, 20));
    if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id)) return std::string(p->sName, strnlen(p->sName, 12));
    if (const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id)) return std::string(p->sName, strnlen(p->sName, 20));
    if (const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id)) return std::string(p->sName, strnlen(p->sName, 12));
    return "?";
  }
  // The results as (name, parent name), in the order listed.
  static std::vector<RESULT> vResults() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    std::vector<RESULT> v;
    for (U32 i = 0; i < s.s_u16ListCount; ++i) v.emplace_back(sName(s.s_u16ListIDs[i]), sName(s.s_u16CurrentParentID[i]));
    return v;
  }
  // Opens a window, types the texts into its text rows (or the value into
  // its single-value row) and saves with its Enter row.
  static void vSearch(void (*pfOpen)(U32), std::vector<std::string> vTexts, U8 u8Value = 0) {
    pfOpen(0);
    auto* w = reinterpret_cast<POPUP_EDIT_WINDOW*>(T_NAV_GROUP_rState().s_pActivePopup);
    ASSERT_NE(w, nullptr);
    U32 nRows = 0;
    for (EDIT_FIELD* f = w->pEditFields; f->name != nullptr && f->type != EDIT_TYPE_SAVE; ++f, ++nRows) {
      if (f->type == EDIT_TYPE_CHAR) {
        ASSERT_LT(nRows, vTexts.size());
        std::memset(f->value_string, 0, f->string_len + 1);
        std::memcpy(f->value_string, vTexts[nRows].data(), std::min<size_t>(vTexts[nRows].size(), f->string_len));
      } else {
        f->value_string[0] = static_cast<char>(u8Value);
      }
    }
    ASSERT_TRUE(bPress((std::string(nRows, 'd') + "r").c_str()));
    EXPECT_FALSE(w->parent.bActive) << "the window closes on Enter";
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_SEARCH);
  }
  static U16 u16At(const char* pcName, S32 x, S32 y, U8 u8Icon = 3, U32 u32Time = 1600000000u) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, x, y);
    w.u8Icon = u8Icon;
    w.u32DateTime = u32Time;
    return T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  }
  static void vLink(U16 g, U16 id) { ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, id)) << sName(id); }
  static std::string sDate(U32 u32Time) {
    char acTime[T_INFO_MAX_TEXT + 1] = "", acDate[T_INFO_MAX_TEXT + 1] = "";
    T_INFO_vFormatTime(static_cast<time_t>(u32Time), TRUE, TRUE, acTime, acDate, nullptr);
    return acDate;
  }
};

TEST(SearchSubstring, CaseAndBitRule) {
  struct CASE {
    const char* pcText;
    const char* pcFind;
    int nAt;  // -1 no match
  } const aCases[] = {
      {"Marina", "ma", 0},   {"Lamar", "ma", 2},   {"MAIN", "ma", 0},  {"Dam", "ma", -1},
      {"`ab", "@ab", -1},    {"x`y", "x@y", 0},    {"abc", "bc", 1},   {"abc", "abcd", -1},
      {"ab", "b ", -1},      {"abc", "", 3},       {"", "a", -1},      {"aXbaxB", "axb", 0},
      {"tom", "OM", 1},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(std::string(c.pcText) + " / " + c.pcFind);
    const char* pc = stristr(c.pcText, c.pcFind);
    EXPECT_EQ(pc == nullptr ? -1 : static_cast<int>(pc - c.pcText), c.nAt);
  }
}

TEST_F(ManagerSearch, NameFindsEveryKindInTreeOrder) {
  const U16 g1 = u16Group("Harbour", m_u16Root);
  const U16 marina = u16At("Marina", 10, 10), lamar = u16At("Lamar", 20, 10), dam = u16At("Dam", 30, 10);
  const U16 g2 = u16Group("Main Bay", g1);
  vLink(g1, marina);
  vLink(g2, lamar);
  const U16 r = u16Route("ROUTE MAX", {dam, marina});
  vLink(g1, r);
  vLink(m_u16Root, dam);
  vLink(m_u16Root, u16Track(0, "Trim marks"));
  vLink(m_u16Root, u16Wakeline(1, "Damsel"));
  vSearch(T_NAV_GROUP_vSearchByName, {"ma         "});
  const std::vector<RESULT> vWant = {
      {"Main Bay", "Harbour"},  {"Lamar", "Main Bay"},   {"Marina", "Harbour"},
      {"ROUTE MAX", "Harbour"}, {"Marina", "ROUTE MAX"}, {"Trim marks", "Home"},
  };
  EXPECT_EQ(vResults(), vWant);
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), vWant.size());
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_u16ShowItemsCount, vWant.size());
  EXPECT_EQ(s.s_u16HighlightIndex, 0);
  EXPECT_STREQ(s.s_strInstructionText, "Search Results");
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Done");
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(sClicks(), "+");

  // The path of each result, from the top level down.
  const std::vector<std::vector<std::string>> vPaths = {
      {"Home", "Harbour"}, {"Home", "Harbour", "Main Bay"},  {"Home", "Harbour"},
      {"Home", "Harbour"}, {"Home", "Harbour", "ROUTE MAX"}, {"Home"},
  };
  for (U16 i = 0; i < vPaths.size(); ++i) {
    T_NAV_GROUP_rState().s_u16HighlightIndex = i;
    T_NAV_GROUP_rState().s_u16HighLightSearchResultListIndex = i;
    T_NAV_GROUP_vGetRootPath();
    EXPECT_EQ(vPath(), vPaths[i]) << "result " << i;
  }

  // An empty text finds everything; a text nobody holds leaves an empty list
  // and path.
  vSearch(T_NAV_GROUP_vSearchByName, {"           "});
  EXPECT_EQ(vResults().size(), 10u);
  vSearch(T_NAV_GROUP_vSearchByName, {"zz"});
  EXPECT_TRUE(vResults().empty());
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16ShowItemIDs[0], NAV_NO_ID);
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupPathDepth, 0);
}

TEST_F(ManagerSearch, OneWaypointFoundInEachPlace) {
  const U16 a = u16Group("A", m_u16Root), b = u16Group("B", a);
  const U16 w = u16At("Buoy", 5, 5);
  vLink(a, w);
  vLink(b, w);
  vLink(m_u16Root, u16Route("Run", {w}));
  vSearch(T_NAV_GROUP_vSearchByName, {"buoy"});
  // B, linked into A before the waypoint, is walked first.
  EXPECT_EQ(vResults(), (std::vector<RESULT>{{"Buoy", "B"}, {"Buoy", "A"}, {"Buoy", "Run"}}));
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(sName(s.s_u16CurrentGrandParentID[0]), "A");
  EXPECT_EQ(sName(s.s_u16CurrentGrandParentID[1]), "Home");
  EXPECT_EQ(sName(s.s_u16CurrentGrandParentID[2]), "Home") << "a route point's grandparent is the route's group";
}

TEST_F(ManagerSearch, DistanceRangesLeaveTracksAndWakelinesOut) {
  test_settings::Set(KEY_SUDS.id, U_NAUT_MILES);
  constexpr S32 NM = 1852;
  const U16 g = u16Group("Far", m_u16Root);
  vLink(m_u16Root, u16At("D0.5", 0, NM / 2));
  vLink(m_u16Root, u16At("D1.5", 0, NM * 3 / 2));
  vLink(g, u16At("D3.5", 0, NM * 7 / 2));
  vLink(g, u16At("D5.5", 0, NM * 11 / 2));
  vLink(g, u16At("D8.5", 0, NM * 17 / 2));
  // Only in a route: found there, by its own distance.
  vLink(m_u16Root, u16Route("Leg", {u16At("R2.5", 0, NM * 5 / 2)}));
  vLink(m_u16Root, u16Wakeline(2, "Wake", POINT{0, 0}));
  vLink(m_u16Root, u16Track(3, "Trk"));
  struct CASE {
    const char* pcMin;
    const char* pcMax;
    std::vector<std::string> vNames;
  } const aCases[] = {
      {"5       ", "2       ", {"D5.5", "D8.5"}},
      {"0       ", "0       ", {"D0.5", "D1.5", "R2.5", "D3.5", "D5.5", "D8.5"}},
      {"00000000", "00000000", {"D0.5", "D1.5", "R2.5", "D3.5", "D5.5", "D8.5"}},
      {"1       ", "4       ", {"D1.5", "R2.5", "D3.5"}},
      {"0002    ", "0003 9  ", {"R2.5"}},
      {"9       ", "99      ", {}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(std::string(c.pcMin) + "/" + c.pcMax);
    vSearch(T_NAV_GROUP_vSearchByDistance, {c.pcMin, c.pcMax});
    std::vector<std::string> v;
    for (const RESULT& r : vResults()) v.push_back(r.first);
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
    EXPECT_EQ(v, c.vNames);
  }
  vSearch(T_NAV_GROUP_vSearchByDistance, {"2", "3"});
  EXPECT_EQ(vResults(), (std::vector<RESULT>{{"R2.5", "Leg"}}));
}

TEST_F(ManagerSearch, IconAndCategory) {
  const U16 g = u16Group("Fishy", m_u16Root);
  const U16 odd = u16At("Odd", 3, 3, 59);  // no category
  vLink(g, u16At("Rock", 2, 2, 11));        // environment and alerts
  vLink(g, odd);
  vLink(m_u16Root, u16At("Perch", 1, 1, 3));  // fish
  vLink(m_u16Root, u16Route("Way", {odd}));
  vLink(m_u16Root, u16Track(1, "T"));
  vLink(m_u16Root, u16Wakeline(4, "W"));
  struct CASE {
    void (*pfOpen)(U32);
    U8 u8Value;
    std::vector<std::string> vNames;
  } const aCases[] = {
      {T_NAV_GROUP_vSearchByIcon, 3, {"Perch"}},
      {T_NAV_GROUP_vSearchByIcon, 11, {"Rock"}},
      {T_NAV_GROUP_vSearchByIcon, 59, {"Odd", "Odd"}},
      {T_NAV_GROUP_vSearchByIconCategory, ICONCATEGORY_DEFAULT, {"Fishy", "Rock", "Odd", "Perch", "Way", "Odd", "T", "W"}},
      {T_NAV_GROUP_vSearchByIconCategory, ICONCATEGORY_FISH, {"Perch"}},
      {T_NAV_GROUP_vSearchByIconCategory, ICONCATEGORY_ENVIRONMENT, {"Rock"}},
      {T_NAV_GROUP_vSearchByIconCategory, ICONCATEGORY_ALERTS, {"Rock"}},
      {T_NAV_GROUP_vSearchByIconCategory, ICONCATEGORY_GEOMETRY, {}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(static_cast<int>(c.u8Value));
    vSearch(c.pfOpen, {}, c.u8Value);
    std::vector<std::string> v;
    for (const RESULT& r : vResults()) v.push_back(r.first);
    EXPECT_EQ(v, c.vNames);
  }
}

TEST_F(ManagerSearch, DateMatchesExactlyAndRefusesImpossibleDates) {
  test_settings::Set(KEY_SIDF.id, 0);
  constexpr U32 DAY = 86400;
  const U32 t0 = 1600000000u;
  vLink(m_u16Root, u16At("Old", 1, 1, 3, t0));
  vLink(m_u16Root, u16At("New", 2, 2, 3, t0 + DAY));
  const std::string sOld = sDate(t0), sNew = sDate(t0 + DAY);
  ASSERT_NE(sOld, sNew);
  struct CASE {
    std::string sText;
    std::string sClicks;
    std::vector<std::string> vNames;
  } const aCases[] = {
      {sOld, "+", {"Old"}},
      {sNew, "+", {"New"}},
      {"02/29/16", "+", {}},      // a leap day, found nowhere
      {"02/30/15", "+-", {}},     // no such day
      {"13/01/20", "+-", {}},     // no such month
      {"02/29/15", "+-", {}},     // not a leap year
      {"12/  /20", "+-", {}},     // not three numbers
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.sText);
    (void)sClicks();
    vSearch(T_NAV_GROUP_vSearchByDate, {c.sText});
    EXPECT_EQ(sClicks(), c.sClicks);
    std::vector<std::string> v;
    for (const RESULT& r : vResults()) v.push_back(r.first);
    EXPECT_EQ(v, c.vNames);
  }
}

TEST_F(ManagerSearch, WindowLabelsFollowTheSettings) {
  struct CASE {
    void (*pfOpen)(U32);
    FOURCHARID id;
    U32 u32Setting;
    const char* pcTitle;
    std::vector<std::string> vLabels;
  } const aCases[] = {
      {T_NAV_GROUP_vSearchByDistance, KEY_SUDS.id, U_STAT_MILES, "Search By Distance", {"Dist. Min (sm)", "Dist. Max (sm)"}},
      {T_NAV_GROUP_vSearchByDistance, KEY_SUDS.id, U_KM, "Search By Distance", {"Dist. Min (km)", "Dist. Max (km)"}},
      {T_NAV_GROUP_vSearchByDistance, KEY_SUDS.id, U_NAUT_MILES, "Search By Distance", {"Dist. Min (nm)", "Dist. Max (nm)"}},
      {T_NAV_GROUP_vSearchByDate, KEY_SIDF.id, 1, "Search By Date", {"dd.mm.yy"}},
      {T_NAV_GROUP_vSearchByDate, KEY_SIDF.id, 7, "Search By Date", {"dd.mm.yy"}},  // kept
      {T_NAV_GROUP_vSearchByDate, KEY_SIDF.id, 2, "Search By Date", {"yy.mm.dd"}},
      {T_NAV_GROUP_vSearchByName, KEY_SUDS.id, 0, "Search By Name", {"Name"}},
      {T_NAV_GROUP_vSearchByIconCategory, KEY_SWDI.id, 3, "Search By Icon Category", {"Category"}},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcTitle);
    test_settings::Set(c.id, c.u32Setting);
    c.pfOpen(0);
    auto* w = reinterpret_cast<POPUP_EDIT_WINDOW*>(T_NAV_GROUP_rState().s_pActivePopup);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->parent.strTitle[0], c.pcTitle);
    std::vector<std::string> v;
    const EDIT_FIELD* f = w->pEditFields;
    for (; f->type != EDIT_TYPE_SAVE; ++f) v.emplace_back(f->name[0]);
    EXPECT_EQ(v, c.vLabels);
    EXPECT_STREQ(f->name[0], "Enter");
    EXPECT_EQ(w->parent.nWidth, 384);
    EXPECT_EQ(w->parent.ptAnchor.x, 288);
    EXPECT_EQ(w->pEditFields[0].highlight, 0);
  }
  // The category of the default icon 3 is Fish.
  EXPECT_EQ(static_cast<U8>(reinterpret_cast<POPUP_EDIT_WINDOW*>(T_NAV_GROUP_rState().s_pActivePopup)
                                ->pEditFields[0]
                                .value_string[0]),
            ICONCATEGORY_FISH);
}

TEST_F(ManagerSearch, AFullListStopsAt3150) {
  // 750 waypoints in the root and 49 routes (all the store takes) of 50 of
  // them: 3,200 matches.
  std::vector<U16> vIds;
  for (int i = 0; i < 750; ++i) vIds.push_back(u16At(("W" + std::to_string(i)).c_str(), i, 0));
  ASSERT_EQ(vIds.back() != NAV_NO_ID, true);
  std::vector<U16> vLinks = vIds;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinks(m_u16Root, vLinks.data(), static_cast<U32>(vLinks.size())));
  for (int r = 0; r < 49; ++r) {
    const std::string sRoute = "R" + std::to_string(r);
    // The last go into the locked store once the shared one is full.
    U16 id = u16Route(sRoute, {vIds[static_cast<size_t>(r * 10)]});
    if (id == NAV_NO_ID) id = u16Route(sRoute, {vIds[static_cast<size_t>(r * 10)]}, TRUE);
    ASSERT_NE(id, NAV_NO_ID) << r;
    ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
    p->nCount = 50;
    for (int i = 0; i < 50; ++i) p->anWaypoint[i] = vIds[static_cast<size_t>(r * 10 + i)];
    vLink(m_u16Root, id);
  }
  vSearch(T_NAV_GROUP_vSearchByName, {"w"});
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_u16ListCount, NAV_GROUP_LIST_MAX);
  EXPECT_EQ(T_NAV_GROUP_u16SearchResultCount(), NAV_GROUP_LIST_MAX);
  EXPECT_EQ(s.s_u16ShowItemsCount, 32);
  // The walk meets the waypoints first, then route after route: routes 0-47
  // fill the list, so the last result is the last point of route 47.
  const U32 u32InRoutes = NAV_GROUP_LIST_MAX - 750;
  EXPECT_EQ(sName(s.s_u16CurrentParentID[NAV_GROUP_LIST_MAX - 1]), "R" + std::to_string(u32InRoutes / 50 - 1));
  EXPECT_EQ(s.s_u16ListIDs[NAV_GROUP_LIST_MAX - 1], vIds[(u32InRoutes / 50 - 1) * 10 + 49]);
}

}  // namespace
