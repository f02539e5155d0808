// The speed task's stand-in: after the run command the GPS speed over ground
// becomes the trip-log speed ISPD every second, at priority 2 with a 2-second
// time-out; nothing is written before the run command, without a valid GPS
// speed or in playback. The task itself publishes its mailbox, polls on its
// timer and ends on SHUTDOWN.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "accessories/t_speed_standin.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr FOURCHARID ISOG = MAKE_FCID("ISOG"), ISPD = MAKE_FCID("ISPD"), CCST = MAKE_FCID("CCST");
constexpr FOURCHARID TSPD = MAKE_FCID("TSPD");
constexpr SEMA SEMA_REQUEST_ACK = CBUGSEMA;

using test_wait::WaitFor;

bool Speed(float* pf) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(ISPD, pf, &bValid) && bValid;
}

class SpeedStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    while (L_MBOX_Receive(M_SPEED) != nullptr) {
    }
  }
  static void State(U32 u32State) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(CCST, u32State, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  }
  static void Gps(float fSpeed) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(ISOG, fSpeed, 6, D_SPEED, nullptr, 4));
  }
  // Sent from a test task; returns once the speed task has released it.
  static void Send(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    std::promise<ERC> done;
    TEST_vRunAsTask(PCCTASK, [&] { done.set_value(L_MBOX_SendWaitTicks(M_SPEED, &m, 3, SEMA_REQUEST_ACK, 10000)); });
    std::future<ERC> f = done.get_future();
    test_wait::vAwaitEnd(f, 20000, "the sender task");
    EXPECT_EQ(f.get(), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(PCCTASK); }));
  }
};

// The poll, called as the timer calls it: what it publishes in each case.
TEST_F(SpeedStandIn, PollPublishesTheGpsSpeed) {
  struct CASE {
    const char* pcName;
    bool bRunCommand;
    U32 u32State;
    bool bGps;
    bool bGpsExpired;
    bool bPublished;
  };
  const CASE aCases[] = {
      {"before the run command", false, STATE_NORMAL_RUN, true, false, false},
      {"normal run with a GPS", true, STATE_NORMAL_RUN, true, false, true},
      {"simulator with a GPS", true, STATE_SIMULATION, true, false, true},
      {"no GPS speed", true, STATE_NORMAL_RUN, false, false, false},
      {"GPS speed timed out", true, STATE_NORMAL_RUN, true, true, false},
      {"playback writes its own", true, STATE_PLAYBACK, true, false, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    H_DATABASE_vInit();
    T_SPEED_vTestReset();
    State(c.u32State);
    if (c.bGps) Gps(3.5f);
    if (c.bGpsExpired) H_DATABASE_vTestAdvanceClock(5);
    if (c.bRunCommand) {
      ASSERT_EQ(L_TASK_Start(SPEEDTASK), lsSUCCESS);
      ASSERT_TRUE(WaitFor([] { return T_SPEED_bStandInRunning() != FALSE; }));
      Send(CMD_ID_RUN_SYSTEM);
      Send(CMD_ID_SHUTDOWN);
      ASSERT_TRUE(WaitFor([] { return T_SPEED_bStandInRunning() == FALSE; }));
    }
    T_SPEED_vPollSensor();
    if (c.bGpsExpired) H_DATABASE_vTestAdvanceClock(-5);
    float f = 0.0f;
    ASSERT_EQ(Speed(&f), c.bPublished);
    if (!c.bPublished) continue;
    EXPECT_FLOAT_EQ(f, 3.5f);
    // Priority 2: a write at 3 is refused; gone two seconds after the last poll.
    EXPECT_TRUE(H_DATABASE_bUpdateValueFloat(ISPD, 1.0f, 3));
    H_DATABASE_vTestAdvanceClock(1);
    EXPECT_TRUE(Speed(&f));
    H_DATABASE_vTestAdvanceClock(1);
    EXPECT_FALSE(Speed(&f));
    H_DATABASE_vTestAdvanceClock(-2);
  }
}

// The task: its mailbox under TSPD, the speed following the GPS once a
// second on its own timer, and the end on SHUTDOWN.
TEST_F(SpeedStandIn, TaskFollowsTheGpsOnItsTimer) {
  State(STATE_NORMAL_RUN);
  ASSERT_EQ(L_TASK_Start(SPEEDTASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_SPEED_bStandInRunning() != FALSE; }));
  U32 u32Mailbox = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(TSPD, &u32Mailbox));
  EXPECT_EQ(u32Mailbox, static_cast<U32>(M_SPEED));
  Send(CMD_ID_RUN_SYSTEM);
  Gps(2.0f);
  float f = 0.0f;
  EXPECT_TRUE(WaitFor([&] { return Speed(&f) && f == 2.0f; }));
  Gps(4.25f);
  EXPECT_TRUE(WaitFor([&] { return Speed(&f) && f == 4.25f; }));
  Send(CMD_ID_SHUTDOWN);
  EXPECT_TRUE(WaitFor([] { return T_SPEED_bStandInRunning() == FALSE; }));
}

}  // namespace
