// Tone task. Thread: task TONE, mailbox 18 (M_TONE, published under TTON).
// It waits on its mailbox semaphore 54, its one timer's two semaphores (78 the
// end of a tone, 79 the end of a pause) and the request semaphores 102/103 (key
// clicks) and 116 to 118 (fish alarms). A sequence is a burst of up to five
// pulses, each a tone and a pause, played a number of times with a pause
// between the repetitions; the timer walks it one edge at a time. Requests by
// message replace what plays; clicks and fish alarms only start from idle and
// are dropped otherwise. Nothing is answered: senders never wait for a tone.
#include "t_tone.h"

#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_tone.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "ui/t_tone_menu.h"
#include "runtime/l_testreset.h"

namespace {

constexpr TONE_FREQUENCY F(F32 h, F32 n, F32 l) { return {h, n, l}; }

constexpr TONE_BURST toneTestBurst = {
    3, 2, {{F(2575, 1575, 875), 100, 0}, {F(1650, 650, 250), 200, 100}, {F(3500, 2500, 1500), 100, 0}}, 1000};
constexpr TONE_BURST toneStartBurst = {1, 1, {{F(1500, 1000, 500), 50, 0}}, 0};
constexpr TONE_BURST toneKeyClickGood = {1, 1, {{F(1390, 1010, 800), 70, 0}}, 0};
constexpr TONE_BURST toneKeyClickBad = {2, 1, {{F(1390, 1010, 830), 70, 0}, {F(1330, 990, 800), 110, 0}}, 10};
constexpr TONE_BURST toneLargeFish = {1, 4, {{F(4200, 2090, 1390), 40, 20}}, 0};
constexpr TONE_BURST toneSmallFish = {1, 2, {{F(3670, 1390, 810), 40, 20}}, 0};
constexpr TONE_BURST toneGeneralAlert = {1, 3, {{F(4140, 2070, 1380), 150, 50}}, 0};
constexpr TONE_BURST toneAlarmAlert = {1, 1, {{F(4140, 2070, 1380), 150, 50}}, 0};

// The burst of each standard sequence; the medium fish plays the small one.
constexpr const TONE_BURST* s_apStandard[NUM_STANDARD_TONES] = {
    nullptr,        &toneTestBurst, &toneStartBurst,   &toneKeyClickGood, &toneKeyClickBad,
    &toneLargeFish, &toneSmallFish, &toneSmallFish,    &toneGeneralAlert, &toneAlarmAlert,
};

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_TONE,        SEMA_TIMER_TONE1,       SEMA_TIMER_TONE2,
                                SEMA_KEYCLICK_GOOD,    SEMA_KEYCLICK_BAD,      SEMA_FISH_ALARM_LARGE,
                                SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL, 0};

struct TONE_STATE {
  const TONE_BURST* pBurst = nullptr;  // none: idle
  U32 u32Pulse = 0;
  S32 s32Repeats = 0;
  S32 s32Pitch = PITCH_NORMAL;
  S32 s32Mode = TONE_MODE_ALL;
  BOOLEAN bKeyClicks = TRUE;
  TIMER_INFO* pTimer = nullptr;
};
TONE_STATE s_Tone;
std::atomic<BOOLEAN> s_bBusy{FALSE};

void vPublishBusy() { s_bBusy.store(s_Tone.pBurst != nullptr ? TRUE : FALSE); }

const TONE_BURST* pStandardBurst(S32 s32Id) {
  return (s32Id > 0 && s32Id < NUM_STANDARD_TONES) ? s_apStandard[s32Id] : nullptr;
}

F32 fFrequencyOf(const TONE_PULSE& p) {
  if (s_Tone.s32Pitch == PITCH_HIGH) return p.sFreq.fHigh;
  if (s_Tone.s32Pitch == PITCH_LOW) return p.sFreq.fLow;
  return p.sFreq.fNormal;
}

void vStopTimer() {
  if (s_Tone.pTimer != nullptr) (void)L_TIMER_Stop(s_Tone.pTimer);
}

void vStartTimer(TICKS t, SEMA s) {
  if (s_Tone.pTimer != nullptr) (void)L_TIMER_Start(s_Tone.pTimer, t, 0, s);
}

// Continues the current burst: the next pulse, the next repetition or the end.
void vStep() {
  const TONE_BURST* pB = s_Tone.pBurst;
  if (pB == nullptr) return;
  if (s_Tone.u32Pulse < pB->u32NumPulses && s_Tone.u32Pulse < TONE_MAX_PULSES) {
    const TONE_PULSE& p = pB->tone[s_Tone.u32Pulse];
    H_TONE_vStartTone(fFrequencyOf(p));
    vStartTimer(p.ticksToneDuration, SEMA_TIMER_TONE1);
    return;
  }
  s_Tone.u32Pulse = 0;
  ++s_Tone.s32Repeats;
  if (s_Tone.s32Repeats == pB->s32RepeatCount && s_Tone.s32Repeats != -1) {
    s_Tone.pBurst = nullptr;
    vPublishBusy();
    return;
  }
  vStartTimer(pB->ticksSpaceBetweenBurstDuration, SEMA_TIMER_TONE2);
}

void vStartBurst(const TONE_BURST* pB) {
  s_Tone.pBurst = pB;
  vPublishBusy();
  s_Tone.u32Pulse = 0;
  s_Tone.s32Repeats = 0;
  vStopTimer();
  vStep();
}

void vOnToneEnd() {
  H_TONE_vStopTone();
  vStopTimer();
  if (s_Tone.pBurst == nullptr) return;
  const TICKS t = s_Tone.u32Pulse < TONE_MAX_PULSES ? s_Tone.pBurst->tone[s_Tone.u32Pulse].ticksSpaceDuration : 0;
  vStartTimer(t != 0 ? t : 1, SEMA_TIMER_TONE2);
  ++s_Tone.u32Pulse;
}

void vOnPauseEnd() {
  vStopTimer();
  vStep();
}

void vOnClick(SEMA s) {
  if (s_Tone.pBurst != nullptr || !s_Tone.bKeyClicks || s_Tone.s32Mode != TONE_MODE_ALL) return;
  vStartBurst(s == SEMA_KEYCLICK_GOOD ? &toneKeyClickGood : &toneKeyClickBad);
}

void vOnFish(SEMA s) {
  if (s_Tone.pBurst != nullptr || s_Tone.s32Mode == TONE_MODE_SILENT) return;
  vStartBurst(s == SEMA_FISH_ALARM_LARGE ? &toneLargeFish : &toneSmallFish);
}

void vWritePitch(U32 u32Value) {
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STON, u32Value, P_NORMAL, D_UNKNOWN, T_TONE_ppcPitchName(),
                                        DB_NEVER_TIMES_OUT);
}

void vWriteMode(U32 u32Value) {
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STMD, u32Value, P_NORMAL, D_UNKNOWN, T_TONE_ppcModeName(),
                                        DB_NEVER_TIMES_OUT);
}

void vOnNewData(const MESSAGE_NEW_DATA& m) {
  if (!m.bValid) return;
  if (m.FourCharId == KEY_CKCK) {
    s_Tone.bKeyClicks = m.dbValue.u32Val != 0 ? TRUE : FALSE;
  } else if (m.FourCharId == KEY_STMD) {
    s_Tone.s32Mode = m.dbValue.s32Val;
  } else if (m.FourCharId == KEY_STON) {
    const U32 u = m.dbValue.u32Val;
    if (u < PITCH_HIGH || u > PITCH_LOW) {
      // Put right on the stored value; its own change message sets the pitch.
      vWritePitch(u != 0 ? PITCH_LOW : PITCH_HIGH);
    } else if (static_cast<S32>(u) != s_Tone.s32Pitch) {
      s_Tone.s32Pitch = static_cast<S32>(u);
      if (s_Tone.s32Mode != TONE_MODE_SILENT) vStartBurst(&toneTestBurst);
    }
  }
}

void vOnPlayTone(const MSG_PLAY_TONE& m) {
  if (s_Tone.s32Mode == TONE_MODE_ALARMS_ONLY && !m.bAlarmTone) return;
  const TONE_BURST* pB = (m.StandardToneID > 0 && m.StandardToneID < NUM_STANDARD_TONES)
                             ? pStandardBurst(m.StandardToneID)
                             : m.pCustomTone;
  if (s_Tone.s32Mode != TONE_MODE_SILENT && pB != nullptr) vStartBurst(pB);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      H_TONE_vStopTone();
      break;
    case CMD_ID_RESET_POS:
      vWritePitch(PITCH_NORMAL);
      vWriteMode(TONE_MODE_ALL);
      break;
    case CMD_ID_NEW_DATA:
      vOnNewData(*reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_PLAY_TONE:
      vOnPlayTone(*reinterpret_cast<MSG_PLAY_TONE*>(pMsg));
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vStart() {
  H_TONE_vInit();
  if (H_DATABASE_bUpdateEverythingU32(KEY_TTON, M_TONE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_tone", __LINE__, "Somebody else registered the Tone Task Maibox");
    U_RESET_vReset();
  }
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STON, PITCH_NORMAL, P_DEFAULT_SETTING, D_UNKNOWN, T_TONE_ppcPitchName(),
                                        DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_STMD, TONE_MODE_ALL, P_DEFAULT_SETTING, D_UNKNOWN, T_TONE_ppcModeName(),
                                        DB_NEVER_TIMES_OUT);
  U32 u32 = PITCH_NORMAL;
  if (H_DATABASE_bFetchU32(KEY_STON, &u32)) s_Tone.s32Pitch = static_cast<S32>(u32);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_STON, M_TONE, TRUE, FALSE, FALSE);
  u32 = TONE_MODE_ALL;
  if (H_DATABASE_bFetchU32(KEY_STMD, &u32)) {
    s_Tone.s32Mode = static_cast<S32>(u32);
  } else {
    s_Tone.s32Mode = TONE_MODE_ALL;
    vWriteMode(TONE_MODE_ALL);
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_STMD, M_TONE, TRUE, FALSE, FALSE);
  s_Tone.bKeyClicks = TRUE;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CKCK, TRUE, P_NORMAL);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CKCK, M_TONE, TRUE, FALSE, FALSE);
  T_TONE_vRegisterMenus();
  s_Tone.pTimer = L_TIMER_Allocate();
  if (s_Tone.s32Mode == TONE_MODE_ALL) vStartBurst(&toneStartBurst);
}

}  // namespace

U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE tone_sequence, const TONE_BURST* ptone_burst) {
  const TONE_BURST* pB = (tone_sequence > 0 && tone_sequence < NUM_STANDARD_TONES) ? pStandardBurst(tone_sequence)
                                                                                   : ptone_burst;
  if (pB == nullptr) return 0;
  U32 u32Burst = 0;
  for (U32 i = 0; i < pB->u32NumPulses && i < TONE_MAX_PULSES; ++i)
    u32Burst += pB->tone[i].ticksToneDuration + pB->tone[i].ticksSpaceDuration;
  return static_cast<U32>(pB->s32RepeatCount) * (u32Burst + pB->ticksSpaceBetweenBurstDuration);
}

BOOLEAN T_TONE_bBusy() { return s_bBusy.load(); }

void T_TONE_vMain() {
  vStart();
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(s_aWaitList);
    switch (s) {
      case SEMA_MBOX_TONE:
        while (void* pv = L_MBOX_Receive(M_TONE)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
        break;
      case SEMA_TIMER_TONE1:
        vOnToneEnd();
        break;
      case SEMA_TIMER_TONE2:
        vOnPauseEnd();
        break;
      case SEMA_KEYCLICK_GOOD:
      case SEMA_KEYCLICK_BAD:
        vOnClick(s);
        break;
      case SEMA_FISH_ALARM_LARGE:
      case SEMA_FISH_ALARM_MEDIUM:
      case SEMA_FISH_ALARM_SMALL:
        vOnFish(s);
        break;
      default:
        L_TASK_vExitIfTerminated();
        break;
    }
  }
}

// Test support: no tone playing, the default mode and pitch, no timer.
void T_TONE_vTestReset() {
  s_Tone = TONE_STATE{};
  s_bBusy = FALSE;
}
TEST_RESET(TEST_RESET_UI + 5, T_TONE_vTestReset);
