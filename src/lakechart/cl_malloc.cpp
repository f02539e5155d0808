// First-fit heap of the lake-chart engine. A header is {link, size}: the link
// names the next free header as a unit number from the heap start plus one
// (0 is a null link, -1 the list base), so a header is exactly one 8-byte
// unit on every machine. Blocks are cut from the tail of the first free block
// that fits, so the free header stays in place, and the next search resumes
// where the last one ended. Every link read is checked against the heap
// before use; a walk that leaves the heap or runs longer than the heap has
// units is a corrupt list.
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_testreset.h"

#include <cstdint>

#include "platform/u_reset.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/runtime_error.h"
#include "runtime/l_testreset.h"

namespace {

struct HEADER {
  S32 s32Next;  // 0 null, -1 the base, k >= 1 the header of unit k - 1
  S32 s32Size;  // units, header included
};
static_assert(sizeof(HEADER) == CL_HEAP_UNIT);

constexpr S32 LINK_NULL = 0;
constexpr S32 LINK_BASE = -1;
constexpr char SOURCE[] = "ClMalloc";

HEADER* s_pStart = nullptr;  // first unit of the heap
S32 s_s32Units = 0;          // heap size in units
void* s_pvBlock = nullptr;   // the caller's block
S32 s_s32InUse = 0;
S32 s_s32Highest = 0;
U32 s_u32Refused = 0;  // never reset: a monotonic count
HEADER s_Base{LINK_BASE, 0};
HEADER* s_pFreep = nullptr;  // search start; null until the list is set up
U32 s_u32DumpPauseMillis = 2000;

[[noreturn]] void vFatal(U32 u32Line, const char* pcText, bool bDump) {
  if (bDump) ClDumpFreeList();
  ERROR_error(SOURCE, u32Line, pcText);
  U_RESET_vReset();
}

// Unit number of a header; the base is -1, below every block.
S32 s32Index(const HEADER* p) { return p == &s_Base ? -1 : static_cast<S32>(p - s_pStart); }
S32 s32Link(const HEADER* p) { return p == &s_Base ? LINK_BASE : s32Index(p) + 1; }

bool bLinkInHeap(S32 s32Link) { return s32Link == LINK_BASE || (s32Link >= 1 && s32Link <= s_s32Units); }

HEADER* pAt(S32 s32Link) { return s32Link == LINK_BASE ? &s_Base : s_pStart + (s32Link - 1); }

// The free header that the link names, checked: a null link or one outside
// the heap, or a block that runs past the heap's end, is fatal.
HEADER* pFollow(S32 s32Link) {
  if (s32Link == LINK_NULL) vFatal(610, "null ptr in free list", true);
  if (!bLinkInHeap(s32Link)) vFatal(633, "invalid ptr free list", true);
  HEADER* p = pAt(s32Link);
  if (p != &s_Base && (p->s32Size < 1 || p->s32Size > s_s32Units - s32Index(p))) {
    vFatal(633, "invalid ptr free list", true);
  }
  return p;
}

void vInitList() {
  if (s_pFreep != nullptr) return;
  s_Base.s32Next = LINK_BASE;
  s_Base.s32Size = 0;
  s_pFreep = &s_Base;
}

}  // namespace

CL_BOOL ClSetHeap(void* pvBlock, S32 s32Bytes) {
  if (pvBlock == nullptr || s32Bytes <= 15 || s_pvBlock != nullptr) return FALSE;
  // Units start on an 8-byte boundary; a block the caller aligned loses nothing.
  const uintptr_t uStart = (reinterpret_cast<uintptr_t>(pvBlock) + (CL_HEAP_UNIT - 1)) & ~uintptr_t{CL_HEAP_UNIT - 1};
  const S64 s64Usable = s32Bytes - static_cast<S64>(uStart - reinterpret_cast<uintptr_t>(pvBlock));
  if (s64Usable / CL_HEAP_UNIT < 2) return FALSE;
  s_pvBlock = pvBlock;
  s_pStart = reinterpret_cast<HEADER*>(uStart);
  s_s32Units = static_cast<S32>(s64Usable / CL_HEAP_UNIT);
  s_pFreep = nullptr;
  vInitList();
  s_pStart->s32Next = LINK_NULL;
  s_pStart->s32Size = s_s32Units;
  cl_free(s_pStart + 1);
  s_s32InUse = 0;
  s_s32Highest = 0;
  return TRUE;
}

CL_BOOL ClReleaseHeap(void** ppvBlock) {
  if (ppvBlock != nullptr) *ppvBlock = s_pvBlock;
  s_Base.s32Next = LINK_BASE;
  s_Base.s32Size = 0;
  s_pFreep = nullptr;
  s_pvBlock = nullptr;
  s_pStart = nullptr;
  s_s32Units = 0;
  s_s32InUse = 0;
  s_s32Highest = 0;
  return TRUE;
}

void* cl_malloc(S32 s32Bytes) {
  if (s_pvBlock == nullptr) vFatal(574, "Heap ptr is NULL", false);
  if (s32Bytes == 0) vFatal(582, "request 0 bytes", false);
  if (s32Bytes < 0) return nullptr;
  const S64 s64Units = (static_cast<S64>(s32Bytes) + 7) / CL_HEAP_UNIT + 1;
  if (s64Units > s_s32Units) {
    ++s_u32Refused;
    return nullptr;
  }
  const S32 s32Units = static_cast<S32>(s64Units);
  vInitList();
  HEADER* pPrev = s_pFreep;
  // A sound list is walked once round; more steps than units is a cycle.
  for (S32 s32Steps = 0; s32Steps <= s_s32Units + 1; ++s32Steps) {
    HEADER* p = pFollow(pPrev->s32Next);
    if (p->s32Size >= s32Units) {
      if (p->s32Size == s32Units) {
        pPrev->s32Next = p->s32Next;
      } else {
        p->s32Size -= s32Units;
        const S32 s32Tail = s32Index(p) + p->s32Size;
        if (s32Tail < 0 || s32Tail >= s_s32Units) vFatal(633, "invalid ptr free list", true);
        p = s_pStart + s32Tail;
        p->s32Size = s32Units;
      }
      s_pFreep = pPrev;
      s_s32InUse += s32Units;
      if (s_s32InUse > s_s32Highest) s_s32Highest = s_s32InUse;
      return p + 1;
    }
    // Back at the search start: no block is large enough.
    if (p == s_pFreep) {
      ++s_u32Refused;
      return nullptr;
    }
    pPrev = p;
  }
  vFatal(661, "wrapped around free list", true);
}

void cl_free(void* pv) {
  if (s_pvBlock == nullptr) vFatal(700, "Heap ptr is NULL", false);
  if (pv == nullptr) vFatal(707, "ptr is NULL", false);
  const uintptr_t u = reinterpret_cast<uintptr_t>(pv);
  const uintptr_t uStart = reinterpret_cast<uintptr_t>(s_pStart);
  const uintptr_t uEnd = uStart + static_cast<uintptr_t>(s_s32Units) * CL_HEAP_UNIT;
  if (u <= uStart || u > uEnd || (u - uStart) % CL_HEAP_UNIT != 0) vFatal(707, "ptr not in heap", false);
  HEADER* pBlock = reinterpret_cast<HEADER*>(pv) - 1;
  const S32 s32Block = s32Index(pBlock);
  vInitList();

  // The free header after which the block belongs, in address order.
  HEADER* pF = s_pFreep;
  HEADER* pNext = nullptr;
  for (S32 s32Steps = 0;; ++s32Steps) {
    if (s32Steps > s_s32Units + 1) vFatal(633, "invalid ptr free list", true);
    pNext = pFollow(pF->s32Next);
    const S32 s32F = s32Index(pF);
    const S32 s32Next = s32Index(pNext);
    // Already free: it is a free header, or lies inside a free block.
    if (pBlock == pF || pBlock == pNext) return;
    if (pF != &s_Base && s32Block > s32F && s32Block < s32F + pF->s32Size) return;
    if (s32Block > s32F && s32Block < s32Next) break;
    if (s32F >= s32Next && (s32Block > s32F || s32Block < s32Next)) break;
    pF = pNext;
  }
  if (pBlock->s32Size < 1 || pBlock->s32Size > s_s32Units - s32Block) vFatal(707, "ptr not in heap", false);
  if (pNext != &s_Base && s32Block < s32Index(pNext) && s32Block + pBlock->s32Size > s32Index(pNext)) {
    vFatal(633, "invalid ptr free list", true);
  }
  s_s32InUse -= pBlock->s32Size;

  if (pNext != &s_Base && s32Block + pBlock->s32Size == s32Index(pNext)) {
    pBlock->s32Size += pNext->s32Size;
    pBlock->s32Next = pNext->s32Next;
  } else {
    pBlock->s32Next = s32Link(pNext);
  }
  if (pF != &s_Base && s32Index(pF) + pF->s32Size == s32Block) {
    pF->s32Size += pBlock->s32Size;
    pF->s32Next = pBlock->s32Next;
  } else {
    pF->s32Next = s32Link(pBlock);
  }
  s_pFreep = pF;
}

CL_BOOL cl_chkmalloc(S32 s32Bytes) {
  if (s32Bytes < 0) return FALSE;
  return (static_cast<S64>(s32Bytes) + 7) / CL_HEAP_UNIT + 1 <= s_s32Units ? TRUE : FALSE;
}

S32 ClFreeMemorySize() {
  if (s_pvBlock == nullptr) return 0;
  return (s_s32Units - s_s32InUse - 1) * CL_HEAP_UNIT;
}

S32 ClHeapUnitsInUse() { return s_s32InUse; }
S32 ClHeapHighestUnitsInUse() { return s_s32Highest; }

S32 ClHeapFreeBlocks(S32* as32Units, S32 nMax) {
  if (s_pvBlock == nullptr || s_pFreep == nullptr) return 0;
  S32 n = 0;
  for (HEADER* p = pFollow(s_Base.s32Next); p != &s_Base; p = pFollow(p->s32Next)) {
    if (n > s_s32Units) vFatal(633, "invalid ptr free list", true);
    if (n < nMax) as32Units[n] = p->s32Size;
    ++n;
  }
  return n;
}

void ClHeapSetDumpPause(U32 u32Millis) { s_u32DumpPauseMillis = u32Millis; }

// "Last" of a line is the unit number one past the block, from the heap start.
void ClDumpFreeList() {
  if (s_pvBlock == nullptr) {
    log_me("Heap does not exist.");
    L_CLOCK_Sleep(s_u32DumpPauseMillis);
    return;
  }
  const HEADER* pEnd = s_pStart + s_s32Units;
  log_me("Header Size: %ld", static_cast<long>(sizeof(HEADER)));
  log_me("Heap Size: %ld units\t%ld bytes", static_cast<long>(s_s32Units),
         static_cast<long>(s_s32Units) * CL_HEAP_UNIT);
  log_me("Heap Start: %p", static_cast<const void*>(s_pStart));
  log_me("Heap End: %p", static_cast<const void*>(pEnd));
  // The search ends at the free header that links back to the start.
  const HEADER* pSearchEnd = nullptr;
  if (s_pFreep != nullptr) {
    const HEADER* p = s_pFreep;
    for (S32 s32Steps = 0; s32Steps <= s_s32Units + 1; ++s32Steps) {
      if (!bLinkInHeap(p->s32Next)) break;
      const HEADER* pNext = pAt(p->s32Next);
      if (pNext == s_pFreep) {
        pSearchEnd = p;
        break;
      }
      p = pNext;
    }
  }
  log_me("cl_malloc Search Start:\t%p", static_cast<const void*>(s_pFreep));
  log_me("cl_malloc Search End:\t%p", static_cast<const void*>(pSearchEnd));
  log_me("Free List");
  log_me("----------");
  const HEADER* p = &s_Base;
  for (long lIndex = 0; lIndex <= s_s32Units + 1; ++lIndex) {
    const S32 s32Next = p->s32Next;
    const void* pvNext = s32Next == LINK_NULL ? nullptr : bLinkInHeap(s32Next) ? pAt(s32Next) : nullptr;
    log_me("Index:%ld \tStart:%p \tLast:%ld \tsize:%ld \tbytes:%ld \tNext:%p", lIndex, static_cast<const void*>(p),
           static_cast<long>(s32Index(p) + (p == &s_Base ? 0 : p->s32Size)), static_cast<long>(p->s32Size),
           static_cast<long>(p->s32Size) * CL_HEAP_UNIT, pvNext);
    if (s32Next == LINK_NULL) {
      log_me("Free list pointer is NULL");
      break;
    }
    if (!bLinkInHeap(s32Next)) {
      const uintptr_t uBad = reinterpret_cast<uintptr_t>(s_pStart) +
                             static_cast<uintptr_t>((static_cast<S64>(s32Next) - 1) * CL_HEAP_UNIT);
      log_me("Free list pointer is INVALID - %p", reinterpret_cast<const void*>(uBad));
      break;
    }
    p = pAt(s32Next);
    if (p == &s_Base) break;
  }
  L_CLOCK_Sleep(s_u32DumpPauseMillis);
}

U32 ClHeapRefusals() { return s_u32Refused; }

void CL_MALLOC_vTestReset() {
  (void)ClReleaseHeap(nullptr);
  s_u32DumpPauseMillis = 2000;
}
TEST_RESET(TEST_RESET_LAKECHART + 3, CL_MALLOC_vTestReset);
