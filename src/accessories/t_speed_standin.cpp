// STAND-IN speed task. Thread: task SPEEDTASK, mailbox 11 (M_SPEED, published
// under TSPD, semaphore 51) and a 1000 ms cyclic timer on SEMA_TIMER_SPEED
// (76), started by the run command. Each timer expiry runs one poll; messages
// are released after handling, SHUTDOWN stops the timer and ends the thread.
// Only this task writes KEY_ISPD outside playback.
#include "accessories/t_speed_standin.h"

#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/system_state.h"
#include "runtime/l_testreset.h"

namespace {

constexpr TICKS POLL_PERIOD_MS = 1000;
constexpr U32 SPEED_TIMEOUT_S = 2;  // two polls missed and the speed is gone

std::atomic<BOOLEAN> s_bRunning{FALSE};
std::atomic<BOOLEAN> s_bRunSystem{FALSE};
TIMER_INFO* s_pTimer = nullptr;

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

void vStopTimer() {
  if (s_pTimer == nullptr) return;
  (void)L_TIMER_Stop(s_pTimer);
  (void)L_TIMER_Release(s_pTimer);
  s_pTimer = nullptr;
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  const CMD_ID eCmd = pMsg->Cmd;
  if (eCmd == CMD_ID_RUN_SYSTEM && !s_bRunSystem) {
    s_bRunSystem = TRUE;
    if (s_pTimer == nullptr) s_pTimer = L_TIMER_Allocate();
    (void)L_TIMER_Start(s_pTimer, POLL_PERIOD_MS, POLL_PERIOD_MS, SEMA_TIMER_SPEED);
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
  if (eCmd == CMD_ID_SHUTDOWN) {
    vStopTimer();
    (void)L_TASK_Terminate(0);
  }
}

}  // namespace

void T_SPEED_vPollSensor() {
  U32 u32State = 0;
  if (!s_bRunSystem || (H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State == STATE_PLAYBACK)) return;
  float fSpeed = 0.0f;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchFloat(KEY_ISOG, &fSpeed, &bValid) || !bValid) return;
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_ISPD, fSpeed, P_NORMAL, D_SPEED, nullptr, SPEED_TIMEOUT_S);
}

void T_SPEED_vMain() {
  if (L_MBOX_GetSema(M_SPEED) == 0) (void)L_MBOX_DefineSema(M_SPEED, SEMA_MBOX_SPEED);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_TSPD, M_SPEED, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NEVER_TIMES_OUT);
  // A timer of an earlier run of this task is its own to give back.
  vStopTimer();
  const RUNNING_MARK mark;
  static constexpr SEMA s_aList[] = {SEMA_MBOX_SPEED, SEMA_TIMER_SPEED, 0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    if (L_SEMA_WaitMultiple(s_aList) == SEMA_TIMER_SPEED) {
      T_SPEED_vPollSensor();
      continue;
    }
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SPEED))) vHandleMessage(pMsg);
  }
}

BOOLEAN T_SPEED_bStandInRunning() { return s_bRunning.load(); }

void T_SPEED_vTestReset() {
  s_bRunSystem = FALSE;
  s_pTimer = nullptr;
}
TEST_RESET(TEST_RESET_INSTRUMENTS + 1, T_SPEED_vTestReset);
