// Playback controls of the view task as tables: the cursor-pad mode steps,
// CPSP and CPSM kept in step, the speeds offered per mode and the mode
// icons; then the statistics at their edges (64-bit products, nothing below
// zero), the progress bar's fractions held to the track, the size and time
// texts, and the express actions that stop a recording or a playback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "g_icons.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_icon.h"
#include "ui/g_pixel.h"
#include "ui/t_view_playback.h"
#include "ui/u_view.h"
#include "view_state_fixture.h"

using namespace view_state_fixture;

namespace {

class Playback : public ViewState {
 public:
  void SetUp() override {
    ViewState::SetUp();
    Command(CMD_ID_RUN_SYSTEM);
    ASSERT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  }
};

constexpr U32 NONE = 0;

// The mode one step east and west of each mode.
TEST_F(Playback, CursorStepsTheModeAsTheTableSays) {
  struct ROW {
    U32 u32Mode, u32East, u32West;
  };
  const ROW rows[] = {
      {1, NONE, NONE}, {2, 3, NONE},    {3, 4, 2},       {4, 5, 3},       {5, 6, 4},       {6, 7, 5},
      {7, 8, 6},       {8, 9, 7},       {9, 10, 8},      {10, NONE, 9},   {11, NONE, NONE}, {12, NONE, NONE},
      {13, NONE, NONE}, {14, NONE, NONE}, {15, 7, NONE},  {16, NONE, 5},   {17, NONE, NONE},
  };
  for (const ROW& r : rows) {
    for (const bool bEast : {true, false}) {
      SCOPED_TRACE(std::to_string(r.u32Mode) + (bEast ? " east" : " west"));
      Set(KEY_CPSP, r.u32Mode);
      const U32 u32Want = bEast ? r.u32East : r.u32West;
      EXPECT_EQ(T_VIEW_bUpdatePlaybackMode(bEast ? CURSOR_EAST : CURSOR_WEST), u32Want != NONE);
      EXPECT_EQ(test_settings::Get(KEY_CPSP), u32Want != NONE ? u32Want : r.u32Mode);
    }
  }
}

// The speed memory follows the mode, and the mode the speed the user picks,
// except that a pause at either end stays where it is.
TEST_F(Playback, ModeAndSpeedMemoryKeepInStep) {
  struct ROW {
    const char* pcCase;
    U32 u32Mode;    // CPSP before
    U32 u32Picked;  // CPSM the user picks; 0: none, the mode alone changes
    U32 u32WantMode, u32WantMemory;
  };
  const ROW rows[] = {
      {"forward, memory follows", 8, 0, 8, 8},
      {"4x reverse, memory follows", 2, 0, 2, 2},
      {"at the beginning", 1, 0, 1, 1},
      {"paused at the beginning", 15, 0, 15, 6},
      {"paused at the end", 16, 0, 16, 6},
      {"stop leaves the memory", 13, 0, 13, 6},
      {"record leaves the memory", 14, 0, 14, 6},
      {"picked 2x reverse", 8, 3, 3, 3},
      {"picked the end", 8, 11, 11, 11},
      {"picked pause", 8, 6, 6, 6},
      {"picked pause at the beginning", 15, 6, 15, 6},
      {"picked pause at the end", 16, 6, 16, 6},
      {"picked slow forward at the end", 16, 7, 7, 7},
      {"picked end fill", 8, 12, 8, 12},
  };
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.pcCase);
    Set(KEY_CPSM, 6);
    Set(KEY_CPSP, r.u32Mode);
    if (r.u32Picked != 0) Set(KEY_CPSM, r.u32Picked);
    EXPECT_EQ(test_settings::Get(KEY_CPSP), r.u32WantMode);
    EXPECT_EQ(test_settings::Get(KEY_CPSM), r.u32WantMemory);
  }
}

// The "Playback Speed" choices per mode; a mode outside the lists keeps the
// list it had.
TEST_F(Playback, SpeedChoicesFollowTheMode) {
  struct ROW {
    U32 u32Mode;
    U32 u32Length;
    U32 u32First;
  };
  const ROW rows[] = {
      {8, 11, 1}, {2, 11, 1}, {10, 11, 1}, {13, 11, 1}, {14, 11, 1}, {1, 6, 6},  {15, 6, 6},
      {0, 6, 6},  {11, 6, 1}, {16, 6, 1},  {17, 6, 1},  {12, 1, 11}, {9, 11, 1},
  };
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.u32Mode);
    Set(KEY_CPSP, r.u32Mode);
    const T_VIEW_SPEED_LIST list = T_VIEW_PLAYBACK_sSpeedList();
    EXPECT_EQ(list.u32Length, r.u32Length);
    EXPECT_EQ(list.pu32Values[0], r.u32First);
    EXPECT_EQ(list.pu32Values[list.u32Length - 1] - list.pu32Values[0] + 1, list.u32Length) << "consecutive";
  }
}

// One slot lit per mode; at the ends the directions that lead nowhere are
// shown not available.
TEST_F(Playback, ModeIconsShowTheMode) {
  const ICON* const inactive[9] = {&rew_inactive_icon,     &playrev_inactive_icon, &playrewslow_inactive_icon,
                                   &pause_inactive_icon,   &playslow_inactive_icon, &play_inactive_icon,
                                   &ffw_inactive_icon,     &rec_inactive_icon,      &stop_inactive_icon};
  struct ROW {
    U32 u32Mode;
    std::vector<std::pair<int, const ICON*>> lit;
  };
  const ROW rows[] = {
      {2, {{0, &rew2_active_icon}}},
      {3, {{0, &rew1_active_icon}}},
      {4, {{1, &playrev_active_icon}}},
      {5, {{2, &playrewslow_active_icon}}},
      {6, {{3, &pause_active_icon}}},
      {7, {{4, &playslow_active_icon}}},
      {8, {{5, &play_active_icon}}},
      {9, {{6, &ffw1_active_icon}}},
      {10, {{6, &ffw2_active_icon}}},
      {12, {{3, &pause_active_icon}}},
      {13, {{8, &stop_active_icon}}},
      {14, {{7, &rec_active_icon}}},
      {15, {{3, &pause_active_icon}, {0, &rew_notavail_icon}, {1, &playrev_notavail_icon},
            {2, &playrewslow_notavail_icon}}},
      {16, {{3, &pause_active_icon}, {4, &playslow_notavail_icon}, {5, &play_notavail_icon},
            {6, &ffw_notavail_icon}}},
      {1, {}},
      {11, {}},
  };
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.u32Mode);
    Set(KEY_CPSP, r.u32Mode);
    const T_VIEW_MODE_ICONS& m = T_VIEW_PLAYBACK_sModeIcons();
    for (int i = 0; i < 9; ++i) {
      const ICON* pWant = inactive[i];
      for (const auto& [n, p] : r.lit) {
        if (n == i) pWant = p;
      }
      EXPECT_EQ(m.apIcon[i], pWant) << "slot " << i;
    }
    U32 u32Row1 = 6 * 26;
    for (int i = 0; i < 7; ++i) u32Row1 += G_ICON_u32GetWidth(inactive[i]);
    EXPECT_EQ(m.u32Row1Width, u32Row1);
    EXPECT_EQ(m.u32Row2Width, 26 + G_ICON_u32GetWidth(inactive[7]) + G_ICON_u32GetWidth(inactive[8]));
  }
}

// A browsed recording's figures need 64 bits: 100,000 pings of 100,000
// bytes, 4,000,000,000 ms over three beams.
TEST_F(Playback, BrowsedRecordingFiguresUseSixtyFourBits) {
  SONAR_RECORD_THUMB_HEADER h{};
  h.u32NumberOfPings = 100000;
  h.u32PingSizeBytes = 100000;
  h.u32TotalTimeMs = 4000000000u;
  h.u32FirstPingPeriodMs = 40;
  h.u32BeamMask = 0x7;
  T_VIEW_PLAYBACK_vBrowseStatistics(&h);
  const T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  EXPECT_EQ(s.u32RemainingSize, 9765625u);
  EXPECT_EQ(s.u32TotalFileSize, 9765625u);
  EXPECT_EQ(s.u32AveragePingPeriod, 120000u);
  EXPECT_EQ(s.s32RemainingTime, 0x7FFFFFFF) << "held to what the field shows";
  h.u32NumberOfPings = 0;
  T_VIEW_PLAYBACK_vBrowseStatistics(&h);
  EXPECT_EQ(s.u32AveragePingPeriod, 40u) << "no pings: the first period";
}

// While recording, what is left of the card never goes below zero, and the
// times come from the bytes per ping; while playing, what is left of the
// file neither.
TEST_F(Playback, LiveFiguresStopAtZero) {
  T_VIEW_vToggleRecordingState();
  Pump();
  ASSERT_EQ(g_sViewReview.eState, SR_VIEW_RECORDING);
  MSG_PING_VIEW_START m{};
  m.header.Cmd = CMD_ID_PING_START;
  m.u32StartDateTime = 1000;
  m.u32CardAvailableKB = 1000;
  m.u32CardSizeKB = 2000;
  m.u8DeviceNumber = 1;
  memcpy(m.sFileName, "R00042", 6);
  T_VIEW_vHandleMessage(&m.header);
  const T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  EXPECT_STREQ(s.acFileName, "R00042.SON");
  Set(KEY_CRPB, 1024);
  Set(KEY_CRAV, 100);
  Set(KEY_CRBS, 400 * 1024);
  Set(KEY_CRTS, 9000);
  T_VIEW_PLAYBACK_vLiveStatistics();
  EXPECT_EQ(s.u32SizeFromStart, 400u);
  EXPECT_EQ(s.u32RemainingSize, 600u);
  EXPECT_EQ(s.s32RemainingTime, 60000);
  EXPECT_EQ(s.u32TotalCardTime, 200000u);
  Set(KEY_CRBS, 3000 * 1024);
  T_VIEW_PLAYBACK_vLiveStatistics();
  EXPECT_EQ(s.u32RemainingSize, 0u);
  EXPECT_EQ(s.s32RemainingTime, 0);

  T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
  T_VIEW_REVIEW_vSetState(SR_VIEW_PLAYBACK);
  Set(KEY_CRTS, 5000);
  Set(KEY_CPSP, PLAYBACK_MODE_FORWARD);
  T_VIEW_PLAYBACK_vLiveStatistics();
  EXPECT_EQ(s.s32RemainingTime, 0) << "past the end of a file of no known length";
  Set(KEY_CPSP, PLAYBACK_MODE_REVERSE);
  T_VIEW_PLAYBACK_vLiveStatistics();
  EXPECT_EQ(s.s32RemainingTime, 5000) << "in reverse, the way back";
}

COLOR Entry(U32 u) { return COLOR_colEntry(u); }

// The fill and the slider keep to the track whatever the figures say; a
// recording on a card of 2,048,000 KB with 512,000 KB free shows the part
// already taken from a quarter of the track on.
TEST_F(Playback, ProgressBarKeepsToItsTrack) {
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  auto at = [p](S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(p, x, 479 - y); };
  constexpr S32 x0 = 348, y = 75;
  T_VIEW_vToggleRecordingState();
  Pump();
  T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  s.u32TotalCardSize = 2048000;
  s.u32AvailableCardSize = 512000;
  s.u32SizeFromStart = 0;
  T_VIEW_vDrawProgressBar(p, THUMBNAIL_NONE, g_sViewReview.pCurrent);
  EXPECT_NE(at(x0 + 90, y), Entry(65));
  EXPECT_EQ(at(x0 + 110, y), Entry(65));
  EXPECT_EQ(at(x0 + 399, y), Entry(65));

  T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
  T_VIEW_REVIEW_vSetState(SR_VIEW_PLAYBACK);
  s.u32TotalFileTime = 1000;
  s.u32TimeFromStart = 5000;
  G_BMP_vSet(p, Entry(34));
  T_VIEW_vDrawProgressBar(p, THUMBNAIL_NONE, g_sViewReview.pCurrent);
  // The track's lowest row, below the slider.
  EXPECT_EQ(at(x0 + 1, 70), Entry(39));
  EXPECT_EQ(at(x0 + 401, 70), Entry(39)) << "the whole track";
  EXPECT_NE(at(x0 + 402, 70), Entry(39)) << "and not a pixel past it";
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

TEST(PlaybackTexts, SizesAndTimes) {
  struct SIZE_ROW {
    U32 u32KB;
    const char* pcWant;
  };
  const SIZE_ROW sizes[] = {{512, "0.5MB"},       {102399, "100.0MB"}, {102400, "100MB"},
                            {1048575, "1024MB"},  {1048576, "1.0GB"},  {2048000, "2.0GB"}};
  char ac[32];
  for (const SIZE_ROW& r : sizes) {
    T_VIEW_PLAYBACK_vFormatSize(r.u32KB, ac, sizeof ac);
    EXPECT_STREQ(ac, r.pcWant) << r.u32KB;
  }
  const std::pair<U32, const char*> times[] = {{0, "0:00"}, {59999, "0:59"}, {60000, "1:00"}, {3725000, "62:05"}};
  for (const auto& [u32Ms, pcWant] : times) {
    T_VIEW_PLAYBACK_vFormatTime(u32Ms, ac, sizeof ac);
    EXPECT_STREQ(ac, pcWant) << u32Ms;
  }
  // The "Remaining" line: no size may read as a negative one.
  struct REMAINING_ROW {
    S32 s32Ms;
    BOOLEAN bWithSize;
    U32 u32KB;
    const char* pcWant;
  };
  const REMAINING_ROW remaining[] = {
      {23000, TRUE, 1843, "0:23 / 1.8MB"},       {23000, FALSE, 1843, "0:23"},
      {0, TRUE, 0, "0:00 / 0.0MB"},              {-5000, TRUE, 512, "0:00 / 0.5MB"},
      {835400000, TRUE, 64300000, "13923:20 / 61.3GB"},
  };
  for (const REMAINING_ROW& r : remaining) {
    T_VIEW_PLAYBACK_vFormatRemaining(r.s32Ms, r.bWithSize, r.u32KB, ac, sizeof ac);
    EXPECT_STREQ(ac, r.pcWant) << r.s32Ms << " ms, " << r.u32KB << " KB";
  }
}

// "Stop Recording" clicks; "Stop Playback" when nothing plays gives a bad
// click; from another view it closes the open menu with an EXIT key first.
TEST_F(Playback, StopActions) {
  T_VIEW_vToggleRecordingState();
  Pump();
  EXPECT_FALSE(bGoodClick());
  T_VIEW_vToggleRecordingState();
  Pump();
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_TRUE(bGoodClick());
  T_VIEW_vStopPlayback();
  Pump();
  EXPECT_TRUE(bBadClick());

  T_VIEW_REVIEW_vSetState(SR_VIEW_PLAYBACK);
  Pump();
  ASSERT_EQ(U_VIEW_eCurrentView(), CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY);
  while (auto* pm = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) H_MEMORY_vDumpMail(&pm->msghdr);
  T_VIEW_vStopPlayback();
  Pump();
  auto* pKey = static_cast<MSG_KEY_CHANGE*>(L_MBOX_Receive(M_MENU));
  ASSERT_NE(pKey, nullptr);
  EXPECT_EQ(pKey->header.Cmd, CMD_ID_KEY_CHANGE);
  EXPECT_EQ(pKey->key, KEYMASK_EXIT);
  EXPECT_EQ(pKey->state, KEY_DOWN);
  EXPECT_EQ(pKey->cursor, CURSOR_ILLEGAL);
  H_MEMORY_vDumpMail(&pKey->header.msghdr);
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_EQ(U_VIEW_eCurrentView(), CAPTURE_REVIEW_VIEW_PRIORITY);
  EXPECT_EQ(test_settings::Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_STOP));
}

}  // namespace
