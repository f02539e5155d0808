// The lake-chart engine's heap: one block handed over by the caller
// (ClSetHeap), carved by a first-fit free list in 8-byte units, so the engine
// never touches the system's pools and the caller takes all of it back in one
// step (ClReleaseHeap). Every block starts with a one-unit header; the free
// list is circular and kept in address order. Running out is an ordinary
// failure (null); a corrupt list, a request of 0 bytes or a free of null is
// fatal ("ClMalloc" in FATAL.LOG) and resets the unit. No lock: the engine
// runs under its caller's chart-instance lock.
#pragma once

#include "lakechart/cl_types.h"

constexpr S32 CL_HEAP_UNIT = 8;

// FALSE for a null block, 15 bytes or less, or while a heap is set.
[[nodiscard]] CL_BOOL ClSetHeap(void* pvBlock, S32 s32Bytes);
// Hands back the block (null when none was set) and forgets the heap; the
// instance must be gone first.
CL_BOOL ClReleaseHeap(void** ppvBlock);

// (n + 7) / 8 + 1 units; null when no free block is large enough or n < 0.
[[nodiscard]] void* cl_malloc(S32 s32Bytes);
// Freeing a block that is already free changes nothing.
void cl_free(void* pv);
// Whether the request could fit the heap's total size (the free list is not
// looked at).
[[nodiscard]] CL_BOOL cl_chkmalloc(S32 s32Bytes);
// (units - units in use - 1) x 8; 0 without a heap.
[[nodiscard]] S32 ClFreeMemorySize();
// Writes the allocator's state and its free list to the log, then pauses so
// the lines leave before a reset.
void ClDumpFreeList();

// Requests refused for want of room since the start; a caller that must tell
// a lack of memory from a lack of data compares it before and after.
[[nodiscard]] U32 ClHeapRefusals();
// Units handed out now, and the most ever handed out since ClSetHeap.
[[nodiscard]] S32 ClHeapUnitsInUse();
[[nodiscard]] S32 ClHeapHighestUnitsInUse();
// Sizes in units of the free blocks in address order (at most nMax written);
// the number of free blocks.
[[nodiscard]] S32 ClHeapFreeBlocks(S32* as32Units, S32 nMax);
// Test hook: the pause after a dump (default 2000 ms).
void ClHeapSetDumpPause(U32 u32Millis);
