// Memory maps: fixed-size block allocators with per-block owner records, the
// kernel layer under the block pools. Only the pool allocator uses them.
#pragma once

#include "l_types.h"

[[nodiscard]] MAP L_MEM_Create(U8* pu8Body, U32 u32BlockSize, U32 u32BlockCount);
[[nodiscard]] void* L_MEM_Allocate(MAP sMap);
[[nodiscard]] void* L_MEM_AllocateWait(MAP sMap);
[[nodiscard]] void* L_MEM_AllocateWaitTicks(MAP sMap, TICKS tMillis);
[[nodiscard]] void* L_MEM_AllocateWaitSeconds(MAP sMap, U32 u32Seconds);
ERC L_MEM_Free(MAP sMap, void* pvBlock);
[[nodiscard]] S32 L_MEM_GetBlockSize(MAP sMap);
// Free blocks of a map (for the dump and tests).
[[nodiscard]] S32 L_MEM_s32Available(MAP sMap);
// Tasks waiting for a block of the map (for the dump and tests).
[[nodiscard]] S32 L_MEM_s32Waiting(MAP sMap);
void L_MEM_Debug();
