// The blocks free in all the pools, those kept by threads included: a test
// compares it before and after to see that nothing was lost or kept.
#pragma once

#include "runtime/h_memory.h"
#include "runtime/l_mem.h"

inline S32 TEST_s32FreePoolBlocks() {
  S32 n = 0;
  for (U32 u32Pool = 1; u32Pool <= H_MEMORY_NUM_POOLS; ++u32Pool) n += L_MEM_s32Available(H_MEMORY_sPoolMap(u32Pool));
  return n;
}
