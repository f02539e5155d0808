// Waits of the manager's bulk actions with the navigation data let go.
#include "navscreens/t_nav_group_multi_pause.h"

#include <atomic>

#include "generated/g_mutexes.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 BEFORE_LINK_EXCHANGE_MS = 3000;
constexpr U32 AFTER_MOVED_ITEM_MS = 250;

std::atomic<U32> s_u32BeforeLinkExchangeMs{BEFORE_LINK_EXCHANGE_MS};
std::atomic<U32> s_u32AfterMovedItemMs{AFTER_MOVED_ITEM_MS};
std::atomic<U32> s_u32BeforeLinkExchangeCount{0};
std::atomic<U32> s_u32AfterMovedItemCount{0};
std::atomic<U32> s_u32HeldDuringPause{0};

BOOLEAN bHeldByMe() { return L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) == L_TASK_GetID(0) ? TRUE : FALSE; }

void vTestReset() {
  s_u32BeforeLinkExchangeMs = BEFORE_LINK_EXCHANGE_MS;
  s_u32AfterMovedItemMs = AFTER_MOVED_ITEM_MS;
  s_u32BeforeLinkExchangeCount = 0;
  s_u32AfterMovedItemCount = 0;
  s_u32HeldDuringPause = 0;
}
TEST_RESET(TEST_RESET_UI + 6, vTestReset);

}  // namespace

U32 T_NAV_GROUP_u32ReleaseNavData() {
  if (!bHeldByMe()) return 0;
  U32 u32Levels = 0;
  for (;;) {
    const ERC erc = L_MUTEX_Unlock(RES_NAV_DATA);
    if (erc == -lsMUTEX_NESTED) {
      ++u32Levels;
      continue;
    }
    if (erc == lsSUCCESS) ++u32Levels;
    return u32Levels;
  }
}

void T_NAV_GROUP_vRetakeNavData(U32 u32Levels) {
  for (U32 i = 0; i < u32Levels; ++i) (void)L_MUTEX_LockWait(RES_NAV_DATA);
}

BOOLEAN T_NAV_GROUP_bMarkStillStored(U16 u16Id, U16 u16Parent) {
  if (u16Id == NAV_NO_ID || u16Parent == NAV_NO_ID) return FALSE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return (T_NAV_GROUP_bItemExists(u16Id) && T_NAV_GROUP_bItemExists(u16Parent)) ? TRUE : FALSE;
}

void T_NAV_GROUP_vPause(NAV_GROUP_PAUSE ePause) {
  const NAV_GROUP_NAV_DATA_RELEASED released;
  if (bHeldByMe()) ++s_u32HeldDuringPause;
  const BOOLEAN bLink = ePause == NAV_GROUP_PAUSE::BEFORE_LINK_EXCHANGE ? TRUE : FALSE;
  ++(bLink ? s_u32BeforeLinkExchangeCount : s_u32AfterMovedItemCount);
  const U32 u32Ms = bLink ? s_u32BeforeLinkExchangeMs.load() : s_u32AfterMovedItemMs.load();
  if (u32Ms > 0) L_CLOCK_Sleep(u32Ms);
}

void T_NAV_GROUP_vSetPauseMillis(U32 u32BeforeLinkExchange, U32 u32AfterMovedItem) {
  s_u32BeforeLinkExchangeMs = u32BeforeLinkExchange;
  s_u32AfterMovedItemMs = u32AfterMovedItem;
}

NAV_GROUP_PAUSE_COUNTS T_NAV_GROUP_sPauseCounts() {
  return NAV_GROUP_PAUSE_COUNTS{s_u32BeforeLinkExchangeCount.load(), s_u32AfterMovedItemCount.load(),
                                s_u32HeldDuringPause.load()};
}
