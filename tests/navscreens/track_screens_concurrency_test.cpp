// The track screens worked by the navigation task while the view task draws
// them: saves rename tracks (the track buffer's lock after 9) and write
// settings, the picker reads track headers while it draws. Under
// ThreadSanitizer an unguarded record or a lock-order inversion fails here.
#include <gtest/gtest.h>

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
  const U32 u32Frames = u32WorkWhileDrawn(40, [&](U32 i) {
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
  });
  EXPECT_GT(u32Frames, 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FALSE(s_vIndexCalls.empty()) << "tracks were saved and taken";
}

}  // namespace
