// The autopilot link's Wakeline messages, posted by the link's senders and
// handled as the navigation task's loop does: a recording kept to 352
// points, a followed Wakeline with its origin waypoint (at its own origin or
// the boat; refused without a fix), reversal and end with the temporary
// origin deleted and a saved one kept, the synchronised recording, the
// new-heading menu, and messages that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nav/t_nav_overlay.h"
#include "nav/t_nav_phrases.h"
#include "pivora_fixture.h"

namespace {

using namespace nav_test;

class NavPivora : public PivoraFixture {
 protected:
  static const ST_NAV_WAKELINE_DATA& nav() { return *T_NAV_PIVORA_psNavWklnData(); }
  // A Wakeline of n points north-east of the boat, its box unset.
  WAKELINE wakeline(U32 n, POINT ptOrigin = {}) const {
    WAKELINE w{};
    w.tHeader.nCount = n;
    T_NAV_TWR_vCopyName(w.tHeader.sName, sizeof w.tHeader.sName, "WAKE");
    for (U32 i = 0; i < n; ++i) w.aTrackPoints[i] = POINT{m_ptBoat.x + 100 * static_cast<S32>(i), m_ptBoat.y + 50};
    w.tHeader.ptOriginPt = ptOrigin;
    return w;
  }
  static U32 u32Waypoints() {
    U32 n = 0;
    for (U16 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) n += bWaypointExists(i) ? 1 : 0;
    return n;
  }
};

TEST_F(NavPivora, RecordingKeeps352PointsAndGrowsItsBox) {
  // A point before any recording changes nothing.
  U_NAV_PIVORA_vWklnRecordPoint(m_ptBoat);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(nav().pWakeline, nullptr);
  U_NAV_PIVORA_vWklnRecordingStarted(m_ptBoat);
  EXPECT_EQ(vDeliver(), 1);
  for (S32 i = 1; i <= 352; ++i) {
    U_NAV_PIVORA_vWklnRecordPoint(POINT{m_ptBoat.x + i, m_ptBoat.y - (i % 7)});
    EXPECT_EQ(vDeliver(), 1);
  }
  const WAKELINE* p = nav().pWakeline;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(nav().eWklnType, WAKELINE_TYPE_RECORDING);
  EXPECT_EQ(nav().u32ClosestTP, 0xFFFFu);
  EXPECT_EQ(p->tHeader.nCount, 352u);
  EXPECT_EQ(p->aTrackPoints[351].x, m_ptBoat.x + 351) << "the 352nd point kept";
  EXPECT_EQ(p->tHeader.ptUpperRight.x, m_ptBoat.x + 351) << "the 353rd point not";
  EXPECT_EQ(p->tHeader.ptLowerLeft.y, m_ptBoat.y - 6);
  EXPECT_EQ(p->tHeader.ptUpperRight.y, m_ptBoat.y);
  EXPECT_EQ(p->tHeader.u32Color, 17u);
  EXPECT_EQ(p->tHeader.u32Style, 1u);
  EXPECT_EQ(p->tHeader.u32DateTime, CLOCK);
  U_NAV_PIVORA_vWklnRecordingEnded();
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(nav().pWakeline, nullptr);
}

TEST_F(NavPivora, FollowedWakelineGetsItsOriginWaypoint) {
  struct CASE {
    const char* pcName;
    bool bFix;
    bool bOwnOrigin;      // the Wakeline carries an origin point
    bool bSavedThere;     // a saved waypoint lies at the origin
    bool bHeld;
    U8 u8OriginStatus;    // of the origin waypoint
  };
  const CASE aCases[] = {
      {"origin at the boat", true, false, false, true, WAYPOINT_STATUS_TEMPORARY},
      {"no origin, no fix", false, false, false, false, 0},
      {"its own origin, no fix needed", false, true, false, true, WAYPOINT_STATUS_TEMPORARY},
      {"a saved waypoint at its origin", true, true, true, true, WAYPOINT_STATUS_SAVED},
  };
  for (const CASE& c : aCases) {
    T_NAV_PIVORA_vTestReset();
    T_NAV_TWR_vClearTables();
    (void)aTexts();
    if (c.bFix) {
      vFix(m_ptBoat);
    } else {
      H_DATABASE_vDeleteEntry(MAKE_FCID("ILAT"));
    }
    const POINT ptOrigin{m_ptBoat.x - 500, m_ptBoat.y - 500};
    U16 u16Saved = NAV_NO_ID;
    if (c.bSavedThere) u16Saved = u16Waypoint("HOME", ptOrigin);
    const WAKELINE w = wakeline(3, c.bOwnOrigin ? ptOrigin : POINT{});
    U_NAV_PIVORA_vWklnNavStarted(&w, TRUE, 2, WAKELINE_TYPE_REGULAR);
    EXPECT_EQ(vDeliver(), 1);
    EXPECT_EQ(nav().pWakeline != nullptr, c.bHeld) << c.pcName;
    if (!c.bHeld) {
      EXPECT_EQ(aTexts(), std::vector<std::string>{"GPS Fix required for this operation"}) << c.pcName;
      EXPECT_EQ(nav().u16wpt, 0xFFFF);
      continue;
    }
    const WAYPOINT* o = T_NAV_pGetWaypoint(nav().u16wpt);
    ASSERT_NE(o, nullptr) << c.pcName;
    EXPECT_EQ(o->u8Status, c.u8OriginStatus) << c.pcName;
    EXPECT_EQ(o->pt.x, c.bOwnOrigin ? ptOrigin.x : m_ptBoat.x) << c.pcName;
    if (c.bSavedThere) {
      EXPECT_EQ(nav().u16wpt, u16Saved);
    }
    EXPECT_TRUE(nav().bToStart);
    EXPECT_EQ(nav().u32ClosestTP, 2u);
    EXPECT_EQ(nav().pWakeline->tHeader.ptUpperRight.x, m_ptBoat.x + 200) << "the box computed";
    // The end: a temporary origin goes, a saved one stays.
    const U16 id = nav().u16wpt;
    U_NAV_PIVORA_vWklnNavEnded();
    EXPECT_EQ(vDeliver(), 1);
    EXPECT_EQ(nav().pWakeline, nullptr);
    EXPECT_EQ(bWaypointExists(id), c.bSavedThere) << c.pcName;
  }
}

TEST_F(NavPivora, ReversalMovesTheOriginToTheBoat) {
  U_NAV_PIVORA_vWklnNavReversed(FALSE, 1);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(u32Waypoints(), 0u) << "nothing held: ignored";
  const WAKELINE w = wakeline(4, POINT{m_ptBoat.x - 900, m_ptBoat.y});
  U_NAV_PIVORA_vWklnNavStarted(&w, TRUE, 0, WAKELINE_TYPE_REGULAR);
  EXPECT_EQ(vDeliver(), 1);
  U_NAV_PIVORA_vWklnNavReversed(FALSE, 3);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(T_NAV_nFindWaypointAtPosition(m_ptBoat.x - 900, m_ptBoat.y, FALSE), 0xFFFF) << "the old origin went";
  ASSERT_NE(nav().u16wpt, 0xFFFF);
  EXPECT_EQ(T_NAV_pGetWaypoint(nav().u16wpt)->pt.x, m_ptBoat.x);
  EXPECT_FALSE(nav().bToStart);
  EXPECT_EQ(nav().u32ClosestTP, 3u);
  EXPECT_EQ(u32Waypoints(), 1u);
}

// The origin made at the boat carries the water depth; a full store refuses.
TEST_F(NavPivora, OriginDepthAndAFullStore) {
  struct CASE {
    float fDepth;
    U16 u16Expected;
  };
  const CASE aCases[] = {{2.5f, 250}, {700.0f, 65535}, {-1.0f, 0}};
  for (const CASE& c : aCases) {
    T_NAV_PIVORA_vTestReset();
    T_NAV_TWR_vClearTables();
    test_settings::SetF(KEY_IDEP, c.fDepth);
    const WAKELINE w = wakeline(2);
    U_NAV_PIVORA_vWklnNavStarted(&w, TRUE, 0, WAKELINE_TYPE_REGULAR);
    EXPECT_EQ(vDeliver(), 1);
    ASSERT_NE(nav().u16wpt, 0xFFFF);
    EXPECT_EQ(T_NAV_pGetWaypoint(nav().u16wpt)->u16Depth, c.u16Expected) << c.fDepth;
  }
  T_NAV_PIVORA_vTestReset();
  T_NAV_TWR_vClearTables();
  WAYPOINT f{};
  f.u8Status = WAYPOINT_STATUS_SAVED;
  f.pt = POINT{m_ptBoat.x + 1, m_ptBoat.y};
  while (T_NAV_u16WaypointAdd(&f, TRUE, FALSE) != NAV_NO_ID) f.pt.x += 10;
  (void)aTexts();
  const WAKELINE w = wakeline(2);
  U_NAV_PIVORA_vWklnNavStarted(&w, TRUE, 0, WAKELINE_TYPE_REGULAR);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(nav().pWakeline, nullptr);
  EXPECT_EQ(nav().u16wpt, 0xFFFF);
  EXPECT_EQ(aTexts(), std::vector<std::string>{"No more waypoints can be saved. Out of waypoint memory."});
}

TEST_F(NavPivora, ContourAndSynchronisedWakelinesTakeTheirLook) {
  struct CASE {
    int nSub;
    WAKELINE_TYPE eType;
    U32 u32Colour;
    U32 u32Closest;
  };
  const CASE aCases[] = {
      {NAV_WKLN_NAV_STARTED, WAKELINE_TYPE_FTC, 19, 0xFFFF},
      {NAV_WKLN_NAV_STARTED, WAKELINE_TYPE_BACKTRACK, 10, 0xFFFF},
      {NAV_WKLN_RECORDING_SYNC, WAKELINE_TYPE_RECORDING, 17, 0xFFFF},
      {NAV_WKLN_RECORDING_SYNC, WAKELINE_TYPE_REGULAR, 17, 0xFFFF},
  };
  for (const CASE& c : aCases) {
    T_NAV_PIVORA_vTestReset();
    WAKELINE w = wakeline(2);
    w.tHeader.u32Color = 10;
    if (c.nSub == NAV_WKLN_NAV_STARTED) {
      U_NAV_PIVORA_vWklnNavStarted(&w, FALSE, 5, c.eType);
    } else {
      U_NAV_PIVORA_vWklnRecordingSync(&w, c.eType);
    }
    EXPECT_EQ(vDeliver(), 1);
    ASSERT_NE(nav().pWakeline, nullptr);
    EXPECT_EQ(nav().eWklnType, c.eType);
    EXPECT_EQ(nav().pWakeline->tHeader.u32Color, c.u32Colour) << c.nSub << " " << c.eType;
    EXPECT_EQ(nav().u16wpt, 0xFFFF) << "only a regular Wakeline gets an origin";
    EXPECT_EQ(nav().u32ClosestTP, c.u32Closest);
    EXPECT_EQ(nav().pWakeline->tHeader.ptLowerLeft.x, m_ptBoat.x);
  }
  EXPECT_EQ(T_NAV_PIVORA_vGetRecordedWkln(), nav().pWakeline);
}

TEST_F(NavPivora, NewHeadingMenuSendsTheHeading) {
  test_settings::SetF(KEY_IBRG, 123.9f);
  m_capture.vForget();
  U_NAV_PIVORA_vDisplayAutopilotAdjustMenu();
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(test_settings::Get(KEY_KVAO), 123u);
  EXPECT_TRUE(T_NAV_bDisplayAPNewHeadingLine());
  const auto v = m_capture.aDrain();
  const auto items = aFind(v, CMD_ID_REGISTER_FLOATING_MENU_ITEM, "Adjust Direction");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].sTab, "Navigate Wakeline");
  EXPECT_EQ(aFind(v, CMD_ID_ACTIVATE_FLOATING_MENU, "Navigate Wakeline").size(), 1u);
  test_settings::Set(KEY_KVAO, 140);
  T_NAV_PIVORA_vOnSetNewAPHeading();
  EXPECT_EQ(sArgs("U_PIVORA_vAdjustAutoPilot"), "140");
  EXPECT_FALSE(T_NAV_bDisplayAPNewHeadingLine());
  T_NAV_vSetDisplayAPNewHeadingLine(TRUE);
  T_NAV_PIVORA_vOnNewAPHeadingMenuExit();
  EXPECT_FALSE(T_NAV_bDisplayAPNewHeadingLine());
}

TEST_F(NavPivora, MessagesThatDoNotFitChangeNothing) {
  // A started message without a block, unknown
  // commands and sub-commands: nothing held, nothing shown.
  vCommand(NAV_PIVORA_CMD_WAKELINE, NAV_WKLN_NAV_STARTED);
  vCommand(NAV_PIVORA_CMD_WAKELINE, 42, H_MEMORY_pvMalloc(sizeof(POINT)));
  vCommand(7, 0, H_MEMORY_pvMalloc(16));
  vCommand(NAV_PIVORA_CMD_NEW_HEADING, 1);
  EXPECT_EQ(nav().pWakeline, nullptr);
  EXPECT_TRUE(aTexts().empty());
  EXPECT_FALSE(T_NAV_bDisplayAPNewHeadingLine());
  // A started block whose record is not a whole Wakeline is dropped.
  auto* pStart = static_cast<WKLN_NAV_START_MSG*>(H_MEMORY_pvMalloc(sizeof(WKLN_NAV_START_MSG)));
  *pStart = WKLN_NAV_START_MSG{static_cast<WAKELINE*>(H_MEMORY_pvMalloc(8)), TRUE, 0, WAKELINE_TYPE_FTC};
  vCommand(NAV_PIVORA_CMD_WAKELINE, NAV_WKLN_NAV_STARTED, pStart);
  EXPECT_EQ(nav().pWakeline, nullptr);
}

}  // namespace
