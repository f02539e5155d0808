// The AIS menu: what it registers once an AIS receiver has been heard (read
// back from the menu task's mailbox), what its two actions open and which
// click they sound, and the bearing to a waypoint of the current route
// against GeographicLib's RhumbSolve.
#include <cstdio>

#include "../instruments/ais/ais_encoder.h"
#include "chart/t_chart_infotask.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_ais_menu.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_edit.h"
#include "nav_fixture.h"
#include "oracle_tool.h"
#include "radar/t_radar_view_int.h"
#include "runtime/l_mutex.h"

namespace {

using namespace nav_test;

class AisMenu : public NavFixture {};

TEST_F(AisMenu, RegistersItsItemsInTheAccessoriesTabAndTellsTheRadarAndTheChartInfo) {
  EXPECT_FALSE(T_NAV_bAISMenusRegistered());
  T_NAV_vSetupAISMenuItems();
  const std::vector<REQUEST> v = m_capture.aDrain();
  const auto main = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "AIS");
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].sTab, "Accessories");
  EXPECT_EQ(main[0].nPriority, 625);
  EXPECT_EQ(main[0].eControl, M_SUB_MENU);
  EXPECT_EQ(main[0].eLevel, M_BASIC);

  struct ITEM {
    const char* pcName;
    S32 nPriority;
    MENU_CONTROL eControl;
    FOURCHARID key;  // 0 for an action
    std::vector<std::string> aChoices;
  };
  const ITEM aItems[] = {
      {"Tracking Target", 626, M_SELECTION_BOX, MAKE_FCID("SAIS"), {"Off", "On"}},
      {"CPA Limits", 627, M_ACTION, 0, {}},
      {"Target List", 628, M_ACTION, 0, {}},
      {"Target Course Line", 629, M_SLIDER, MAKE_FCID("STCL"), {}},
      {"MMSI Label", 630, M_SELECTION_BOX, MAKE_FCID("SLBL"), {"Hidden", "Visible"}},
  };
  for (const ITEM& it : aItems) {
    SCOPED_TRACE(it.pcName);
    const auto r = aFind(v, CMD_ID_REGISTER_MENU_ITEM, it.pcName);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sTab, "AIS") << "in the sub-menu";
    EXPECT_EQ(r[0].nPriority, it.nPriority);
    EXPECT_EQ(r[0].eControl, it.eControl);
    EXPECT_EQ(r[0].eLevel, M_BASIC);
    EXPECT_EQ(r[0].key, it.key);
    if (!it.aChoices.empty()) {
      EXPECT_EQ(r[0].aChoices, it.aChoices);
      EXPECT_EQ(r[0].aValues, (std::vector<U32>{0, 1}));
    }
    if (it.eControl == M_ACTION) {
      EXPECT_FALSE(r[0].bConfirm);
    }
  }
  // The course line: "Off" up to an hour in steps of ten seconds.
  const auto slider = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Target Course Line");
  ASSERT_EQ(slider.size(), 1u);
  ASSERT_NE(slider[0].pLimits, nullptr);
  EXPECT_EQ(slider[0].pLimits[0].Units, U_NONE);
  EXPECT_EQ(slider[0].pLimits[0].fMinimum, 0.0f);
  EXPECT_EQ(slider[0].pLimits[0].fMaximum, 3600.0f);
  EXPECT_EQ(slider[0].pLimits[0].fIncrement, 10.0f);
  EXPECT_EQ(slider[0].sLeftText, "Off");

  EXPECT_TRUE(T_NAV_bAISMenusRegistered());
  EXPECT_TRUE(g_sRadarView.bAisConnected);
  // The chart info menu gains its nearest-vessel entry.
  const auto vessel = aFind(v, CMD_ID_REGISTER_MENU_ITEM, "Nearest Target Vessel");
  ASSERT_EQ(vessel.size(), 1u);
  EXPECT_EQ(vessel[0].nPriority, MENU_NEAREST_VESSEL);
  EXPECT_EQ(vessel[0].eControl, M_ACTION);
}

TEST_F(AisMenu, TargetListOpensOnlyWithTargetsShownAndCpaLimitsAlways) {
  struct CASE {
    BOOLEAN bShown;
    bool bTargets;
    SEMA eClick;
  };
  for (const CASE& c : {CASE{FALSE, true, SEMA_KEYCLICK_BAD}, CASE{TRUE, false, SEMA_KEYCLICK_BAD},
                        CASE{TRUE, true, SEMA_KEYCLICK_GOOD}}) {
    SCOPED_TRACE(testing::Message() << "SAIS " << c.bShown << ", targets " << c.bTargets);
    T_NMEA_vInitAisPool();
    (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SAIS"), c.bShown, P_NORMAL, D_UNKNOWN, nullptr,
                                              DB_NEVER_TIMES_OUT);
    if (c.bTargets) {
      const L_MUTEX_GUARD lock(RES_AIS_DATA);
      std::string s = ais_encoder::PositionReport(211000005u, 41.0, 9.0, 5.0, 90.0);
      ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, CLOCK), AIS_SUCCESS);
    }
    (void)bClicked(SEMA_KEYCLICK_GOOD);
    (void)bClicked(SEMA_KEYCLICK_BAD);
    T_NAV_vAisTargetList();
    EXPECT_TRUE(bClicked(c.eClick));
    EXPECT_FALSE(bClicked(c.eClick == SEMA_KEYCLICK_GOOD ? SEMA_KEYCLICK_BAD : SEMA_KEYCLICK_GOOD));
    EXPECT_EQ(T_NAV_EDIT_eState(), c.eClick == SEMA_KEYCLICK_GOOD ? NAV_AIS_LIST : NAV_EDIT_NONE);
    T_NAV_EDIT_vTestReset();
  }
  T_NMEA_vInitAisPool();
  T_NAV_vAisCPALimit();
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_AIS_CPA_LIMIT) << "the limits screen is open";
  T_NAV_EDIT_vTestReset();
}

TEST_F(AisMenu, TargetBearingLeadsFromTheFixToTheRoutesWaypoint) {
  ORACLE_REQUIRE("RhumbSolve");
  EXPECT_EQ(T_NAV_vGetTargetBearing(1), 0.0f) << "no route, no fix";
  const POINT ptBoat = ptDeg(45.0, -93.0), ptWaypoint = ptDeg(45.2, -92.7);
  vFix(ptBoat);
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(u16Waypoint("EAST", ptWaypoint)));
  EXPECT_EQ(T_NAV_vGetTargetBearing(2), 0.0f) << "beyond the route";
  const auto out = oracle::Run("RhumbSolve -i -e 6378388 1/297", {"45 -93 45.2 -92.7"});
  ASSERT_EQ(out.size(), 1u);
  const double dOracle = oracle::Numbers(out[0]).at(0);
  EXPECT_NEAR(T_NAV_vGetTargetBearing(1), dOracle, 0.05);
  // Without a valid fix there is no bearing.
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILAT"), ptBoat.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, 4);
  H_DATABASE_vTestAdvanceClock(5);
  EXPECT_EQ(T_NAV_vGetTargetBearing(1), 0.0f);
}

}  // namespace
