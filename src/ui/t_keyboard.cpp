// Keyboard task. Thread: task KBD, mailbox 10 (M_KEYB, published under TKBD).
// It waits on its mailbox semaphore 40, its 40 ms poll timer (72), the
// demonstration timer (75) and 108, the card task's late answer to a photo
// load the demonstration gave up waiting for. Registrations reach
// it as messages, so the 13 owner lists are its own and need no lock. Each
// list is ordered by usage, highest first, the newest first among equals; its
// head owns the key. Every poll turns the key layer's events into
// MSG_KEY_CHANGE (mailbox priority 1) for the owner alone (a release also to
// the task that got the press, when the key changed hands meanwhile), or a bad
// click for a press nobody owns, then checks the holds of GO TO, POWER and VIEW.
// Nothing is answered: registrations take effect in arrival order. The store
// demonstration (t_keyboard_pos.h) runs here too: its step on 75, its look at
// every key change before dispatch, and the keys a tour gets at mailbox 10.
#include "t_keyboard.h"

#include <atomic>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_keyboard.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "ui/t_keyboard_int.h"
#include "ui/t_keyboard_pos.h"
#include "runtime/l_testreset.h"

namespace {

constexpr PRIORITY KEY_MESSAGE_PRIORITY = 1;

// One registration of one key, from the block pools.
typedef struct tag_KEY_USER {
  U32 key_ID;
  KEY_USAGE usage;
  KEY_STATE state;
  CURSOR_MODE cursor_mode;
  BOOLEAN repeat;
  BOOLEAN accelerate;
  MBOX mailbox;
  U32 flag;
  tag_KEY_USER* next;
} KEY_USER;

struct KEY_CROSS_REFERENCE {
  HKEY_ID hKey;
  U32 KeyName;  // the key's mask
  KEY_USER** pListHead;
};

KEY_USER* s_apHead[HKEY_NUM_KEYS] = {};
// The head each key's mode was last set up from (power's mode never changes).
KEY_USER* s_apConfigured[HKEY_NUM_KEYS] = {};
// Stands in the cache for a configured head that was freed: never a head.
KEY_USER s_Stale{};

constexpr KEY_CROSS_REFERENCE s_crossKey[HKEY_NUM_KEYS] = {
    {HKEY_POWER, KEYMASK_POWER, &s_apHead[HKEY_POWER]},
    {HKEY_VIEW, KEYMASK_VIEW, &s_apHead[HKEY_VIEW]},
    {HKEY_MENU, KEYMASK_MENU, &s_apHead[HKEY_MENU]},
    {HKEY_EXIT, KEYMASK_EXIT, &s_apHead[HKEY_EXIT]},
    {HKEY_CURSOR, KEYMASK_CURSOR, &s_apHead[HKEY_CURSOR]},
    {HKEY_ZOOM_IN, KEYMASK_ZOOM_IN, &s_apHead[HKEY_ZOOM_IN]},
    {HKEY_ZOOM_OUT, KEYMASK_ZOOM_OUT, &s_apHead[HKEY_ZOOM_OUT]},
    {HKEY_MARK, KEYMASK_MARK, &s_apHead[HKEY_MARK]},
    {HKEY_GOTO, KEYMASK_GOTO, &s_apHead[HKEY_GOTO]},
    {HKEY_INFO, KEYMASK_INFO, &s_apHead[HKEY_INFO]},
    {HKEY_SOFT_KEY_1, KEYMASK_SOFT_KEY_1, &s_apHead[HKEY_SOFT_KEY_1]},
    {HKEY_SOFT_KEY_2, KEYMASK_SOFT_KEY_2, &s_apHead[HKEY_SOFT_KEY_2]},
    {HKEY_SOFT_KEY_3, KEYMASK_SOFT_KEY_3, &s_apHead[HKEY_SOFT_KEY_3]},
};

// The keys a mixed mask registers, in the order they are linked; power only
// ever alone.
constexpr HKEY_ID s_aeMixedOrder[] = {HKEY_MENU,  HKEY_VIEW, HKEY_EXIT,       HKEY_CURSOR,     HKEY_ZOOM_IN,
                                      HKEY_ZOOM_OUT, HKEY_MARK, HKEY_GOTO,     HKEY_INFO,       HKEY_SOFT_KEY_1,
                                      HKEY_SOFT_KEY_2, HKEY_SOFT_KEY_3};

// Press-and-hold state.
struct HOLD_STATE {
  U32 u32GotoPress = 0;
  U32 u32GotoSeen = 0;
  BOOLEAN bGotoSeenValid = FALSE;
  BOOLEAN bGotoTriggered = FALSE;
  BOOLEAN bGotoDown = FALSE;
  U32 u32PowerPress = 0;
  U32 u32ViewPress = 0;
  BOOLEAN bViewMenu = FALSE;
  KEY_STATE eViewLast = KEY_UP;
};
HOLD_STATE s_Hold;

// The registration that got each key's last press, until its release. When
// another task takes a held key (a menu opened over a held soft key), the
// release still reaches the task that saw the press, so a hold it is timing
// ends there instead of running out as if the key were still down.
struct PRESS_OWNER {
  KEY_USER user;
  bool bHeld;
};
PRESS_OWNER s_aPressOwner[HKEY_NUM_KEYS] = {};

std::atomic<U32> s_u32Polls{0};
TIMER_INFO* s_pPollTimer = nullptr;

const KEY_CROSS_REFERENCE* pCross(HKEY_ID hKey) {
  for (const auto& c : s_crossKey)
    if (c.hKey == hKey) return &c;
  return nullptr;
}

bool bLink(HKEY_ID hKey, const MSG_REGISTER_FOR_KEYS& m) {
  const KEY_CROSS_REFERENCE* pc = pCross(hKey);
  auto* pNode = static_cast<KEY_USER*>(H_MEMORY_pvMalloc(sizeof(KEY_USER)));
  if (pNode == nullptr) return false;
  pNode->key_ID = pc->KeyName;
  pNode->usage = m.usage;
  pNode->state = m.state;
  pNode->cursor_mode = m.cursor_mode;
  pNode->repeat = m.repeat;
  pNode->accelerate = m.accelerate;
  pNode->mailbox = m.mailbox;
  pNode->flag = m.flag;
  // Before the first node whose usage is not greater: newest of the highest wins.
  KEY_USER** pp = pc->pListHead;
  while (*pp != nullptr && static_cast<U32>((*pp)->usage) > static_cast<U32>(m.usage)) pp = &(*pp)->next;
  pNode->next = *pp;
  *pp = pNode;
  return true;
}

void vReConfigure() {
  for (const auto& c : s_crossKey) {
    if (c.hKey == HKEY_POWER) continue;
    KEY_USER* pHead = *c.pListHead;
    if (pHead == s_apConfigured[c.hKey]) continue;
    s_apConfigured[c.hKey] = pHead;
    if (pHead != nullptr) {
      H_KEYBOARD_vSetupKey(c.hKey, pHead->repeat, pHead->accelerate, pHead->cursor_mode);
    } else {
      H_KEYBOARD_vSetupKey(c.hKey, FALSE, FALSE, CURSOR_4);
    }
  }
}

void vRegister(MSG_REGISTER_FOR_KEYS& m) {
  if (m.keys == KEYMASK_POWER) {
    if (bLink(HKEY_POWER, m)) m.pass = TRUE;
  } else {
    for (const HKEY_ID h : s_aeMixedOrder) {
      if ((m.keys & pCross(h)->KeyName) != 0 && bLink(h, m)) m.pass = TRUE;
    }
  }
  vReConfigure();
}

void vUnregister(const MSG_UNREGISTER_FOR_KEYS& m) {
  for (const auto& c : s_crossKey) {
    if ((m.keys & c.KeyName) == 0) continue;
    for (KEY_USER** pp = c.pListHead; *pp != nullptr; pp = &(*pp)->next) {
      if ((*pp)->mailbox != m.mailbox) continue;
      KEY_USER* pGone = *pp;
      *pp = pGone->next;
      // Its block may come back as a new head at the same address.
      if (s_apConfigured[c.hKey] == pGone) s_apConfigured[c.hKey] = &s_Stale;
      H_MEMORY_vFree(pGone);
      break;
    }
  }
  vReConfigure();
}

void vSendKey(const KEY_USER& owner, KEY_STATE eState, U32 u32Count, CURSOR_POSITION eCursor) {
  auto* pMsg = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_KEY_CHANGE;
  pMsg->key = owner.key_ID;
  pMsg->state = eState;
  pMsg->count = u32Count;
  pMsg->cursor = eCursor;
  pMsg->flag = owner.flag;
  if (L_MBOX_Send(owner.mailbox, pMsg, KEY_MESSAGE_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

bool bWants(const KEY_USER& owner, KEY_STATE eState) {
  return owner.state == KEY_CHANGE || owner.state == eState;
}

// A release for the press's owner when the key changed hands since the press.
void vReleaseToPressOwner(HKEY_ID hKey, const KEY_USER* pOwner, U32 u32Count, CURSOR_POSITION eCursor) {
  PRESS_OWNER& p = s_aPressOwner[hKey];
  if (!p.bHeld) return;
  p.bHeld = false;
  if (pOwner != nullptr && pOwner->mailbox == p.user.mailbox) return;
  if (bWants(p.user, KEY_UP)) vSendKey(p.user, KEY_UP, u32Count, eCursor);
}

void vDispatch(HKEY_ID hKey, KEY_STATE eState, U32 u32Count, CURSOR_POSITION eCursor) {
  const U32 u32Now = H_KEYBOARD_u32Now();
  const bool bPress = eState == KEY_DOWN;
  // Hold stamps, on the press itself only: a repeat never restarts a hold.
  if (hKey == HKEY_GOTO) {
    if (bPress && u32Count <= 1 && !s_Hold.bGotoDown) s_Hold.u32GotoPress = u32Now;
    s_Hold.bGotoDown = bPress ? TRUE : FALSE;
  } else if (hKey == HKEY_POWER) {
    if (bPress) {
      s_Hold.u32PowerPress = u32Now;
    } else {
      T_KEYBOARD_vPowerReleased();
    }
  } else if (hKey == HKEY_VIEW && bPress && s_Hold.eViewLast != KEY_DOWN) {
    s_Hold.u32ViewPress = u32Now;
  }

  const KEY_USER* pOwner = *pCross(hKey)->pListHead;
  if (hKey != HKEY_VIEW) {
    if (bPress) {
      s_aPressOwner[hKey].bHeld = false;
    } else {
      vReleaseToPressOwner(hKey, pOwner, u32Count, eCursor);
    }
  }
  if (pOwner == nullptr) {
    if (hKey == HKEY_VIEW) s_Hold.eViewLast = eState;
    if (bPress) (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  if (hKey == HKEY_VIEW) {
    // The press goes out at the release, so a hold can become the menu instead.
    if (bPress) {
      s_Hold.eViewLast = KEY_DOWN;
      return;
    }
    if (s_Hold.eViewLast == KEY_DOWN && bWants(*pOwner, KEY_DOWN)) vSendKey(*pOwner, KEY_DOWN, u32Count, eCursor);
    if (bWants(*pOwner, KEY_UP)) vSendKey(*pOwner, KEY_UP, u32Count, eCursor);
    s_Hold.eViewLast = KEY_UP;
    return;
  }
  if (!bWants(*pOwner, eState)) return;
  vSendKey(*pOwner, eState, u32Count, eCursor);
  if (bPress) s_aPressOwner[hKey] = PRESS_OWNER{*pOwner, true};
}

void vGotoHold(U32 u32Now) {
  if (!s_Hold.bGotoSeenValid || s_Hold.u32GotoPress != s_Hold.u32GotoSeen) {
    s_Hold.bGotoTriggered = FALSE;
    s_Hold.u32GotoSeen = s_Hold.u32GotoPress;
    s_Hold.bGotoSeenValid = TRUE;
  }
  if (!s_Hold.bGotoTriggered && u32Now - s_Hold.u32GotoPress > T_KEYBOARD_GOTO_HOLD_MS - 1) {
    (void)L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
    s_Hold.bGotoTriggered = TRUE;
  }
}

void vViewHold(U32 u32Now) {
  if (u32Now - s_Hold.u32ViewPress <= T_KEYBOARD_VIEW_HOLD_MS) {
    s_Hold.bViewMenu = FALSE;
  } else if (!s_Hold.bViewMenu) {
    T_KEYBOARD_vOpenViewSelectionMenu();
    s_Hold.bViewMenu = TRUE;
  }
}

void vPoll() {
  if (H_KEYBOARD_bProcessKeys()) {
    T_KEYBOARD_vPOSKeyTouch();
    HKEY_ID hKey;
    KEY_STATE eState;
    U32 u32Count;
    CURSOR_POSITION eCursor;
    while (H_KEYBOARD_bFetchKeyEvent(&hKey, &eState, &u32Count, &eCursor)) vDispatch(hKey, eState, u32Count, eCursor);
  }
  const U32 u32Now = H_KEYBOARD_u32Now();
  if (H_KEYBOARD_bIsDown(HKEY_GOTO)) {
    vGotoHold(u32Now);
  } else if (H_KEYBOARD_bIsDown(HKEY_POWER)) {
    T_KEYBOARD_vPowerHold(u32Now - s_Hold.u32PowerPress);
  }
  if (H_KEYBOARD_bIsDown(HKEY_VIEW)) vViewHold(u32Now);
  s_u32Polls.fetch_add(1);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_REGISTER_FOR_KEYS:
      vRegister(*reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(pMsg));
      break;
    case CMD_ID_UNREGISTER_FOR_KEYS:
      vUnregister(*reinterpret_cast<MSG_UNREGISTER_FOR_KEYS*>(pMsg));
      break;
    case CMD_ID_NEW_DATA: {
      const auto* pData = reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg);
      if (pData->FourCharId == KEY_SMDL) {
        T_KEYBOARD_vSendResetMessages();
      } else {
        (void)T_KEYBOARD_bPOSNewData(*pData);
      }
      break;
    }
    case CMD_ID_KEY_CHANGE:
      T_KEYBOARD_vPOSKeyChange(*reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
      break;
    case CMD_ID_RUN_SYSTEM:
      T_KEYBOARD_vRegisterMenus();
      T_KEYBOARD_vPOSRunSystem();
      break;
    case CMD_ID_SHUTDOWN:
      // The sequence does not come back: answer the sender first.
      H_MEMORY_vDumpMail(&pMsg->msghdr);
      T_KEYBOARD_vShutdown(POWER_DOWN);
      return;
    case CMD_ID_INITIATE_SHUTDOWN: {
      const auto* p = reinterpret_cast<MSG_INITIATE_SHUTDOWN*>(pMsg);
      const bool bReset = p->bReset != FALSE, bPowerOff = p->bPowerOff != FALSE;
      if (bReset == bPowerOff) break;  // both or neither: not a request
      H_MEMORY_vDumpMail(&pMsg->msghdr);
      T_KEYBOARD_vShutdown(bReset ? RESET : POWER_DOWN);
      return;
    }
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void vStart() {
  if (H_DATABASE_bUpdateEverythingU32(KEY_TKBD, M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Keyboard Task Maibox");
    U_RESET_vReset();
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SMDL, M_KEYB, TRUE, FALSE, FALSE);
  H_KEYBOARD_vInit();
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CKCK, TRUE, P_NORMAL);
  s_pPollTimer = L_TIMER_Allocate();
  (void)L_TIMER_Start(s_pPollTimer, 10, T_KEYBOARD_POLL_MS, SEMA_TIMER_KEYB);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CDSM, FALSE, P_NORMAL);
  T_KEYBOARD_vPOSInit();
}

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_KEYB, SEMA_TIMER_KEYB, SEMA_TIMER_POS, SEMA_SERIAL_KEYBOARD_DISABLE, 0};

}  // namespace

U32 T_KEYBOARD_u32PollCount() { return s_u32Polls.load(); }

BOOLEAN T_KEYBOARD_bSendKeyForTour(U32 u32Key, CURSOR_POSITION eCursor) {
  for (const auto& c : s_crossKey) {
    if (c.KeyName != u32Key) continue;
    for (const KEY_USER* p = *c.pListHead; p != nullptr; p = p->next) {
      if (p->mailbox == M_KEYB) continue;
      vSendKey(*p, KEY_DOWN, 1, eCursor);
      return TRUE;
    }
  }
  return FALSE;
}

void T_KEYBOARD_vMain() {
  vStart();
  for (;;) {
    switch (L_SEMA_WaitMultiple(s_aWaitList)) {
      case SEMA_MBOX_KEYB:
        while (void* pv = L_MBOX_Receive(M_KEYB)) vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
        break;
      case SEMA_TIMER_KEYB:
        vPoll();
        break;
      case SEMA_TIMER_POS:
        T_KEYBOARD_vPOSTimerStep();
        break;
      case SEMA_SERIAL_KEYBOARD_DISABLE:
        T_KEYBOARD_vPOSPhotoSignal();
        break;
      default:
        L_TASK_vExitIfTerminated();
        break;
    }
  }
}

// Test support: no registrations, no key held, no poll timer, no countdown.
void T_KEYBOARD_vTestReset() {
  for (KEY_USER*& p : s_apHead) p = nullptr;
  for (KEY_USER*& p : s_apConfigured) p = nullptr;
  s_Stale = KEY_USER{};
  s_Hold = HOLD_STATE{};
  s_u32Polls = 0;
  s_pPollTimer = nullptr;
  T_KEYBOARD_vTestResetPower();
  T_KEYBOARD_vTestResetUi();
  T_KEYBOARD_vTestResetPOS();
}
TEST_RESET(TEST_RESET_UI + 3, T_KEYBOARD_vTestReset);
