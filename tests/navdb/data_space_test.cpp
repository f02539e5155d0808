// Data spaces and the whole-set operations: the selection space and the
// import buffer, the accessors' bounds, the stores on a space and the
// unit's answers passed on without one, the backup and its restore, the
// replacement of the shared part, the sync store and the hashes.
#include <zlib.h>

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navdb_fixture.h"

namespace {

class DataSpaceTest : public NavDbTest {};

// A space of its own over vectors, with the counts given.
struct SPACE {
  std::vector<WAYPOINT> w;
  std::vector<ROUTE> r;
  std::vector<TRACK_HEADER> t;
  std::vector<WAKELINE_HEADER> k;
  NAV_DATA_SPACE s;
  SPACE(U16 nW, U16 nR, U16 nT, U16 nK)
      : w(NAV_WAYPOINT_SLOTS), r(NAV_ROUTES), t(NAV_TRACKS), k(NAV_WAKELINES),
        s{w.data(), r.data(), t.data(), k.data(), nK, nW, nR, nT} {}
};

ROUTE Route(const char* pcName, std::initializer_list<U16> points, U32 u32Time = 1600000000u) {
  ROUTE r{};
  r.u32DateTime = u32Time;
  T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, pcName);
  for (U16 p : points) r.anWaypoint[r.nCount++] = p;
  return r;
}

std::vector<U8> Snapshot() {
  std::vector<U8> v(NAV_SNAPSHOT_MAX_BYTES);
  const U8* pEnd = T_NAV_pGetGroupNavData(v.data());
  v.resize(static_cast<size_t>(pEnd - v.data()));
  return v;
}

}  // namespace

// The selection space is made whole and zeroed and goes again; the import
// buffer takes records at its count, a root into slot 0, and names the slot
// at the count by 0xCFFF.
TEST_F(DataSpaceTest, SelectionSpaceAndImportBufferLifeCycles) {
  EXPECT_EQ(T_NAV_nGetSelectNavDataSpace(), nullptr);
  T_NAV_vInitializeNavDataBuffer();
  NAV_DATA_SPACE* p = T_NAV_nGetSelectNavDataSpace();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->u16WaypointCount, NAV_WAYPOINT_SLOTS);
  EXPECT_EQ(p->u16RouteCount, NAV_ROUTES);
  EXPECT_EQ(p->u16TrackCount, NAV_TRACKS);
  EXPECT_EQ(p->u16WakelineCount, NAV_WAKELINES);
  EXPECT_FALSE(T_NAV_bWaypointsExistEX(p));
  T_NAV_vFreeNavDataBuffer();
  EXPECT_EQ(T_NAV_nGetSelectNavDataSpace(), nullptr);

  EXPECT_EQ(T_NAV_pGetWaypointFromMMC(0), nullptr);
  ASSERT_TRUE(T_NAV_vInitializeImportingBuffer());
  EXPECT_EQ(T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(), 0);
  WAYPOINT w = NAVDB_sWaypoint("In", 1, 2);
  T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(7);
  EXPECT_EQ(T_NAV_nAddWaypointFromMMC(&w, TRUE), 7u);
  EXPECT_EQ(T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(), 7);  // the caller advances it
  GROUP_HEADER root = T_NAV_GROUP_DATA_sMakeHeader(FALSE, NAV_NO_ID, "Home");
  EXPECT_EQ(T_NAV_nReplaceRootGroup(&w), NAV_NO_ID);  // not a group slot
  EXPECT_EQ(T_NAV_nReplaceRootGroup(reinterpret_cast<const WAYPOINT*>(&root)), 0u);
  EXPECT_EQ(T_NAV_pGetRootSlotFromMMC(), reinterpret_cast<GROUP_HEADER*>(T_NAV_pGetWaypointFromMMC(0)));
  T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(0);
  EXPECT_EQ(T_NAV_pGetGroupSlotFromMMC(NAV_GROUP_ID_SLOT_2999), T_NAV_pGetRootSlotFromMMC());
  EXPECT_EQ(T_NAV_pGetGroupSlotFromMMC(T_NAV_TWR_u16MakeGroupId(7)), nullptr);  // a waypoint there
  EXPECT_EQ(T_NAV_u16FindAvailableRouteFromMMC(), 0u);
  const ROUTE r = Route("R", {7});
  T_NAV_vSaveRouteFromMMC(0, &r, FALSE);
  EXPECT_EQ(T_NAV_u16FindAvailableRouteFromMMC(), 1u);
  TRACK* pTrack = new TRACK{};
  pTrack->sHeader.u16Count = 5;
  for (U16 n = 0; n < NAV_TRACKS; ++n) EXPECT_EQ(T_NAV_nAddTrackFromMMC(pTrack, 100 + n), n);
  EXPECT_EQ(T_NAV_nAddTrackFromMMC(pTrack, 999), NAV_NO_ID);
  EXPECT_EQ(pTrack->sHeader.u32DateTime, 149u);  // unchanged by the refused add
  EXPECT_EQ(T_NAV_pGetTrackHeaderFromMMC(3)->u32DateTime, 103u);
  delete pTrack;
  WAKELINE_HEADER k{};
  k.nCount = 2;
  EXPECT_EQ(T_NAV_nAddWakelineHeaderFromMMC(&k, 55), 0u);
  EXPECT_EQ(T_NAV_pGetWakelineHeaderFromMMC(0)->u32DateTime, 55u);
  EXPECT_EQ(T_NAV_pGetWakelineHeaderFromMMC(50), nullptr);
  ASSERT_NE(T_NAV_pGetImportSpace(), nullptr);
  EXPECT_EQ(T_NAV_pGetImportSpace()->pWaypoint, T_NAV_pGetWaypointDataSpaceOnMMC());
  T_NAV_vFreeImportingBuffer();
  EXPECT_EQ(T_NAV_pGetImportSpace(), nullptr);
  EXPECT_EQ(T_NAV_pGetRouteFromMMC(0), nullptr);
  EXPECT_EQ(T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(), 0);
}

// A space's getters give indexes below its counts and nothing else; without
// a space they are the unit's.
TEST_F(DataSpaceTest, SpaceGettersTakeIndexesBelowTheCount) {
  SPACE sp(10, 5, 3, 2);
  struct Case {
    const char* pcWhat;
    std::function<const void*(U16)> fn;
    U16 u16Count;
  };
  const Case aCases[] = {
      {"waypoints", [&](U16 n) { return static_cast<const void*>(T_NAV_pGetWaypointEX(&sp.s, n)); }, 10},
      {"routes", [&](U16 n) { return static_cast<const void*>(T_NAV_pGetRouteEX(&sp.s, n)); }, 5},
      {"tracks", [&](U16 n) { return static_cast<const void*>(T_NAV_pGetTrackHeaderEX(&sp.s, n)); }, 3},
      {"Wakelines", [&](U16 n) { return static_cast<const void*>(T_NAV_pGetWakelineHeaderEX(&sp.s, n)); }, 2},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    EXPECT_NE(c.fn(0), nullptr);
    EXPECT_NE(c.fn(c.u16Count - 1), nullptr);
    EXPECT_EQ(c.fn(c.u16Count), nullptr);
    EXPECT_EQ(c.fn(NAV_NO_ID), nullptr);
  }
  EXPECT_EQ(T_NAV_pGetWaypointEX(nullptr, 12), T_NAV_pGetWaypoint(12));
  EXPECT_EQ(T_NAV_pGetRouteEX(nullptr, 3), T_NAV_pGetRoute(3));
  EXPECT_TRUE(T_NAV_bGetTrackVisibilityEX(&sp.s, 49));
  EXPECT_FALSE(T_NAV_bGetTrackVisibilityEX(&sp.s, 50));
  sp.w[9] = NAVDB_sWaypoint("Locked", 1, 1, WAYPOINT_STATUS_SAVED, TRUE);
  sp.r[4].bRtNotShared = 1;
  EXPECT_TRUE(T_NAV_bIsNotSharedLinkEX(&sp.s, 9));
  EXPECT_TRUE(T_NAV_bIsNotSharedLinkEX(&sp.s, T_NAV_TWR_u16MakeRouteId(4)));
  EXPECT_FALSE(T_NAV_bIsNotSharedLinkEX(&sp.s, 10));  // past the count
  EXPECT_TRUE(T_NAV_bWaypointsExistEX(&sp.s));
  EXPECT_EQ(T_NAV_vGetRootGroupIDEx(&sp.s), NAV_NO_ID);
  EXPECT_EQ(T_NAV_vGetRootGroupIDEx(nullptr), NAV_NO_ID);
  GROUP_HEADER root = T_NAV_GROUP_DATA_sMakeHeader(FALSE, NAV_NO_ID, "Home");
  EXPECT_TRUE(T_NAV_bSetGroupSlotEX(&sp.s, T_NAV_TWR_u16MakeGroupId(3), &root));
  EXPECT_FALSE(T_NAV_bSetGroupSlotEX(&sp.s, NAV_GROUP_ID_SLOT_2999, &root));
  EXPECT_FALSE(T_NAV_bSetGroupSlotEX(&sp.s, T_NAV_TWR_u16MakeGroupId(10), &root));  // past the count
  EXPECT_EQ(T_NAV_vGetRootGroupIDEx(&sp.s), T_NAV_TWR_u16MakeGroupId(3));
  EXPECT_EQ(T_NAV_pGetRootGroupSlotEX(&sp.s), reinterpret_cast<GROUP_HEADER*>(&sp.w[3]));
  T_NAV_vFreeGroupSlotEX(&sp.s, T_NAV_TWR_u16MakeGroupId(3));
  EXPECT_EQ(sp.w[3].u8Status, WAYPOINT_STATUS_FREE);
}

// The stores of a space fill its first free place; a full space collects
// what its tree no longer reaches. Without a space, the unit's store runs
// and its answer comes back.
TEST_F(DataSpaceTest, StoresOnASpace) {
  SPACE sp(4, 2, 3, 2);
  WAYPOINT w = NAVDB_sWaypoint("A", 1, 1);
  GROUP_HEADER g = T_NAV_GROUP_DATA_sMakeHeader(FALSE, NAV_NO_ID, "Home");
  EXPECT_EQ(T_NAV_u16WaypointAddEX(&sp.s, reinterpret_cast<WAYPOINT*>(&g), FALSE), NAV_NO_ID);
  const U16 u16Root = T_NAV_nAllocGroupSlotEX(&sp.s, FALSE);
  EXPECT_EQ(u16Root, T_NAV_TWR_u16MakeGroupId(0));
  EXPECT_EQ(sp.w[0].u8Status, WAYPOINT_STATUS_GROUP_ALLOCATED);
  ASSERT_TRUE(T_NAV_bSetGroupSlotEX(&sp.s, u16Root, &g));
  EXPECT_EQ(T_NAV_nAddWaypointEX(&sp.s, &w, FALSE), 1u);
  EXPECT_EQ(T_NAV_u16WaypointAddEX(&sp.s, &w, FALSE), 2u);
  EXPECT_EQ(T_NAV_nAddWaypointEX(&sp.s, &w, FALSE), 3u);
  // Full: the collection frees the three waypoints no group reaches, and
  // this add still fails; the next one finds room.
  EXPECT_EQ(T_NAV_nAddWaypointEX(&sp.s, &w, FALSE), NAV_NO_ID);
  EXPECT_EQ(sp.w[1].u8Status, WAYPOINT_STATUS_FREE);
  EXPECT_EQ(sp.w[0].u8Status, WAYPOINT_STATUS_GROUP_HEADER);
  EXPECT_EQ(T_NAV_nAddWaypointEX(&sp.s, &w, FALSE), 1u);
  EXPECT_TRUE(T_NAV_bDeleteWaypointEX(&sp.s, 1, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteWaypointEX(&sp.s, 1, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteWaypointEX(&sp.s, 4, FALSE));  // past the count

  ROUTE r = Route("R", {});
  EXPECT_EQ(T_NAV_nAddRouteEX(&sp.s, &r), 0u);
  EXPECT_EQ(T_NAV_u16RouteAddEX(&sp.s, &r), 1u);
  EXPECT_EQ(T_NAV_nAddRouteEX(&sp.s, &r), 0u);  // full: both unreached routes collected, the search runs again
  T_GATEWAY_NAV_vStandInSetEmptyRoutes(0);
  sp.r[1] = r;
  sp.r[1].bRtNotShared = 1;
  ROUTE shared = Route("S", {});
  T_NAV_vRouteStoreEX(&sp.s, 1, &shared, FALSE, FALSE);
  EXPECT_TRUE(sp.r[1].bRtNotShared);  // no room in the link box: it stays locked
  T_GATEWAY_NAV_vStandInSetEmptyRoutes(5);
  ROUTE again = Route("S", {});
  T_NAV_vSaveRouteEX(&sp.s, 1, &again, FALSE);
  EXPECT_FALSE(sp.r[1].bRtNotShared);
  EXPECT_TRUE(T_NAV_bDeleteRouteEX(&sp.s, 1, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteRouteEX(&sp.s, 1, FALSE));

  TRACK_HEADER h{};
  h.u16Count = 9;
  EXPECT_EQ(T_NAV_nAddTrackEX(&sp.s, reinterpret_cast<TRACK*>(&h), 77, nullptr, FALSE, 2), 2u);
  EXPECT_STREQ(sp.t[2].sName, "03");
  EXPECT_EQ(sp.t[2].u32DateTime, 77u);
  EXPECT_EQ(h.u32DateTime, 0u);  // the caller's header is not changed
  EXPECT_EQ(T_NAV_nAddTrackEX(&sp.s, reinterpret_cast<TRACK*>(&h), 77, "Named", FALSE, 3), NAV_NO_ID);
  T_NAV_vDeleteTrackEX(&sp.s, 2, FALSE);
  EXPECT_EQ(sp.t[2].u16Count, 0u);
  WAKELINE_HEADER k{};
  k.nCount = 1;
  EXPECT_EQ(T_NAV_nAddWakelineHeaderEX(&sp.s, &k, FALSE), 0u);
  EXPECT_EQ(T_NAV_nAddWakelineHeaderEX(nullptr, &k, FALSE), NAV_NO_ID);
  T_NAV_vDeleteWakelineEX(&sp.s, 0, FALSE);
  EXPECT_EQ(sp.k[0].nCount, 0u);

  // Without a space: the unit's stores and their answers.
  const U16 id = T_NAV_nAddWaypointEX(nullptr, &w, FALSE);
  ASSERT_NE(id, NAV_NO_ID);
  EXPECT_STREQ(T_NAV_pGetWaypoint(id)->sName, "A");
  EXPECT_TRUE(T_NAV_bDeleteWaypointEX(nullptr, id, TRUE));
  ROUTE u = Route("Unit", {});
  const U16 n = T_NAV_nAddRouteEX(nullptr, &u);
  ASSERT_NE(n, NAV_NO_ID);
  EXPECT_STREQ(T_NAV_pGetRoute(n)->sName, "Unit");
  EXPECT_TRUE(T_NAV_bDeleteRouteEX(nullptr, n, TRUE));
  EXPECT_FALSE(T_NAV_bDeleteRouteEX(nullptr, n, TRUE));
}

// The backup holds the shared part; its restore brings the slots, routes
// and their files back, once.
TEST_F(DataSpaceTest, BackupAndRestoreOfTheSharedPart) {
  EXPECT_FALSE(T_NAV_bRestoreAllWaypointsRoutes());
  WAYPOINT a = NAVDB_sWaypoint("A", 1, 1), b = NAVDB_sWaypoint("B", 2, 2);
  const U16 ia = T_NAV_u16WaypointAdd(&a, FALSE, FALSE);
  const U16 ib = T_NAV_u16WaypointAdd(&b, FALSE, FALSE);
  ROUTE r = Route("R", {ia, ib});
  const U16 n = T_NAV_nAddRoute(&r);
  const std::vector<U8> before = Snapshot();
  ASSERT_TRUE(T_NAV_bBackupAllWaypointsRoutes());
  EXPECT_FALSE(T_NAV_bBackupAllWaypointsRoutes());
  WAYPOINT c = NAVDB_sWaypoint("C", 3, 3);
  (void)T_NAV_u16WaypointAdd(&c, FALSE, FALSE);
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(ia, TRUE));
  ASSERT_TRUE(T_NAV_bDeleteRoute(n, TRUE));
  EXPECT_NE(Snapshot(), before);
  ASSERT_TRUE(T_NAV_bRestoreAllWaypointsRoutes());
  EXPECT_FALSE(T_NAV_bRestoreAllWaypointsRoutes());
  EXPECT_EQ(Snapshot(), before);
  T_NAV_vInitTracksWaypointsRoutes();  // the files agree
  EXPECT_STREQ(T_NAV_pGetWaypoint(ia)->sName, "A");
  EXPECT_STREQ(T_NAV_pGetRoute(n)->sName, "R");
  EXPECT_TRUE(T_NAV_bBackupAllWaypointsRoutes());  // a new backup may be taken
}

// The shared part replaced by a space: its slots and routes from 0 on, the
// marks set, the files written; refused for a space reaching the locked part.
TEST_F(DataSpaceTest, SharedPartReplacedByASpace) {
  SPACE sp(3, 1, 0, 0);
  sp.w[0] = NAVDB_sWaypoint("X0", 1, 1);
  sp.w[2] = NAVDB_sWaypoint("X2", 3, 3);
  sp.r[0] = Route("XR", {0, 2});
  EXPECT_FALSE(T_NAV_bReplaceSharedNavDataSpace(nullptr));
  ASSERT_TRUE(T_NAV_bReplaceSharedNavDataSpace(&sp.s));
  EXPECT_STREQ(T_NAV_pGetWaypoint(2)->sName, "X2");
  EXPECT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 2);
  EXPECT_EQ(T_NAV_s16GetMaxShareRouteIndex(), 0);
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, 2)));
  EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, 1)));  // a free slot gets no file
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_ROUTES, 0)));
  EXPECT_EQ(T_NAV_TWR_u16FindWaypoint(&sp.w[2]), 2u);  // the hashes follow
  SPACE big(static_cast<U16>(T_NAV_s16GetMinLockWaypointIndex()), 1, 0, 0);
  EXPECT_FALSE(T_NAV_bReplaceSharedNavDataSpace(&big.s));
}

// Bare big-endian bodies of a sync: stored from slot and route 0, the rest
// of the shared part emptied with its files; counts beyond the tables
// change nothing.
TEST_F(DataSpaceTest, SyncStoreTakesTheSetOrNothing) {
  WAYPOINT a = NAVDB_sWaypoint("A", 1, 1), b = NAVDB_sWaypoint("B", 2, 2);
  const U16 ia = T_NAV_u16WaypointAdd(&a, FALSE, FALSE), ib = T_NAV_u16WaypointAdd(&b, FALSE, FALSE);
  ROUTE r = Route("R", {ia, ib});
  (void)T_NAV_nAddRoute(&r);
  const std::vector<U8> sent = Snapshot();
  const U32 nW = static_cast<U32>(sent[4] << 8 | sent[5]), nR = static_cast<U32>(sent[6] << 8 | sent[7]);
  ASSERT_EQ(nW, 2u);
  ASSERT_EQ(nR, 1u);
  NAVDB_vReset();
  WAYPOINT c = NAVDB_sWaypoint("C", 3, 3), d = NAVDB_sWaypoint("D", 4, 4), e = NAVDB_sWaypoint("E", 5, 5);
  for (WAYPOINT* p : {&c, &d, &e}) (void)T_NAV_u16WaypointAdd(p, FALSE, FALSE);
  const auto Names = [] {
    std::string s;
    for (U16 i = 0; i < 3; ++i) s += std::string(T_NAV_pGetWaypoint(i)->sName) + ",";
    return s + T_NAV_pGetRoute(0)->sName;
  };
  struct Case {
    U32 nWaypoints;
    U32 nRoutes;
    const char* pcAfter;
  };
  for (const Case& k : {Case{NAV_WAYPOINT_SLOTS + 1, nR, "C,D,E,"}, Case{nW, NAV_ROUTES + 1, "C,D,E,"},
                        Case{nW, nR, "A,B,,R"}}) {
    SCOPED_TRACE(k.pcAfter);
    std::vector<U8> v(sent);
    v.resize(NAV_SNAPSHOT_MAX_BYTES + NAV_SLOT_BYTES + NAV_ROUTE_BYTES);
    U8* pW = v.data() + NAV_SNAPSHOT_HEAD_BYTES;
    T_NAV_vStoreAllSyncedGroupNavDataReceived(pW, k.nWaypoints, pW + nW * NAV_SLOT_BYTES, k.nRoutes);
    EXPECT_EQ(Names(), k.pcAfter);
  }
  EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, 2)));
  T_NAV_vInitTracksWaypointsRoutes();  // the files agree (a new tree may take the free slot)
  EXPECT_STREQ(T_NAV_pGetWaypoint(0)->sName, "A");
  EXPECT_STREQ(T_NAV_pGetWaypoint(1)->sName, "B");
  EXPECT_STREQ(T_NAV_pGetRoute(0)->sName, "R");
  EXPECT_EQ(T_NAV_pGetRoute(0)->nCount, 2u);
}

// The hashes are zlib's CRC-32 of the records in exchange order: the shared
// part equals the snapshot's own check word and the buffer form of it; the
// whole set covers every slot and route.
TEST_F(DataSpaceTest, HashesInExchangeOrder) {
  WAYPOINT a = NAVDB_sWaypoint("A", 1, 1);
  (void)T_NAV_u16WaypointAdd(&a, FALSE, FALSE);
  ROUTE r = Route("R", {0});
  (void)T_NAV_nAddRoute(&r);
  const std::vector<U8> snap = Snapshot();
  const U32 u32Head = static_cast<U32>(snap[0]) << 24 | snap[1] << 16 | snap[2] << 8 | snap[3];
  EXPECT_EQ(T_NAV_u32HashAllSharedNavData(), u32Head);
  EXPECT_EQ(T_NAV_u32HashAllSharedNavDataInBuffer(snap.data() + NAV_SNAPSHOT_HEAD_BYTES), u32Head);
  std::vector<U8> all(NAV_WAYPOINT_SLOTS * NAV_SLOT_BYTES + NAV_ROUTES * NAV_ROUTE_BYTES);
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    U8* p = &all[s * NAV_SLOT_BYTES];
    T_NAV_TWR_vEncodeSlot(T_NAV_pGetWaypoint(s), p);
    T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_WAYPOINT, p);
  }
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    U8* p = &all[NAV_WAYPOINT_SLOTS * NAV_SLOT_BYTES + n * NAV_ROUTE_BYTES];
    T_NAV_TWR_vEncodeRoute(T_NAV_pGetRoute(n), p);
    T_NAV_DATA_vGNDHostToBigEndian(NAV_DATA_TYPE_ROUTE, p);
  }
  EXPECT_EQ(T_NAV_u32HashAllNavData(), static_cast<U32>(crc32(0L, all.data(), static_cast<uInt>(all.size()))));
  EXPECT_EQ(T_NAV_u32HashAllSharedNavDataInBuffer(nullptr), 0u);
}

// Every slot and route written to flash, free ones included.
TEST_F(DataSpaceTest, SolidStoreWritesEveryRecord) {
  WAYPOINT a = NAVDB_sWaypoint("A", 1, 1);
  (void)T_NAV_u16WaypointAdd(&a, FALSE, FALSE);
  std::filesystem::remove_all(sDir(NAV_DIR_WAYPOINTS));
  std::filesystem::create_directories(sDir(NAV_DIR_WAYPOINTS));
  T_NAV_vSolidStoreAllWaypointsRoutes();
  size_t nFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(sDir(NAV_DIR_WAYPOINTS))) nFiles += e.is_regular_file();
  EXPECT_EQ(nFiles, NAV_WAYPOINT_SLOTS);
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_ROUTES, 49)));
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_STREQ(T_NAV_pGetWaypoint(0)->sName, "A");
}
