// The cursor: placing it, its bearing and distance, the lake list, the map
// offset across the 180 degree meridian, INFO, and the depth it records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/t_chart_task.h"
#include "nav/t_nav_ais_menu.h"
#include "chart/t_chart_infotask.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_cursor.h"
#include "navscreens/t_nav_group_track.h"
#include "chart/t_chart_image.h"
#include "chartlib/nv_conv.h"
#include "lake_slots.h"
#include "navscreens/t_nav_edit_pick.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_standin_log.h"
#include "nav_fixture.h"
#include "navdb/t_nav_twr.h"

namespace {

using namespace nav_test;

class NavCursor : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    vFix(ptBoat);
    test_settings::SetF(KEY_IHDG, 33.0f);
    (void)bClicked(SEMA_KEYCLICK_GOOD);
    (void)bClicked(SEMA_KEYCLICK_BAD);
  }
  const POINT ptBoat = ptDeg(45.0, 10.0);
};

TEST_F(NavCursor, PlacingSetsEveryKey) {
  test_settings::SetF(KEY_IHDC, 41.0f);
  const POINT pt{ptBoat.x + 1000, ptBoat.y + 1000};
  T_NAV_vMoveCursorToWaypoint(pt);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(test_settings::Get(KEY_ICAC), 1u);
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), pt.y);
  EXPECT_EQ(test_settings::GetS(KEY_ICLN), pt.x);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICHD), 41.0f) << "the compass heading wins";
  POSITION deg{};
  ASSERT_EQ(nv_MeterToDegr(&pt, &deg), NV_OK);
  EXPECT_NEAR(test_settings::GetF(KEY_ICTD), deg.lat, 1e-5);
  EXPECT_NEAR(test_settings::GetF(KEY_ICND), deg.lon, 1e-5);
  EXPECT_NEAR(test_settings::GetF(KEY_ICBH), 45.0f, 0.3f);
  EXPECT_NEAR(test_settings::GetF(KEY_ICBD), T_NAV_fDistanceBetweenPoints(&ptBoat, &pt), 1e-3);
  const auto req = m_capture.aDrain();
  ASSERT_EQ(req.size(), 1u) << "EXIT registered once";
  EXPECT_EQ(req[0].eCmd, CMD_ID_REGISTER_FOR_KEYS);
  EXPECT_EQ(req[0].u32Keys, KEYMASK_EXIT);
  EXPECT_EQ(req[0].eUsage, REGISTER_VIEW);
  // A second placing keeps the registration; the cursor on the boat.
  T_NAV_vMoveCursorToWaypoint(ptBoat);
  EXPECT_TRUE(m_capture.aDrain().empty());
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICBH), 0.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICBD), 0.0f);
  // In another datum the degrees move; the Mercator position does not.
  test_settings::Set(KEY_SDTM, 2);  // European 1950
  T_NAV_vMoveCursorToWaypoint(pt);
  EXPECT_GT(std::fabs(test_settings::GetF(KEY_ICTD) - deg.lat), 1e-5);
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), pt.y);
  // Inactive: EXIT goes, the cursor's items clear, the position stays.
  test_settings::Set(KEY_ICWP, 7);
  T_NAV_vMakeCursorInactive();
  EXPECT_EQ(test_settings::Get(KEY_ICAC), 0u);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), 0xFFFFu);
  EXPECT_EQ(test_settings::Get(KEY_ICIT), 0xFFFFu);
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), pt.y);
  EXPECT_EQ(nLayers(m_capture.aDrain(), CMD_ID_UNREGISTER_FOR_KEYS, NO_VIEW_PRIORITY), 1u);
}

TEST_F(NavCursor, NoFixOrHeadingChangesNothing) {
  H_DATABASE_vDeleteEntry(MAKE_FCID("IHDG"));
  T_NAV_vMoveCursorToWaypoint(POINT{1, 2});
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(test_settings::Has(KEY_ICAC));
  EXPECT_FALSE(test_settings::Has(KEY_ICLT));
  // A route point is not a place for the cursor.
  ST_POINT_TYPE_INDEX sel{};
  sel.nType = 2;
  T_NAV_vCursorToTWRPoint(&sel);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(test_settings::Has(KEY_ICLT));
}

TEST_F(NavCursor, ToWaypointAndWakeline) {
  const U16 w = u16Waypoint("W", POINT{ptBoat.x + 77, ptBoat.y});
  T_NAV_vCursorToWaypoint(w);
  EXPECT_EQ(test_settings::GetS(KEY_ICLN), ptBoat.x + 77);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), w);
  WAKELINE* pWk = T_NAV_pGetWakeline(3);
  pWk->tHeader.nCount = 2;
  pWk->aTrackPoints[0] = POINT{ptBoat.x - 50, ptBoat.y + 60};
  ST_POINT_TYPE_INDEX sel{};
  sel.nType = 1;
  sel.nIndex = 3;
  T_NAV_vCursorToTWRPoint(&sel);
  EXPECT_EQ(test_settings::GetS(KEY_ICLN), ptBoat.x - 50);
  EXPECT_EQ(test_settings::Get(KEY_ICIT), 3u);
}

// From the menu's action to the cursor: the cursor-to-waypoint picker opens
// on its sort row, the keys go through the navigation task's key handler,
// and the chosen waypoint is where the cursor lands.
TEST_F(NavCursor, KeysChooseAWaypointFromTheCursorToWaypointPicker) {
  const U16 a = u16Waypoint("Alpha", POINT{ptBoat.x + 300, ptBoat.y - 200});
  const U16 b = u16Waypoint("Bravo", POINT{ptBoat.x - 900, ptBoat.y + 400});
  ASSERT_NE(a, b);
  T_NAV_vSelectWaypointToCursorTo();
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_WAYPOINT);
  for (CURSOR_POSITION e : {CURSOR_SOUTH, CURSOR_SOUTH, CURSOR_EAST}) {
    MSG_KEY_CHANGE m{};
    m.key = KEYMASK_CURSOR;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = e;
    T_NAV_vHandleKeys(&m);
  }
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "the picker closed";
  EXPECT_EQ(test_settings::GetS(KEY_ICLN), ptBoat.x - 900) << "Bravo, the second by name";
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), ptBoat.y + 400);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), b);
  EXPECT_EQ(test_settings::Get(KEY_ICAC), 1u);
}

TEST_F(NavCursor, LakeListHonoursTheMapOffset) {
  // The third lake of the card lies 5 km east and 4 km south of the boat.
  POSITION deg{};
  const POINT ptNear{ptBoat.x + 5000, ptBoat.y - 4000};
  ASSERT_EQ(nv_MeterToDegr(&ptNear, &deg), NV_OK);
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(0, "",
                   {{"Alpha", "Polk", 45.0, -93.0, 800, 600, 10, "X"},
                    {"Beta", "Rice", 45.1, -93.1, 800, 600, 10, "X"},
                    {"Gamma", "Rice", deg.lat, deg.lon, 8000, 2000, 1234, "QM12"}});
  T_CHART_vResetChartMemory();
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 3);
  const POSITION lake{U_CHART_GENERIC_fLakeListGetLatitude(2), U_CHART_GENERIC_fLakeListGetLongitude(2)};
  POINT ptLake{};
  ASSERT_EQ(nv_DegrToMeter(&lake, &ptLake), NV_OK);
  EXPECT_NEAR(ptLake.x, ptNear.x, 2);
  EXPECT_NEAR(ptLake.y, ptNear.y, 2);
  test_settings::SetS(KEY_SCON, 30);
  test_settings::SetS(KEY_SCOT, -20);
  T_NAV_vCursorToLakeList(2);
  U_CHART_GENERIC_vChartCardClose();
  EXPECT_EQ(test_settings::GetS(KEY_ICLN), ptLake.x - 30);
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), ptLake.y + 20);
  EXPECT_EQ(test_settings::GetS(KEY_SNCS), 16) << "the scale that shows the whole lake";
  EXPECT_EQ(nCount(m_capture.aDrain(), CMD_ID_CLEAR_MENU, ""), 1u) << "the menus close first";
}

TEST_F(NavCursor, MapOffsetTable) {
  struct CASE {
    const char* pcName;
    POINT ptBoat;
    POINT ptCursor;
    bool bActive;
    bool bFix;
    S32 s32North, s32East;  // expected
    const char* pcText;     // note or error, or null
  };
  const POINT b = ptBoat;
  const CASE aCases[] = {
      {"cursor 50 m north", b, {b.x, b.y + 50}, true, true, 50, 0, nullptr},
      {"across the seam", {NAV_MERCATOR_HALF - 40, b.y}, {-NAV_MERCATOR_HALF + 60, b.y}, true, true, 0, 100, nullptr},
      {"cursor not active", b, {b.x, b.y + 50}, false, true, 0, 0,
       "Exit menu mode and move the cursor to the position on the chart where you are currently located, then select "
       "\"Set Map Offset\" again."},
      {"no fix", b, {b.x, b.y + 50}, true, false, 0, 0, "GPS Fix required for this operation"},
  };
  for (const CASE& c : aCases) {
    test_settings::SetS(KEY_SCOT, 0);
    test_settings::SetS(KEY_SCON, 0);
    vFix(c.ptBoat);
    test_settings::SetS(KEY_ICLT, c.ptCursor.y);
    test_settings::SetS(KEY_ICLN, c.ptCursor.x);
    test_settings::Set(KEY_ICAC, c.bActive ? TRUE : FALSE);
    if (!c.bFix) (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILAT"), c.ptBoat.y, P_NORMAL, D_UNKNOWN, nullptr, 1);
    if (!c.bFix) H_DATABASE_vTestAdvanceClock(3);
    (void)aTexts();
    m_capture.vForget();
    T_NAV_vSetMapOffset();
    EXPECT_EQ(test_settings::GetS(KEY_SCOT), c.s32North) << c.pcName;
    EXPECT_EQ(test_settings::GetS(KEY_SCON), c.s32East) << c.pcName;
    const auto texts = aTexts();
    if (c.pcText != nullptr) {
      ASSERT_EQ(texts.size(), 1u) << c.pcName;
      EXPECT_EQ(texts[0], c.pcText) << c.pcName;
      EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD)) << c.pcName;
      continue;
    }
    EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD)) << c.pcName;
    EXPECT_EQ(test_settings::Get(KEY_ICAC), 0u) << c.pcName;
    const auto req = m_capture.aDrain();
    EXPECT_EQ(nCount(req, CMD_ID_REGISTER_MENU_ITEM, "Clear Map Offset"), 1u) << c.pcName;
    EXPECT_EQ(nCount(req, CMD_ID_UNREGISTER_MENU_ITEM, "Set Map Offset"), 1u) << c.pcName;
    EXPECT_TRUE(s_stateMain.bInvalidateSavedBitmap.exchange(FALSE)) << "every chart rendered again";
  }
  // Clearing brings "Set Map Offset" back.
  m_capture.vForget();
  T_NAV_vClearMapOffset();
  EXPECT_EQ(test_settings::GetS(KEY_SCOT), 0);
  const auto req = m_capture.aDrain();
  const auto set = aFind(req, CMD_ID_REGISTER_MENU_ITEM, "Set Map Offset");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].sTab, "Chart");
  EXPECT_TRUE(set[0].bConfirm);
  EXPECT_EQ(set[0].eLevel, M_ADVANCED);
}

TEST_F(NavCursor, InfoKeyTable) {
  struct CASE {
    const char* pcName;
    bool bActive;
    bool bFix;
    bool bAis;
    bool bWakeline;
    SEMA eClick;
    bool bInfoRequest;     // the chart info page opened and asked to be filled
    size_t nMenuItems;     // info menu items opened, 0 none
  };
  const CASE aCases[] = {
      {"no cursor, no fix", false, false, false, false, SEMA_KEYCLICK_BAD, false, 0},
      {"no cursor", false, true, false, false, SEMA_KEYCLICK_GOOD, false, 3},
      {"no cursor, AIS heard", false, true, true, false, SEMA_KEYCLICK_GOOD, false, 4},
      {"cursor on open water", true, true, false, false, SEMA_KEYCLICK_GOOD, true, 0},
      {"cursor on a Wakeline", true, true, false, true, SEMA_KEYCLICK_GOOD, false, 0},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    CAPTURE::vInstall();
    test_settings::Set(KEY_TALR, MB_ALARM);
    if (c.bFix) vFix(ptBoat);
    if (c.bAis) T_NAV_vSetupAISMenuItems();
    if (c.bActive) {
      test_settings::Set(KEY_ICAC, TRUE);
      test_settings::SetS(KEY_ICLT, ptBoat.y);
      test_settings::SetS(KEY_ICLN, ptBoat.x);
      test_settings::SetF(KEY_ICTD, 45.0f);
      test_settings::SetF(KEY_ICND, 10.0f);
    }
    if (c.bWakeline) test_settings::Set(KEY_ICIT, 4);
    T_NAV_STANDIN_vReset();
    m_capture.vForget();
    T_NAV_vHandleInfo();
    EXPECT_TRUE(bClicked(c.eClick)) << c.pcName;
    // Away from ports and photos the cursor's point goes to the chart info
    // task to fill the page.
    EXPECT_EQ(T_NAV_INFO_bIsActive() != FALSE, c.bInfoRequest) << c.pcName;
    size_t nRequests = 0;
    while (auto* p = static_cast<MSG_CHART_INFO_REQUEST*>(L_MBOX_Receive(M_CHART_INFO))) {
      if (p->header.Cmd == CMD_ID_CHART_INFO_REQUEST && p->request_type == INFO_REQUEST_INFO && p->ptMM.x == ptBoat.x &&
          p->ptMM.y == ptBoat.y && p->pos.lat == 45.0) {
        ++nRequests;
      }
      H_MEMORY_vDumpMail(&p->header.msghdr);
    }
    EXPECT_EQ(nRequests, c.bInfoRequest ? 1u : 0u) << c.pcName;
    T_NAV_INFO_vReset(0);
    // The Wakeline's information opens on its own over the chart.
    const POPUP_WINDOW* pPopup = T_NAV_GROUP_rState().s_pActivePopup;
    const bool bInfo = pPopup != nullptr && pPopup->bActive && pPopup->pKeyHandleFunc == T_NAV_GROUP_vWakelineInfoHandleKeys;
    EXPECT_EQ(bInfo, c.bWakeline) << c.pcName;
    if (bInfo) {
      EXPECT_EQ(reinterpret_cast<const POPUP_EDIT_WINDOW*>(pPopup)->u32Index, 4u);
      EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_WAKELINE_SETTINGS);
      T_NAV_GROUP_vExitDialog(T_NAV_GROUP_rState().s_pActivePopup);
      T_NAV_GROUP_vTestReset();
    }
    const auto menus = aFind(m_capture.aDrain(), CMD_ID_ACTIVATE_INFO_MENU, "Chart Info");
    if (c.nMenuItems == 0) {
      EXPECT_TRUE(menus.empty()) << c.pcName;
    } else {
      ASSERT_EQ(menus.size(), 1u) << c.pcName;
      EXPECT_EQ(menus[0].aChoices.size(), c.nMenuItems) << c.pcName;
    }
    if (!c.bFix) {
      EXPECT_EQ(aTexts(), std::vector<std::string>{"GPS Fix required for this operation"});
    }
  }
}

TEST_F(NavCursor, WakelineSearchBoxAndDepth) {
  // Ten pixels at the pane's scale, at least 5 m; none in the bird's-eye view.
  test_settings::SetS(KEY_ICLT, ptBoat.y);
  test_settings::SetS(KEY_ICLN, ptBoat.x);
  // A shown Wakeline whose nearest point lies 8 m east of the cursor.
  WAKELINE* pWakeline = T_NAV_pGetWakeline(3);
  pWakeline->tHeader.nCount = 2;
  pWakeline->tHeader.u32DateTime = 1;
  pWakeline->tHeader.u32Visible = 1;
  pWakeline->tHeader.u32DisplayedOnChart = 1;
  pWakeline->aTrackPoints[0] = POINT{ptBoat.x + 8, ptBoat.y};
  pWakeline->aTrackPoints[1] = POINT{ptBoat.x + 400, ptBoat.y};
  test_settings::Set(KEY_ICPM, 1u << 20);  // a pixel per metre: a box of 10 m
  EXPECT_EQ(T_NAV_nNearByCursorWakeline(), 3u);
  test_settings::Set(KEY_ICPM, 1u << 24);  // the smallest box, 5 m
  EXPECT_EQ(T_NAV_nNearByCursorWakeline(), 0xFFFFu);
  test_settings::SetS(KEY_CVEW, BIRDS_EYE_VIEW_PRIORITY);
  EXPECT_EQ(T_NAV_nNearByCursorWakeline(), 0xFFFFu);
  // The depth stored with track points and marks, in hundredths.
  struct DEPTH {
    float f;
    U16 u16;
  };
  for (const DEPTH d : {DEPTH{3.456f, 346}, DEPTH{700.0f, 65535}, DEPTH{0.0f, 0}}) {
    test_settings::SetF(KEY_IDEP, d.f);
    EXPECT_EQ(T_NAV_u16GetDepth(), d.u16) << d.f;
  }
  H_DATABASE_vDeleteEntry(MAKE_FCID("IDEP"));
  EXPECT_EQ(T_NAV_u16GetDepth(), 0u);
}

}  // namespace
