// The snapshot and recording review (view 71) over a real card task and card
// folders: the frames of an empty card, of three thumbnails with the scroll
// bar and of a recording (golden frames), moving through the list with its
// wrap-arounds, opening pictures full-screen and recordings for playback,
// wrong-size thumbnails, deletions, the express items of each state and the
// keys the view task holds.
#include <gtest/gtest.h>

#include "golden_support.h"
#include "review_fixture.h"

using namespace review_fixture;

namespace {

class Review : public ReviewFixture {
 protected:
  // The card with the files, the unit running, the review on screen.
  void Open(const std::string& sCard) {
    StartWithCard(sCard);
    RunSystem();
    SetView(CAPTURE_REVIEW_VIEW_PRIORITY);
    Settle();
  }
};

const std::set<std::string> kBrowsingItems = {"Snapshot and Recording View", "Screen Snapshot",
                                              "Start Recording@71",          "Delete All Images@71",
                                              "Delete All Recordings@71",    "Pings Per Second@71"};

std::set<std::string> With(std::set<std::string> s, const std::string& sItem) {
  s.insert(sItem);
  return s;
}

// An empty card: the message and the title, and an express menu without the
// items that delete one file.
TEST_F(Review, EmptyCardShowsNoImagesFound) {
  Open(Card());
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_EQ(Current(), "");
  golden::vCompare("review_empty", m_pBitmap);
  EXPECT_EQ(MenuItems(), kBrowsingItems);
  EXPECT_EQ(KeysHeld(), std::set<U32>{KEYMASK_CURSOR}) << "the cursor pad while the review is current";
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(TakeClick(), CLICK::BAD);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(TakeClick(), CLICK::BAD) << "nothing to open";
}

// Four snapshots, newest first: three thumbnails with the scroll bar; south
// walks down the list and wraps to the first; north from the first wraps to
// the last, shown alone.
TEST_F(Review, ThumbnailsScrollAndWrap) {
  const std::string sCard = Card();
  const COLOR aColours[] = {RED, GREEN, BLUE, YELLOW};
  for (U32 n = 1; n <= 4; ++n) AddSnapshot(sCard, n, aColours[n - 1], 1000000 + n);
  Open(sCard);
  EXPECT_EQ(Current(), "SNAPSHOT/S00004.DAT");
  FixCardSizes(2048000, 512000);
  Draw();
  golden::vCompare("review_three_thumbnails", m_pBitmap);
  EXPECT_EQ(MenuItems(), With(kBrowsingItems, "Delete Image@71"));

  struct STEP {
    CURSOR_POSITION eKey;
    const char* pcCurrent;
    CLICK eClick;
    bool bNextShown;
  };
  const STEP aSteps[] = {
      {CURSOR_SOUTH, "SNAPSHOT/S00003.DAT", CLICK::GOOD, true},
      {CURSOR_SOUTH, "SNAPSHOT/S00002.DAT", CLICK::GOOD, true},
      {CURSOR_SOUTH, "SNAPSHOT/S00001.DAT", CLICK::GOOD, false},
      {CURSOR_SOUTH, "SNAPSHOT/S00004.DAT", CLICK::GOOD, true},   // the last: back to the first
      {CURSOR_NORTH, "SNAPSHOT/S00001.DAT", CLICK::GOOD, false},  // the first: on to the last, alone
      {CURSOR_NORTH, "SNAPSHOT/S00002.DAT", CLICK::GOOD, true},
      {CURSOR_NORTH_EAST, "SNAPSHOT/S00002.DAT", CLICK::NONE, true},  // diagonals do nothing
  };
  for (const STEP& s : aSteps) {
    Cursor(s.eKey);
    EXPECT_EQ(TakeClick(), s.eClick) << s.pcCurrent;
    Settle();
    EXPECT_EQ(Current(), s.pcCurrent);
    T_MMC_LOAD_GUARD guard;
    EXPECT_EQ(g_sViewReview.pNext->eType != THUMBNAIL_NONE, s.bNextShown) << s.pcCurrent;
  }
}

// A recording: its icon and name, the two-row panel with the ping periods
// and what it holds, and the progress bar with the mode icons.
TEST_F(Review, RecordingShowsItsPanelAndProgressBar) {
  const std::string sCard = Card();
  (void)AddRecording(sCard, 9, 0);
  Open(sCard);
  EXPECT_EQ(Current(), "RECORD/R00001.DAT");
  Draw();
  golden::vCompare("review_recording", m_pBitmap);
  EXPECT_EQ(g_sViewRecordStats.u32TotalFileTime, 2000u);
  EXPECT_EQ(g_sViewRecordStats.u32AveragePingPeriod, 2000u / 9) << "total time x beams / pings";
  EXPECT_EQ(MenuItems(), With(kBrowsingItems, "Delete Recording@71"));
}

// EAST opens the recording: the unit plays it back from the plumbscope and
// chart view, forward; "Stop Playback" brings the review back.
TEST_F(Review, OpeningARecordingEntersPlaybackAndStopPlaybackLeavesIt) {
  const std::string sCard = Card();
  (void)AddRecording(sCard, 9, 777000);
  test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
  Open(sCard);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_PLAYBACK);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_PLAYBACK));
  EXPECT_EQ(test_settings::Get(KEY_CVEW), static_cast<U32>(CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY));
  EXPECT_EQ(test_settings::Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_FORWARD));
  EXPECT_EQ(test_settings::Get(KEY_CRST), 777000u);
  EXPECT_EQ(MenuItems(),
            (std::set<std::string>{"Snapshot and Recording View", "Screen Snapshot", "Stop Playback@-1",
                                   "Playback Speed@-1"}));
  EXPECT_EQ(KeysHeld(), std::set<U32>{}) << "the cursor pad goes with the review";

  T_VIEW_vStopPlayback();
  PumpView();
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
  EXPECT_EQ(test_settings::Get(KEY_CVEW), static_cast<U32>(CAPTURE_REVIEW_VIEW_PRIORITY));
  EXPECT_EQ(test_settings::Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_STOP));
  EXPECT_EQ(MenuItems(), With(kBrowsingItems, "Delete Recording@71"));
  T_VIEW_vStopPlayback();
  PumpView();
  EXPECT_EQ(TakeClick(), CLICK::BAD) << "nothing is playing";
}

// Paused at the end: the forward icons are not available, EAST has nowhere
// to go, WEST goes to slow reverse, and the speed selector offers the six
// choices back from the end.
TEST_F(Review, PlaybackPausedAtTheEnd) {
  const std::string sCard = Card();
  (void)AddRecording(sCard, 9, 0);
  Open(sCard);
  Cursor(CURSOR_EAST);
  ASSERT_EQ(g_sViewReview.eState, SR_VIEW_PLAYBACK);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  (void)MenuItems();
  test_settings::Set(KEY_CRTS, 2000);
  test_settings::Set(KEY_CRBS, 9 * (SON_HEADER_SIZE + 400));
  test_settings::Set(KEY_CRCP, 250);
  test_settings::Set(KEY_CRAV, 250);
  test_settings::Set(KEY_CPSP, PLAYBACK_MODE_PAUSED_END);
  SetView(CAPTURE_REVIEW_VIEW_PRIORITY);
  Draw();
  golden::vCompare("review_playback_paused_at_end", m_pBitmap);
  EXPECT_EQ(T_VIEW_PLAYBACK_sSpeedList().u32Length, 6u);
  EXPECT_EQ(T_VIEW_PLAYBACK_sSpeedList().pu32Values[5], static_cast<U32>(PLAYBACK_MODE_PAUSED));
  EXPECT_EQ(test_settings::Get(KEY_CPSM), static_cast<U32>(PLAYBACK_MODE_PAUSED));
  Cursor(CURSOR_EAST);
  EXPECT_EQ(TakeClick(), CLICK::BAD);
  EXPECT_EQ(test_settings::Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED_END));
  Cursor(CURSOR_WEST);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  EXPECT_EQ(test_settings::Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_REVERSE_SLOW));
}

// EAST opens the picture over the whole screen in a display buffer of its
// own; north and south step through the pictures; WEST, or another view,
// gives the buffer back.
TEST_F(Review, PictureOpensFullScreen) {
  const std::string sCard = Card();
  AddSnapshot(sCard, 1, RED, 1000001);
  AddSnapshot(sCard, 2, BLUE, 1000002);
  Open(sCard);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_FULLIMAGE);
  Draw();
  EXPECT_EQ(At(50, 50), BLUE) << "the newest picture, drawn by the card task";
  EXPECT_EQ(At(140 + 80, 200), 0xFFFF);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  Draw();
  EXPECT_EQ(Current(), "SNAPSHOT/S00001.DAT");
  EXPECT_EQ(At(50, 50), RED);
  Cursor(CURSOR_SOUTH);
  Draw();
  EXPECT_EQ(At(50, 50), BLUE) << "after the last picture, the first";

  Cursor(CURSOR_WEST);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_EQ(g_sViewReview.pFileImage, nullptr);

  Cursor(CURSOR_EAST);
  ASSERT_NE(g_sViewReview.pFileImage, nullptr);
  SetView(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_EQ(g_sViewReview.pFileImage, nullptr) << "the view task lets the buffer go at the change of view";
}

// A thumbnail file of the wrong size: the stand-in picture, no way to open.
TEST_F(Review, WrongSizeThumbnailCannotBeOpened) {
  const std::string sCard = Card({{"SNAPSHOT/S00001.DAT", std::string(1000, '\0')}});
  Open(sCard);
  EXPECT_EQ(Current(), "SNAPSHOT/S00001.DAT");
  Cursor(CURSOR_EAST);
  EXPECT_EQ(TakeClick(), CLICK::BAD);
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  EXPECT_EQ(g_sViewReview.pFileImage, nullptr);
}

// Deleting the current file moves the next one up; deleting the only one
// leaves the empty list.
TEST_F(Review, DeletionsMoveTheListUp) {
  const std::string sCard = Card();
  AddSnapshot(sCard, 1, RED, 1000001);
  AddSnapshot(sCard, 2, BLUE, 1000002);
  Open(sCard);
  ASSERT_EQ(Current(), "SNAPSHOT/S00002.DAT");
  T_VIEW_vDeleteCurrentImage();
  PumpView();
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  Settle();
  EXPECT_FALSE(fs::exists(sCard + "/SNAPSHOT/S00002.PNG"));
  EXPECT_EQ(Current(), "SNAPSHOT/S00001.DAT");
  T_VIEW_vDeleteCurrentImage();
  PumpView();
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  Settle();
  EXPECT_FALSE(fs::exists(sCard + "/SNAPSHOT/S00001.DAT"));
  EXPECT_EQ(Current(), "");
  golden::vCompare("review_empty", m_pBitmap);
  T_VIEW_vDeleteAllImages();
  PumpView();
  EXPECT_EQ(TakeClick(), CLICK::BAD) << "nothing left to delete";
}

// MARK goes to the view task exactly while snapshots are on; the cursor pad
// exactly while the review is the current view.
TEST_F(Review, KeysFollowTheirSettings) {
  Open(Card());
  EXPECT_EQ(KeysHeld(), std::set<U32>{KEYMASK_CURSOR});
  test_settings::Set(KEY_SCSC, SCSC_ON);
  PumpView();
  EXPECT_EQ(KeysHeld(), (std::set<U32>{KEYMASK_CURSOR, KEYMASK_MARK}));
  SetView(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(KeysHeld(), std::set<U32>{KEYMASK_MARK});
  Command(CMD_ID_RESET_POS);
  EXPECT_EQ(test_settings::Get(KEY_SCSC), static_cast<U32>(SCSC_OFF));
  EXPECT_EQ(KeysHeld(), std::set<U32>{});
}

}  // namespace
