// Stand-in for the navigation exchange stream: records built from the tables
// and flash files of the navigation store, their multi-byte fields turned
// big-endian in place from the store's little-endian encoders, and received
// records turned back and saved at the index they name. Both directions run
// in the PC link task and hold RES_NAV_DATA while a stream is open; the one
// record buffer is static.
#include "instruments/t_nav_data_standin.h"

#include <algorithm>
#include <cstring>

#include "generated/g_mutexes.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"

namespace {

constexpr U32 SEGMENT = 1024;
constexpr U32 HEADER = 8;
constexpr U32 SLOT_RECORD = HEADER + NAV_SLOT_BYTES;
constexpr U32 ROUTE_RECORD = HEADER + NAV_ROUTE_BYTES;
constexpr U32 TRACK_RECORD = HEADER + NAV_TRACK_BYTES;
constexpr U8 CURRENT_VERSION = 3;
constexpr U32 DELTA_OFFSET = NAV_TRACK_HEADER_BYTES;
constexpr U32 ROUTE_POINTS_OFFSET = 28;

enum RECORD_TYPE : U8 { TYPE_TRACK = 1, TYPE_SLOT = 2, TYPE_ROUTE = 3 };
enum class FILL : U8 { DONE, TRACKS, WAYPOINTS, ROUTES };

// One whole record, header and body; shared by both directions.
U8 s_au8Record[TRACK_RECORD];
TRACK s_sTrack;

FILL s_eFill = FILL::DONE;
BOOLEAN s_bFillOpen = FALSE;  // holds the lock until the call that returns 0
S32 s_nFillIndex = 0;
U32 s_u32FillPosition = 0;
U32 s_u32FillLength = 0;

U32 s_u32Gathered = 0;  // bytes of the record being received
U32 s_u32Expected = 0;  // its whole size once known (0: header still short)
BOOLEAN s_bSaving = FALSE;

void vSwap(U8* p, U32 u32Width) { std::reverse(p, p + u32Width); }

void vPutBe16(U8* p, U32 v) {
  p[0] = static_cast<U8>(v >> 8);
  p[1] = static_cast<U8>(v);
}
U16 u16Be(const U8* p) { return static_cast<U16>((p[0] << 8) | p[1]); }

void vHeader(U8 u8Type, U16 u16Size, U16 u16Index) {
  s_au8Record[0] = u8Type;
  s_au8Record[1] = CURRENT_VERSION;
  vPutBe16(&s_au8Record[2], u16Size);
  vPutBe16(&s_au8Record[4], u16Index);
  s_au8Record[6] = s_au8Record[7] = 0;
}

// The multi-byte fields of each record kind, turned around in place; the
// same call converts either way, except that a route's and a track's count
// must be read in the host's order (bToBig picks where it is).
void vSwapSlot(U8* pBody) {
  const U8 u8Status = pBody[0] & 0x3Fu;
  vSwap(&pBody[2], 2);
  if (u8Status == WAYPOINT_STATUS_GROUP_BODY) {
    for (U32 i = 0; i < GROUP_BODY_ITEMS; ++i) vSwap(&pBody[4 + 2 * i], 2);
    return;
  }
  vSwap(&pBody[4], 4);
  if (u8Status == WAYPOINT_STATUS_GROUP_HEADER) {
    for (U32 o = 8; o < 16; o += 2) vSwap(&pBody[o], 2);
  } else {
    vSwap(&pBody[8], 4);
    vSwap(&pBody[12], 4);
  }
}

void vSwapRoute(U8* pBody, bool bToBig) {
  if (!bToBig) vSwap(&pBody[0], 4);
  const U32 u32Count = std::min<U32>(T_NAV_TWR_u32GetLe32(pBody) & 0x3FFFFFFFu, NAV_ROUTE_POINTS);
  if (bToBig) vSwap(&pBody[0], 4);
  vSwap(&pBody[4], 4);
  for (U32 i = 0; i < u32Count; ++i) vSwap(&pBody[ROUTE_POINTS_OFFSET + 2 * i], 2);
}

void vSwapTrack(U8* pBody, bool bToBig) {
  if (!bToBig) vSwap(&pBody[0], 2);
  const U32 u32Count = std::min<U32>(T_NAV_TWR_u16GetLe16(pBody), NAV_TRACK_DELTAS);
  if (bToBig) vSwap(&pBody[0], 2);
  vSwap(&pBody[2], 2);
  for (U32 o = 4; o < 40; o += 4) vSwap(&pBody[o], 4);
  for (U32 i = 0; i < u32Count; ++i) {
    for (U32 k = 0; k < 3; ++k) vSwap(&pBody[DELTA_OFFSET + 6 * i + 2 * k], 2);
  }
}

void vEncodeTrack(const TRACK* p, U8* pBody) {
  T_NAV_TWR_vEncodeTrackHeader(&p->sHeader, pBody);
  for (U32 i = 0; i < NAV_TRACK_DELTAS; ++i) T_NAV_TWR_vEncodeTrackDelta(&p->aDelta[i], &pBody[DELTA_OFFSET + 6 * i]);
  T_NAV_TWR_vPutLe16(&pBody[NAV_TRACK_BYTES - 2], p->u16Reserved);
}

void vDecodeTrack(const U8* pBody, TRACK* p) {
  T_NAV_TWR_vDecodeTrackHeader(pBody, &p->sHeader);
  for (U32 i = 0; i < NAV_TRACK_DELTAS; ++i) T_NAV_TWR_vDecodeTrackDelta(&pBody[DELTA_OFFSET + 6 * i], &p->aDelta[i]);
  p->u16Reserved = T_NAV_TWR_u16GetLe16(&pBody[NAV_TRACK_BYTES - 2]);
}

// ---- sending ----

BOOLEAN bTrackRecord(S32 n) {
  const TRACK_HEADER* pHeader = T_NAV_pGetTrackHeader(static_cast<U16>(n));
  if (pHeader == nullptr || pHeader->u16Count == 0) return FALSE;
  const TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(n);
  vHeader(TYPE_TRACK, 0, static_cast<U16>(n));
  vEncodeTrack(pTrack, &s_au8Record[HEADER]);
  T_NAV_NVRAM_vReleaseTrack();
  vSwapTrack(&s_au8Record[HEADER], true);
  s_u32FillLength = TRACK_RECORD;
  return TRUE;
}

BOOLEAN bSlotRecord(S32 n, BOOLEAN bGroups) {
  WAYPOINT w = *T_NAV_pGetWaypoint(static_cast<U16>(n));
  const bool bWaypoint = w.u8Status == WAYPOINT_STATUS_SAVED || w.u8Status == WAYPOINT_STATUS_MOB;
  const bool bGroup = w.u8Status == WAYPOINT_STATUS_GROUP_HEADER || w.u8Status == WAYPOINT_STATUS_GROUP_BODY;
  if (!bWaypoint && !(bGroups && bGroup)) return FALSE;
  if (!bGroups) {
    if (w.u8Icon > MOB_ICON) w.u8Icon = WAYPOINT1_ICON;
    w.bHide = 0;
  }
  vHeader(TYPE_SLOT, SLOT_RECORD, static_cast<U16>(n));
  T_NAV_TWR_vEncodeSlot(&w, &s_au8Record[HEADER]);
  vSwapSlot(&s_au8Record[HEADER]);
  s_u32FillLength = SLOT_RECORD;
  return TRUE;
}

BOOLEAN bRouteRecord(S32 n) {
  const ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(n));
  if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) return FALSE;
  vHeader(TYPE_ROUTE, ROUTE_RECORD, static_cast<U16>(n));
  T_NAV_TWR_vEncodeRoute(p, &s_au8Record[HEADER]);
  vSwapRoute(&s_au8Record[HEADER], true);
  s_u32FillLength = ROUTE_RECORD;
  return TRUE;
}

// Makes the next record of the stream; FALSE at its end.
BOOLEAN bNextRecord(BOOLEAN bGroups) {
  s_u32FillPosition = 0;
  s_u32FillLength = 0;
  for (;;) {
    switch (s_eFill) {
      case FILL::DONE:
        return FALSE;
      case FILL::TRACKS:
        if (s_nFillIndex >= static_cast<S32>(NAV_TRACKS)) break;
        if (bTrackRecord(s_nFillIndex++)) return TRUE;
        continue;
      case FILL::WAYPOINTS:
        if (s_nFillIndex >= static_cast<S32>(NAV_WAYPOINT_SLOTS)) break;
        if (bSlotRecord(s_nFillIndex++, bGroups)) return TRUE;
        continue;
      case FILL::ROUTES:
        if (s_nFillIndex >= static_cast<S32>(NAV_ROUTES)) break;
        if (bRouteRecord(s_nFillIndex++)) return TRUE;
        continue;
    }
    s_eFill = s_eFill == FILL::TRACKS ? FILL::WAYPOINTS : s_eFill == FILL::WAYPOINTS ? FILL::ROUTES : FILL::DONE;
    s_nFillIndex = 0;
  }
}

U32 u32Fill(U8* pu8Buffer, BOOLEAN bGroups) {
  if (!s_bFillOpen) return 0;
  U32 n = 0;
  while (n < SEGMENT) {
    if (s_u32FillPosition >= s_u32FillLength && !bNextRecord(bGroups)) break;
    const U32 u32Take = std::min(SEGMENT - n, s_u32FillLength - s_u32FillPosition);
    std::memcpy(pu8Buffer + n, &s_au8Record[s_u32FillPosition], u32Take);
    s_u32FillPosition += u32Take;
    n += u32Take;
  }
  if (n == 0) {
    s_bFillOpen = FALSE;
    (void)L_MUTEX_Unlock(RES_NAV_DATA);
  }
  return n;
}

// ---- receiving ----

void vStoreRecord() {
  const U8 u8Type = s_au8Record[0];
  const U8 u8Version = s_au8Record[1];
  const U16 u16Index = u16Be(&s_au8Record[4]);
  U8* pBody = &s_au8Record[HEADER];
  if (u8Type == TYPE_SLOT && u8Version <= CURRENT_VERSION && s_u32Expected == SLOT_RECORD &&
      u16Index < NAV_WAYPOINT_SLOTS) {
    const U8 u8Status = pBody[0] & 0x3Fu;
    if (u8Status == WAYPOINT_STATUS_SAVED || u8Status == WAYPOINT_STATUS_MOB ||
        u8Status == WAYPOINT_STATUS_GROUP_HEADER || u8Status == WAYPOINT_STATUS_GROUP_BODY) {
      T_NAV_vSaveGpWpSlot(u16Index, pBody);
    }
  } else if (u8Type == TYPE_ROUTE && u8Version == CURRENT_VERSION && s_u32Expected == ROUTE_RECORD &&
             u16Index < NAV_ROUTES) {
    vSwapRoute(pBody, false);
    ROUTE* pRoute = T_NAV_pGetRoute(u16Index);
    T_NAV_TWR_vDecodeRoute(pBody, pRoute);
    if (pRoute->nCount > NAV_ROUTE_POINTS) pRoute->nCount = NAV_ROUTE_POINTS;
    T_NAV_NVRAM_vSaveRoute(pRoute, u16Index, TRUE);
  } else if (u8Type == TYPE_TRACK && u8Version == CURRENT_VERSION && s_u32Expected == TRACK_RECORD &&
             u16Index < NAV_TRACKS) {
    vSwapTrack(pBody, false);
    vDecodeTrack(pBody, &s_sTrack);
    if (s_sTrack.sHeader.u16Count > NAV_TRACK_DELTAS || s_sTrack.sHeader.u16FirstDelta >= NAV_TRACK_DELTAS) return;
    T_NAV_NVRAM_vSaveTrack(&s_sTrack, u16Index, TRUE);
    *T_NAV_pGetTrackHeader(u16Index) = s_sTrack.sHeader;
    T_NAV_vSetTrackVisibility(u16Index, TRUE);
  }
}

// The whole size of the record whose first four bytes are gathered; 0 when
// the header names no record (padding).
U32 u32RecordSize() {
  const U16 u16Size = u16Be(&s_au8Record[2]);
  if (u16Size != 0) return std::max<U32>(u16Size, HEADER);
  return (s_au8Record[0] == TYPE_TRACK && s_au8Record[1] == CURRENT_VERSION) ? TRACK_RECORD : 0;
}

}  // namespace

void T_NAV_DATA_vFillBufferInit() {
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
  s_bFillOpen = TRUE;
  s_eFill = FILL::TRACKS;
  s_nFillIndex = 0;
  s_u32FillPosition = s_u32FillLength = 0;
}

U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void*) { return u32Fill(pu8Buffer, TRUE); }

U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void*) { return u32Fill(pu8Buffer, FALSE); }

void T_NAV_DATA_vSaveBufferInit() {
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    if (T_NAV_pGetWaypoint(s)->u8Status != WAYPOINT_STATUS_FREE) T_NAV_vDeleteGpWpSlot(s);
  }
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    ROUTE* p = T_NAV_pGetRoute(n);
    if (!T_NAV_TWR_bIsRouteUsed(p)) continue;
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    T_NAV_NVRAM_vDeleteRoute(n, TRUE);
  }
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    TRACK_HEADER* p = T_NAV_pGetTrackHeader(n);
    if (p->u16Count == 0) continue;
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    T_NAV_NVRAM_vDeleteTrack(n, TRUE);
  }
  s_u32Gathered = s_u32Expected = 0;
  s_bSaving = TRUE;
  log_me("navigation data: stored items deleted for an upload");
}

void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, U8* pu8Buffer, void*) {
  if (u32Count == 0 || pu8Buffer == nullptr || !s_bSaving) return;
  U32 i = 0;
  while (i < SEGMENT) {
    if (s_u32Expected == 0) {
      // The header's first four bytes give the record's size.
      const U32 u32Take = std::min(4 - std::min<U32>(s_u32Gathered, 4), SEGMENT - i);
      std::memcpy(&s_au8Record[s_u32Gathered], pu8Buffer + i, u32Take);
      s_u32Gathered += u32Take;
      i += u32Take;
      if (s_u32Gathered < 4) return;
      s_u32Expected = u32RecordSize();
      if (s_u32Expected == 0) {
        s_u32Gathered = 0;
        return;  // the rest of the segment is padding
      }
    }
    const U32 u32Take = std::min(s_u32Expected - s_u32Gathered, SEGMENT - i);
    std::memcpy(&s_au8Record[s_u32Gathered], pu8Buffer + i, u32Take);
    s_u32Gathered += u32Take;
    i += u32Take;
    if (s_u32Gathered == s_u32Expected) {
      vStoreRecord();
      s_u32Gathered = s_u32Expected = 0;
    }
  }
}

void T_NAV_DATA_vSaveBufferFree() {
  if (!s_bSaving) return;
  s_bSaving = FALSE;
  s_u32Gathered = s_u32Expected = 0;
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_DATA_vStandInTestReset() {
  s_bFillOpen = FALSE;
  s_eFill = FILL::DONE;
  s_u32FillPosition = s_u32FillLength = 0;
  s_bSaving = FALSE;
  s_u32Gathered = s_u32Expected = 0;
}
