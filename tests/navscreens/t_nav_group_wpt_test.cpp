// The waypoint windows opened from the menus and driven by keys: refusals,
// the position texts of the three layouts read back, a position kept
// exactly when its texts are untouched, Save As, and the default names with
// their counter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_ui.h"
#include "manager_fixture.h"
#include "nav/u_nav.h"
#include "navscreens/t_nav_group_wpt.h"
#include "test_settings.h"

namespace {

enum : int { NAME = 0, CATEGORY, ICON, SHARED, VISIBLE, LAT, LON, SAVE };

class ManagerWaypoint : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    vCaptureNotes();
    test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
    vSetFix(45.2058, -93.1);
    test_settings::PublishS(KEY_SWID, 12);
    test_settings::Set(KEY_IDTM, 1700000000u);
    vBrowseAt(m_u16Root, NAV_NO_ID);
    (void)sClicks();
    (void)vPosted();
  }
  void TearDown() override {
    T_NAV_GROUP_rState().s_pActivePopup = nullptr;
    ManagerTest::TearDown();
  }

 public:
  static POINT ptOf(double dLat, double dLon) {
    const POSITION deg{dLat, dLon};
    POINT pt{};
    (void)nv_DegrToMeter(&deg, &pt);
    return pt;
  }
  static void vSetFix(double dLat, double dLon) {
    const POINT pt = ptOf(dLat, dLon);
    test_settings::PublishS(KEY_ILAT, pt.y);
    test_settings::PublishS(KEY_ILON, pt.x);
  }
  static POPUP_EDIT_WINDOW* pOpen() {
    POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    return (p != nullptr && p->bActive) ? reinterpret_cast<POPUP_EDIT_WINDOW*>(p) : nullptr;
  }
  static EDIT_FIELD& rRow(int n) { return pOpen()->pEditFields[n]; }
  static std::string sText(int n) { return rRow(n).value_string; }
  // A saved own waypoint linked into the root group.
  U16 u16Linked(const char* pcName, POINT pt, U8 u8Status = WAYPOINT_STATUS_SAVED, U8 u8Icon = 3) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, pt.x, pt.y, u8Status);
    w.u8Icon = u8Icon;
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
    return id;
  }
  // Moves to a row from the name row and into its first position.
  static void vEnterRow(int n) {
    for (int i = 0; pOpen()->pEditFields[i].name != nullptr; ++i) pOpen()->pEditFields[i].highlight = i == n ? 1 : -1;
  }
};

// Refusals of the three windows: nothing opens, the error or note is shown
// and the bad click given.
TEST_F(ManagerWaypoint, RefusalsOpenNothing) {
  enum WINDOW { NEW, EDIT, SAVE_AS };
  const struct {
    const char* pcName;
    WINDOW e;
    bool bFix;
    bool bFull;
    int nHighlight;  // 0 a waypoint, 1 a group, 2 a man-overboard waypoint in the route navigated, -1 none
    const char* pcText;
  } aCases[] = {
      {"new without a fix", NEW, false, false, -1, "GPS Fix required for this operation"},
      {"new with the store full", NEW, true, true, -1, "No more waypoints can be saved. Out of waypoint memory."},
      {"edit of the route navigated", EDIT, true, false, 2, "The selected data is in use and cannot be edited"},
      {"edit of a group", EDIT, true, false, 1, nullptr},
      {"edit of nothing", EDIT, true, false, -1, nullptr},
      {"save as of a group", SAVE_AS, true, false, 1, nullptr},
      {"save as of nothing", SAVE_AS, true, false, -1, nullptr},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    NAVDB_vReset();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bBuildRootGroup());
    m_u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    vCaptureNotes();
    if (c.bFix) {
      vSetFix(45.0, -93.0);
    } else {
      H_DATABASE_vDeleteEntry(KEY_ILAT);
    }
    const U16 g = u16Group("G", m_u16Root);
    const U16 w = u16Linked("A", POINT{10, 10});
    ROUTE r{};
    r.nCount = 1;
    r.anWaypoint[0] = w;
    NAVDB_vSetCurrentRoute(c.nHighlight == 2 ? &r : nullptr);
    if (c.bFull) vFillStore(0);
    vBrowseAt(m_u16Root, c.nHighlight == 1 ? g : c.nHighlight < 0 ? NAV_NO_ID : w);
    const S32 s32Counter = test_settings::GetS(KEY_SWID);
    (void)sClicks();
    (void)vPosted();
    switch (c.e) {
      case NEW: T_NAV_GROUP_vNewWaypoint(0); break;
      case EDIT: T_NAV_GROUP_vEditWaypoint(0); break;
      case SAVE_AS: T_NAV_GROUP_vSaveAsWaypoint(0); break;
    }
    EXPECT_EQ(pOpen(), nullptr);
    EXPECT_EQ(sClicks(), "-");
    EXPECT_EQ(vPosted(), c.pcText != nullptr ? std::vector<std::string>{c.pcText} : std::vector<std::string>{});
    EXPECT_EQ(test_settings::GetS(KEY_SWID), s32Counter) << "no name taken";
    NAVDB_vSetCurrentRoute(nullptr);
  }
}

// The position texts of each layout read back within the layout's last
// digit, with the masks that step them; stepping the first degree digit and
// saving stores the changed position.
TEST_F(ManagerWaypoint, NewWaypointPositionInEachLayout) {
  const struct {
    U32 u32Format;
    const char* pcLat;
    const char* pcLon;
    const char* pcLatMask;
    double dTolerance;  // degrees
  } aCases[] = {
      {F_DD_DDDDD, "N 45.20580\260", "W 093.10000\260", "S 79 99999 ", 0.000006},
      {F_DD_MM_MMM, "N 45\26012.348'", "W 093\26006.000'", "S 79 59 999 ", 0.00001},
      {F_DD_MM_SS, "N 45\26012'21\"", "W 093\26006'00\"", "S 79 59 99 ", 0.00015},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.u32Format);
    test_settings::Set(KEY_SIPF, c.u32Format);
    vBrowseAt(m_u16Root, NAV_NO_ID);
    T_NAV_GROUP_vNewWaypoint(0);
    ASSERT_NE(pOpen(), nullptr);
    EXPECT_EQ(sText(LAT), c.pcLat);
    EXPECT_EQ(sText(LON), c.pcLon);
    EXPECT_STREQ(rRow(LAT).candidate_mask, c.pcLatMask);
    EXPECT_EQ(rRow(LAT).string_len, strlen(c.pcLat));
    EXPECT_EQ(strlen(rRow(LON).candidate_mask), strlen(c.pcLon));
    // The first degree digit 4 -> 5.
    vEnterRow(LAT);
    ASSERT_TRUE(bPress("ru"));
    EXPECT_EQ(sText(LAT)[2], '5');
    vEnterRow(SAVE);
    rRow(SAVE).highlight = 0;
    ASSERT_TRUE(bPress("r"));
    EXPECT_EQ(pOpen(), nullptr);
    const U16 id = T_NAV_GROUP_u16HighlightedId();
    const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id);
    ASSERT_NE(p, nullptr);
    POSITION deg{};
    (void)nv_MeterToDegr(&p->pt, &deg);
    EXPECT_NEAR(deg.lat, 55.2058, c.dTolerance);
    EXPECT_NEAR(deg.lon, -93.1, c.dTolerance);
    EXPECT_EQ(p->u32DateTime, 1700000000u);
    EXPECT_FALSE(p->bWpNotShared);
    (void)T_NAV_GROUP_DATA_bRemoveLink(m_u16Root, id);
    (void)T_NAV_bDeleteWaypoint(id, FALSE);
  }
}

// Edited position texts: out of range or unreadable ones are refused and the
// window stays open with the typed text.
TEST_F(ManagerWaypoint, EditedPositionsAreChecked) {
  const struct {
    const char* pcLat;
    const char* pcLon;
    bool bAccepted;
    std::vector<std::string> vTexts;
  } aCases[] = {
      {"N 85\26000.000'", "W 093\26006.000'", false, {}},
      {"S 80\26000.000'", "W 093\26006.000'", true, {}},
      {"N 45\26000.000'", "W 190\26000.000'", false, {"Invalid Longitude"}},
      {"N 45\26000.000'", "E 180\26000.000'", true, {}},
      {"N 4x\26000.000'", "W 093\26006.000'", false, {}},
      {"N 45\26000.000'", "W 093 06.000'", false, {"Invalid Longitude"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.pcLat) + " " + c.pcLon);
    T_NAV_GROUP_vNewWaypoint(0);
    ASSERT_NE(pOpen(), nullptr);
    snprintf(rRow(LAT).value_string, 32, "%s", c.pcLat);
    snprintf(rRow(LON).value_string, 32, "%s", c.pcLon);
    (void)vPosted();
    EXPECT_EQ(T_NAV_GROUP_vUpdateEditDataWaypoint(pOpen()), c.bAccepted ? TRUE : FALSE);
    EXPECT_EQ(vPosted(), c.vTexts);
    EXPECT_EQ(sText(LAT), c.pcLat) << "the typed text stays";
    ASSERT_TRUE(bPress("x"));
  }
}

// Names of blanks only are refused; an edit that leaves both position texts
// alone keeps the stored position to the metre, and one that changes only
// the latitude keeps the stored longitude.
TEST_F(ManagerWaypoint, EditKeepsAnUntouchedPositionExactly) {
  const POINT ptOdd{-10367001, 5651237};  // between the texts' steps
  const U16 id = u16Linked("ODD", ptOdd);
  vBrowseAt(m_u16Root, id);
  T_NAV_GROUP_vEditWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  EXPECT_EQ(sText(NAME), "ODD");
  EXPECT_EQ(pOpen()->u32Index, id);
  snprintf(rRow(NAME).value_string, 12, "   ");
  EXPECT_FALSE(T_NAV_GROUP_vUpdateEditDataWaypoint(pOpen()));
  snprintf(rRow(NAME).value_string, 12, "RENAMED");
  rRow(NAME).highlight = -1;
  rRow(SAVE).highlight = 0;
  ASSERT_TRUE(bPress("r"));
  EXPECT_EQ(pOpen(), nullptr);
  EXPECT_STREQ(T_NAV_GROUP_pWaypoint(id)->sName, "RENAMED");
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(id)->pt.x, ptOdd.x);
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(id)->pt.y, ptOdd.y);

  vBrowseAt(m_u16Root, id);
  T_NAV_GROUP_vEditWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  vEnterRow(LAT);
  ASSERT_TRUE(bPress("ru"));  // 4x degrees -> 5x
  rRow(LAT).highlight = -1;
  rRow(SAVE).highlight = 0;
  ASSERT_TRUE(bPress("r"));
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(id)->pt.x, ptOdd.x);
  EXPECT_NE(T_NAV_GROUP_pWaypoint(id)->pt.y, ptOdd.y);

  // A new waypoint at the spot of an edit left unsaved takes its texts.
  vSetFix(45.2058, -93.1);
  vBrowseAt(m_u16Root, id);
  T_NAV_GROUP_vEditWaypoint(0);
  ASSERT_TRUE(bPress("x"));
  T_NAV_GROUP_vNewWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  ASSERT_TRUE(T_NAV_GROUP_vUpdateEditDataWaypoint(pOpen()));
  const auto* pRec = static_cast<const WAYPOINT*>(pOpen()->pData);
  EXPECT_NEAR(pRec->pt.y, ptOf(45.2058, -93.1).y, 2);
  EXPECT_NEAR(pRec->pt.x, ptOf(45.2058, -93.1).x, 2);
  ASSERT_TRUE(bPress("x"));
}

// The rows a man-overboard waypoint and a waypoint in a group other than the
// root offer.
TEST_F(ManagerWaypoint, RowsOfSpecialWaypoints) {
  const U16 mob = u16Linked("MOB", POINT{50, 50}, WAYPOINT_STATUS_MOB, 30);
  vBrowseAt(m_u16Root, mob);
  T_NAV_GROUP_vEditWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  std::string sSelectable;
  for (int i = NAME; i <= SAVE; ++i) sSelectable += rRow(i).bDisabled ? '.' : 'o';
  EXPECT_EQ(sSelectable, "o..o...o") << "name, shared and save";
  EXPECT_EQ(rRow(ICON).nDisplayList, 1);
  EXPECT_EQ(T_NAV_GROUP_u8IconOfRow(&rRow(ICON)), 30);
  ASSERT_TRUE(bPress("x"));

  const U16 locked = u16Group("L", m_u16Root, TRUE);
  vBrowseAt(locked, NAV_NO_ID);
  T_NAV_GROUP_vNewWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  EXPECT_TRUE(rRow(SHARED).bDisabled);
  EXPECT_EQ(static_cast<U8>(rRow(SHARED).value_string[0]), 0);
  rRow(NAME).highlight = -1;
  rRow(SAVE).highlight = 0;
  ASSERT_TRUE(bPress("r"));
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  ASSERT_NE(T_NAV_GROUP_pWaypoint(id), nullptr);
  EXPECT_TRUE(T_NAV_GROUP_pWaypoint(id)->bWpNotShared);
  EXPECT_EQ(vList(), std::vector<U16>{id});
}

// The default icon and name of a new waypoint; EXIT gives the number back,
// a save keeps it.
TEST_F(ManagerWaypoint, DefaultIconAndName) {
  test_settings::Set(KEY_SWDI, 32);
  T_NAV_GROUP_vNewWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  EXPECT_EQ(sText(NAME), "WP013");
  EXPECT_EQ(test_settings::GetS(KEY_SWID), 13);
  EXPECT_EQ(rRow(CATEGORY).value_string[0], 0);
  EXPECT_EQ(T_NAV_GROUP_u8IconOfRow(&rRow(ICON)), 32);
  ASSERT_TRUE(bPress("x"));
  EXPECT_EQ(test_settings::GetS(KEY_SWID), 12);

  T_NAV_GROUP_vNewWaypoint(0);
  rRow(NAME).highlight = -1;
  rRow(SAVE).highlight = 0;
  ASSERT_TRUE(bPress("r"));
  EXPECT_EQ(test_settings::GetS(KEY_SWID), 13);
  EXPECT_STREQ(T_NAV_GROUP_pWaypoint(T_NAV_GROUP_u16HighlightedId())->sName, "WP013");
  EXPECT_EQ(T_NAV_GROUP_pWaypoint(T_NAV_GROUP_u16HighlightedId())->u8Icon, 32);
}

// The counter rules: names fit their 11 characters, a counter out of range
// starts again at 1.
TEST_F(ManagerWaypoint, DefaultNameCounterStaysInRange) {
  const struct {
    S32 s32Counter;
    S32 s32Next;
  } aCases[] = {
      {0, 1}, {12, 13}, {998, 999}, {999, 1000}, {999999998, 999999999}, {999999999, 1}, {0x7FFFFFFF, 1}, {-5, 1},
      {-1, 1},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.s32Counter);
    EXPECT_EQ(T_NAV_GROUP_s32NextNameNumber(c.s32Counter), c.s32Next);
  }
  // Through the store: a stored name with a higher number wins over SWID.
  (void)u16Linked("WP0077", POINT{1, 1});
  test_settings::PublishS(KEY_SWID, 3);
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointName(), "WP078");
  EXPECT_EQ(test_settings::GetS(KEY_SWID), 78);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(), "WP079");
  EXPECT_EQ(T_NAV_GROUP_rState().s_s32OldWaypointCount2Name, 78);
}

// Save As: the unchanged name is refused; the copy keeps every other field
// of its source and is linked beside it.
TEST_F(ManagerWaypoint, SaveAsCopiesUnderANewName) {
  WAYPOINT src = NAVDB_sWaypoint("SRC", 777, 888, WAYPOINT_STATUS_SAVED, TRUE);
  src.bHide = 1;
  src.u8Icon = 44;
  const U16 id = T_NAV_u16WaypointAdd(&src, FALSE, FALSE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  vBrowseAt(m_u16Root, id);
  T_NAV_GROUP_vSaveAsWaypoint(0);
  ASSERT_NE(pOpen(), nullptr);
  EXPECT_EQ(sText(0), "SRC");
  pOpen()->pEditFields[0].highlight = -1;
  pOpen()->pEditFields[1].highlight = 0;
  (void)vPosted();
  ASSERT_TRUE(bPress("r"));
  EXPECT_NE(pOpen(), nullptr) << "refused";
  EXPECT_EQ(vPosted(), std::vector<std::string>{"You must specify a new name"});
  snprintf(pOpen()->pEditFields[0].value_string, 12, "COPY");
  ASSERT_TRUE(bPress("r"));
  EXPECT_EQ(pOpen(), nullptr);
  const U16 copy = T_NAV_GROUP_u16HighlightedId();
  ASSERT_NE(copy, id);
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(copy);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->sName, "COPY");
  EXPECT_EQ(p->u8Icon, 44);
  EXPECT_EQ(p->u16Depth, src.u16Depth);
  EXPECT_EQ(p->u32DateTime, src.u32DateTime);
  EXPECT_EQ(p->pt.x, 777);
  EXPECT_EQ(p->pt.y, 888);
  EXPECT_TRUE(p->bHide);
  EXPECT_TRUE(p->bWpNotShared);
  EXPECT_STREQ(T_NAV_GROUP_pWaypoint(id)->sName, "SRC");
}

}  // namespace
