// Stand-in for the navigation exchange and the deletion of everything: those
// calls and the version notes are counted and logged under one lock; the link box's big-endian waypoint
// slots are converted field by field.
#include "navdb/t_nav_standin.h"

#include <cstring>
#include <mutex>

#include "runtime/l_log.h"

namespace {

std::mutex s_lock;
T_NAV_DATA_CALLS s_sCalls{0, 0, 0, -1, 0, 0, 0};

U16 u16Be(const U8* p) { return static_cast<U16>((p[0] << 8) | p[1]); }
U32 u32Be(const U8* p) {
  return (static_cast<U32>(p[0]) << 24) | (static_cast<U32>(p[1]) << 16) | (static_cast<U32>(p[2]) << 8) | p[3];
}

}  // namespace

void T_NAV_DATA_vExportAllTracksWaypointsRoutes() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ExportAll;
  log_me("navigation export of all items: the navigation exchange is not built");
}

void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32ExportSelected;
  log_me("navigation export of the selected items: the navigation exchange is not built");
}

void T_NAV_DATA_vImportFromMMC(int nSlot) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Imports;
  s_sCalls.nLastImportSlot = nSlot;
  log_me("navigation import from card %d: the navigation exchange is not built", nSlot);
}

void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN bShare) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32DeleteAll;
  log_me("navigation delete of all items%s: not built yet", bShare ? " (shared)" : "");
}

T_NAV_DATA_CALLS T_NAV_DATA_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_DATA_vStandInResetCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_DATA_CALLS{0, 0, 0, -1, 0, 0, 0};
}

void T_NAV_DATA_vGNDBigEndianToHost(const U8* pu8BigEndian, U32 u32RecordType, WAYPOINT* pHost) {
  std::memset(static_cast<void*>(pHost), 0, sizeof *pHost);
  if (pu8BigEndian == nullptr || u32RecordType != NAV_DATA_RECORD_WAYPOINT) return;
  // Swap every field into the little-endian stored form, then decode it.
  U8 au8[NAV_SLOT_BYTES];
  std::memcpy(au8, pu8BigEndian, sizeof au8);
  const U8 u8Status = au8[0] & 0x3Fu;
  if (u8Status == WAYPOINT_STATUS_GROUP_BODY) {
    for (U32 o = 2; o < NAV_SLOT_BYTES; o += 2) T_NAV_TWR_vPutLe16(&au8[o], u16Be(&pu8BigEndian[o]));
  } else {
    T_NAV_TWR_vPutLe16(&au8[2], u16Be(&pu8BigEndian[2]));
    T_NAV_TWR_vPutLe32(&au8[4], u32Be(&pu8BigEndian[4]));
    if (u8Status == WAYPOINT_STATUS_GROUP_HEADER) {
      for (U32 o = 8; o < 16; o += 2) T_NAV_TWR_vPutLe16(&au8[o], u16Be(&pu8BigEndian[o]));
    } else {
      T_NAV_TWR_vPutLe32(&au8[8], u32Be(&pu8BigEndian[8]));
      T_NAV_TWR_vPutLe32(&au8[12], u32Be(&pu8BigEndian[12]));
    }
  }
  T_NAV_TWR_vDecodeSlot(au8, pHost);
}

void T_NAV_DATA_vFixBadHoldfastIcon(WAYPOINT*, U16, U8 u8Version) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32VersionNotes;
  s_sCalls.u8LastVersion = u8Version;
}
