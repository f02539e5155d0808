// Loading the navigation tables at start and storing the records a PC sends.
// The load clears every table, reads the flash files (t_nav_nvram.cpp),
// rewrites old waypoint files in the current version, repairs what stored
// records may carry wrong (empty routes, Wakeline names without their end,
// missing Wakeline ids, a waypoint counter behind the names), recounts, and
// builds or collects the group tree. The duplicate and declutter scans stay
// off while it runs; the first full scan follows when the system runs.
#include <cstring>

#include "autopilot/u_pivora_common.h"
#include "generated/keys/g_keys_navdb.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

namespace {

constexpr S32 COUNTER_MAX = 99999;

// The whole record of a track a PC sends, as converted (under the lock).
U8 s_au8TrackImage[NAV_TRACK_BYTES];

void vRepairWakelines() {
  s_nWakelinesUsed = 0;
  log_me("%s", "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++");
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    WAKELINE& w = s_Wakeline[n];
    WAKELINE_HEADER& h = w.tHeader;
    if (h.nCount == 0) continue;
    ++s_nWakelinesUsed;
    if (memchr(h.sName, '\0', sizeof h.sName) == nullptr) {
      h.sName[sizeof h.sName - 1] = '\0';  // a name without its end: cut to 11 characters, with a new id
      h.u64UID = 0;
    }
    if (!T_NAV_TWR_bWakelineHasValidUid(&h)) {
      U_PIVORA_COMMON_vGenerateWakelineUID(&w);
      T_NAV_NVRAM_vSaveWakeline(&w, n, FALSE);
    }
    log_me("Wakeline %d: %u points, %s", n, h.nCount, h.sName);
  }
  log_me("%d Wakelines", s_nWakelinesUsed);
  log_me("%s", "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++");
}

void vRepairWaypointCounter() {
  S32 s32Stored = 0;
  if (!H_KEY_bRead(KEY_SWID, &s32Stored)) s32Stored = 0;
  S32 s32Max = T_NAV_s32GetMaxWayPointCounter();
  if (s32Max > COUNTER_MAX) s32Max = COUNTER_MAX;
  if (s32Max != s32Stored) {
    (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, s32Max, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  }
}

}  // namespace

void T_NAV_vInitTracksWaypointsRoutes() {
  const NAV_DATA_LOCK lock;
  T_NAV_TWR_vClearTables();
  s_bTemporarilyDisableScanForDuplicates = s_bTemporarilyDisableDeclutterScan = TRUE;
  for (TRACK_HEADER& h : s_TrackHeader) U_NAV_vClearTrack(&h);

  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vScan(s_TrackHeader, s_Waypoint[0], &s_nMaxUsedWaypointIndex[0], s_Route);
  T_NAV_DATA_vRewriteFlaggedWaypoints(s_Waypoint[0]);

  for (ROUTE& r : s_Route) {
    if (r.nCount == 0 && r.u32DateTime == 0) std::memset(static_cast<void*>(&r), 0, sizeof r);
  }
  std::memcpy(static_cast<void*>(s_RouteBackup), s_Route, sizeof s_RouteBackup);

  T_NAV_NVRAM_vScanWakeline(s_Wakeline, &s_nMaxUsedWakelineIndex);
  vRepairWakelines();
  vRepairWaypointCounter();

  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vHashRoutes();
  T_NAV_GROUP_DATA_vInitGroups();
  s_bTemporarilyDisableScanForDuplicates = s_bTemporarilyDisableDeclutterScan = FALSE;
}

void T_NAV_vConvertAndSaveItem(U8* pu8Record) {
  if (pu8Record == nullptr) return;
  NAV_DATA_STRUCTURE_HEADER h{};
  T_NAV_DATA_vHeaderFromBytes(pu8Record, &h);
  T_NAV_DATA_vBigEndianToHost(&h, pu8Record + NAV_DATA_HEADER_BYTES);
  T_NAV_DATA_vHeaderToHostBytes(&h, pu8Record);  // the record as nConvertRecord takes it
  const NAV_DATA_LOCK lock;
  const U16 n = h.u16Index;
  if (h.u8Type == NAV_DATA_TYPE_WAYPOINT && n < NAV_WAYPOINT_SLOTS) {
    U8 au8[NAV_SLOT_BYTES];
    (void)T_NAV_DATA_nConvertRecord(nullptr, au8, pu8Record);
    T_NAV_TWR_vDecodeSlot(au8, &s_Waypoint[0][n]);
    if (s_nMaxUsedWaypointIndex[0] < n + 1) s_nMaxUsedWaypointIndex[0] = n + 1;
    T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[0][n], n, TRUE);
    T_NAV_vUpdateWaypointHashTableItem(n);
  } else if (h.u8Type == NAV_DATA_TYPE_ROUTE && n < NAV_ROUTES) {
    U8 au8[NAV_ROUTE_BYTES];
    T_NAV_TWR_vEncodeRoute(&s_Route[n], au8);  // an old route keeps the slot's flag bits
    (void)T_NAV_DATA_nConvertRecord(nullptr, au8, pu8Record);
    ROUTE r{};
    T_NAV_TWR_vDecodeRoute(au8, &r);
    if (r.nCount > NAV_ROUTE_POINTS) return;  // not a route this unit can hold
    s_Route[n] = r;
    T_NAV_NVRAM_vSaveRoute(&s_Route[n], n, TRUE);
    s_RouteBackup[n] = s_Route[n];
  } else if (h.u8Type == NAV_DATA_TYPE_TRACK && n < NAV_TRACKS) {
    (void)T_NAV_DATA_nConvertRecord(nullptr, s_au8TrackImage, pu8Record);
    TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(n);
    T_NAV_TWR_vDecodeTrackHeader(s_au8TrackImage, &pTrack->sHeader);
    if (T_NAV_TWR_bTrackHeaderSound(&pTrack->sHeader)) {
      for (U32 i = 0; i < NAV_TRACK_DELTAS; ++i) {
        T_NAV_TWR_vDecodeTrackDelta(s_au8TrackImage + NAV_TRACK_HEADER_BYTES + 6 * i, &pTrack->aDelta[i]);
      }
      pTrack->u16Reserved = T_NAV_TWR_u16GetLe16(s_au8TrackImage + NAV_TRACK_BYTES - 2);
      T_NAV_NVRAM_vSaveTrack(pTrack, n, TRUE);
      s_TrackHeader[n] = pTrack->sHeader;
      T_NAV_vSetTrackVisibility(n, TRUE);
    }
    T_NAV_NVRAM_vReleaseTrack();
  }
}

void T_NAV_TWR_vTestReset() {
  T_NAV_TWR_vClearTables();
  T_NAV_GROUP_DATA_vTestReset();
  T_NAV_NETWORK_vTestReset();
  T_NAV_DATA_vVersionTestReset();
  T_NAV_TWR_vRouteTestReset();
  T_NAV_TWR_vTrackTestReset();
  T_NAV_TWR_vSetDeleteAllWaits(1000, 5000);
  T_NAV_DATA_vSpaceTestReset();
  T_NAV_DATA_vExchangeTestReset();
}
TEST_RESET(TEST_RESET_INSTRUMENTS + 4, T_NAV_TWR_vTestReset);
