// The manager's notes: their countdown on the stepped one-second tick, the
// dismissal by a key, replacement, and the copy of their text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generated/g_semaphores.h"
#include "navscreens/t_nav_group_note.h"
#include "runtime/l_sema.h"

namespace {

class ManagerNote : public ::testing::Test {
 protected:
  void SetUp() override { T_NAV_GROUP_vNoteTestReset(); }
  void TearDown() override { T_NAV_GROUP_vNoteTestReset(); }
  static bool bShowing() { return T_NAV_GROUP_bGetNote(nullptr, 0, nullptr) == TRUE; }
  static std::string sText() {
    char ac[NAV_GROUP_NOTE_TEXT + 8] = "";
    return T_NAV_GROUP_bGetNote(ac, sizeof ac, nullptr) ? ac : "<none>";
  }
  static bool bViewUpdateAsked() { return L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS; }
  // Ticks until the note is gone; 0 when it outlives nMax ticks. The tick
  // that closes it, and only that one, asks for the screen to be drawn again.
  static U32 u32TicksToClose(U32 nMax) {
    while (bViewUpdateAsked()) {
    }
    for (U32 n = 1; n <= nMax; ++n) {
      T_NAV_vHandleUpdateNAVUITimer();
      const bool bAsked = bViewUpdateAsked();
      if (!bShowing()) {
        EXPECT_TRUE(bAsked) << "a redraw when the note goes";
        return n;
      }
      EXPECT_FALSE(bAsked) << "tick " << n;
    }
    return 0;
  }
};

TEST_F(ManagerNote, ANoteClosesOnTheNthTickAfterTheFirstThatSawIt) {
  struct CASE {
    U32 u32Countdown;
    U32 u32Ticks;  // 0: stays
  };
  const CASE cases[] = {{1, 2}, {2, 3}, {5, 6}, {0, 0}, {65535, 0}, {70000, 0}};
  for (const CASE& c : cases) {
    T_NAV_vHandleUpdateNAVUITimer();  // a tick before, as the timer runs on
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("Waypoint added", c.u32Countdown);
    EXPECT_EQ(u32TicksToClose(200), c.u32Ticks) << c.u32Countdown;
    (void)T_NAV_GROUP_vExitAlarmMessage();
  }
}

TEST_F(ManagerNote, AKeyDismissesAndANewNoteReplacesAndCountsAfresh) {
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("stays", 0);
  for (int i = 0; i < 10; ++i) T_NAV_vHandleUpdateNAVUITimer();
  EXPECT_EQ(sText(), "stays");
  T_NAV_GROUP_vDismissNoteOnKey();
  EXPECT_FALSE(bShowing());
  T_NAV_GROUP_vDismissNoteOnKey();  // nothing showing: nothing happens

  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("first", 2);
  T_NAV_vHandleUpdateNAVUITimer();
  T_NAV_vHandleUpdateNAVUITimer();
  T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout("second", 2);
  EXPECT_EQ(sText(), "second");
  EXPECT_EQ(u32TicksToClose(10), 3u) << "the count starts again for the new note";
}

TEST_F(ManagerNote, TheTextIsCopiedAndBounded) {
  char acTemporary[32];
  snprintf(acTemporary, sizeof acTemporary, "Route %d saved", 7);
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(acTemporary, 5);
  memset(acTemporary, 'X', sizeof acTemporary - 1);
  EXPECT_EQ(sText(), "Route 7 saved");
  const std::string sLong(1000, 'L');
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(sLong.c_str(), 5);
  EXPECT_EQ(sText(), sLong.substr(0, NAV_GROUP_NOTE_TEXT - 1));
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(nullptr, 5);
  EXPECT_EQ(sText(), "");
}

TEST_F(ManagerNote, TheTickCounterWrapsAfter65535) {
  for (U32 i = 0; i < 65535; ++i) T_NAV_vHandleUpdateNAVUITimer();
  EXPECT_EQ(T_NAV_GROUP_u32NoteTimerCount(), 65535u);
  T_NAV_vHandleUpdateNAVUITimer();
  EXPECT_EQ(T_NAV_GROUP_u32NoteTimerCount(), 0u);
}

}  // namespace
