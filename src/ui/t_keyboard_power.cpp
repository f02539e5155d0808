// Power key countdown, the shutdown sequence and the resets, in the keyboard
// task. The countdown stage and text number are written here and read by the
// shutdown layer's draw function in the view task (single words).
#include <atomic>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_keyboard.h"
#include "platform/u_reset.h"
#include "platform/u_shutdown.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "ui/t_keyboard_int.h"
#include "runtime/language.h"

namespace {

constexpr MBOX KEYBOARD_MAILBOX = 10;
constexpr PRIORITY SHUTDOWN_PRIORITY = 3;

constexpr FOURCHARID s_afcidNoKill[] = {KEY_TDSP, KEY_TKBD, KEY_TSND, KEY_TMSG, KEY_TSLP, KEY_TETH, 0};

// The tasks stopped after the orderly shutdown, with their time to answer and
// the pause that follows.
struct LATE_STOP {
  FOURCHARID fcid;
  TICKS tWait;
  U32 u32PauseAfter;
};
constexpr LATE_STOP s_aLateStops[] = {
    {KEY_TMSG, 500, 0}, {KEY_TSLP, 2000, 2000}, {KEY_TETH, 500, 0}, {KEY_TDSP, 500, 0}};

constexpr U32 POWER_RELEASE_POLL_MS = 250;
constexpr U32 POWER_RELEASE_POLLS = 20;


std::atomic<U32> s_u32Stage{0};
std::atomic<S32> s_s32Text{0};

// One stop request with its own block; an unanswered one stays with its
// receiver, which frees it instead of answering.
void vStopTask(MBOX mbox, TICKS tWait) {
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMallocNoWait(sizeof(GENERIC_MESSAGE)));
  if (pMsg == nullptr) return;
  pMsg->Cmd = CMD_ID_SHUTDOWN;
  const ERC erc = L_MBOX_SendWaitTicks(mbox, pMsg, SHUTDOWN_PRIORITY, SEMA_SHUTDOWN_KEYB, tWait);
  if (erc == lsSUCCESS || erc == -lsMBOX_INVALID || L_MBOX_bReclaimAfterTimeout(pMsg, SEMA_SHUTDOWN_KEYB)) {
    H_MEMORY_vFree(pMsg);
  } else {
    log_me("shutdown: no answer from mailbox %d", static_cast<int>(mbox));
  }
}

void vSendReset(MBOX mbox) {
  auto* pMsg = static_cast<MSG_POS_RESET*>(H_MEMORY_pvMalloc(sizeof(MSG_POS_RESET)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_RESET_POS;
  if (L_MBOX_Send(mbox, pMsg, SHUTDOWN_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

}  // namespace

void T_KEYBOARD_vPause(U32 u32Millis) {
  const U32 u32KeyStart = H_KEYBOARD_u32Now();
  const U64 u64RealEnd = L_CLOCK_qwGetTimeInMillis() + u32Millis;
  while (H_KEYBOARD_u32Now() - u32KeyStart < u32Millis && L_CLOCK_qwGetTimeInMillis() < u64RealEnd) L_CLOCK_Sleep(5);
}

void T_KEYBOARD_vPowerHold(U32 u32Elapsed) {
  if (u32Elapsed < T_KEYBOARD_POWER_STAGE_MS) {
    s_u32Stage = 0;
    return;
  }
  const U32 u32Stage = s_u32Stage.load();
  if (u32Stage == 0) {
    s_u32Stage = 1;
    s_s32Text = FIRST_SHUTDOWN_MESSAGE;
    T_KEYBOARD_vShowCountdownLayer();
  } else if (u32Stage == 1 && u32Elapsed >= 2 * T_KEYBOARD_POWER_STAGE_MS) {
    s_u32Stage = 2;
    s_s32Text = SECOND_SHUTDOWN_MESSAGE;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  } else if (u32Stage == 2 && u32Elapsed >= 3 * T_KEYBOARD_POWER_STAGE_MS) {
    s_s32Text = LAST_SHUTDOWN_MESSAGE;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    T_KEYBOARD_vShutdown(POWER_DOWN);
  }
}

void T_KEYBOARD_vPowerReleased() { T_KEYBOARD_vHideCountdownLayer(); }

S32 T_KEYBOARD_s32CountdownText() { return s_s32Text.load(); }

void T_KEYBOARD_vComposeShutdownText(SHUTDOWN_MESSAGE eMessage, U32 u32Language, char* pcBuffer) {
  constexpr size_t BUFFER_BYTES = 100;
  if (u32Language >= static_cast<U32>(LANGUAGE_COUNT)) u32Language = 0;
  if (eMessage == FIRST_SHUTDOWN_MESSAGE || eMessage == SECOND_SHUTDOWN_MESSAGE) {
    const char* pc = Shutdown_in_seconds[u32Language];
    size_t n = 0;
    while (*pc != '\0' && *pc != '{' && n < BUFFER_BYTES - 2) pcBuffer[n++] = *pc++;
    pcBuffer[n++] = eMessage == FIRST_SHUTDOWN_MESSAGE ? '2' : '1';
    while (*pc != '\0' && *pc != '}') ++pc;
    if (*pc == '}') ++pc;
    while (*pc != '\0' && n < BUFFER_BYTES - 1) pcBuffer[n++] = *pc++;
    pcBuffer[n] = '\0';
  } else if (eMessage == LAST_SHUTDOWN_MESSAGE) {
    std::strncpy(pcBuffer, Shutting_Down[u32Language], 98);
    pcBuffer[98] = '\0';
  }
}

void T_KEYBOARD_vShutdown(SHUTDOWN_TYPE shutdownType) {
  log_me("shutdown sequence (%s)", shutdownType == RESET ? "reset" : "power down");
  U_SHUTDOWN_vShutdown(s_afcidNoKill);
  for (const LATE_STOP& s : s_aLateStops) {
    U32 u32Mbox = 0;
    if (!H_DATABASE_bFetchU32(s.fcid, &u32Mbox)) continue;
    vStopTask(static_cast<MBOX>(u32Mbox), s.tWait);
    if (s.u32PauseAfter != 0) T_KEYBOARD_vPause(s.u32PauseAfter);
  }
  if (shutdownType == RESET) U_RESET_vReset();
  for (U32 i = 0; i < POWER_RELEASE_POLLS && H_KEYBOARD_bIsPowerPressed(); ++i) T_KEYBOARD_vPause(POWER_RELEASE_POLL_MS);
  H_SHUTDOWN_vShutdown();
}

void T_KEYBOARD_vSendResetMessages() {
  MULTI_FETCH_CONTROL_STRUCTURE ctl{};
  ctl.cMatch = 'T';
  ctl.__bNotFirst = FALSE;
  while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
    const MBOX mbox = static_cast<MBOX>(ctl.data.u32Val);
    if (mbox != KEYBOARD_MAILBOX) vSendReset(mbox);
  }
}

void T_KEYBOARD_vRestoreFactoryDefaults() {
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SDBV, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_KEYBOARD_vSendResetMessages();
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SRDF, TRUE, P_NORMAL);
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// Test support: no power countdown under way.
void T_KEYBOARD_vTestResetPower() {
  s_u32Stage = 0;
  s_s32Text = 0;
}
