// Bounded queues: rings of fixed-width elements between producers and a
// consumer. Conditions (not empty, not full, full, empty) are announced through
// bound semaphores; a consumer reads until the queue reports empty.
#pragma once

#include "l_types.h"

enum QUEUE_CONDITION : U32 { QNE = 0, QNF = 1, QF = 2, QE = 3 };

ERC L_QUEUE_Define(QUEUE sQueue, U32 u32Width, U32 u32Depth, U8* pu8Buffer, U32 u32Count);
ERC L_QUEUE_DefineSema(QUEUE sQueue, SEMA sSema, QUEUE_CONDITION eCondition);
ERC L_QUEUE_Put(QUEUE sQueue, const void* pvElement);
ERC L_QUEUE_Get(QUEUE sQueue, void* pvElement);
ERC L_QUEUE_PutWait(QUEUE sQueue, const void* pvElement);
ERC L_QUEUE_GetWait(QUEUE sQueue, void* pvElement);
ERC L_QUEUE_PutWaitTicks(QUEUE sQueue, const void* pvElement, TICKS tMillis);
ERC L_QUEUE_PutWaitSeconds(QUEUE sQueue, const void* pvElement, U32 u32Seconds);
ERC L_QUEUE_GetWaitTicks(QUEUE sQueue, void* pvElement, TICKS tMillis);
ERC L_QUEUE_GetWaitSeconds(QUEUE sQueue, void* pvElement, U32 u32Seconds);
[[nodiscard]] S32 L_QUEUE_Inquire(QUEUE sQueue);
ERC L_QUEUE_Purge(QUEUE sQueue);
void L_QUEUE_Debug();
