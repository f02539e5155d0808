// libFuzzer target: navigation exchange records as a card file and as the
// PC link's blocks carry them. The first byte picks the road. 0: the rest is
// a card file, read record by record as the card import reads it; every
// body taken is of its kind's size and comes back in the unit's form. 1: the
// rest is cut into blocks (each block's length taken from a byte ahead of
// it) and fed to the reassembly, which hands out whole records only, each
// of the size its header gives, never more bytes than it was given; each
// record of an accepted kind is converted to the current version.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_framing.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"

namespace {

U8 s_au8Record[NAV_DATA_TRACK_RECORD_BYTES];
U8 s_au8Converted[NAV_TRACK_BYTES];
U8 s_au8Host[NAV_DATA_TRACK_RECORD_BYTES];
size_t s_nDelivered = 0;

void vReadCardFile(const uint8_t* pu8, size_t n) {
  FILE* pFile = fmemopen(const_cast<uint8_t*>(pu8), n, "rb");
  if (pFile == nullptr) return;
  for (size_t nRecords = 0; nRecords <= n / NAV_DATA_HEADER_BYTES; ++nRecords) {
    U8 au8[NAV_DATA_HEADER_BYTES];
    if (fread(au8, 1, sizeof au8, pFile) != sizeof au8) break;
    NAV_DATA_STRUCTURE_HEADER h{};
    T_NAV_DATA_vHeaderFromBytes(au8, &h);
    void* pv = T_NAV_DATA_pvReadItem(pFile, &h);
    if (pv == nullptr) break;
    if (h.u8Type == NAV_DATA_TYPE_WAYPOINT && h.u8Version != NAV_DATA_VERSION_CURRENT) abort();
    if (h.u8Type == NAV_DATA_TYPE_ROUTE && static_cast<ROUTE*>(pv)->nCount > 0x3FFFFFFFu) abort();
    if (h.u8Type == NAV_DATA_TYPE_TRACK && h.u16Size != 0) abort();
    H_MEMORY_vFree(pv);
  }
  fclose(pFile);
}

void vRecord(const U8* pu8, U32 u32Size, void*) {
  if (u32Size < NAV_DATA_HEADER_BYTES || u32Size > NAV_DATA_TRACK_RECORD_BYTES) abort();
  if (u32Size != T_NAV_DATA_u32FramedSize(pu8)) abort();
  s_nDelivered += u32Size;
  if (T_NAV_DATA_u32AcceptedSize(pu8[0], pu8[1]) != u32Size) return;
  // As the upload's store does: to the unit's order, then the current version.
  NAV_DATA_STRUCTURE_HEADER h{};
  T_NAV_DATA_vHeaderFromBytes(pu8, &h);
  std::memcpy(s_au8Host + NAV_DATA_HEADER_BYTES, pu8 + NAV_DATA_HEADER_BYTES, u32Size - NAV_DATA_HEADER_BYTES);
  T_NAV_DATA_vBigEndianToHost(&h, s_au8Host + NAV_DATA_HEADER_BYTES);
  T_NAV_DATA_vHeaderToHostBytes(&h, s_au8Host);
  (void)T_NAV_DATA_nConvertRecord(nullptr, s_au8Converted, s_au8Host);
}

void vReassemble(const uint8_t* pu8, size_t n) {
  NAV_DATA_FRAMING framing{s_au8Record, 0, 0};
  s_nDelivered = 0;
  size_t nFed = 0;
  for (size_t p = 0; p < n;) {
    const size_t nBlock = 1 + pu8[p] * 4u;  // 1 to 1,021 bytes
    ++p;
    const size_t nTake = std::min<size_t>(nBlock, n - p);
    std::vector<U8> block(NAV_DATA_SEGMENT_BYTES, NAV_DATA_PAD_BYTE);
    std::memcpy(block.data(), pu8 + p, nTake);
    T_NAV_DATA_vFramingFeed(&framing, block.data(), static_cast<U32>(nTake), vRecord, nullptr);
    nFed += std::min<size_t>(nTake, NAV_DATA_SEGMENT_BYTES);
    p += nTake;
    if (framing.u32Have > NAV_DATA_TRACK_RECORD_BYTES) abort();
  }
  if (s_nDelivered > nFed) abort();
  (void)T_NAV_DATA_bFramingIdle(&framing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize == 0) return 0;
  if (pu8Data[0] % 2 == 0) {
    vReadCardFile(pu8Data + 1, nSize - 1);
  } else {
    vReassemble(pu8Data + 1, nSize - 1);
  }
  return 0;
}
