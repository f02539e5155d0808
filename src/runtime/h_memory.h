// Block pools: the system's only dynamic memory. Eight pools of fixed-size
// blocks in one static area; a request takes the smallest pool that fits,
// falls back to larger ones and finally waits for the smallest fitting pool.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

constexpr U32 H_MEMORY_NUM_POOLS = 8;
// Largest request any pool can serve.
constexpr U32 H_MEMORY_MAX_REQUEST = 819896;

[[nodiscard]] void* H_MEMORY_pvMalloc(U32 u32Size);
[[nodiscard]] void* H_MEMORY_pvMallocNoWait(U32 u32Size);
[[nodiscard]] void* H_MEMORY_pvCalloc(U32 u32Count, U32 u32Size);
[[nodiscard]] void* H_MEMORY_pvRealloc(void* pvOld, U32 u32Size);
// Gives the block back to its pool; a shared block only on its last owner's
// free, which may come through any pointer into its usable bytes.
void H_MEMORY_vFree(void* pv);
// Gives a block (its start, as handed out) one more owner, so that two
// holders, say a message's receiver and a transport sending a part of it,
// each free it when done, with no copy; the block goes back on the last
// free. Readers only: neither owner may change what the other reads.
// FALSE for a pointer that does not start a pool block.
[[nodiscard]] BOOLEAN H_MEMORY_bShare(void* pv);
// Releases a received mailbox message: acknowledges it when it carries a
// semaphore (the sender owns it), frees it otherwise.
void H_MEMORY_vDumpMail(RTXCMSG* pMsg);
// Creates the pools; later calls do nothing. Main runs it before any task.
void H_MEMORY_vInit();
// Usable bytes of the block behind a pointer (0 for a foreign pointer).
[[nodiscard]] U32 H_MEMORY_u32UsableSize(const void* pv);
// The map that serves a pool (pools counted from 1, smallest first).
[[nodiscard]] MAP H_MEMORY_sPoolMap(U32 u32Pool);
