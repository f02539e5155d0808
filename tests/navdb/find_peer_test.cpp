// Item equality and lookup (by hash, in data spaces, among a group's
// members), local copies of peer waypoints, the position queries, and the
// peer units' tables with the changes told to them.
#include <cmath>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "group_fixture.h"
#include "../instruments/ais/ais_encoder.h"
#include "instruments/ais/t_nmea_ais.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_twr_find.h"
#include "runtime/l_mutex.h"
#include "chartlib/nv_conv.h"
#include <functional>

namespace {

using NavFind = NavGroupTest;

TEST_F(NavFind, FindsByHashAndLocalCopies) {
  const U16 own = u16Waypoint("OWN");
  WAYPOINT probe = *T_NAV_pGetWaypoint(own);
  EXPECT_EQ(T_NAV_TWR_u16FindWaypoint(&probe), own);
  probe.u8Status = WAYPOINT_STATUS_TEMPORARY;  // equal in all fields but the status
  EXPECT_EQ(T_NAV_TWR_u16FindWaypoint(&probe), NAV_NO_ID);
  probe.u8Status = WAYPOINT_STATUS_SAVED;
  probe.u16Depth = 1;
  EXPECT_EQ(T_NAV_TWR_u16FindWaypoint(&probe), NAV_NO_ID);

  WAYPOINT peerSame = *T_NAV_pGetWaypoint(own), peerNew = NAVDB_sWaypoint("NEW", 5, 5);
  ASSERT_EQ(T_NAV_TWR_nAddNetworkWaypoint(9, &peerSame, 1), 0x1009);
  ASSERT_EQ(T_NAV_TWR_nAddNetworkWaypoint(10, &peerNew, 1), 0x100A);
  const S16 s16Used = T_NAV_TWR_sGetWaypointCounts().nUsed;
  EXPECT_EQ(T_NAV_TWR_u16CopyLocal(0x1009), own) << "an equal own waypoint, no copy";
  EXPECT_EQ(T_NAV_TWR_u16CopyLocal(own), own);
  EXPECT_EQ(T_NAV_TWR_sGetWaypointCounts().nUsed, s16Used);
  const U16 copy = T_NAV_TWR_u16CopyLocal(0x100A);
  EXPECT_EQ(T_NAV_pGetWaypoint(copy)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_EQ(T_NAV_TWR_u16MakeLocal(0x100A), copy) << "the saved copy is equal now";
  WAYPOINT peerOther = NAVDB_sWaypoint("OTHER", 6, 6);
  ASSERT_EQ(T_NAV_TWR_nAddNetworkWaypoint(11, &peerOther, 1), 0x100B);
  const U16 temp = T_NAV_TWR_u16MakeLocal(0x100B);
  EXPECT_EQ(T_NAV_pGetWaypoint(temp)->u8Status, WAYPOINT_STATUS_TEMPORARY);
  const U16 temp2 = T_NAV_TWR_u16MakeLocal(0x100B);
  EXPECT_NE(temp2, temp) << "a temporary copy is not found by hash: each call makes another";
  EXPECT_EQ(T_NAV_pGetWaypoint(temp2)->u8Status, WAYPOINT_STATUS_TEMPORARY);
  EXPECT_EQ(T_NAV_TWR_u16CopyLocal(0x100C), NAV_NO_ID) << "a free peer slot";

  // Routes by hash and rule; Wakelines by rule.
  const U16 r = u16Route("R", {own, copy});
  ROUTE rProbe = *T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  EXPECT_EQ(T_NAV_u16FindRoute(&rProbe), T_NAV_TWR_u32RouteIndex(r));
  rProbe.bHide = 1;
  EXPECT_EQ(T_NAV_TWR_u16FindRoute(&rProbe), T_NAV_TWR_u32RouteIndex(r)) << "the hide bit is not compared";
  rProbe.bRtNotShared = 1;
  EXPECT_EQ(T_NAV_TWR_u16FindRoute(&rProbe), NAV_NO_ID);
  EXPECT_EQ(T_NAV_u16FindRouteEx(T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r))), nullptr),
            T_NAV_TWR_u32RouteIndex(r));
}

TEST_F(NavFind, FindsInADataSpace) {
  static WAYPOINT aSpace[NAV_WAYPOINT_SLOTS];
  std::memset(static_cast<void*>(aSpace), 0, sizeof aSpace);
  NAV_DATA_SPACE space{aSpace, nullptr, nullptr, nullptr, 0, 10, 0, 0};
  const U16 a = u16Waypoint("A"), b = u16Waypoint("B");
  aSpace[3] = *T_NAV_pGetWaypoint(a);
  aSpace[4] = *T_NAV_pGetWaypoint(b);
  aSpace[5] = *T_NAV_pGetWaypoint(b);
  aSpace[5].u8Status = WAYPOINT_STATUS_TEMPORARY;
  aSpace[6].u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  EXPECT_EQ(T_NAV_TWR_u16FindWaypointEX(&space, T_NAV_pGetWaypoint(b)), 4);
  EXPECT_EQ(T_NAV_TWR_u16FindWaypointEX(nullptr, T_NAV_pGetWaypoint(b)), b);
  EXPECT_NE(T_NAV_pGetGroupSlotEX(&space, 0xC006), nullptr);
  EXPECT_EQ(T_NAV_pGetGroupSlotEX(&space, 0xC004), nullptr) << "a waypoint";
  EXPECT_EQ(T_NAV_pGetGroupSlotEX(&space, 0xC00B), nullptr) << "beyond the space's count";
  // A route of the unit equal to a space route whose points index the space.
  const U16 r = u16Route("R", {a, b});
  ROUTE spaceRoute = *T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  spaceRoute.anWaypoint[0] = 3;
  spaceRoute.anWaypoint[1] = 4;
  EXPECT_EQ(T_NAV_u16FindRouteEx(&spaceRoute, &space), T_NAV_TWR_u32RouteIndex(r));
  spaceRoute.anWaypoint[1] = 5;  // another status: not the same 28 bytes
  EXPECT_EQ(T_NAV_u16FindRouteEx(&spaceRoute, &space), NAV_NO_ID);
  spaceRoute.anWaypoint[1] = NAV_NO_ID;
  EXPECT_EQ(T_NAV_u16FindRouteEx(&spaceRoute, &space), NAV_NO_ID);
}

TEST_F(NavFind, SearchesAmongAGroupsDirectMembers) {
  const U16 g = u16Group("G", m_u16Root), sub = u16Group("SUB", g);
  const U16 w = u16Waypoint("W"), x = u16Waypoint("X");
  const U16 r = u16Route("R", {w}), r2 = u16Route("R2", {x});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, r));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(sub, r2));
  WAKELINE k{};
  k.tHeader.nCount = 2;
  k.tHeader.u32DateTime = 3;
  std::strcpy(k.tHeader.sName, "K");
  const U16 kl = T_NAV_TWR_u16MakeWakelineId(T_NAV_u16WakelineAdd(&k));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, kl));
  const U16 kl2 = T_NAV_TWR_u16MakeWakelineId(T_NAV_u16WakelineAdd(&k));  // an equal Wakeline
  EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetGroup(g, kl2));
  EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetGroup(sub, kl2));
  EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, T_NAV_pGetWaypoint(w), g), w);
  EXPECT_EQ(T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, NAVDB_pHeader(sub), g), sub);
  EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAKELINE_IN_GROUP, T_NAV_pGetWakelineHeader(kl2 & 0x3F), g), kl);
  const ROUTE* pR2 = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r2)));
  EXPECT_FALSE(T_NAV_bFindRouteInGroup(pR2, nullptr, g)) << "only direct members";
  EXPECT_TRUE(T_NAV_bFindRouteInGroup(pR2, nullptr, sub));
  EXPECT_EQ(T_NAV_u16FindInGroup(FIND_ROUTE_IN_GROUP, pR2, g), NAV_NO_ID);
  EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, T_NAV_pGetWaypoint(w), w), NAV_NO_ID) << "not a group";
  // A body that links to itself ends the search.
  const U16 body = NAVDB_sGroup(g).vBodies[0];
  reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(body)])->u16NextIndex = body;
  EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, T_NAV_pGetWaypoint(x), g), NAV_NO_ID);
  EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetGroup(g, x));
}

TEST_F(NavFind, PositionQueriesAndTheNearestAisTarget) {
  POINT pt{};
  const POSITION pos{10.0, 20.0};
  ASSERT_EQ(nv_DegrToMeter(&pos, &pt), NV_OK);
  WAYPOINT w = NAVDB_sWaypoint("E", pt.x, pt.y);
  const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  test_settings::PublishS(KEY_ILON, pt.x, D_SIGNED32);
  test_settings::PublishS(KEY_ILAT, pt.y - 1000, D_SIGNED32);
  double dLat = 0, dLon = 0;
  float fDist = 0;
  T_NAV_TWR_vEvalWP(id, &dLat, &dLon, &fDist);
  EXPECT_NEAR(dLat, 10.0, 1e-5);
  EXPECT_NEAR(dLon, 20.0, 1e-5);
  EXPECT_NEAR(fDist, 1000.0 * std::cos(10.0 * M_PI / 180), 10.0) << "about a kilometre, in metres";

  // Targets 1, 2 and 3 NM north of the point; one without a position.
  T_NMEA_vInitAisPool();
  {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    for (U32 i = 1; i <= 4; ++i) {
      // Target 101 reports no position (latitude 91).
      std::string sSentence = ais_encoder::PositionReport(100 + i, i == 1 ? 91.0 : 10.0 + i / 60.0, 20.0, 0.0, 0.0);
      ASSERT_EQ(T_NMEA_u32DecodeAis(sSentence.data(), 0, 1000), AIS_SUCCESS);
    }
  }
  struct CASE {
    BOOLEAN bShown;
    F32 fMaxNM;
    U32 u32Mmsi;  // 0: none
  } aCases[] = {
      {FALSE, 10.0f, 0}, {TRUE, 10.0f, 102}, {TRUE, 0.0f, 102}, {TRUE, 1.5f, 0}, {TRUE, 2.01f, 102},
  };
  for (const CASE& c : aCases) {
    (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SAIS, c.bShown, P_NORMAL, D_UNKNOWN, nullptr,
                                              DB_NEVER_TIMES_OUT);
    ais_DeviceInfo* p = reinterpret_cast<ais_DeviceInfo*>(1);
    EXPECT_EQ(T_NAV_bFindNearbyAisTarget(&pt, c.fMaxNM, &p), c.u32Mmsi != 0 ? TRUE : FALSE) << c.fMaxNM;
    EXPECT_EQ(p != nullptr ? p->aisInfo.MMSI : 0u, c.u32Mmsi) << c.fMaxNM;
  }
  T_NMEA_vInitAisPool();
}

// ---- peers ----

struct PEER_CASE {
  const char* pcWhat;
  std::function<void()> fn;
};

using NavPeers = NavDbTest;

TEST_F(NavPeers, PeerListAndSlices) {
  constexpr U32 A = 0x0A000002, B = 0x0A000003, C = 0x0A000004, D = 0x0A000005;
  WAYPOINT w[4];
  for (int i = 0; i < 4; ++i) w[i] = NAVDB_sWaypoint(("P" + std::to_string(i)).c_str(), i, i);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(NAV_NETWORK_LOOPBACK), 0);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(0), 0);
  EXPECT_EQ(T_NAV_NETWORK_nGetPeer(A), -1);
  EXPECT_EQ(T_NAV_NETWORK_nAddPeer(A), 1);
  ASSERT_TRUE(T_NAV_NETWORK_bSetWaypointData(A, 0, 3, w, NAV_NETWORK_OP_ADD));
  EXPECT_EQ(T_NAV_NETWORK_nAddPeer(A), 1) << "known: same table";
  EXPECT_STREQ(T_NAV_pGetWaypoint(0x1002)->sName, "P2") << "and not emptied";
  EXPECT_EQ(T_NAV_NETWORK_nGetMaxWaypointIndex(A), 3);
  EXPECT_EQ(T_NAV_NETWORK_nAddPeer(B), 2);
  EXPECT_EQ(T_NAV_NETWORK_nAddPeer(C), 3);
  EXPECT_EQ(T_NAV_NETWORK_nAddPeer(D), -1) << "all three taken";
  EXPECT_EQ(T_NAV_NETWORK_nDeletePeer(B), 2);
  EXPECT_EQ(T_NAV_NETWORK_nDeletePeer(B), -1);
  EXPECT_EQ(T_NAV_NETWORK_nDeletePeer(NAV_NETWORK_LOOPBACK), -1);
  ASSERT_TRUE(T_NAV_NETWORK_bSetWaypointData(C, 5, 1, w, NAV_NETWORK_OP_ADD));
  EXPECT_EQ(T_NAV_NETWORK_nAddPeer(D), 2);

  struct SLICE {
    const char* pcWhat;
    U32 u32Address;
    U16 u16Start, u16Count;
    U8 u8Status;
    NAV_NETWORK_OP eOp;
    BOOLEAN bResult;
    U8 u8After;  // status of slot u16Start of table 1 afterwards
  } aSlices[] = {
      {"an edit with status 0 removes", A, 1, 1, WAYPOINT_STATUS_FREE, NAV_NETWORK_OP_EDIT, TRUE, WAYPOINT_STATUS_FREE},
      {"an edit stores", A, 1, 1, WAYPOINT_STATUS_MOB, NAV_NETWORK_OP_EDIT, TRUE, WAYPOINT_STATUS_MOB},
      {"a group slot is skipped", A, 7, 1, WAYPOINT_STATUS_GROUP_HEADER, NAV_NETWORK_OP_ADD, TRUE, WAYPOINT_STATUS_FREE},
      {"a delete removes whatever the record", A, 1, 1, WAYPOINT_STATUS_SAVED, NAV_NETWORK_OP_DELETE, TRUE,
       WAYPOINT_STATUS_FREE},
      {"an unknown address changes nothing", 0x0B000001, 0, 1, WAYPOINT_STATUS_FREE, NAV_NETWORK_OP_EDIT, FALSE,
       WAYPOINT_STATUS_SAVED},
      {"an unknown operation", A, 0, 1, WAYPOINT_STATUS_FREE, static_cast<NAV_NETWORK_OP>(7), FALSE,
       WAYPOINT_STATUS_SAVED},
      {"a slice past slot 2999", A, 0, 3001, WAYPOINT_STATUS_FREE, NAV_NETWORK_OP_DELETE, FALSE, WAYPOINT_STATUS_SAVED},
      {"own data changes nothing", NAV_NETWORK_LOOPBACK, 0, 1, WAYPOINT_STATUS_SAVED, NAV_NETWORK_OP_ADD, TRUE,
       WAYPOINT_STATUS_SAVED},
  };
  static WAYPOINT aRecords[3001];
  for (const SLICE& s : aSlices) {
    for (WAYPOINT& r : aRecords) r = NAVDB_sWaypoint("S", 9, 9, s.u8Status);
    EXPECT_EQ(T_NAV_NETWORK_bSetWaypointData(s.u32Address, s.u16Start, s.u16Count, aRecords, s.eOp), s.bResult)
        << s.pcWhat;
    EXPECT_EQ(T_NAV_pGetWaypoint(static_cast<U16>(0x1000 | s.u16Start))->u8Status, s.u8After) << s.pcWhat;
  }
  WAYPOINT out[2];
  EXPECT_TRUE(T_NAV_NETWORK_bFetchWaypointData(A, 1, 2, out));
  EXPECT_STREQ(out[1].sName, "P2");
  EXPECT_FALSE(T_NAV_NETWORK_bFetchWaypointData(A, 2999, 2, out));
  EXPECT_FALSE(T_NAV_NETWORK_bFetchWaypointData(0x0B000001, 0, 1, out));
  EXPECT_EQ(T_NAV_NETWORK_nGetMaxWaypointIndex(0x0B000001), -1);
}

TEST_F(NavPeers, LocalChangesAreToldOrHeldBackForABulkChange) {
  constexpr U32 A = 0x0A000002;
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(A), 1);
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  WAYPOINT w = NAVDB_sWaypoint("W", 1, 1);
  ASSERT_NE(T_NAV_u16WaypointAdd(&w, FALSE, FALSE), NAV_NO_ID);
  EXPECT_EQ(NAVDB_sPeerCalls().u32Adds, 1u);
  EXPECT_EQ(NAVDB_sPeerCalls().u32LastAddress, 0u) << "own changes go to every peer";
  T_NAV_NETWORK_vEditWaypoint(5, 1, &w, 1);
  EXPECT_EQ(NAVDB_sPeerCalls().u32LastAddress, A) << "a change of a peer's copy goes to that peer";
  const NAVDB_PEER_CALLS before = NAVDB_sPeerCalls();
  T_NAV_NETWORK_vDeleteWaypoint(2999, 2, 0);
  T_NAV_NETWORK_vEditWaypoint(0, 1, &w, 4);
  T_NAV_NETWORK_vEditWaypoint(0, 1, nullptr, 0);
  EXPECT_EQ(NAVDB_sPeerCalls().u32Deletes, before.u32Deletes) << "2999 + 2 is beyond the table";
  EXPECT_EQ(NAVDB_sPeerCalls().u32Edits, before.u32Edits);

  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  for (U16 s = 0; s < 30; ++s) {
    WAYPOINT x = NAVDB_sWaypoint("X", 100 + s, 1);
    const U16 id = T_NAV_u16WaypointAdd(&x, FALSE, FALSE);
    ASSERT_TRUE(T_NAV_bDeleteWaypoint(id, FALSE));
  }
  EXPECT_EQ(NAVDB_sPeerCalls().u32Deletes, before.u32Deletes);
  EXPECT_EQ(NAVDB_sPeerCalls().u32Transfers, 0u);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  EXPECT_EQ(NAVDB_sPeerCalls().u32Transfers, 1u) << "one whole-table edit";
  T_NAV_NETWORK_vMultiWaypointTransfer();
  EXPECT_EQ(NAVDB_sPeerCalls().u32Transfers, 1u) << "nothing held back now";
}

}  // namespace
