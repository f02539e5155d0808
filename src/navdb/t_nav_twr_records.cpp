// Stored forms and hashes of the navigation records. A stored record is the
// board's memory image: little-endian fields at the offsets of the structures
// in t_nav_twr_records.h. A waypoint slot, for example (slot 7, "DOCK"):
//
//   01 05 2C 01 | 80 51 01 5E | 40 42 0F 00 | C0 BD F0 FF | 44 4F 43 4B 00 ...
//   status/icon/depth (3.00) | date | x 1000000 | y -1000000 | name, 12 bytes
#include "navdb/t_nav_twr_records.h"

#include <cstring>

#include "runtime/u_crc16.h"

namespace {

void vPutPoint(U8* p, const POINT& pt) {
  T_NAV_TWR_vPutLe32(p, static_cast<U32>(pt.x));
  T_NAV_TWR_vPutLe32(p + 4, static_cast<U32>(pt.y));
}

POINT ptGetPoint(const U8* p) {
  return POINT{static_cast<S32>(T_NAV_TWR_u32GetLe32(p)), static_cast<S32>(T_NAV_TWR_u32GetLe32(p + 4))};
}

U8 u8FlagByte(const WAYPOINT* p) {
  return static_cast<U8>(p->u8Status | (p->bHide << 6) | (p->bWpNotShared << 7));
}

void vSetFlagByte(WAYPOINT* p, U8 u8) {
  p->u8Status = u8 & 0x3Fu;
  p->bHide = (u8 >> 6) & 1u;
  p->bWpNotShared = (u8 >> 7) & 1u;
}

}  // namespace

__tag_UNIFIED_TWR_TYPE T_NAV_TWR_eIdType(U16 id) {
  if (id == NAV_NO_ID) return TWR_TYPE_INVALID;
  if (T_NAV_TWR_bIsWaypointId(id)) return TWR_TYPE_WAYPOINT;
  if (T_NAV_TWR_bIsGroupId(id)) return TWR_TYPE_GROUP;
  if (T_NAV_TWR_bIsRouteId(id)) return TWR_TYPE_ROUTE;
  if (T_NAV_TWR_bIsTrackId(id)) return TWR_TYPE_TRACK;
  if (T_NAV_TWR_bIsWakelineId(id)) return TWR_TYPE_WAKELINE;
  return TWR_TYPE_INVALID;
}

BOOLEAN T_NAV_TWR_bWakelineHasValidUid(const WAKELINE_HEADER* p) {
  return (p->u64UID != 0 && ((p->u64UID >> 44) & 0xFu) == 6u) ? TRUE : FALSE;
}

void T_NAV_TWR_vEncodeSlot(const WAYPOINT* p, U8 au8Out[NAV_SLOT_BYTES]) {
  au8Out[0] = u8FlagByte(p);
  au8Out[1] = p->u8Icon;
  if (p->u8Status == WAYPOINT_STATUS_GROUP_BODY) {
    const auto* b = reinterpret_cast<const GROUP_BODY*>(p);
    T_NAV_TWR_vPutLe16(&au8Out[2], b->u16NextIndex);
    for (U32 i = 0; i < GROUP_BODY_ITEMS; ++i) T_NAV_TWR_vPutLe16(&au8Out[4 + 2 * i], b->u16Item[i]);
    return;
  }
  T_NAV_TWR_vPutLe16(&au8Out[2], p->u16Depth);
  T_NAV_TWR_vPutLe32(&au8Out[4], p->u32DateTime);
  if (p->u8Status == WAYPOINT_STATUS_GROUP_HEADER) {
    const auto* h = reinterpret_cast<const GROUP_HEADER*>(p);
    T_NAV_TWR_vPutLe16(&au8Out[8], h->u16ParentIndex);
    T_NAV_TWR_vPutLe16(&au8Out[10], h->u16Reserved1);
    T_NAV_TWR_vPutLe16(&au8Out[12], h->u16FirstBodyIndex);
    T_NAV_TWR_vPutLe16(&au8Out[14], h->u16Reserved2);
  } else {
    vPutPoint(&au8Out[8], p->pt);
  }
  std::memcpy(&au8Out[16], p->sName, sizeof p->sName);
}

void T_NAV_TWR_vDecodeSlot(const U8 au8In[NAV_SLOT_BYTES], WAYPOINT* p) {
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  vSetFlagByte(p, au8In[0]);
  p->u8Icon = au8In[1];
  if (p->u8Status == WAYPOINT_STATUS_GROUP_BODY) {
    auto* b = reinterpret_cast<GROUP_BODY*>(p);
    b->u16NextIndex = T_NAV_TWR_u16GetLe16(&au8In[2]);
    for (U32 i = 0; i < GROUP_BODY_ITEMS; ++i) b->u16Item[i] = T_NAV_TWR_u16GetLe16(&au8In[4 + 2 * i]);
    return;
  }
  p->u16Depth = T_NAV_TWR_u16GetLe16(&au8In[2]);
  p->u32DateTime = T_NAV_TWR_u32GetLe32(&au8In[4]);
  if (p->u8Status == WAYPOINT_STATUS_GROUP_HEADER) {
    auto* h = reinterpret_cast<GROUP_HEADER*>(p);
    h->u16ParentIndex = T_NAV_TWR_u16GetLe16(&au8In[8]);
    h->u16Reserved1 = T_NAV_TWR_u16GetLe16(&au8In[10]);
    h->u16FirstBodyIndex = T_NAV_TWR_u16GetLe16(&au8In[12]);
    h->u16Reserved2 = T_NAV_TWR_u16GetLe16(&au8In[14]);
  } else {
    p->pt = ptGetPoint(&au8In[8]);
  }
  std::memcpy(p->sName, &au8In[16], sizeof p->sName);
}

void T_NAV_TWR_vEncodeRoute(const ROUTE* p, U8 au8Out[NAV_ROUTE_BYTES]) {
  T_NAV_TWR_vPutLe32(&au8Out[0], p->nCount | (p->bHide << 30) | (static_cast<U32>(p->bRtNotShared) << 31));
  T_NAV_TWR_vPutLe32(&au8Out[4], p->u32DateTime);
  std::memcpy(&au8Out[8], p->sName, sizeof p->sName);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) T_NAV_TWR_vPutLe16(&au8Out[28 + 2 * i], p->anWaypoint[i]);
}

void T_NAV_TWR_vDecodeRoute(const U8 au8In[NAV_ROUTE_BYTES], ROUTE* p) {
  const U32 u32Word = T_NAV_TWR_u32GetLe32(&au8In[0]);
  p->nCount = u32Word & 0x3FFFFFFFu;
  p->bHide = (u32Word >> 30) & 1u;
  p->bRtNotShared = (u32Word >> 31) & 1u;
  p->u32DateTime = T_NAV_TWR_u32GetLe32(&au8In[4]);
  std::memcpy(p->sName, &au8In[8], sizeof p->sName);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) p->anWaypoint[i] = T_NAV_TWR_u16GetLe16(&au8In[28 + 2 * i]);
}

void T_NAV_TWR_vEncodeTrackHeader(const TRACK_HEADER* p, U8 au8Out[NAV_TRACK_HEADER_BYTES]) {
  T_NAV_TWR_vPutLe16(&au8Out[0], p->u16Count);
  T_NAV_TWR_vPutLe16(&au8Out[2], p->u16FirstDelta);
  T_NAV_TWR_vPutLe32(&au8Out[4], p->u32DateTime);
  vPutPoint(&au8Out[8], p->ptFirst);
  vPutPoint(&au8Out[16], p->ptLast);
  vPutPoint(&au8Out[24], p->ptLowerLeft);
  vPutPoint(&au8Out[32], p->ptUpperRight);
  std::memcpy(&au8Out[40], p->sName, sizeof p->sName);
}

void T_NAV_TWR_vDecodeTrackHeader(const U8 au8In[NAV_TRACK_HEADER_BYTES], TRACK_HEADER* p) {
  p->u16Count = T_NAV_TWR_u16GetLe16(&au8In[0]);
  p->u16FirstDelta = T_NAV_TWR_u16GetLe16(&au8In[2]);
  p->u32DateTime = T_NAV_TWR_u32GetLe32(&au8In[4]);
  p->ptFirst = ptGetPoint(&au8In[8]);
  p->ptLast = ptGetPoint(&au8In[16]);
  p->ptLowerLeft = ptGetPoint(&au8In[24]);
  p->ptUpperRight = ptGetPoint(&au8In[32]);
  std::memcpy(p->sName, &au8In[40], sizeof p->sName);
}

void T_NAV_TWR_vEncodeTrackDelta(const TRACK_DELTA_DEPTH_TRIPLE* p, U8 au8Out[6]) {
  T_NAV_TWR_vPutLe16(&au8Out[0], static_cast<U16>(p->x));
  T_NAV_TWR_vPutLe16(&au8Out[2], static_cast<U16>(p->y));
  T_NAV_TWR_vPutLe16(&au8Out[4], p->u16Depth);
}

void T_NAV_TWR_vDecodeTrackDelta(const U8 au8In[6], TRACK_DELTA_DEPTH_TRIPLE* p) {
  p->x = static_cast<S16>(T_NAV_TWR_u16GetLe16(&au8In[0]));
  p->y = static_cast<S16>(T_NAV_TWR_u16GetLe16(&au8In[2]));
  p->u16Depth = T_NAV_TWR_u16GetLe16(&au8In[4]);
}

void T_NAV_TWR_vEncodeWakelineHeader(const WAKELINE_HEADER* p, U8 au8Out[NAV_WAKELINE_HEADER_BYTES]) {
  T_NAV_TWR_vPutLe32(&au8Out[0], p->nCount);
  T_NAV_TWR_vPutLe32(&au8Out[4], p->u32DateTime);
  std::memcpy(&au8Out[8], p->sName, sizeof p->sName);
  const U32 au32Words[] = {p->pad1, p->u32Flags, p->u32TotalLengthFt, p->u32DateTimeLastUsed,
                           p->u32Visible, p->u32Style, p->u32Color};
  for (U32 i = 0; i < 7; ++i) T_NAV_TWR_vPutLe32(&au8Out[20 + 4 * i], au32Words[i]);
  vPutPoint(&au8Out[48], p->ptLowerLeft);
  vPutPoint(&au8Out[56], p->ptUpperRight);
  T_NAV_TWR_vPutLe32(&au8Out[64], static_cast<U32>(p->u64UID));
  T_NAV_TWR_vPutLe32(&au8Out[68], static_cast<U32>(p->u64UID >> 32));
  const U32 au32Tail[] = {p->u32LastModifiedTimeNDate, p->u32DisplayedOnChart, p->u32ClosestTP,
                          p->u32ClosestDTG,            p->u32ClosestBRG,      p->u32MMCToWakelineId};
  for (U32 i = 0; i < 6; ++i) T_NAV_TWR_vPutLe32(&au8Out[72 + 4 * i], au32Tail[i]);
  vPutPoint(&au8Out[96], p->ptOriginPt);
  T_NAV_TWR_vPutLe32(&au8Out[104], p->u32PointsHash);
  std::memcpy(&au8Out[108], p->pad, sizeof p->pad);
}

void T_NAV_TWR_vDecodeWakelineHeader(const U8 au8In[NAV_WAKELINE_HEADER_BYTES], WAKELINE_HEADER* p) {
  p->nCount = T_NAV_TWR_u32GetLe32(&au8In[0]);
  p->u32DateTime = T_NAV_TWR_u32GetLe32(&au8In[4]);
  std::memcpy(p->sName, &au8In[8], sizeof p->sName);
  U32* const apu32Words[] = {&p->pad1, &p->u32Flags, &p->u32TotalLengthFt, &p->u32DateTimeLastUsed,
                             &p->u32Visible, &p->u32Style, &p->u32Color};
  for (U32 i = 0; i < 7; ++i) *apu32Words[i] = T_NAV_TWR_u32GetLe32(&au8In[20 + 4 * i]);
  p->ptLowerLeft = ptGetPoint(&au8In[48]);
  p->ptUpperRight = ptGetPoint(&au8In[56]);
  p->u64UID = T_NAV_TWR_u32GetLe32(&au8In[64]) | (static_cast<U64>(T_NAV_TWR_u32GetLe32(&au8In[68])) << 32);
  U32* const apu32Tail[] = {&p->u32LastModifiedTimeNDate, &p->u32DisplayedOnChart, &p->u32ClosestTP,
                            &p->u32ClosestDTG,            &p->u32ClosestBRG,      &p->u32MMCToWakelineId};
  for (U32 i = 0; i < 6; ++i) *apu32Tail[i] = T_NAV_TWR_u32GetLe32(&au8In[72 + 4 * i]);
  p->ptOriginPt = ptGetPoint(&au8In[96]);
  p->u32PointsHash = T_NAV_TWR_u32GetLe32(&au8In[104]);
  std::memcpy(p->pad, &au8In[108], sizeof p->pad);
}

void T_NAV_TWR_vEncodeWakeline(const WAKELINE* p, U8 au8Out[NAV_WAKELINE_BYTES]) {
  T_NAV_TWR_vEncodeWakelineHeader(&p->tHeader, au8Out);
  for (U32 i = 0; i < NAV_WAKELINE_POINTS; ++i) vPutPoint(&au8Out[NAV_WAKELINE_HEADER_BYTES + 8 * i], p->aTrackPoints[i]);
}

void T_NAV_TWR_vDecodeWakeline(const U8 au8In[NAV_WAKELINE_BYTES], WAKELINE* p) {
  T_NAV_TWR_vDecodeWakelineHeader(au8In, &p->tHeader);
  for (U32 i = 0; i < NAV_WAKELINE_POINTS; ++i) p->aTrackPoints[i] = ptGetPoint(&au8In[NAV_WAKELINE_HEADER_BYTES + 8 * i]);
}

U16 T_NAV_TWR_u16HashWaypoint(const WAYPOINT* pWaypoint) {
  U8 au8[NAV_SLOT_BYTES];
  T_NAV_TWR_vEncodeSlot(pWaypoint, au8);
  U16 u16Crc = 0;
  U_CRC16_vCrc16(&u16Crc, au8, NAV_SLOT_BYTES, TRUE);
  return u16Crc;
}

U16 T_NAV_TWR_u16HashRoute(const ROUTE* pRoute) {
  U16 u16Crc = 0;
  const auto vPush = [&u16Crc](U32 u32) {
    const U16 u16 = static_cast<U16>(u32);
    U_CRC16_vCrcU16HighLow(&u16Crc, &u16, FALSE);
  };
  const U32 u32Count = pRoute->nCount;  // the 30-bit field: the flag bits are not part of it
  vPush(u32Count >> 16);
  vPush(u32Count & 0xFFFFu);
  vPush(pRoute->u32DateTime >> 16);
  vPush(pRoute->u32DateTime & 0xFFFFu);
  for (U32 i = 0; i < sizeof pRoute->sName; i += 2) {
    vPush((static_cast<U32>(static_cast<U8>(pRoute->sName[i])) << 8) | static_cast<U8>(pRoute->sName[i + 1]));
  }
  for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) vPush(pRoute->anWaypoint[i]);
  return u16Crc;
}

void T_NAV_TWR_vCopyName(char* pcField, size_t nField, const char* pcName) {
  if (nField == 0) return;
  std::memset(pcField, 0, nField);
  if (pcName == nullptr) return;
  const size_t n = strnlen(pcName, nField - 1);
  std::memcpy(pcField, pcName, n);
}
