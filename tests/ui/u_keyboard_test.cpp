// Key requests: what reaches the keyboard task's mailbox, and that a request
// which cannot be delivered reports FALSE and leaves no block behind.
#include <gtest/gtest.h>

#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "ui/u_keyboard.h"

namespace {

constexpr FOURCHARID TKBD = MAKE_FCID("TKBD");

class KeyRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  static S32 FreeSmallBlocks() { return L_MEM_s32Available(H_MEMORY_sPoolMap(1)); }
  static void Publish(U32 u32Mbox) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(TKBD, u32Mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  }
};

TEST_F(KeyRequests, RegistrationAndReleaseReachTheKeyboardMailbox) {
  Publish(M_KEYB);
  ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(M_BUTTON, KEYMASK_SOFT_KEY_1 | KEYMASK_SOFT_KEY_3, KEY_CHANGE, TRUE, FALSE,
                                       CURSOR_8, REGISTER_MENU));
  ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(M_BUTTON, KEYMASK_MARK));

  auto* pReg = static_cast<MSG_REGISTER_FOR_KEYS*>(L_MBOX_Receive(M_KEYB));
  ASSERT_NE(pReg, nullptr);
  EXPECT_EQ(pReg->header.Cmd, CMD_ID_REGISTER_FOR_KEYS);
  EXPECT_EQ(pReg->header.msghdr.MsgPriority, 3);
  EXPECT_EQ(pReg->header.msghdr.sema, 0);  // no acknowledgement: the receiver frees it
  EXPECT_EQ(pReg->keys, 0x2800u);
  EXPECT_EQ(pReg->flag, 0u);
  EXPECT_EQ(pReg->mailbox, M_BUTTON);
  EXPECT_EQ(pReg->state, KEY_CHANGE);
  EXPECT_EQ(pReg->usage, REGISTER_MENU);
  EXPECT_EQ(pReg->cursor_mode, CURSOR_8);
  EXPECT_EQ(pReg->repeat, TRUE);
  EXPECT_EQ(pReg->accelerate, FALSE);
  EXPECT_EQ(pReg->pass, FALSE);
  H_MEMORY_vDumpMail(&pReg->header.msghdr);

  auto* pUnreg = static_cast<MSG_UNREGISTER_FOR_KEYS*>(L_MBOX_Receive(M_KEYB));
  ASSERT_NE(pUnreg, nullptr);
  EXPECT_EQ(pUnreg->header.Cmd, CMD_ID_UNREGISTER_FOR_KEYS);
  EXPECT_EQ(pUnreg->keys, KEYMASK_MARK);
  EXPECT_EQ(pUnreg->mailbox, M_BUTTON);
  H_MEMORY_vDumpMail(&pUnreg->header.msghdr);
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
}

// Before the keyboard task published its mailbox, with an expired entry, and
// with an entry naming no mailbox: FALSE, nothing queued, no block kept.
TEST_F(KeyRequests, UndeliverableRequestsFailAndFreeTheirBlock) {
  const S32 s32Free = FreeSmallBlocks();
  EXPECT_FALSE(U_KEYBOARD_bRegisterKeys(M_VIEW, KEYMASK_MARK, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW));
  EXPECT_FALSE(U_KEYBOARD_bUnregisterKeys(M_VIEW, KEYMASK_MARK));

  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(TKBD, M_KEYB, P_NORMAL, D_MAILBOX, nullptr, 2));
  H_DATABASE_vTestAdvanceClock(5);
  H_DATABASE_vSendAllInvalidData();
  EXPECT_FALSE(U_KEYBOARD_bRegisterKeys(M_VIEW, KEYMASK_MARK, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW));
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);

  H_DATABASE_vInit();
  Publish(5000);  // not a mailbox of this system
  EXPECT_FALSE(U_KEYBOARD_bRegisterKeys(M_VIEW, KEYMASK_MARK, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW));
  EXPECT_FALSE(U_KEYBOARD_bUnregisterKeys(M_VIEW, KEYMASK_MARK));
  EXPECT_EQ(FreeSmallBlocks(), s32Free);
}

}  // namespace
