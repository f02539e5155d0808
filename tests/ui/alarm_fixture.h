// Shared fixture of the alarm manager tests: a fresh database and pools, the
// alarm task running in its own thread, and the keyboard, view and tone
// tasks' mailboxes published but read by the test, which collects the key,
// layer and tone requests the alarm task sends. The countdown runs on a
// stepped clock; the unit's address never becomes ready unless a test says so.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "generated/g_keys.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "ui/t_alarm.h"
#include "ui/t_tone.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"
#include "test_settings.h"
#include "test_wait.h"
#include "test_mail.h"

namespace alarmtest {

using test_mail::Drain;

inline std::atomic<U32> g_u32Clock{100000};
inline U32 u32Clock() { return g_u32Clock.load(); }
inline std::atomic<bool> g_bAddressReady{false};
inline BOOLEAN bAddressReady() { return g_bAddressReady.load() ? TRUE : FALSE; }

// Calls of the alarms' functions, by tag; they run in the alarm task.
inline std::atomic<int> g_anCancel[4];
inline std::atomic<int> g_anLeft[4];
inline std::atomic<int> g_anRight[4];
inline std::atomic<int> g_nRightSlot{-1};
template <int N>
void vCancel() {
  ++g_anCancel[N];
}
template <int N>
void vLeft() {
  ++g_anLeft[N];
}
template <int N>
void vRight(ALARM_PRIORITY eSlot) {
  ++g_anRight[N];
  g_nRightSlot = eSlot;
}
inline void vResetCalls() {
  for (int i = 0; i < 4; ++i) g_anCancel[i] = g_anLeft[i] = g_anRight[i] = 0;
  g_nRightSlot = -1;
}

using test_wait::WaitFor;

// Ends a table task that waits on semaphore s in its loop (0: one that waits
// on none) so that it can be started again at once. It is ended while it
// waits: a task ended between two waits would enter the next one no longer
// knowing its own number, and never leave it.
inline bool bStopTask(TASK t, SEMA s) {
  if (s != 0 && !WaitFor([t, s] { return L_SEMA_GetWaitingTaskID(s) == t; }, 5000)) return false;
  (void)L_TASK_Terminate(t);
  return s == 0 || WaitFor([t, s] { return L_SEMA_GetWaitingTaskID(s) != t; }, 5000);
}

struct KEY_REQUEST {
  bool bRegister;
  U32 u32Keys;
  KEY_STATE eState;
  KEY_USAGE eUsage;
};

struct LAYER_REQUEST {
  bool bRegister;
  LAYER_ID eLayer;
  DRAW_FUNCTION* pfDraw;
};

struct TONE_REQUEST {
  TONE_SEQUENCE eId;
  const TONE_BURST* pBurst;
  BOOLEAN bAlarm;
};

enum class CLICK { NONE, GOOD, BAD };

// A simple or extended alarm as a raiser builds it.
struct RAISE {
  S32 s32Slot = NAV_ARRIVAL_ALARM;
  bool bExtended = false;
  const char* pcText = "Arrival";
  ALARM_FUNCTION pfCancel = nullptr;
  ALARM_FUNCTION pfLeft = nullptr;
  ALARM_CHOICE_FUNCTION pfRight = nullptr;
  const char* pcLeft = nullptr;
  const char* pcRight = nullptr;
  const ICON* pLeftIcon = nullptr;
  const ICON* pRightIcon = nullptr;
  TONE_SEQUENCE eInitial = TONE_USE_CUSTOM;
  const TONE_BURST* pInitial = nullptr;
  TONE_SEQUENCE eReminder = TONE_USE_CUSTOM;
  const TONE_BURST* pReminder = nullptr;
};

class AlarmFixture : public ::testing::Test {
 protected:
  static constexpr MBOX MB_WATCH = M_CBUG;
  static constexpr SEMA SEMA_ACK = CBUGSEMA;

  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    test_settings::Publish(KEY_TKBD, M_KEYB, D_MAILBOX);
    test_settings::Publish(KEY_TVUE, M_VIEW, D_MAILBOX);
    test_settings::Publish(KEY_TTON, M_TONE, D_MAILBOX);
    test_settings::Set(KEY_CCST, 1);
    g_u32Clock = 100000;
    g_bAddressReady = false;
    T_ALARM_vSetClock(u32Clock);
    T_ALARM_vSetAddressReadyCheck(bAddressReady);
    vResetCalls();
  }

  void TearDown() override {
    StopTask(ALARMTASK, SEMA_MBOX_ALARM);
    // The database is made anew for each test without freeing its
    // subscriptions: the task's two go back to the pools here.
    H_DATABASE_vUnregisterMailbox(KEY_SNID, M_ALARM);
    H_DATABASE_vUnregisterMailbox(KEY_CCST, M_ALARM);
    T_ALARM_vSetClock(nullptr);
    T_ALARM_vSetAddressReadyCheck(nullptr);
    // Mail left for a stopped task would keep its next start from waking.
    for (MBOX m : {M_ALARM, M_KEYB, M_VIEW, M_TONE, M_MENU, MB_WATCH}) Drain(m);
    (void)Click();
  }

  // Starts a table task and waits until it has published its mailbox key.
  static void StartTask(TASK t, const char (&key)[5]) {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID(key), MB_WATCH, TRUE, FALSE, TRUE));
    ASSERT_EQ(L_TASK_Start(t), lsSUCCESS);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << key << " was not published";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(MAKE_FCID(key), MB_WATCH);
  }
  static void StopTask(TASK t, SEMA sWaitedOn) {
    if (!L_TASK_bIsRunning(t)) return;
    EXPECT_TRUE(bStopTask(t, sWaitedOn)) << "task " << t;
  }

  // Starts the alarm task and forgets what its start sent.
  void Start() {
    StartTask(ALARMTASK, "TALR");
    Sync();
    Drain(M_KEYB);
    Drain(M_VIEW);
    Drain(M_TONE);
    (void)Click();
  }

  // Returns once the alarm task has handled what was sent before.
  static void Sync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_ALARM, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }

  static void Send(GENERIC_MESSAGE* p, PRIORITY prio = 3) { ASSERT_EQ(L_MBOX_Send(M_ALARM, p, prio, 0), lsSUCCESS); }

  static void Raise(const RAISE& r) {
    auto* p = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE)));
    *p = ALARM_SET_MESSAGE{};
    p->header.Cmd = r.bExtended ? CMD_ID_SET_EXT_ALARM : CMD_ID_SET_ALARM;
    p->Priority = static_cast<ALARM_PRIORITY>(r.s32Slot);
    p->bExtended = r.bExtended ? FALSE : TRUE;  // the alarm task decides
    p->pLeftIcon = r.pLeftIcon;
    p->pRightIcon = r.pRightIcon;
    p->pMessageString = r.pcText;
    p->pLeftChoice = r.pcLeft;
    p->pRightChoice = r.pcRight;
    p->pFunctionCbLeftKeyAction = r.pfLeft;
    p->pFunctionCbRightKeyAction = r.pfRight;
    p->InitialToneID = r.eInitial;
    p->pInitialCustomTone = r.pInitial;
    p->ReminderToneID = r.eReminder;
    p->pReminderCustomTone = r.pReminder;
    p->pFunctionAlarmCancel = r.pfCancel;
    Send(&p->header);
  }

  static void Clear(S32 s32Slot) {
    auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE)));
    *p = ALARM_CLEAR_MESSAGE{};
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = static_cast<ALARM_PRIORITY>(s32Slot);
    Send(&p->header);
  }

  static void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP, KEY_STATE eState = KEY_DOWN) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
    *p = MSG_KEY_CHANGE{};
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = eState;
    p->count = 1;
    p->cursor = eCursor;
    Send(&p->header, 1);
  }

  static void Command(CMD_ID eCmd) {
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    p->Cmd = eCmd;
    Send(p);
  }

  // The click signalled since the last call (both at once count as BAD).
  static CLICK Click() {
    const bool bGood = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == lsSUCCESS;
    const bool bBad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == lsSUCCESS;
    return bBad ? CLICK::BAD : (bGood ? CLICK::GOOD : CLICK::NONE);
  }


  static std::vector<KEY_REQUEST> Keys() {
    std::vector<KEY_REQUEST> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_KEYB))) {
      if (p->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
        const auto* r = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(p);
        EXPECT_EQ(r->mailbox, M_ALARM);
        EXPECT_EQ(r->cursor_mode, CURSOR_8);
        EXPECT_EQ(r->repeat, FALSE);
        v.push_back({true, r->keys, r->state, r->usage});
      } else if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
        v.push_back({false, reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p)->keys, KEY_DOWN, REGISTER_BASIC});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }

  static std::vector<LAYER_REQUEST> Layers() {
    std::vector<LAYER_REQUEST> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
      if (p->Cmd == CMD_ID_REGISTER_LAYER) {
        const auto* r = reinterpret_cast<const MSG_REGISTER_LAYER*>(p);
        EXPECT_EQ(r->where_used, USED_BY_ALL);
        EXPECT_EQ(r->bDisplay, TRUE);
        v.push_back({true, r->layer, r->pDrawFunction});
      } else if (p->Cmd == CMD_ID_UNREGISTER_LAYER) {
        v.push_back({false, reinterpret_cast<const MSG_UNREGISTER_LAYER*>(p)->layer, nullptr});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }

  static std::vector<TONE_REQUEST> Tones() {
    std::vector<TONE_REQUEST> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_TONE))) {
      if (p->Cmd == CMD_ID_PLAY_TONE) {
        const auto* t = reinterpret_cast<const MSG_PLAY_TONE*>(p);
        v.push_back({t->StandardToneID, t->pCustomTone, t->bAlarmTone});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }
};

// What a stream of key requests leaves registered for mailbox 20: the state
// of the newest registration of each of the keys in the mask, or 0 for none.
inline U32 u32Registered(const std::vector<KEY_REQUEST>& v, U32 u32Mask, KEY_STATE* peCursorState = nullptr) {
  U32 u32Held = 0;
  KEY_STATE eCursor = KEY_UP;
  for (const KEY_REQUEST& k : v) {
    if (k.bRegister) {
      u32Held |= k.u32Keys;
      if (k.u32Keys & KEYMASK_CURSOR) eCursor = k.eState;
    } else {
      u32Held &= ~k.u32Keys;
    }
  }
  if (peCursorState != nullptr) *peCursorState = eCursor;
  return u32Held & u32Mask;
}

}  // namespace alarmtest
