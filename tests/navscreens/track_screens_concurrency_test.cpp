// The track screens worked by the navigation task while the view task draws
// them: saves rename tracks (the track buffer's lock after 9) and write
// settings, the picker reads track headers while it draws. Under
// ThreadSanitizer an unguarded record or a lock-order inversion fails here.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "edit_fixture.h"
#include "generated/g_tasks.h"
#include "navscreens/t_nav_edit_track.h"
#include "test_frame.h"
#include "test_support.h"

namespace {

using TrackScreensLocks = NavEditTest;

TEST_F(TrackScreensLocks, WorkedAndDrawnAtOnce) {
  for (U32 n = 0; n < 12; ++n) (void)u16Track(n, ("Track " + std::to_string(n)).c_str());
  std::atomic<bool> bStop{false};
  std::atomic<U32> u32Frames{0};
  std::promise<void> navDone, viewDone;

  TEST_vRunAsTask(NAVTASK, [&] {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (U32 i = 0; i < 40 || (u32Frames.load() < 40 && std::chrono::steady_clock::now() < tEnd); ++i) {
      // The current track: hide or show, a style, save.
      T_NAV_EDIT_vCurrentTrackAppearanceSetup();
      (void)Press(i % 2 ? "rudr" : "rddrdrr");
      T_NAV_EDIT_vResetState();
      // The defaults: step the colour through random and save.
      T_NAV_EDIT_vTrackDefaultsSetup();
      (void)Press("dr" + std::string(i % 5, 'd') + "ldrdrr");
      T_NAV_EDIT_vResetState();
      // A saved track: its name and style, saved.
      T_NAV_EDIT_vEditTrackSetup(i % 12, vIndexCall, vIndexCall, nullptr);
      (void)Press("rurrdxdddrdxddr");
      T_NAV_EDIT_vResetState();
      // The picker: scroll and take one.
      if (T_NAV_EDIT_bSelectTrackSetup(vIndexCall, nullptr, nullptr)) {
        (void)Press(std::string(i % 12, 'd') + "r", 1 + i % 2);
      }
    }
    navDone.set_value();
  });
  TEST_vRunAsTask(VIEWTASK, [&] {
    testframe::SCREEN screen;
    while (!bStop.load()) {
      T_NAV_EDIT_vRender(screen.p(), nullptr);
      u32Frames.fetch_add(1);
    }
    viewDone.set_value();
  });
  const bool bNavEnded = navDone.get_future().wait_for(std::chrono::seconds(90)) == std::future_status::ready;
  bStop.store(true);
  ASSERT_TRUE(bNavEnded) << "the navigation task's work did not end";
  ASSERT_EQ(viewDone.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_GT(u32Frames.load(), 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(s_vIndexCalls.empty()) << "tracks were saved and taken";
}

}  // namespace
