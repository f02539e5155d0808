// libFuzzer target: the navigation files on internal flash as the start-up
// scan and the current-track read-back meet them. The first byte picks the
// file: 0 to 3 a record file in wpts, routes, tracks or wakelines (the rest
// of the input is the whole file, named 3), 4 the log cr_track/track.2. A
// record that loads keeps its limits (route count at most 50, track count at
// most 21,835 with its first delta below that, Wakeline count at most 352);
// the saved track loads whole or empty; the log reads back whole records only
// and the track it builds stays within its ring.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"

namespace {

std::string s_sBase;
const char* const s_apcDirs[] = {"wpts", "routes", "tracks", "wakelines"};

WAYPOINT s_aWaypoints[NAV_WAYPOINT_SLOTS];
ROUTE s_aRoutes[NAV_ROUTES];
TRACK_HEADER s_aTracks[NAV_TRACKS];
WAKELINE s_aWakelines[NAV_WAKELINES];
TRACK s_Track;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  s_sBase = FUZZ_sTempDir() + "/base";
  setenv("TOLVEX_CWD", s_sBase.c_str(), 1);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("CCST"), STATE_NORMAL_RUN, P_NORMAL, D_UNSIGNED32, nullptr,
                                        DB_NEVER_TIMES_OUT);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize == 0) return 0;
  const U32 u32Kind = pu8Data[0] % 5;
  const std::string_view file(reinterpret_cast<const char*>(pu8Data + 1), nSize - 1);
  FUZZ_vClearDir(s_sBase);
  T_NAV_NVRAM_vInit();
  if (u32Kind == 4) {
    if (!FUZZ_bWriteFile(s_sBase + "/cr_track/track.2", file)) return 0;
    std::memset(static_cast<void*>(&s_Track), 0, sizeof s_Track);
    T_NAV_NVRAM_vScanCurrentTrack(&s_Track);
    const S32 s32Read = T_NAV_NVRAM_s32CurrentTrackOffset();
    if (s32Read < 0 || static_cast<size_t>(s32Read) > file.size()) abort();
    if (s32Read != 0 && (s32Read - 10) % 6 != 0) abort();  // an absolute record and whole deltas
    if (s_Track.sHeader.u16Count > NAV_TRACK_DELTAS || s_Track.sHeader.u16FirstDelta >= NAV_TRACK_DELTAS) abort();
    return 0;
  }
  if (!FUZZ_bWriteFile(s_sBase + "/" + s_apcDirs[u32Kind] + "/3", file)) return 0;
  std::memset(static_cast<void*>(s_aWaypoints), 0, sizeof s_aWaypoints);
  std::memset(static_cast<void*>(s_aRoutes), 0, sizeof s_aRoutes);
  std::memset(static_cast<void*>(s_aTracks), 0, sizeof s_aTracks);
  std::memset(static_cast<void*>(s_aWakelines), 0, sizeof s_aWakelines);
  S32 nWaypoints = 0, nWakelines = 0;
  T_NAV_NVRAM_vScan(s_aTracks, s_aWaypoints, &nWaypoints, s_aRoutes);
  T_NAV_NVRAM_vScanWakeline(s_aWakelines, &nWakelines);
  if (nWaypoints < 0 || nWaypoints > static_cast<S32>(NAV_WAYPOINT_SLOTS)) abort();
  if (nWakelines < 0 || nWakelines > static_cast<S32>(NAV_WAKELINES)) abort();
  for (const ROUTE& r : s_aRoutes) {
    if (r.nCount > NAV_ROUTE_POINTS) abort();
  }
  for (const TRACK_HEADER& h : s_aTracks) {
    if (h.u16Count > NAV_TRACK_DELTAS || h.u16FirstDelta >= NAV_TRACK_DELTAS) abort();
  }
  for (const WAKELINE& k : s_aWakelines) {
    if (k.tHeader.nCount > NAV_WAKELINE_POINTS) abort();
  }
  const TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(3);
  const bool bEmpty = pTrack->sHeader.u16Count == 0 && pTrack->sHeader.u32DateTime == 0;
  const bool bWhole = u32Kind == 2 && file.size() >= NAV_FLASH_HEADER_BYTES + NAV_TRACK_BYTES;
  if (!bEmpty && !bWhole) abort();
  T_NAV_NVRAM_vReleaseTrack();
  return 0;
}
