// Keys driven through the host key queue, with the key clock stepped by the
// test: the shared fixture of the keyboard, soft-key and view-key tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "platform/dd_keyboard.h"
#include "platform/h_keyboard.h"
#include "platform/host/h_inputdev.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "ui/t_keyboard.h"
#include "ui/u_keyboard.h"
#include "test_wait.h"

namespace keytest {

inline std::atomic<U32> g_u32Clock{100000};
inline U32 u32Clock() { return g_u32Clock.load(); }

// Linux key codes of each key's contact (the cursor pad by its north
// contact). Numbers, because the Linux header's KEY_UP and KEY_DOWN macros
// would hide the key states of the same names.
constexpr U16 EV_KEY_TYPE = 1;
inline U16 u16Code(U32 u32Mask) {
  switch (u32Mask) {
    case KEYMASK_POWER: return 46;       // KEY_C
    case KEYMASK_MENU: return 50;        // KEY_M
    case KEYMASK_EXIT: return 30;        // KEY_A
    case KEYMASK_VIEW: return 28;        // KEY_ENTER
    case KEYMASK_ZOOM_IN: return 106;    // KEY_RIGHT
    case KEYMASK_ZOOM_OUT: return 103;   // KEY_UP
    case KEYMASK_MARK: return 36;        // KEY_J
    case KEYMASK_GOTO: return 18;        // KEY_E
    case KEYMASK_INFO: return 24;        // KEY_O
    case KEYMASK_CURSOR: return 105;     // KEY_LEFT
    case KEYMASK_SOFT_KEY_1: return 48;  // KEY_B
    case KEYMASK_SOFT_KEY_2: return 33;  // KEY_F
    case KEYMASK_SOFT_KEY_3: return 37;  // KEY_K
    default: return 0;
  }
}

using test_wait::WaitFor;

class KeyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_MAIN_vSetupMailboxes();
    g_u32Clock = 100000;
    H_KEYBOARD_vSetClock(u32Clock);
  }
  // The key reader must not be left waiting on the device's condition when
  // the process ends: its destruction would wait for the reader for ever.
  void TearDown() override {
    H_INPUTDEV_vRemove();
    (void)WaitFor([] { return !DD_KEYBOARD_bReaderRunning(); }, 2000);
  }

  // Starts the keyboard task and waits until it polls.
  static void StartKeyboard() {
    ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_KEYBOARD_u32PollCount() >= 2; }));
  }
  // Everything sent to the keyboard task before is handled.
  static void SyncKeyboard() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  }
  // Two more polls: one that began after the last change has run whole.
  static void Polls(U32 n = 2) {
    const U32 u32Start = T_KEYBOARD_u32PollCount();
    ASSERT_TRUE(WaitFor([&] { return T_KEYBOARD_u32PollCount() >= u32Start + n; }));
  }
  static void Key(U32 u32Mask, bool bDown) {
    H_INPUTDEV_vPush(EV_KEY_TYPE, u16Code(u32Mask), bDown ? 1 : 0);
    ASSERT_TRUE(H_INPUTDEV_bWaitReaderIdle(5000));
    Polls();
  }
  static void Press(U32 u32Mask) { Key(u32Mask, true); }
  static void Release(U32 u32Mask) { Key(u32Mask, false); }
  // Moves the key clock to ms after the base and lets a poll see it.
  static void At(U32 u32Millis) {
    g_u32Clock = 100000 + u32Millis;
    Polls();
  }
  static void Register(MBOX mbox, U32 u32Mask, KEY_STATE eState, KEY_USAGE eUsage, BOOLEAN bRepeat = FALSE) {
    ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(mbox, u32Mask, eState, bRepeat, FALSE, CURSOR_4, eUsage));
    SyncKeyboard();
  }
  static void Unregister(MBOX mbox, U32 u32Mask) {
    ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(mbox, u32Mask));
    SyncKeyboard();
  }
  // TRUE when the semaphore was signalled (consumes the signal).
  static bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 1) == lsSUCCESS; }
  // The next key message in the mailbox, or null.
  static MSG_KEY_CHANGE* Next(MBOX mbox) {
    void* pv = L_MBOX_Receive(mbox);
    if (pv == nullptr) return nullptr;
    auto* p = static_cast<MSG_KEY_CHANGE*>(pv);
    static MSG_KEY_CHANGE s_Copy;
    s_Copy = *p;
    H_MEMORY_vDumpMail(&p->header.msghdr);
    return &s_Copy;
  }
};

}  // namespace keytest
