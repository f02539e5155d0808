// The PC upload. The PC sends the records of the export stream back to back
// in blocks of up to 1,024 bytes; a record may straddle blocks anywhere,
// also inside its 8-byte header, and the last block ends in 0x1A filler.
//
// Whole records are kept until the transfer is complete: slot and route
// records in memory (at their numbers, the last one sent for a number
// winning), track records in pending files beside the track files (names
// the start-up scan removes as leftovers). Only the completion replaces the
// stored data: everything is deleted, the records are stored at their
// numbers, and the group tree is found again, or built over what arrived.
// An upload that ends without completion changes nothing.
//
// The reassembly itself is t_nav_data_framing.cpp; a record whose size is
// not the one its kind and version have is dropped there as a whole.
#include <cstdio>
#include <cstring>

#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_framing.h"
#include "navdb/t_nav_data_xint.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

struct UPLOAD {
  BOOLEAN bOpen;
  BOOLEAN bLockHeld;
  NAV_DATA_FRAMING framing;  // the record being gathered, header and body
  U8* pu8Slots;   // slot records by number, as received
  U8* pu8Routes;  // route records by number, as received
  U8 abSlot[NAV_WAYPOINT_SLOTS];
  U8 abRoute[NAV_ROUTES];
  U8 abTrack[NAV_TRACKS];  // a pending track file holds the record
  U32 u32Records;
};
UPLOAD s_Upload{};

BOOLEAN bPendingPath(U32 n, char* pcOut, size_t nOut) {
  char acDir[512];
  T_NAV_NVRAM_vDirectory(NAV_DIR_TRACKS, acDir, sizeof acDir);
  const int k = std::snprintf(pcOut, nOut, "%s/.upload%u.new", acDir, n);
  return (k > 0 && static_cast<size_t>(k) < nOut) ? TRUE : FALSE;
}

void vDropPendingTracks() {
  for (U32 n = 0; n < NAV_TRACKS; ++n) {
    char acPath[640];
    if (s_Upload.abTrack[n] && bPendingPath(n, acPath, sizeof acPath)) (void)FS_Remove(acPath);
    s_Upload.abTrack[n] = 0;
  }
}

void vRelease(U8*& p) {
  if (p != nullptr) H_MEMORY_vFree(p);
  p = nullptr;
}

void vKeepRecord(const U8* p, U32 u32Size, void*) {
  if (T_NAV_DATA_u32AcceptedSize(p[0], p[1]) != u32Size) return;  // dropped whole
  const U16 n = U_ACCESSORY_vExtractBigendianU16(p + 4);
  switch (p[0]) {
    case NAV_DATA_TYPE_WAYPOINT:
      if (n >= NAV_WAYPOINT_SLOTS) return;
      std::memcpy(s_Upload.pu8Slots + n * NAV_DATA_SLOT_RECORD_BYTES, p, NAV_DATA_SLOT_RECORD_BYTES);
      s_Upload.abSlot[n] = 1;
      break;
    case NAV_DATA_TYPE_ROUTE:
      if (n >= NAV_ROUTES) return;
      std::memcpy(s_Upload.pu8Routes + n * NAV_DATA_ROUTE_RECORD_BYTES, p, u32Size);
      s_Upload.abRoute[n] = static_cast<U8>(u32Size);
      break;
    case NAV_DATA_TYPE_TRACK: {
      char acPath[640];
      if (n >= NAV_TRACKS || !bPendingPath(n, acPath, sizeof acPath)) return;
      FILE* pFile = fopen(acPath, "wb");
      if (pFile == nullptr) {
        log_me("PC upload: track %u not kept", n);
        return;
      }
      BOOLEAN bOk = fwrite(p, 1, u32Size, pFile) == u32Size ? TRUE : FALSE;
      if (fclose(pFile) != 0) bOk = FALSE;
      s_Upload.abTrack[n] = bOk;
      if (!bOk) (void)FS_Remove(acPath);
      break;
    }
    default:
      return;
  }
  ++s_Upload.u32Records;
}

// Stores one kept record (big-endian, any accepted version) in the tables.
void vStore(const U8* pu8Record, U32 u32Size) {
  std::memcpy(s_Upload.framing.pu8Record, pu8Record, u32Size);
  T_NAV_vConvertAndSaveItem(s_Upload.framing.pu8Record);
}

}  // namespace

void T_NAV_DATA_vSaveBufferInit() {
  T_NAV_DATA_vSaveBufferFree();
  s_Upload.framing.pu8Record = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_DATA_TRACK_RECORD_BYTES));
  s_Upload.pu8Slots = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_WAYPOINT_SLOTS * NAV_DATA_SLOT_RECORD_BYTES));
  s_Upload.pu8Routes = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_ROUTES * NAV_DATA_ROUTE_RECORD_BYTES));
  if (s_Upload.framing.pu8Record == nullptr || s_Upload.pu8Slots == nullptr || s_Upload.pu8Routes == nullptr) {
    log_me("PC upload: no buffers");
    T_NAV_DATA_vSaveBufferFree();
    return;
  }
  s_Upload.bLockHeld = L_MUTEX_bHeld(L_MUTEX_LockWait(RES_NAV_DATA));
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  s_Upload.bOpen = TRUE;
}

void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, U8* pu8Buffer, void*) {
  if (!s_Upload.bOpen || u32Count == 0) return;
  T_NAV_DATA_vFramingFeed(&s_Upload.framing, pu8Buffer, u32Count, vKeepRecord, nullptr);
}

BOOLEAN T_NAV_DATA_bSaveBufferComplete() {
  if (!s_Upload.bOpen) return FALSE;
  if (!T_NAV_DATA_bFramingIdle(&s_Upload.framing)) return FALSE;  // the last record was cut off
  T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
  const NAV_NVRAM_BATCH batch;
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {  // the new tree, if any, comes with the records
    if (T_NAV_TWR_bIsGroupStatus(s_Waypoint[0][s].u8Status)) T_NAV_vDeleteGpWpSlot(static_cast<U16>(s));
  }
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    if (s_Upload.abSlot[s]) vStore(s_Upload.pu8Slots + s * NAV_DATA_SLOT_RECORD_BYTES, NAV_DATA_SLOT_RECORD_BYTES);
  }
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    if (s_Upload.abRoute[n]) vStore(s_Upload.pu8Routes + n * NAV_DATA_ROUTE_RECORD_BYTES, s_Upload.abRoute[n]);
  }
  for (U32 n = 0; n < NAV_TRACKS; ++n) {
    char acPath[640];
    if (!s_Upload.abTrack[n] || !bPendingPath(n, acPath, sizeof acPath)) continue;
    FILE* pFile = fopen(acPath, "rb");
    if (pFile != nullptr) {
      const size_t nRead = fread(s_Upload.framing.pu8Record, 1, NAV_DATA_TRACK_RECORD_BYTES, pFile);
      fclose(pFile);
      if (nRead >= NAV_DATA_HEADER_BYTES + NAV_TRACK_V1_BYTES) T_NAV_vConvertAndSaveItem(s_Upload.framing.pu8Record);
    }
    (void)FS_Remove(acPath);
    s_Upload.abTrack[n] = 0;
  }
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vHashRoutes();
  T_NAV_GROUP_DATA_vInitGroups();
  std::memset(s_Upload.abSlot, 0, sizeof s_Upload.abSlot);
  std::memset(s_Upload.abRoute, 0, sizeof s_Upload.abRoute);
  return TRUE;
}

void T_NAV_DATA_vSaveBufferFree() {
  vDropPendingTracks();
  vRelease(s_Upload.framing.pu8Record);
  vRelease(s_Upload.pu8Slots);
  vRelease(s_Upload.pu8Routes);
  std::memset(s_Upload.abSlot, 0, sizeof s_Upload.abSlot);
  std::memset(s_Upload.abRoute, 0, sizeof s_Upload.abRoute);
  s_Upload.framing.u32Have = s_Upload.framing.u32Need = s_Upload.u32Records = 0;
  if (s_Upload.bOpen) T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  s_Upload.bOpen = FALSE;
  if (s_Upload.bLockHeld) {
    s_Upload.bLockHeld = FALSE;
    (void)L_MUTEX_Unlock(RES_NAV_DATA);
  }
}

U32 T_NAV_DATA_u32SaveBufferRecords() { return s_Upload.u32Records; }

void T_NAV_DATA_vUploadTestReset() { T_NAV_DATA_vSaveBufferFree(); }

void T_NAV_DATA_vExchangeTestReset() {
  T_NAV_DATA_vExportTestReset();
  T_NAV_DATA_vImportTestReset();
  T_NAV_DATA_vUploadTestReset();
  T_NAV_DATA_vSetImportSleep(nullptr);
}
