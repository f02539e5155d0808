// Block pools over the kernel's memory maps. Each block starts with a header
// whose first four bytes name its map (little-endian), so a block is freed from
// its pointer alone; the header is 16 bytes so that every block handed out is
// 16-byte aligned on this machine. Usable sizes and counts are fixed.
#include "h_memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "l_log.h"
#include "l_mem.h"
#include "l_sema.h"
#include "platform/u_reset.h"
#include "runtime_error.h"

namespace {

constexpr U32 HEADER = 16;

struct PARTITION_CONFIG {
  U32 u32Usable;
  U32 u32Count;
};

constexpr std::array<PARTITION_CONFIG, H_MEMORY_NUM_POOLS> s_partitionConfig = {{
    {44, 2700},
    {168, 1000},
    {1024, 80},
    {4096, 500},
    {8796, 250},
    {16384, 15},
    {65536, 10},
    {819896, 8},
}};

constexpr U32 u32Stride(U32 u32Usable) { return (u32Usable + HEADER + 15u) & ~15u; }

constexpr size_t s_TotalBytes = [] {
  size_t n = 0;
  for (const auto& c : s_partitionConfig) n += static_cast<size_t>(u32Stride(c.u32Usable)) * c.u32Count;
  return n;
}();

alignas(64) U8 s_partitionData[s_TotalBytes];

struct PARTITION {
  U32 u32Usable;
  MAP sMap;
};
std::array<PARTITION, H_MEMORY_NUM_POOLS> s_partitions{};
U32 s_u32Partitions = 0;
std::once_flag s_InitOnce;
int s_nPoolOfMap[dnmaps + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

void vCreatePools() {
  U8* pu8 = s_partitionData;
  for (const auto& c : s_partitionConfig) {
    if (c.u32Usable == 0 || c.u32Count == 0) continue;
    const MAP m = L_MEM_Create(pu8, u32Stride(c.u32Usable), c.u32Count);
    pu8 += static_cast<size_t>(u32Stride(c.u32Usable)) * c.u32Count;
    if (m > 0) s_partitions[s_u32Partitions++] = {c.u32Usable, m};
  }
  // Smallest usable size first (insertion sort over at most eight rows).
  for (U32 i = 1; i < s_u32Partitions; ++i) {
    const PARTITION p = s_partitions[i];
    U32 j = i;
    for (; j > 0 && s_partitions[j - 1].u32Usable > p.u32Usable; --j) s_partitions[j] = s_partitions[j - 1];
    s_partitions[j] = p;
  }
  for (U32 i = 0; i < s_u32Partitions; ++i) s_nPoolOfMap[s_partitions[i].sMap] = static_cast<int>(i);
}

void* pvTag(void* pvBlock, MAP m) {
  auto* pu8 = static_cast<U8*>(pvBlock);
  const U32 u32Map = static_cast<U32>(m);
  pu8[0] = static_cast<U8>(u32Map);
  pu8[1] = static_cast<U8>(u32Map >> 8);
  pu8[2] = static_cast<U8>(u32Map >> 16);
  pu8[3] = static_cast<U8>(u32Map >> 24);
  return pu8 + HEADER;
}

// Index of the smallest pool that fits, or -1 (too large).
int nFirstFit(U32 u32Size) {
  for (U32 i = 0; i < s_u32Partitions; ++i) {
    if (s_partitions[i].u32Usable >= u32Size) return static_cast<int>(i);
  }
  return -1;
}

[[noreturn]] void vTooLarge() {
  ERROR_error(__FILE__, __LINE__, "Requesting a partition that is too large");
  U_RESET_vReset();
}

void* pvAllocate(U32 u32Size, bool bWait) {
  H_MEMORY_vInit();
  const int nFit = nFirstFit(u32Size);
  if (nFit < 0) vTooLarge();
  for (U32 i = static_cast<U32>(nFit); i < s_u32Partitions;) {
    if (void* pv = L_MEM_Allocate(s_partitions[i].sMap)) return pvTag(pv, s_partitions[i].sMap);
    // Next pool whose usable size is larger than the one just tried.
    const U32 u32Tried = s_partitions[i].u32Usable;
    while (i < s_u32Partitions && s_partitions[i].u32Usable <= u32Tried) ++i;
  }
  if (!bWait) return nullptr;
  void* pv = L_MEM_AllocateWait(s_partitions[nFit].sMap);
  return pvTag(pv, s_partitions[nFit].sMap);
}

MAP sMapOf(const void* pv) {
  const U8* pu8 = static_cast<const U8*>(pv) - HEADER;
  if (pu8 < s_partitionData || pu8 >= s_partitionData + s_TotalBytes) return 0;
  return static_cast<MAP>(pu8[0] | (pu8[1] << 8) | (pu8[2] << 16) | (static_cast<U32>(pu8[3]) << 24));
}

int nPoolOfMap(MAP m) {
  if (m < 1 || m > dnmaps) return -1;
  return s_nPoolOfMap[m];
}

}  // namespace

void H_MEMORY_vInit() { std::call_once(s_InitOnce, vCreatePools); }

void* H_MEMORY_pvMalloc(U32 u32Size) { return pvAllocate(u32Size, true); }

void* H_MEMORY_pvMallocNoWait(U32 u32Size) { return pvAllocate(u32Size, false); }

void* H_MEMORY_pvCalloc(U32 u32Count, U32 u32Size) {
  const U64 u64Total = static_cast<U64>(u32Count) * u32Size;
  // A product that overflows is as over-large as any request beyond the pools.
  if (u64Total > H_MEMORY_MAX_REQUEST) vTooLarge();
  void* pv = H_MEMORY_pvMalloc(static_cast<U32>(u64Total));
  memset(pv, 0, static_cast<size_t>(u64Total));
  return pv;
}

void* H_MEMORY_pvRealloc(void* pvOld, U32 u32Size) {
  if (pvOld == nullptr) return H_MEMORY_pvMalloc(u32Size);
  H_MEMORY_vInit();
  const int nFit = nFirstFit(u32Size);
  if (nFit < 0) vTooLarge();
  const int nOld = nPoolOfMap(sMapOf(pvOld));
  if (nOld < 0) return nullptr;
  if (nOld == nFit) return pvOld;
  void* pvNew = H_MEMORY_pvMalloc(u32Size);
  memcpy(pvNew, pvOld, std::min(s_partitions[nOld].u32Usable, s_partitions[nFit].u32Usable));
  H_MEMORY_vFree(pvOld);
  return pvNew;
}

void H_MEMORY_vFree(void* pv) {
  if (pv == nullptr) return;
  const MAP m = sMapOf(pv);
  if (nPoolOfMap(m) < 0) {
    log_me("H_MEMORY_vFree: %p is not a pool block", pv);
    return;
  }
  if (L_MEM_Free(m, static_cast<U8*>(pv) - HEADER) != lsSUCCESS) {
    log_me("H_MEMORY_vFree: %p refused by map %d", pv, m);
  }
}

void H_MEMORY_vDumpMail(RTXCMSG* pMsg) {
  if (pMsg == nullptr) return;
  // One atomic step against a sender that gives up waiting
  // (L_MBOX_bReclaimAfterTimeout): exactly one side owns the message.
  const SEMA s = __atomic_exchange_n(&pMsg->sema, 0, __ATOMIC_ACQ_REL);
  if (s != 0) {
    (void)L_SEMA_Signal(s);
  } else {
    H_MEMORY_vFree(pMsg);
  }
}

U32 H_MEMORY_u32UsableSize(const void* pv) {
  const int n = pv == nullptr ? -1 : nPoolOfMap(sMapOf(pv));
  return n < 0 ? 0 : s_partitions[n].u32Usable;
}

MAP H_MEMORY_sPoolMap(U32 u32Pool) {
  H_MEMORY_vInit();
  return (u32Pool >= 1 && u32Pool <= s_u32Partitions) ? s_partitions[u32Pool - 1].sMap : 0;
}
