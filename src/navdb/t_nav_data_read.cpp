// Reading one exchange record's body from a card file, and the whole track
// image and record header helpers the exchange modules share. A body is
// taken only when its kind, version and size are one of the accepted
// combinations; it is converted to the unit's order and returned as the
// unit's record (old tracks as current ones) in a pool block.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_xint.h"
#include "runtime/h_memory.h"

namespace {

BOOLEAN bRead(FS_FILE* pFile, void* pv, size_t n) { return fread(pv, 1, n, pFile) == n ? TRUE : FALSE; }

// A body read and converted to the unit's order into a pool block of
// nBlock bytes (nBody of them read); null on a short read.
U8* pu8ReadBody(FS_FILE* pFile, NAV_DATA_STRUCTURE_HEADER* pHeader, U32 nBody, U32 nBlock) {
  U8* pu8 = static_cast<U8*>(H_MEMORY_pvMallocNoWait(std::max(nBody, nBlock)));
  if (pu8 == nullptr) return nullptr;
  if (!bRead(pFile, pu8, nBody)) {
    H_MEMORY_vFree(pu8);
    return nullptr;
  }
  NAV_DATA_STRUCTURE_HEADER h = *pHeader;
  T_NAV_DATA_vBigEndianToHost(&h, pu8);
  return pu8;
}

// The record's struct in place of its image: the image is decoded into a
// copy, which then fills the block.
template <class T, class DECODE>
T* pDecodeInPlace(U8* pu8, DECODE fnDecode) {
  T value{};
  fnDecode(pu8, &value);
  std::memcpy(static_cast<void*>(pu8), &value, sizeof value);
  return reinterpret_cast<T*>(pu8);
}

}  // namespace

void T_NAV_DATA_vDecodeTrack(const U8* pu8In, TRACK* pTrack) {
  T_NAV_TWR_vDecodeTrackHeader(pu8In, &pTrack->sHeader);
  const U8* p = pu8In + NAV_TRACK_HEADER_BYTES;
  for (U32 i = 0; i < NAV_TRACK_DELTAS; ++i, p += sizeof(TRACK_DELTA_DEPTH_TRIPLE)) {
    T_NAV_TWR_vDecodeTrackDelta(p, &pTrack->aDelta[i]);
  }
  pTrack->u16Reserved = T_NAV_TWR_u16GetLe16(p);
}

void T_NAV_DATA_vPutHostHeader(U8* pu8Record, U8 u8Type, U8 u8Version, U16 u16Size, U16 u16Index) {
  const NAV_DATA_STRUCTURE_HEADER h{u8Type, u8Version, u16Size, u16Index, 0};
  T_NAV_DATA_vHeaderToHostBytes(&h, pu8Record);
}

void* T_NAV_DATA_pvReadItem(FS_FILE* pFile, NAV_DATA_STRUCTURE_HEADER* pHeader) {
  if (pFile == nullptr || pHeader == nullptr) return nullptr;
  const U32 u32Size = pHeader->u16Size != 0 ? pHeader->u16Size : FS_GetFileSize(pFile);
  if (u32Size < NAV_DATA_HEADER_BYTES || u32Size == 0xFFFFFFFFu) return nullptr;
  const U32 nBody = u32Size - NAV_DATA_HEADER_BYTES;
  const U8 u8Type = pHeader->u8Type, u8Version = pHeader->u8Version;
  if (u8Type == NAV_DATA_TYPE_TRACK && u8Version == 2 && nBody == NAV_TRACK_V2_BYTES) {
    U8* pu8Old = pu8ReadBody(pFile, pHeader, nBody, nBody);
    if (pu8Old == nullptr) return nullptr;
    auto* pTrack = static_cast<TRACK*>(H_MEMORY_pvMallocNoWait(sizeof(TRACK)));
    if (pTrack != nullptr) T_NAV_DATA_vConvertOldTrack(pu8Old, NAV_TRACK_V2_DELTAS, pTrack);
    H_MEMORY_vFree(pu8Old);
    pHeader->u8Version = NAV_DATA_VERSION_CURRENT;
    pHeader->u16Size = 0;
    return pTrack;
  }
  if (u8Type == NAV_DATA_TYPE_TRACK && u8Version == NAV_DATA_VERSION_CURRENT && pHeader->u16Size == 0 &&
      nBody == NAV_TRACK_BYTES) {
    U8* pu8 = pu8ReadBody(pFile, pHeader, nBody, nBody);
    if (pu8 == nullptr) return nullptr;
    auto* pTrack = static_cast<TRACK*>(H_MEMORY_pvMallocNoWait(sizeof(TRACK)));
    if (pTrack != nullptr) T_NAV_DATA_vDecodeTrack(pu8, pTrack);
    H_MEMORY_vFree(pu8);
    return pTrack;
  }
  if (u8Type == NAV_DATA_TYPE_WAYPOINT && (u8Version == 2 || u8Version == 3) && nBody == NAV_SLOT_BYTES) {
    U8* pu8 = pu8ReadBody(pFile, pHeader, nBody, sizeof(WAYPOINT));
    if (pu8 == nullptr) return nullptr;
    auto* pW = pDecodeInPlace<WAYPOINT>(pu8, T_NAV_TWR_vDecodeSlot);
    T_NAV_DATA_vMendHoldfastIcon(pW, u8Version);
    pHeader->u8Version = NAV_DATA_VERSION_CURRENT;
    return pW;
  }
  if (u8Type == NAV_DATA_TYPE_ROUTE && u8Version == NAV_DATA_VERSION_CURRENT && nBody == NAV_ROUTE_BYTES) {
    U8* pu8 = pu8ReadBody(pFile, pHeader, nBody, sizeof(ROUTE));
    return pu8 == nullptr ? nullptr : pDecodeInPlace<ROUTE>(pu8, T_NAV_TWR_vDecodeRoute);
  }
  if (u8Type == NAV_DATA_TYPE_WAKELINE && u8Version == NAV_DATA_VERSION_WAKELINE && nBody == NAV_WAKELINE_BYTES) {
    U8* pu8 = pu8ReadBody(pFile, pHeader, nBody, sizeof(WAKELINE));
    return pu8 == nullptr ? nullptr : pDecodeInPlace<WAKELINE>(pu8, T_NAV_TWR_vDecodeWakeline);
  }
  return nullptr;
}

