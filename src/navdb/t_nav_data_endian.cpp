// Byte-order converters of the navigation exchange format. A slot record
// (waypoint "DOCK" in slot 7) as a card file holds it:
//
//   02 | 03 | 00 24 | 00 07 | 00 00 || 01 05 01 2C | 5E 01 51 80 | 00 0F 42 40 | FF F0 BD C0 | "DOCK" ...
//   type ver  size    index   resvd    status icon depth  date        x 1000000     y -1000000    name, 12
//
// and in the unit's order (header numbers little-endian, the body as the
// stored image of t_nav_twr_records.cpp) before T_NAV_DATA_vHostToBigEndian.
// Every converter walks the fields of its layout and reverses the numbers;
// text, single bytes and the fields the format copies as they lie are not
// touched. Counts that bound a loop are read in the unit's order and clamped
// to the record's capacity.
#include <algorithm>
#include <utility>

#include "navdb/t_nav_data.h"

namespace {

// Offsets of the stored layouts (t_nav_twr_records.h).
constexpr U32 ROUTE_POINTS_AT = 28;
constexpr U32 TRACK_DELTAS_AT = NAV_TRACK_HEADER_BYTES;
constexpr U32 OLD_TRACK_DELTAS_AT = 24;
constexpr U32 ROUTE_V1_POINTS_AT = 8;
constexpr U32 WAKELINE_POINTS_AT = NAV_WAKELINE_HEADER_BYTES;

void vSwap16(U8* p) { std::swap(p[0], p[1]); }
void vSwap32(U8* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}
void vSwap64(U8* p) { std::reverse(p, p + 8); }

U16 u16Le(const U8* p) { return T_NAV_TWR_u16GetLe16(p); }
U32 u32Le(const U8* p) { return T_NAV_TWR_u32GetLe32(p); }
U16 u16Be(const U8* p) { return static_cast<U16>((p[0] << 8) | p[1]); }
U32 u32Be(const U8* p) {
  return (static_cast<U32>(p[0]) << 24) | (static_cast<U32>(p[1]) << 16) | (static_cast<U32>(p[2]) << 8) | p[3];
}

// ---- slots ----

U8 u8SlotStatus(const U8* p) { return p[0] & 0x3Fu; }

// Bytes 2 to 15 of a header: depth, date, parent, reserved, first body,
// reserved; the name follows as text.
void vReverseHeader(U8* p) {
  vSwap16(p + 2);
  vSwap32(p + 4);
  for (U32 o = 8; o < 16; o += 2) vSwap16(p + o);
}

// Next link and the 12 members.
void vReverseBody(U8* p) {
  for (U32 o = 2; o < NAV_SLOT_BYTES; o += 2) vSwap16(p + o);
}

// Depth, date, x, y.
void vReverseWaypoint(U8* p) {
  vSwap16(p + 2);
  vSwap32(p + 4);
  vSwap32(p + 8);
  vSwap32(p + 12);
}

// A slot by its status; free slots are left alone.
void vReverseSlot(U8* p) {
  switch (u8SlotStatus(p)) {
    case WAYPOINT_STATUS_FREE:
      break;
    case WAYPOINT_STATUS_GROUP_HEADER:
      vReverseHeader(p);
      break;
    case WAYPOINT_STATUS_GROUP_BODY:
      vReverseBody(p);
      break;
    default:
      vReverseWaypoint(p);
      break;
  }
}

// ---- routes ----

U32 u32RoutePoints(U32 u32CountWord, U32 u32Capacity) { return std::min(u32CountWord & 0x3FFFFFFFu, u32Capacity); }

void vRouteToBig(U8* p) {
  const U32 n = u32RoutePoints(u32Le(p), NAV_ROUTE_POINTS);
  for (U32 i = 0; i < n; ++i) vSwap16(p + ROUTE_POINTS_AT + 2 * i);
  vSwap32(p);
  vSwap32(p + 4);
}

void vRouteToHost(U8* p, U32 u32PointsAt, U32 u32Capacity) {
  vSwap32(p);
  vSwap32(p + 4);
  const U32 n = u32RoutePoints(u32Le(p), u32Capacity);
  for (U32 i = 0; i < n; ++i) vSwap16(p + u32PointsAt + 2 * i);
}

// ---- tracks ----

// Count, first delta, date and the four points of the 60-byte header (the
// old tracks' 24-byte head has two points).
void vReverseTrackHead(U8* p, U32 nPoints) {
  vSwap16(p);
  vSwap16(p + 2);
  vSwap32(p + 4);
  for (U32 i = 0; i < 2 * nPoints; ++i) vSwap32(p + 8 + 4 * i);
}

void vReverseDeltas(U8* p, U32 n, U32 u32Stride) {
  for (U32 i = 0; i < n; ++i) {
    for (U32 o = 0; o < u32Stride; o += 2) vSwap16(p + u32Stride * i + o);
  }
}

void vTrackToBig(U8* p) {
  vReverseDeltas(p + TRACK_DELTAS_AT, std::min<U32>(u16Le(p), NAV_TRACK_DELTAS), 6);
  vReverseTrackHead(p, 4);
}

void vTrackToHost(U8* p) {
  vReverseTrackHead(p, 4);
  vReverseDeltas(p + TRACK_DELTAS_AT, std::min<U32>(u16Le(p), NAV_TRACK_DELTAS), 6);
}

void vOldTrackToHost(U8* p, U32 nDeltas) {
  vReverseTrackHead(p, 2);
  vReverseDeltas(p + OLD_TRACK_DELTAS_AT, std::min<U32>(u16Le(p), nDeltas), 4);
}

// ---- Wakelines ----

// Header fields that travel reversed; pad1, flags, the on-chart flag, the
// card id, origin, points hash and padding are copied as they lie, and the
// three closest-point fields are sent as 0.
void vReverseWakelineHeader(U8* p) {
  vSwap32(p);
  vSwap32(p + 4);
  for (U32 o = 28; o < 64; o += 4) vSwap32(p + o);
  vSwap64(p + 64);
  vSwap32(p + 72);
  std::fill(p + 80, p + 92, 0);
}

void vWakelineToBig(U8* p) {
  const U32 n = std::min<U32>(u32Le(p), NAV_WAKELINE_POINTS);
  for (U32 i = 0; i < 2 * n; ++i) vSwap32(p + WAKELINE_POINTS_AT + 4 * i);
  vReverseWakelineHeader(p);
}

void vWakelineToHost(U8* p) {
  vReverseWakelineHeader(p);
  const U32 n = std::min<U32>(u32Le(p), NAV_WAKELINE_POINTS);
  for (U32 i = 0; i < 2 * n; ++i) vSwap32(p + WAKELINE_POINTS_AT + 4 * i);
}

}  // namespace

// ---- header ----

void T_NAV_DATA_vHeaderFromBytes(const U8 au8In[NAV_DATA_HEADER_BYTES], NAV_DATA_STRUCTURE_HEADER* pHeader) {
  pHeader->u8Type = au8In[0];
  pHeader->u8Version = au8In[1];
  pHeader->u16Size = u16Be(au8In + 2);
  pHeader->u16Index = u16Be(au8In + 4);
  pHeader->u16Reserved = u16Le(au8In + 6);
}

void T_NAV_DATA_vHeaderToBytes(const NAV_DATA_STRUCTURE_HEADER* pHeader, U8 au8Out[NAV_DATA_HEADER_BYTES]) {
  au8Out[0] = pHeader->u8Type;
  au8Out[1] = pHeader->u8Version;
  au8Out[2] = static_cast<U8>(pHeader->u16Size >> 8);
  au8Out[3] = static_cast<U8>(pHeader->u16Size);
  au8Out[4] = static_cast<U8>(pHeader->u16Index >> 8);
  au8Out[5] = static_cast<U8>(pHeader->u16Index);
  T_NAV_TWR_vPutLe16(au8Out + 6, pHeader->u16Reserved);
}

void T_NAV_DATA_vHeaderToHostBytes(const NAV_DATA_STRUCTURE_HEADER* pHeader, U8 au8Out[NAV_DATA_HEADER_BYTES]) {
  au8Out[0] = pHeader->u8Type;
  au8Out[1] = pHeader->u8Version;
  T_NAV_TWR_vPutLe16(au8Out + 2, pHeader->u16Size);
  T_NAV_TWR_vPutLe16(au8Out + 4, pHeader->u16Index);
  T_NAV_TWR_vPutLe16(au8Out + 6, pHeader->u16Reserved);
}

void T_NAV_DATA_vHeaderFromHostBytes(const U8 au8In[NAV_DATA_HEADER_BYTES], NAV_DATA_STRUCTURE_HEADER* pHeader) {
  pHeader->u8Type = au8In[0];
  pHeader->u8Version = au8In[1];
  pHeader->u16Size = u16Le(au8In + 2);
  pHeader->u16Index = u16Le(au8In + 4);
  pHeader->u16Reserved = u16Le(au8In + 6);
}

// ---- whole records ----

void T_NAV_DATA_vHostToBigEndian(U8* pSource) {
  if (pSource == nullptr) return;
  vSwap16(pSource + 2);
  vSwap16(pSource + 4);
  U8* pBody = pSource + NAV_DATA_HEADER_BYTES;
  switch (pSource[0]) {
    case NAV_DATA_TYPE_TRACK:
      vTrackToBig(pBody);
      break;
    case NAV_DATA_TYPE_WAYPOINT:
      vReverseSlot(pBody);
      break;
    case NAV_DATA_TYPE_ROUTE:
      vRouteToBig(pBody);
      break;
    case NAV_DATA_TYPE_WAKELINE:
      vWakelineToBig(pBody);
      break;
    default:
      break;
  }
}

void T_NAV_DATA_vBigEndianToHost(NAV_DATA_STRUCTURE_HEADER* pHeader, U8* pSource) {
  if (pHeader == nullptr || pSource == nullptr) return;
  const U8 v = pHeader->u8Version;
  switch (pHeader->u8Type) {
    case NAV_DATA_TYPE_TRACK:
      if (v <= 1) vOldTrackToHost(pSource, NAV_TRACK_V1_DELTAS);
      else if (v == 2) vOldTrackToHost(pSource, NAV_TRACK_V2_DELTAS);
      else if (v == NAV_DATA_VERSION_CURRENT) vTrackToHost(pSource);
      else pHeader->u8Type = NAV_DATA_TYPE_NONE;
      return;
    case NAV_DATA_TYPE_WAYPOINT: {
      const U8 u8Status = u8SlotStatus(pSource);
      if (T_NAV_TWR_bIsGroupStatus(u8Status) && u8Status != WAYPOINT_STATUS_GROUP_ALLOCATED) {
        vReverseSlot(pSource);
      } else if (v <= NAV_DATA_VERSION_CURRENT) {
        vReverseSlot(pSource);
      } else {
        pHeader->u8Type = NAV_DATA_TYPE_NONE;
      }
      return;
    }
    case NAV_DATA_TYPE_ROUTE:
      if (v <= 2) vRouteToHost(pSource, ROUTE_V1_POINTS_AT, NAV_ROUTE_V1_POINTS);
      else if (v == NAV_DATA_VERSION_CURRENT) vRouteToHost(pSource, ROUTE_POINTS_AT, NAV_ROUTE_POINTS);
      else pHeader->u8Type = NAV_DATA_TYPE_NONE;
      return;
    case NAV_DATA_TYPE_WAKELINE:
      vWakelineToHost(pSource);
      return;
    default:
      pHeader->u8Type = NAV_DATA_TYPE_NONE;
      return;
  }
}

// ---- bare bodies of the link box ----

void T_NAV_DATA_vGNDHostToBigEndian(U8 u8DataType, U8* pSource) {
  if (pSource == nullptr) return;
  switch (u8DataType) {
    case NAV_DATA_TYPE_WAYPOINT:
      vReverseSlot(pSource);
      break;
    case NAV_DATA_TYPE_GROUP_HEADER:
      vReverseHeader(pSource);
      break;
    case NAV_DATA_TYPE_GROUP_BODY:
      vReverseBody(pSource);
      break;
    case NAV_DATA_TYPE_ROUTE:
      vRouteToBig(pSource);
      break;
    default:
      break;
  }
}

void T_NAV_DATA_vGNDBigEndianToHost(U8, U8 u8DataType, U8* pSource) {
  if (pSource == nullptr) return;
  if (u8DataType == NAV_DATA_TYPE_ROUTE) {
    vRouteToHost(pSource, ROUTE_POINTS_AT, NAV_ROUTE_POINTS);
  } else {
    T_NAV_DATA_vGNDHostToBigEndian(u8DataType, pSource);  // a slot's reversal is its own inverse
  }
}

void U_ACCESSORY_vReverseGroupHeader(U8* pu8Slot) {
  if (pu8Slot != nullptr) vReverseHeader(pu8Slot);
}
void U_ACCESSORY_vReverseGroupBody(U8* pu8Slot) {
  if (pu8Slot != nullptr) vReverseBody(pu8Slot);
}
void U_ACCESSORY_vReverseGroupWaypoint(U8* pu8Slot) {
  if (pu8Slot != nullptr) vReverseWaypoint(pu8Slot);
}
U16 U_ACCESSORY_vExtractBigendianU16(const U8* pu8Buffer) { return u16Be(pu8Buffer); }
U32 U_ACCESSORY_vExtractBigendianU32(const U8* pu8Buffer) { return u32Be(pu8Buffer); }
