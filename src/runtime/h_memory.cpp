// Block pools over the kernel's memory maps. Each block starts with a header
// whose first four bytes name its map (little-endian), so a block is freed from
// its pointer alone; the next four count the owners of a shared block (0 for
// the usual single owner). The header is 16 bytes so that every block handed
// out is 16-byte aligned on this machine. Usable sizes and counts are fixed.
#include "h_memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <utility>

#include "l_log.h"
#include "l_mem.h"
#include "l_sema.h"
#include "platform/u_reset.h"
#include "runtime_error.h"

namespace {

constexpr U32 HEADER = 16;
constexpr U32 OWNERS_AT = 4;  // the owners word in the header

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

// Start of each row's blocks in the static area, and the area's end.
constexpr std::array<size_t, H_MEMORY_NUM_POOLS + 1> s_auAreaStart = [] {
  std::array<size_t, H_MEMORY_NUM_POOLS + 1> a{};
  for (size_t i = 0; i < H_MEMORY_NUM_POOLS; ++i) {
    a[i + 1] = a[i] + static_cast<size_t>(u32Stride(s_partitionConfig[i].u32Usable)) * s_partitionConfig[i].u32Count;
  }
  return a;
}();
constexpr size_t s_TotalBytes = s_auAreaStart[H_MEMORY_NUM_POOLS];

alignas(64) U8 s_partitionData[s_TotalBytes];

struct PARTITION {
  U32 u32Usable;
  MAP sMap;
};
std::array<PARTITION, H_MEMORY_NUM_POOLS> s_partitions{};
U32 s_u32Partitions = 0;
std::once_flag s_InitOnce;
std::atomic<bool> s_bReady{false};  // the pools exist: every allocation asks
int s_nPoolOfMap[dnmaps + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
int s_anRowOfMap[dnmaps + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // its configuration row
constexpr U32 SMALL_REQUEST = 1024;
static_assert([] {
  for (const auto& c : s_partitionConfig) {
    if (c.u32Usable % 4 != 0) return false;
  }
  return true;
}());
S8 s_anFitBy4[SMALL_REQUEST / 4 + 1];  // smallest fitting pool of 4k bytes, -1 none
MAP s_asMapBy4[SMALL_REQUEST / 4 + 1];  // and its map

void vCreatePools() {
  for (size_t i = 0; i < H_MEMORY_NUM_POOLS; ++i) {
    const PARTITION_CONFIG& c = s_partitionConfig[i];
    if (c.u32Usable == 0 || c.u32Count == 0) continue;
    const MAP m = L_MEM_Create(s_partitionData + s_auAreaStart[i], u32Stride(c.u32Usable), c.u32Count);
    if (m <= 0) continue;
    s_anRowOfMap[m] = static_cast<int>(i);
    s_partitions[s_u32Partitions++] = {c.u32Usable, m};
  }
  // Smallest usable size first (insertion sort over at most eight rows).
  for (U32 i = 1; i < s_u32Partitions; ++i) {
    const PARTITION p = s_partitions[i];
    U32 j = i;
    for (; j > 0 && s_partitions[j - 1].u32Usable > p.u32Usable; --j) s_partitions[j] = s_partitions[j - 1];
    s_partitions[j] = p;
  }
  for (U32 i = 0; i < s_u32Partitions; ++i) s_nPoolOfMap[s_partitions[i].sMap] = static_cast<int>(i);
  for (U32 k = 0; k <= SMALL_REQUEST / 4; ++k) {
    S8 n = -1;
    for (U32 i = s_u32Partitions; i-- > 0;) {
      if (s_partitions[i].u32Usable >= 4 * k) n = static_cast<S8>(i);
    }
    s_anFitBy4[k] = n;
    s_asMapBy4[k] = n >= 0 ? s_partitions[static_cast<U32>(n)].sMap : 0;
  }
}

static_assert(std::endian::native == std::endian::little, "the tag is stored as a native 32-bit word");

U32* pu32Owners(void* pvHead) { return reinterpret_cast<U32*>(static_cast<U8*>(pvHead) + OWNERS_AT); }

void* pvTag(void* pvBlock, MAP m) {
  const U32 u32Map = static_cast<U32>(m);
  memcpy(pvBlock, &u32Map, sizeof u32Map);
  __atomic_store_n(pu32Owners(pvBlock), 0u, __ATOMIC_RELAXED);
  return static_cast<U8*>(pvBlock) + HEADER;
}

// Offset of the block holding offset uRel of a row's area, by the row's
// stride known at compile time (a multiplication, not a division).
template <size_t I>
size_t uBlockIn(size_t uRel) {
  constexpr size_t STRIDE = u32Stride(s_partitionConfig[I].u32Usable);
  return uRel / STRIDE * STRIDE;
}
template <size_t... I>
constexpr std::array<size_t (*)(size_t), sizeof...(I)> BlockFinders(std::index_sequence<I...>) {
  return {&uBlockIn<I>...};
}
constexpr auto s_apfBlockIn = BlockFinders(std::make_index_sequence<H_MEMORY_NUM_POOLS>{});

// Whether an offset into a row's area starts one of its blocks, with neither
// a division nor a call: the stride is 2^k times an odd d, and exactly the
// multiples of d, times d's inverse modulo 2^64, come to at most (2^64-1)/d.
struct STRIDE_TEST {
  U32 u32Shift;
  U64 u64Inverse;
  U64 u64Limit;
};
constexpr std::array<STRIDE_TEST, H_MEMORY_NUM_POOLS> s_aStrideTest = [] {
  std::array<STRIDE_TEST, H_MEMORY_NUM_POOLS> a{};
  for (size_t i = 0; i < H_MEMORY_NUM_POOLS; ++i) {
    const U32 u32Step = u32Stride(s_partitionConfig[i].u32Usable);
    const U32 u32Shift = static_cast<U32>(std::countr_zero(u32Step));
    const U64 u64Odd = u32Step >> u32Shift;
    U64 x = u64Odd;  // right in its low 3 bits; each step doubles them
    for (int n = 0; n < 5; ++n) x *= 2 - u64Odd * x;
    a[i] = {u32Shift, x, ~U64{0} / u64Odd};
  }
  return a;
}();
constexpr bool bStartsBlock(size_t uRow, U64 u64Rel) {
  const STRIDE_TEST& t = s_aStrideTest[uRow];
  return (u64Rel & ((U64{1} << t.u32Shift) - 1)) == 0 && (u64Rel >> t.u32Shift) * t.u64Inverse <= t.u64Limit;
}
static_assert([] {
  for (size_t i = 0; i < H_MEMORY_NUM_POOLS; ++i) {
    const U64 u64Stride = u32Stride(s_partitionConfig[i].u32Usable);
    for (U64 k = 0; k < 300; ++k) {
      if (!bStartsBlock(i, k * u64Stride) || bStartsBlock(i, k * u64Stride + 16) ||
          bStartsBlock(i, k * u64Stride + u64Stride / 2 + 1)) {
        return false;
      }
    }
  }
  return true;
}());

// The header of the block whose usable bytes hold pv, or nullptr (outside
// the pools, or inside a header).
U8* pu8HeadOf(const void* pv) {
  const U8* pu8 = static_cast<const U8*>(pv);
  if (pu8 < s_partitionData || pu8 >= s_partitionData + s_TotalBytes) return nullptr;
  const size_t uOffset = static_cast<size_t>(pu8 - s_partitionData);
  size_t uRow = 0;
  while (uOffset >= s_auAreaStart[uRow + 1]) ++uRow;
  const size_t uHead = s_auAreaStart[uRow] + s_apfBlockIn[uRow](uOffset - s_auAreaStart[uRow]);
  return uOffset >= uHead + HEADER ? s_partitionData + uHead : nullptr;
}

// The map a block's tag names, or 0 for an address outside the pools. The
// map checks that the address starts one of its blocks, so a tag overwritten
// by a stray write is refused there, not followed.
inline MAP sMapOf(const void* pv) {
  const U8* pu8 = static_cast<const U8*>(pv) - HEADER;
  if (pu8 < s_partitionData || pu8 >= s_partitionData + s_TotalBytes) return 0;
  U32 u32Tag;
  memcpy(&u32Tag, pu8, sizeof u32Tag);
  return u32Tag <= static_cast<U32>(dnmaps) ? static_cast<MAP>(u32Tag) : 0;
}

// The header of the block starting at pv, found from its tag alone: the
// tag's map, when pv starts one of that map's blocks; else nullptr. No row
// search, for the paths every message takes.
U8* pu8HeadByTag(const void* pv) {
  const MAP m = pv == nullptr ? 0 : sMapOf(pv);
  if (m < 1 || s_anRowOfMap[m] < 0) return nullptr;
  const size_t uRow = static_cast<size_t>(s_anRowOfMap[m]);
  const size_t uOffset = static_cast<size_t>(static_cast<const U8*>(pv) - HEADER - s_partitionData);
  if (uOffset < s_auAreaStart[uRow] || uOffset >= s_auAreaStart[uRow + 1]) return nullptr;
  return bStartsBlock(uRow, uOffset - s_auAreaStart[uRow]) ? s_partitionData + uOffset : nullptr;
}

// The pool of a block handed out here, or -1. For the paths that read the
// block whole.
int nPoolOfBlock(const void* pv) {
  const U8* pu8Head = pu8HeadByTag(pv);
  return pu8Head == nullptr ? -1 : s_nPoolOfMap[sMapOf(pv)];
}

// Index of the smallest pool that fits, or -1 (too large). Every usable size
// is a multiple of 4, so requests up to SMALL_REQUEST take their pool from a
// table by size / 4.
int nFirstFit(U32 u32Size) {
  if (u32Size <= SMALL_REQUEST) return s_anFitBy4[(u32Size + 3) / 4];
  for (U32 i = 0; i < s_u32Partitions; ++i) {
    if (s_partitions[i].u32Usable >= u32Size) return static_cast<int>(i);
  }
  return -1;
}

[[noreturn]] void vTooLarge() {
  ERROR_error(__FILE__, __LINE__, "Requesting a partition that is too large");
  U_RESET_vReset();
}

// The smallest fitting pool, of map sFit, was empty: the larger ones, then
// the wait for sFit.
[[gnu::noinline]] void* pvAllocateFallBack(MAP sFit, bool bWait) {
  const U32 u32Fit = static_cast<U32>(s_nPoolOfMap[sFit]);
  for (U32 i = u32Fit; i < s_u32Partitions;) {
    if (void* pv = L_MEM_Allocate(s_partitions[i].sMap)) return pvTag(pv, s_partitions[i].sMap);
    // Next pool whose usable size is larger than the one just tried.
    const U32 u32Tried = s_partitions[i].u32Usable;
    while (i < s_u32Partitions && s_partitions[i].u32Usable <= u32Tried) ++i;
  }
  if (!bWait) return nullptr;
  return pvTag(L_MEM_AllocateWait(sFit), sFit);
}

template <bool bWait>
void* pvAllocate(U32 u32Size) {
  H_MEMORY_vInit();
  MAP m;
  if (u32Size <= SMALL_REQUEST) {
    m = s_asMapBy4[(u32Size + 3) / 4];
  } else {
    const int nFit = nFirstFit(u32Size);
    if (nFit < 0) vTooLarge();
    m = s_partitions[static_cast<U32>(nFit)].sMap;
  }
  void* pv = L_MEM_Allocate(m);
  if (pv == nullptr) [[unlikely]] return pvAllocateFallBack(m, bWait);
  return pvTag(pv, m);
}

}  // namespace

void H_MEMORY_vInit() {
  if (s_bReady.load(std::memory_order_acquire)) return;
  std::call_once(s_InitOnce, vCreatePools);
  s_bReady.store(true, std::memory_order_release);
}

void* H_MEMORY_pvMalloc(U32 u32Size) { return pvAllocate<true>(u32Size); }

void* H_MEMORY_pvMallocNoWait(U32 u32Size) { return pvAllocate<false>(u32Size); }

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
  const int nOld = nPoolOfBlock(pvOld);
  if (nOld < 0) return nullptr;
  if (nOld == nFit) return pvOld;
  void* pvNew = H_MEMORY_pvMalloc(u32Size);
  memcpy(pvNew, pvOld, std::min(s_partitions[nOld].u32Usable, s_partitions[nFit].u32Usable));
  H_MEMORY_vFree(pvOld);
  return pvNew;
}

void H_MEMORY_vFree(void* pv) {
  if (pv == nullptr) return;
  U8* pu8Head = pu8HeadByTag(pv);
  // Only a shared block is freed through a pointer inside it: that one is
  // found by its address.
  if (pu8Head == nullptr) pu8Head = pu8HeadOf(pv);
  if (pu8Head != nullptr && __atomic_load_n(pu32Owners(pu8Head), __ATOMIC_ACQUIRE) != 0) {
    // Shared: only the last owner's free gives the block back.
    if (__atomic_sub_fetch(pu32Owners(pu8Head), 1u, __ATOMIC_ACQ_REL) != 0) return;
  } else if (pu8Head != nullptr && pu8Head + HEADER != pv) {
    log_me("H_MEMORY_vFree: %p is not a block start", pv);
    return;
  }
  const MAP m = pu8Head != nullptr ? sMapOf(pu8Head + HEADER) : 0;
  if (m == 0) {
    log_me("H_MEMORY_vFree: %p is not a pool block", pv);
    return;
  }
  // The map logs a block it refuses (freed twice).
  (void)L_MEM_Free(m, pu8Head);
}

BOOLEAN H_MEMORY_bShare(void* pv) {
  U8* pu8Head = pu8HeadByTag(pv);
  if (pu8Head == nullptr) return FALSE;
  U32 u32Owners = __atomic_load_n(pu32Owners(pu8Head), __ATOMIC_RELAXED);
  // A single owner is the caller: nobody else may touch the word now, so a
  // plain store serves (the usual case, and a locked step fewer).
  if (u32Owners == 0) {
    __atomic_store_n(pu32Owners(pu8Head), 2u, __ATOMIC_RELAXED);
    return TRUE;
  }
  U32 u32Next;
  do {
    u32Next = u32Owners + 1u;
  } while (!__atomic_compare_exchange_n(pu32Owners(pu8Head), &u32Owners, u32Next, true, __ATOMIC_ACQ_REL,
                                        __ATOMIC_RELAXED));
  return TRUE;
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
  const int n = nPoolOfBlock(pv);
  return n < 0 ? 0 : s_partitions[n].u32Usable;
}

MAP H_MEMORY_sPoolMap(U32 u32Pool) {
  H_MEMORY_vInit();
  return (u32Pool >= 1 && u32Pool <= s_u32Partitions) ? s_partitions[u32Pool - 1].sMap : 0;
}
