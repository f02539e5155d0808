// The AIS list is worked by the navigation task and drawn by the view task
// while the NMEA task decodes new targets and ages silent ones out of the
// pool, telling the list of each drop with the pool's mutex held. The list
// takes the older screens' lock before the pool's; the drop notice takes
// only the pool's, so no order is ever inverted (ThreadSanitizer's deadlock
// detector fails this test otherwise), and every frame finds the highlight
// within its eight rows and the pool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "ais_fixture.h"
#include "generated/g_tasks.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

using AisScreensLocks = AisScreensTest;

TEST_F(AisScreensLocks, ListWorkedAndDrawnWhileThePoolLosesTargets) {
  for (U32 i = 1; i <= 30; ++i) vPosition(257000000u + i, 60.0 + 0.01 * i, 5.0, 1.0);
  std::atomic<bool> bStop{false}, bBad{false};
  std::atomic<U32> u32Frames{0}, u32Drops{0};
  std::promise<void> navDone, viewDone, nmeaDone;

  TEST_vRunAsTask(NAVTASK, [&] {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // On until the view task has drawn and the pool has lost targets meanwhile.
    for (U32 i = 0;
         i < 40 || ((u32Frames.load() < 40 || u32Drops.load() == 0) && std::chrono::steady_clock::now() < tEnd); ++i) {
      if (T_NAV_vAisTargetListSetup()) (void)Press(std::string(i % 12, 'd') + "uu" + (i % 3 == 0 ? "r" : "x"));
      T_NAV_EDIT_vAisLimitsSetUp();
      (void)Press("rux");
      T_NAV_EDIT_vResetState();
    }
    navDone.set_value();
  });
  TEST_vRunAsTask(VIEWTASK, [&] {
    testframe::SCREEN screen;
    while (!bStop.load()) {
      if (T_NAV_vAisTargetListSetup()) {
        // The frame and its check under the locks the drawing takes, in its
        // order: no target leaves between the two.
        const NAV_EDIT_LOCK lock;
        const L_MUTEX_GUARD ais(RES_AIS_DATA);
        T_NAV_vAisRenderTargetList(screen.p(), nullptr);
        const NAV_AIS_TARGET_LIST& s = T_NAV_EDIT_rAisList();
        const S32 n = static_cast<S32>(T_NMEA_u32GetAisNumOfTargets());
        if (T_NAV_EDIT_eState() == NAV_AIS_LIST &&
            (s.nSelIndex - s.nStartIndex < 0 || s.nSelIndex - s.nStartIndex > NAV_AIS_LIST_ROWS - 1 ||
             (n > 0 && s.nSelIndex >= n))) {
          bBad.store(true);
        }
      }
      T_NAV_EDIT_vRender(screen.p(), nullptr);
      u32Frames.fetch_add(1);
    }
    viewDone.set_value();
  });
  TEST_vRunAsTask(NMEATASK, [&] {
    U32 u32Now = HEARD;
    while (!bStop.load()) {
      // A few targets heard again, the rest age; every 960 s all but those go.
      for (U32 i = 1; i <= 30; i += 1 + (u32Now / 100) % 7) {
        vPosition(257000000u + i, 60.0 + 0.01 * i, 5.0, 1.0, u32Now);
      }
      u32Now += 480;
      test_settings::Set(KEY_IDTM, u32Now);
      const U32 u32Before = T_NMEA_u32GetAisNumOfTargets();
      T_NAV_vCheckAisTargets();
      u32Drops.fetch_add(u32Before - T_NMEA_u32GetAisNumOfTargets());
    }
    nmeaDone.set_value();
  });
  std::future<void> fNav = navDone.get_future(), fView = viewDone.get_future(), fNmea = nmeaDone.get_future();
  test_wait::vAwaitEnd(fNav, 90000, "the navigation task's work");
  bStop.store(true);
  test_wait::vAwaitEnd(fView, 30000, "the view task");
  test_wait::vAwaitEnd(fNmea, 30000, "the NMEA task");
  EXPECT_GT(u32Frames.load(), 0u);
  EXPECT_GT(u32Drops.load(), 0u) << "targets were dropped meanwhile";
  EXPECT_FALSE(bBad.load()) << "a frame found the highlight outside its rows or the pool";
  T_NAV_EDIT_vResetState();
}

}  // namespace
