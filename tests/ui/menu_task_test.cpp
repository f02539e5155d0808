// The menu task on its own thread: it publishes its mailbox, takes
// registrations through its mailbox, publishes the open menu in CMNU, and
// after a close keeps EXIT until its 400 ms timer gives it up; the key
// hold-over swallows EXIT presses meanwhile.
#include <chrono>

#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "menu_fixture.h"
#include "runtime/l_sema.h"
#include "test_support.h"

namespace {

constexpr MBOX MB_WATCH = M_NAV;

// Waits for a new-data message of the key with the value, at most nMs.
bool WaitForValue(FOURCHARID id, S32 s32Value, int nMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
  while (std::chrono::steady_clock::now() < end) {
    auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_ReceiveWaitTicks(MB_WATCH, 100));
    if (p == nullptr) continue;
    const bool bHit = p->FourCharId == id && p->dbValue.s32Val == s32Value;
    H_MEMORY_vDumpMail(&p->Header.msghdr);
    if (bHit) return true;
  }
  return false;
}

// Waits for the release of exactly these keys, at most nMs.
bool WaitForRelease(U32 u32Keys, int nMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
  while (std::chrono::steady_clock::now() < end) {
    auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_KEYB, 100));
    if (p == nullptr) continue;
    const bool bHit = p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS &&
                      reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p)->keys == u32Keys;
    H_MEMORY_vDumpMail(&p->msghdr);
    if (bHit) return true;
  }
  return false;
}

TEST(MenuTask, PublishesItsMailboxAndTheOpenMenu) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("TMNU"), MB_WATCH, TRUE, FALSE, TRUE));
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("CMNU"), MB_WATCH, TRUE, FALSE, FALSE));
  TEST_vRunAsTask(MENUTASK, [] { T_MENU_vMain(); });
  ASSERT_TRUE(WaitForValue(MAKE_FCID("TMNU"), M_MENU, 10000)) << "menu task did not start";

  const char* const kName[22] = TEST_PHRASE("Gain");
  const char* const kChoices[2][22] = {TEST_PHRASE("Low"), TEST_PHRASE("High")};
  static const MENU_NAME s_apChoices[] = {&kChoices[0], &kChoices[1]};
  static const U32 s_au32Values[] = {0, 1};
  ASSERT_TRUE(U_MENU_bRegisterSingleCenteredMenuSelectorMenu(&kName, MAKE_FCID("YGAN"), 2, s_apChoices,
                                                             s_au32Values, TRUE, FALSE));
  EXPECT_TRUE(WaitForValue(MAKE_FCID("CMNU"), SINGLE_CENTERED_MENU, 10000));
  U_MENU_vClearMenus();
  EXPECT_TRUE(WaitForValue(MAKE_FCID("CMNU"), NO_MENU, 10000));
  // EXIT stays with the menu task until its timer fires.
  EXPECT_TRUE(WaitForRelease(0xFB92, 10000));
  EXPECT_TRUE(WaitForRelease(KEYMASK_EXIT, 10000));
}

class MenuExitHoldOver : public MenuFixture {
 protected:
  void Press(U32 u32Key) {
    MSG_KEY_CHANGE msg{};
    msg.header.Cmd = CMD_ID_KEY_CHANGE;
    msg.key = u32Key;
    msg.state = KEY_DOWN;
    msg.count = 1;
    T_MENU_vHandleMessage(&msg.header);
  }
};

TEST_F(MenuExitHoldOver, ExitIsSwallowedOtherKeysEndTheHoldOver) {
  AsMenuTask([this] {
    T_MENU_vRemoveMenus();
    ASSERT_NE(s_pExitTimer, nullptr);
    (void)Keys();
    Press(KEYMASK_EXIT);
    EXPECT_NE(s_pExitTimer, nullptr);
    EXPECT_TRUE(Keys().empty());
    Press(KEYMASK_CURSOR);
    EXPECT_EQ(s_pExitTimer, nullptr);
    EXPECT_TRUE(HasKeyRelease(Keys(), KEYMASK_EXIT));
  });
  // The timer's signal, had it fired meanwhile, is cleared.
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_EXIT_KEY, 600), -lsTIMEOUT);
}

}  // namespace
