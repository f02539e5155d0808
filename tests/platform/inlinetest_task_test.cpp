// The factory-test task in its thread, driven as the test PC drives it over
// port 0: the start of a test run and what it stops, claims and shows.
#include <gtest/gtest.h>

#include "inlinetest_fixture.h"
#include "runtime/system_state.h"
#include "ui/u_view.h"

namespace {

using inlinetest::InlineTest;
using inlinetest::WaitFor;

TEST_F(InlineTest, QuestionMarkStartsTheRunOnce) {
  EXPECT_FALSE(T_INLINETEST_sStatus().bTestRunActive);
  StartRun();
  const INLINETEST_STATUS s = T_INLINETEST_sStatus();
  EXPECT_TRUE(s.bTestRunActive);
  EXPECT_EQ(s.eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(static_cast<S32>(Get("CCST")), STATE_INLINE_TEST);
  EXPECT_EQ(static_cast<S32>(Get("CVEW")), IN_LINE_TEST_LAYER);
  // The sonar, history and card tasks were stopped; the accessory task runs on.
  for (TASK t : {PINGTASK, PROCESSTASK, HISTORYTASK, MMCTASK}) EXPECT_FALSE(inlinetest::Alive()[t]) << t;
  EXPECT_TRUE(inlinetest::Alive()[ACCTASK]);
  // Port 0 and, for the loop-back, ports 2 and 3 belong to the test now.
  EXPECT_EQ(T_UART_s32Owner(0), INLINETESTTASK);
  EXPECT_EQ(T_UART_s32Owner(2), INLINETESTTASK);
  EXPECT_EQ(T_UART_s32Owner(3), INLINETESTTASK);
  // The test layer went to the view task as a view of its own.
  auto* pReg = static_cast<MSG_REGISTER_LAYER*>(L_MBOX_Receive(M_CBUG));
  ASSERT_NE(pReg, nullptr);
  EXPECT_EQ(pReg->header.Cmd, CMD_ID_REGISTER_LAYER);
  EXPECT_EQ(pReg->layer, IN_LINE_TEST_LAYER);
  EXPECT_EQ(pReg->where_used, USED_BY_NONE);
  EXPECT_EQ(pReg->pDrawFunction, T_INLINETEST_vDrawTestLayer);
  H_MEMORY_vDumpMail(&pReg->header.msghdr);
  // Another "?" (the channel task's signal again) starts nothing.
  (void)L_SEMA_Signal(SEMA_TEST_CONNECT);
  EXPECT_EQ(Ask("?"), "");
  EXPECT_EQ(L_MBOX_Receive(M_CBUG), nullptr);
}

}  // namespace
