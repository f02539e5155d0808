// Record reassembly over received blocks (see the header).
#include "navdb/t_nav_data_framing.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr U32 BLOCK_BYTES = 1024;
constexpr U32 SIZE_TRACK_V1 = NAV_DATA_HEADER_BYTES + NAV_TRACK_V1_BYTES;  // 2,848
constexpr U32 SIZE_TRACK_V2 = NAV_DATA_HEADER_BYTES + NAV_TRACK_V2_BYTES;  // 8,048
constexpr U32 SIZE_ROUTE_V1 = NAV_DATA_HEADER_BYTES + NAV_ROUTE_V1_BYTES;  // 76

BOOLEAN bKnownKind(U8 u8Type) {
  return (u8Type >= NAV_DATA_TYPE_TRACK && u8Type <= NAV_DATA_TYPE_WAKELINE) ? TRUE : FALSE;
}

}  // namespace

U32 T_NAV_DATA_u32FramedSize(const U8* pu8Header) {
  const U8 u8Type = pu8Header[0];
  const U16 u16Size = U_ACCESSORY_vExtractBigendianU16(pu8Header + 2);
  if (!bKnownKind(u8Type)) return 0;
  if (u16Size == 0) {
    return (u8Type == NAV_DATA_TYPE_TRACK && pu8Header[1] == NAV_DATA_VERSION_CURRENT) ? NAV_DATA_TRACK_RECORD_BYTES : 0;
  }
  return u16Size < NAV_DATA_HEADER_BYTES ? 0 : u16Size;
}

U32 T_NAV_DATA_u32AcceptedSize(U8 u8Type, U8 u8Version) {
  switch (u8Type) {
    case NAV_DATA_TYPE_TRACK:
      if (u8Version <= 1) return SIZE_TRACK_V1;
      if (u8Version == 2) return SIZE_TRACK_V2;
      return u8Version == NAV_DATA_VERSION_CURRENT ? NAV_DATA_TRACK_RECORD_BYTES : 0;
    case NAV_DATA_TYPE_WAYPOINT:
      return NAV_DATA_SLOT_RECORD_BYTES;  // the version is judged with the slot's kind
    case NAV_DATA_TYPE_ROUTE:
      if (u8Version <= 2) return SIZE_ROUTE_V1;
      return u8Version == NAV_DATA_VERSION_CURRENT ? NAV_DATA_ROUTE_RECORD_BYTES : 0;
    default:
      return 0;
  }
}

void T_NAV_DATA_vFramingFeed(NAV_DATA_FRAMING* pF, const U8* pu8Block, U32 u32Count, NAV_DATA_RECORD_FN pfRecord,
                             void* pvContext) {
  if (pF == nullptr || pF->pu8Record == nullptr || pu8Block == nullptr) return;
  const U32 n = std::min<U32>(u32Count, BLOCK_BYTES);
  U32 i = 0;
  while (i < n) {
    if (pF->u32Need == 0) {  // the header
      const U32 nTake = std::min<U32>(NAV_DATA_HEADER_BYTES - pF->u32Have, n - i);
      std::memcpy(pF->pu8Record + pF->u32Have, pu8Block + i, nTake);
      pF->u32Have += nTake;
      i += nTake;
      if (pF->u32Have < NAV_DATA_HEADER_BYTES) return;  // the rest comes with the next block
      pF->u32Need = T_NAV_DATA_u32FramedSize(pF->pu8Record);
      if (pF->u32Need == 0) {  // filler: nothing more in this block
        pF->u32Have = 0;
        return;
      }
    }
    const U32 nTake = std::min<U32>(pF->u32Need - pF->u32Have, n - i);
    std::memcpy(pF->pu8Record + pF->u32Have, pu8Block + i, nTake);
    pF->u32Have += nTake;
    i += nTake;
    if (pF->u32Have == pF->u32Need) {
      const U32 u32Size = pF->u32Need;
      pF->u32Have = pF->u32Need = 0;
      if (pfRecord != nullptr) pfRecord(pF->pu8Record, u32Size, pvContext);
    }
  }
}

BOOLEAN T_NAV_DATA_bFramingIdle(const NAV_DATA_FRAMING* pF) {
  if (pF == nullptr || pF->u32Need != 0) return pF == nullptr ? TRUE : FALSE;
  return (pF->u32Have == 0 || !bKnownKind(pF->pu8Record[0])) ? TRUE : FALSE;
}
