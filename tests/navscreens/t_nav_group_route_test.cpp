// The route windows: the refusals of New, Edit and Save As, their rows and
// updates, the default name, the leg tables of the information window with
// scrolling and a magnetic bearing, and route edit and reorder with the swap
// of two points and its undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_route.h"
#include "runtime/l_mutex.h"
#include "test_settings.h"
#include "window_fixture.h"
#include "ui/u_convert.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace NT = NAV_TEXT;
using popup_keys::Click;
using popup_keys::Press;

POINT ptAt(double dLat, double dLon) {
  POSITION pos{dLat, dLon};
  POINT pt{};
  EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_OK);
  return pt;
}

// The slot of the used route of that name, -1 when none.
S32 s32RouteNamed(const char* pcName) {
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    const ROUTE* p = T_NAV_pGetRoute(n);
    if (p != nullptr && T_NAV_TWR_bIsRouteUsed(p) && strncmp(p->sName, pcName, sizeof p->sName) == 0) return n;
  }
  return -1;
}

class ManagerRoute : public ManagerWindowTest {
 protected:
  void SetUp() override {
    ManagerWindowTest::SetUp();
    vFix(true);
    test_settings::Publish(KEY_IDTM, 1600000500u);
  }
  void TearDown() override {
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    H_DATABASE_vDeleteEntry(KEY_IMGV);
    H_DATABASE_vDeleteEntry(KEY_SUHD);
    H_DATABASE_vDeleteEntry(KEY_IDTM);
    vFix(false);
    ManagerWindowTest::TearDown();
  }

 public:
  static void vFix(bool bFix) {
    if (bFix) {
      test_settings::PublishS(KEY_ILAT, 4500000);
      test_settings::PublishS(KEY_ILON, 1000000);
    } else {
      H_DATABASE_vDeleteEntry(KEY_ILAT);
      H_DATABASE_vDeleteEntry(KEY_ILON);
    }
  }
  // n waypoints, each 1' of latitude north of the last.
  static std::vector<U16> vPoints(U32 n, double dLat = 45.0, double dLon = 10.0) {
    std::vector<U16> v;
    for (U32 i = 0; i < n; ++i) {
      WAYPOINT w = NAVDB_sWaypoint(("P" + std::to_string(i + 1)).c_str(), 0, 0);
      w.pt = ptAt(dLat + i / 60.0, dLon);
      v.push_back(T_NAV_u16WaypointAdd(&w, FALSE, FALSE));
    }
    return v;
  }
  static U16 u16RouteOf(const char* pcName, const std::vector<U16>& v, BOOLEAN bNotShared = FALSE) {
    ROUTE r{};
    r.bRtNotShared = bNotShared;
    r.u32DateTime = 1600000100u;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, pcName);
    for (U16 p : v) r.anWaypoint[r.nCount++] = p;
    const U16 n = T_NAV_nAddRoute(&r);
    EXPECT_NE(n, NAV_NO_ID);
    const U16 id = T_NAV_TWR_u16MakeRouteId(n);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), id));
    return id;
  }
};

// ---- New Route ----

TEST_F(ManagerRoute, NewRouteRefusalsAndDefaultName) {
  struct CASE {
    const char* pcWhat;
    bool bFix;
    U32 nUsedSlots;
    bool bInsideRoute;
    const PHRASE* pError;
    const char* pcClick;
    const char* pcName;  // null: no window
  };
  const CASE aCases[] = {
      {"without a fix", false, 0, false, &Fix_Required, "-", nullptr},
      {"slots 0 and 1 used", true, 2, false, nullptr, "", "RT003"},
      {"every slot used", true, NAV_ROUTES, false, &NT::No_Routes, "-", nullptr},
      {"a route shown, not a group", true, 1, true, nullptr, "", nullptr},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    TearDown();
    SetUp();
    vFix(c.bFix);
    const std::vector<U16> v = vPoints(1);
    U16 u16Route = NAV_NO_ID;
    for (U32 i = 0; i < c.nUsedSlots; ++i) {
      // Filled in place: the store keeps a share of its slots for locked routes.
      ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(i));
      *p = ROUTE{};
      p->nCount = 1;
      p->anWaypoint[0] = v[0];
      p->u32DateTime = 1600000100u;
      T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, ("R" + std::to_string(i)).c_str());
      u16Route = T_NAV_TWR_u16MakeRouteId(i);
    }
    vShow(c.bInsideRoute ? u16Route : m_u16Root);
    vRun(T_NAV_GROUP_vNewRoute);
    EXPECT_EQ(T_NAV_pLastError(), c.pError);
    EXPECT_EQ(Click(), c.pcClick);
    POPUP_EDIT_WINDOW* w = pEditWindow();
    ASSERT_EQ(w != nullptr, c.pcName != nullptr);
    EXPECT_EQ(T_NAV_GROUP_rState().s_bNewRouteCreated, c.pcName != nullptr ? TRUE : FALSE);
    if (w == nullptr) continue;
    EXPECT_EQ(sRow(w, 0), c.pcName);
    EXPECT_EQ(w->parent.strTitle, P::New_Route);
    EXPECT_EQ(w->u32Index, NAV_NO_ID);
    EXPECT_EQ(u8Row(w, 1), 1) << "shared like the root";
    EXPECT_EQ(u8Row(w, 2), 1) << "visible";
    EXPECT_EQ(static_cast<const ROUTE*>(w->pData)->u32DateTime, 1600000500u);
    ASSERT_NE(w->parent.ppStrFooter[0], nullptr);
    EXPECT_EQ(w->parent.ppStrFooter[1], nullptr);
  }
}

// Below the root the Shared row takes the group's state and is greyed, the
// highlight staying on the name.
TEST_F(ManagerRoute, SharedRowFollowsTheGroupBelowTheRoot) {
  const U16 g = u16Group("LOCKED", m_u16Root, TRUE);
  vShow(g);
  vRun(T_NAV_GROUP_vNewRoute);
  POPUP_EDIT_WINDOW* w = pEditWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(u8Row(w, 1), 0);
  EXPECT_TRUE(w->pEditFields[1].bDisabled);
  EXPECT_EQ(w->pEditFields[0].highlight, 0);
  EXPECT_EQ(Press("d"), "+");
  EXPECT_EQ(w->pEditFields[2].highlight, 0) << "the greyed row is passed over";
  // The update writes the flags into the record; the save gets it.
  EXPECT_EQ(Press("u"), "+");
  EXPECT_EQ(Press("u"), "-");
  EXPECT_EQ(Press("dd"), "++");
  EXPECT_EQ(Press("r"), "+");
  // The new route, locked like its group, is the one being edited now.
  const ROUTE* pNew = T_NAV_GROUP_pRoute(T_NAV_GROUP_rState().s_u16CurrentEditGroupID);
  ASSERT_NE(pNew, nullptr);
  EXPECT_STREQ(pNew->sName, "RT001");
  EXPECT_EQ(pNew->bRtNotShared, 1u);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_EDIT_ROUTE);
}

TEST_F(ManagerRoute, DefaultNameFollowsTheFirstFreeSlot) {
  const std::vector<U16> v = vPoints(1);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultRouteName(), "RT001");
  const U16 a = u16RouteOf("A", v);
  (void)u16RouteOf("B", v);
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultRouteName(), "RT003");
  *T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(a))) = ROUTE{};
  EXPECT_STREQ(T_NAV_GROUP_pGetDefaultRouteName(), "RT001") << "no counter: the freed slot comes first";
}

// ---- Edit and Save As ----

TEST_F(ManagerRoute, EditAndSaveAsOpenOnlyOnAnExistingRouteNotInUse) {
  const std::vector<U16> v = vPoints(3);
  const U16 r = u16RouteOf("HARBOUR", v, TRUE);
  T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->bHide = 1;
  const U16 g = u16Group("GROUP", m_u16Root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, v[0]));
  struct CASE {
    const char* pcWhat;
    U16 u16Item;
    bool bInUse;
    const char* pcClick;
    bool bOpens;
  };
  const CASE aCases[] = {
      {"a waypoint", v[0], false, "-", false},
      {"a group", g, false, "-", false},
      {"nothing highlighted", NAV_NO_ID, false, "-", false},
      {"a route being navigated", r, true, "-", false},
      {"a route", r, false, "", true},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    *T_NAV_pGetCurrentRoute() = ROUTE{};
    if (c.bInUse) {
      ROUTE* pCur = T_NAV_pGetCurrentRoute();
      pCur->nCount = 2;
      pCur->anWaypoint[1] = v[2];
    }
    for (auto pf : {T_NAV_GROUP_vEditRoute, T_NAV_GROUP_vSaveAsRoute}) {
      T_NAV_ALARM_vReset();
      T_NAV_GROUP_rState().s_pActivePopup = nullptr;
      vShow(m_u16Root, c.u16Item);
      vRun(pf);
      // Save As copies a route in use; only Edit refuses it.
      const bool bOpens = c.bOpens || (c.bInUse && pf == T_NAV_GROUP_vSaveAsRoute);
      EXPECT_EQ(Click(), bOpens ? "" : "-");
      EXPECT_EQ(T_NAV_pLastNote(), c.bInUse && !bOpens ? &NT::Data_In_Use_Cannot_Edit : nullptr);
      POPUP_EDIT_WINDOW* w = pEditWindow();
      ASSERT_EQ(w != nullptr, bOpens);
      if (w == nullptr) continue;
      EXPECT_EQ(w->u32Index, r);
      EXPECT_EQ(sRow(w, 0), "HARBOUR");
      if (pf == T_NAV_GROUP_vEditRoute) {
        EXPECT_EQ(w->parent.strTitle, P::Edit_Route);
        EXPECT_EQ(u8Row(w, 1), 0) << "locked";
        EXPECT_EQ(u8Row(w, 2), 0) << "hidden";
        EXPECT_EQ(static_cast<const ROUTE*>(w->pData)->nCount, 3u);
      } else {
        EXPECT_EQ(w->parent.strTitle, P::Save_As_Route);
        EXPECT_EQ(w->pEditFields[1].type, EDIT_TYPE_SAVE);
      }
    }
  }
}

TEST_F(ManagerRoute, UpdatesTrimTheNameAndSaveAsNeedsANewOne) {
  const std::vector<U16> v = vPoints(4);
  const U16 r = u16RouteOf("LAKE", v, TRUE);
  T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->bHide = 1;
  // Edit: name trimmed, flags inverted into the record.
  vShow(m_u16Root, r);
  vRun(T_NAV_GROUP_vEditRoute);
  POPUP_EDIT_WINDOW* w = pEditWindow();
  ASSERT_NE(w, nullptr);
  snprintf(w->pEditFields[0].value_string, 20, "LAKE 2   ");
  w->pEditFields[1].value_string[0] = 1;
  w->pEditFields[2].value_string[0] = 1;
  EXPECT_TRUE(T_NAV_GROUP_bUpdateEditDataRoute(w));
  const auto* pRecord = static_cast<const ROUTE*>(w->pData);
  EXPECT_STREQ(pRecord->sName, "LAKE 2");
  EXPECT_EQ(pRecord->bRtNotShared, 0u);
  EXPECT_EQ(pRecord->bHide, 0u);
  // Save As: the unchanged name is refused and the window stays.
  T_NAV_GROUP_rState().s_pActivePopup = nullptr;
  vRun(T_NAV_GROUP_vSaveAsRoute);
  w = pEditWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Press("dr"), "+-");
  EXPECT_EQ(T_NAV_pLastError(), &P::Must_specify_new_name);
  EXPECT_EQ(pEditWindow(), w);
  EXPECT_EQ(s32RouteNamed("LAKE COPY"), -1);
  // A new name: the copy keeps points, creation time and both bits.
  snprintf(w->pEditFields[0].value_string, 20, "LAKE COPY");
  EXPECT_EQ(Press("r"), "+");
  EXPECT_EQ(pEditWindow(), nullptr);
  EXPECT_NE(s32RouteNamed("LAKE COPY"), -1);
  const auto* pCopy = static_cast<const ROUTE*>(w->pData);
  EXPECT_EQ(pCopy->nCount, 4u);
  EXPECT_EQ(pCopy->u32DateTime, 1600000100u);
  EXPECT_EQ(pCopy->bRtNotShared, 1u);
  EXPECT_EQ(pCopy->bHide, 1u);
  EXPECT_EQ(std::vector<U16>(pCopy->anWaypoint, pCopy->anWaypoint + 4), v);
}

// ---- route information ----

struct LEGS {
  U16 u16Count, u16First, u16Shown, u16Highlight;
};
LEGS sLegs() {
  const NAV_GROUP_ROUTE_INFO& i = T_NAV_GROUP_rRouteInfo();
  return LEGS{i.u16Count, i.u16First, i.u16Shown, i.u16Highlight};
}

TEST_F(ManagerRoute, InformationListsAndScrollsTheLegs) {
  const U16 r5 = u16RouteOf("FIVE", vPoints(5));
  const U16 r12 = u16RouteOf("TWELVE", vPoints(12));
  const double dOneNm = dConvertToInternal(1.0, D_DISTANCE, U_NAUT_MILES);
  vShow(m_u16Root, r5);
  vRun(T_NAV_GROUP_vRouteInfo);
  EXPECT_EQ(sLegs().u16Count, 5);
  EXPECT_EQ(sLegs().u16Shown, 4);
  for (U32 i = 0; i < 4; ++i) {
    EXPECT_NEAR(T_NAV_GROUP_rRouteInfo().adDistance[i], dOneNm, dOneNm * 1e-3) << "one minute of latitude";
    const double b = T_NAV_GROUP_rRouteInfo().adBearing[i];
    EXPECT_LT(std::min(b, 360.0 - b), 1e-3) << "due north";
  }
  EXPECT_EQ(Press("dddd"), "+++-");
  EXPECT_EQ(Press("x"), "+");
  EXPECT_EQ(T_NAV_GROUP_rState().s_pActivePopup, nullptr);
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_ITEM_LIST);

  vShow(m_u16Root, r12);
  vRun(T_NAV_GROUP_vRouteInfo);
  EXPECT_EQ(sLegs().u16Shown, 8);
  // Down to the eighth shown leg, then the window moves one leg at a time
  // until leg eleven is the last shown.
  EXPECT_EQ(Press("ddddddd"), "+++++++");
  EXPECT_EQ(sLegs().u16Highlight, 7);
  EXPECT_EQ(Press("ddd"), "+++");
  EXPECT_EQ(sLegs().u16First, 3);
  EXPECT_EQ(sLegs().u16First + sLegs().u16Shown, 11);
  EXPECT_EQ(Press("d"), "-");
  EXPECT_EQ(Press("lrz"), "---");
  EXPECT_EQ(Press("uuuuuuu"), "+++++++");
  EXPECT_EQ(sLegs().u16Highlight, 0);
  EXPECT_EQ(Press("uuu"), "+++");
  EXPECT_EQ(sLegs().u16First, 0);
  EXPECT_EQ(Press("u"), "-");
}

// A leg's values belong to its route: a route too short for a leg, a
// non-route item or a missing point shows nothing of the route before, and
// a garbled count is held to 50 points.
TEST_F(ManagerRoute, InformationNeverShowsAnotherRoutesLegs) {
  const std::vector<U16> v = vPoints(12);
  const U16 r12 = u16RouteOf("TWELVE", v);
  const U16 r1 = u16RouteOf("ONE", {v[0]});
  const U16 rGap = u16RouteOf("GAP", {v[0], 2990, v[2]});
  struct CASE {
    const char* pcWhat;
    U16 u16Item;
    U16 u16Count;
    U16 u16Shown;
    const char* pcDownUpDown;
  };
  const CASE aCases[] = {
      {"one point", r1, 1, 0, "---"},
      {"a waypoint", v[0], 0, 0, "---"},
      {"a missing point", rGap, 3, 2, "+++"},
  };
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, v[0]));
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    vShow(m_u16Root, r12);
    vRun(T_NAV_GROUP_vRouteInfo);
    ASSERT_EQ(sLegs().u16Shown, 8);
    vShow(m_u16Root, c.u16Item);
    vRun(T_NAV_GROUP_vRouteInfo);
    EXPECT_NE(T_NAV_GROUP_rState().s_pActivePopup, nullptr) << "the window opens in any case";
    EXPECT_EQ(sLegs().u16Count, c.u16Count);
    EXPECT_EQ(sLegs().u16Shown, c.u16Shown);
    for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) {
      EXPECT_EQ(T_NAV_GROUP_rRouteInfo().adDistance[i], 0.0) << i;
    }
    EXPECT_EQ(Press("dud"), c.pcDownUpDown);
  }
  // A count beyond the table is held to it.
  ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r12)));
  p->nCount = 0x3FFFFFFF;
  vShow(m_u16Root, r12);
  vRun(T_NAV_GROUP_vRouteInfo);
  EXPECT_EQ(sLegs().u16Count, NAV_ROUTE_POINTS);
}

TEST_F(ManagerRoute, MagneticBearingSubtractsTheVariation) {
  // A rhumb line 5 degrees east of north: 874.887 m east per 10,000 m north.
  const POINT a = ptAt(45.0, 10.0);
  std::vector<U16> v;
  for (POINT pt : {a, POINT{a.x + 875, a.y + 10000}}) {
    WAYPOINT w = NAVDB_sWaypoint("M", 0, 0);
    w.pt = pt;
    v.push_back(T_NAV_u16WaypointAdd(&w, FALSE, FALSE));
  }
  const U16 r = u16RouteOf("MAG", v);
  struct CASE {
    const char* pcWhat;
    bool bMagnetic;
    bool bVariation;
    double dBearing;
  };
  const CASE aCases[] = {
      {"true heading", false, true, 5.0},
      {"magnetic, variation 10", true, true, 355.0},
      {"magnetic without a variation", true, false, 5.0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    test_settings::Publish(KEY_SUHD, c.bMagnetic ? U_DEG_MAGNETIC : U_DEG_TRUE, D_UNITS);
    if (c.bVariation) {
      test_settings::PublishF(KEY_IMGV, 10.0f);
    } else {
      H_DATABASE_vDeleteEntry(KEY_IMGV);
    }
    vShow(m_u16Root, r);
    vRun(T_NAV_GROUP_vRouteInfo);
    EXPECT_NEAR(T_NAV_GROUP_rRouteInfo().adBearing[0], c.dBearing, 0.01);
  }
}

// ---- route edit and reorder ----

TEST_F(ManagerRoute, AddRemoveStartsRouteEditWithItsTexts) {
  const std::vector<U16> v = vPoints(3);
  const U16 r = u16RouteOf("BAY", v);
  vShow(m_u16Root, r);
  vRun(T_NAV_GROUP_vAddRemoveRoute);
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(Click(), "");
  EXPECT_EQ(s.s_GroupMgrMode, MODE_EDIT_ROUTE);
  EXPECT_EQ(s.s_u16CurrentEditGroupID, r);
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Save BAY");
  EXPECT_STREQ(s.s_strInstructionText, "Edit Route: BAY, then select Save");
  EXPECT_EQ(T_NAV_GROUP_u16RouteIndexBackupForEdit(), r);
  EXPECT_STREQ(T_NAV_GROUP_rRouteBackupForEdit().sName, "BAY");
}

TEST_F(ManagerRoute, ReorderSwapsNeighboursAndLeavingUndoesIt) {
  const std::vector<U16> v = vPoints(4);
  const U16 r = u16RouteOf("ORDER", v);
  const U16 rOne = u16RouteOf("SINGLE", {v[0]});
  const ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  // A route of one point: a good click, the mode unchanged.
  vShow(rOne);
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_BROWSE;
  vRun(T_NAV_GROUP_vRouteEditReorder);
  EXPECT_EQ(Click(), "+");
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);

  vShow(r);
  vRun(T_NAV_GROUP_vRouteEditReorder);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_REORDER_WAYPOINT_IN_ROUTE);
  EXPECT_STREQ(T_NAV_GROUP_rState().s_strInstructionText, "Up/Down to move waypoint, right arrow to place");
  struct CASE {
    S32 nIndex;
    BOOLEAN bUp;
    std::vector<int> vOrder;  // indexes into v after the move
  };
  const CASE aCases[] = {
      {0, TRUE, {0, 1, 2, 3}},   // up on the first: nothing swapped
      {1, TRUE, {1, 0, 2, 3}},
      {3, FALSE, {1, 0, 2, 3}},  // down on the last: nothing swapped
      {2, FALSE, {1, 0, 3, 2}},
      {9, TRUE, {1, 0, 3, 2}},   // beyond the route
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.nIndex);
    T_NAV_GROUP_rState().s_strHighSelectionBarText[0] = '\0';
    T_NAV_GROUP_vRouteEditChangeWaypointOrder(c.nIndex, c.bUp);
    std::vector<U16> vWant;
    for (int i : c.vOrder) vWant.push_back(v[i]);
    EXPECT_EQ(std::vector<U16>(p->anWaypoint, p->anWaypoint + 4), vWant);
    EXPECT_EQ(vList(), vWant) << "the list is rebuilt in any case";
    EXPECT_STREQ(T_NAV_GROUP_rState().s_strHighSelectionBarText, "Reverse");
  }
  // Leaving without placing: the route as it was.
  T_NAV_GROUP_vRouteEditRestore();
  EXPECT_EQ(std::vector<U16>(p->anWaypoint, p->anWaypoint + 4), v);
  EXPECT_EQ(vList(), v);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
}

TEST_F(ManagerRoute, ReorderAndEditRefuseARouteInUse) {
  const std::vector<U16> v = vPoints(3);
  const U16 r = u16RouteOf("BUSY", v);
  ROUTE* pCur = T_NAV_pGetCurrentRoute();
  pCur->nCount = 2;
  pCur->anWaypoint[1] = v[1];
  for (auto pf : {T_NAV_GROUP_vRouteEditReorder, T_NAV_GROUP_vAddRemoveRoute}) {
    T_NAV_ALARM_vReset();
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_BROWSE;
    if (pf == T_NAV_GROUP_vRouteEditReorder) {
      vShow(r);
    } else {
      vShow(m_u16Root, r);
    }
    vRun(pf);
    EXPECT_EQ(Click(), "-");
    EXPECT_EQ(T_NAV_pLastNote(), &NT::Data_In_Use_Cannot_Edit);
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
  }
}

}  // namespace
