// Screen capture on MARK over a running card task: the frozen screen written
// as a PNG (read back with libpng) and its thumbnail, one capture at a time,
// the freeze ended by the card task, playback paused, MARK marking a
// waypoint while snapshots are off or a recording runs, and a capture with
// no card task to send it to. Then the bitmaps the view task makes for other
// tasks: a stored picture loaded on request, and the weather bitmap.
#include <gtest/gtest.h>

#include "generated/g_tasks.h"
#include "navdb/t_nav_twr.h"
#include "pool_blocks.h"
#include "review_fixture.h"
#include "test_png.h"
#include "test_wait.h"
#include "ui/u_view.h"

using namespace review_fixture;

namespace {

constexpr COLOR kScreen = 0x7BEF;  // the picture on the screen when MARK is pressed

void vScreenView(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const POINT pt = {0, 0};
  G_BOX_vDrawFilled(pBitmap, kScreen, &pt, 800, 480);
  const POINT box = {600, 40};
  G_BOX_vDrawFilled(pBitmap, RED, &box, 120, 80);
}

class Capture : public ReviewFixture {
 public:
  void SetUp() override {
    ReviewFixture::SetUp();
    m_sCardFolder = Card();
    StartWithCard(m_sCardFolder);
    RunSystem();
    MSG_REGISTER_LAYER m{};
    m.header.Cmd = CMD_ID_REGISTER_LAYER;
    m.layer = SONAR_VIEW_PRIORITY;
    m.where_used = USED_BY_NONE;
    m.pDrawFunction = vScreenView;
    m.bDisplay = TRUE;
    m.eLocation = SPLIT_FULL_WINDOW;
    T_VIEW_vHandleMessage(&m.header);
    SetView(SONAR_VIEW_PRIORITY);
    T_VIEW_vHandleRefreshDisplay();  // the picture on the screen
    test_settings::Set(KEY_SCSC, SCSC_ON);
    // A fix, so that the marks MARK and the snapshots place succeed.
    for (const auto& [key, s32] : {std::pair{MAKE_FCID("ILAT"), 4095000}, std::pair{MAKE_FCID("ILON"), -10080000}}) {
      (void)H_DATABASE_bUpdateEverythingS32(key, s32, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
    }
    PumpView();
  }

  // The card task's end of the freeze, served as the view task's loop does.
  static bool bFreezeEnded() {
    if (L_SEMA_WaitTicks(SEMA_VIEW_RELEASE_BITMAP, 10000) != lsSUCCESS) return false;
    T_VIEW_vToggleDisplayUpdateFreeze(FALSE);
    return true;
  }
  std::string Snapshot(const char* pcFile) const { return m_sCardFolder + "/SNAPSHOT/" + pcFile; }

  std::string m_sCardFolder;
};

// MARK freezes the screen and hands it to the card task; a second MARK
// before the picture is saved is refused; the saved picture is the screen
// as it was, and the review opens on it.
TEST_F(Capture, MarkSavesTheScreenOneCaptureAtATime) {
  AddSnapshot(m_sCardFolder, 7, BLUE, 1000000);
  // The request is held on its way to the card task until the second MARK.
  test_settings::Set(KEY_TMMC, M_CBUG);
  KeyPress(KEYMASK_MARK);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  EXPECT_TRUE(T_VIEW_bDisplayFrozen());
  KeyPress(KEYMASK_MARK);
  EXPECT_EQ(TakeClick(), CLICK::BAD) << "one capture at a time";
  void* pDump = L_MBOX_Receive(M_CBUG);
  ASSERT_NE(pDump, nullptr);
  EXPECT_EQ(L_MBOX_Receive(M_CBUG), nullptr) << "one request only";
  test_settings::Set(KEY_TMMC, M_MMC);
  ASSERT_EQ(L_MBOX_Send(M_MMC, pDump, 3, 0), lsSUCCESS);
  ASSERT_TRUE(bFreezeEnded());
  EXPECT_FALSE(T_VIEW_bDisplayFrozen());
  EXPECT_EQ(TakeClick(), CLICK::GOOD) << "the snapshot's own mark, placed before the freeze ends";
  ASSERT_EQ(T_NAV_TWR_nGetWaypointCount(), 1);
  std::vector<U16> png;
  ASSERT_TRUE(testpng::bReadPng(Snapshot("S00001.PNG"), png));
  EXPECT_EQ(png[100 * 800 + 100], kScreen);
  EXPECT_EQ(png[(479 - 60) * 800 + 650], RED);
  EXPECT_TRUE(fs::exists(Snapshot("S00001.DAT")));

  KeyPress(KEYMASK_MARK);
  EXPECT_EQ(TakeClick(), CLICK::GOOD) << "allowed again once saved";
  ASSERT_TRUE(bFreezeEnded());
  EXPECT_TRUE(fs::exists(Snapshot("S00002.PNG")));

  // The newest picture first, though the list is by date and S00007 is the
  // only dated one.
  SetView(CAPTURE_REVIEW_VIEW_PRIORITY);
  Settle();
  EXPECT_EQ(Current(), "SNAPSHOT/S00002.DAT");
}

// A snapshot while a recording plays pauses it first.
TEST_F(Capture, CaptureDuringPlaybackPausesIt) {
  (void)AddRecording(m_sCardFolder, 5, 0);
  SetView(CAPTURE_REVIEW_VIEW_PRIORITY);
  Settle();
  Cursor(CURSOR_EAST);
  ASSERT_EQ(g_sViewReview.eState, SR_VIEW_PLAYBACK);
  (void)TakeClick();
  KeyPress(KEYMASK_MARK);
  EXPECT_EQ(TakeClick(), CLICK::GOOD);
  EXPECT_EQ(test_settings::Get(KEY_CPSP), static_cast<U32>(PLAYBACK_MODE_PAUSED));
  ASSERT_TRUE(bFreezeEnded());
}

// With no card task to write the picture, the screen goes live again at once
// and the next MARK may try again.
TEST_F(Capture, WithoutTheCardTaskTheFreezeEndsAtOnce) {
  H_DATABASE_vDeleteEntry(MAKE_FCID("TMMC"));
  KeyPress(KEYMASK_MARK);
  EXPECT_EQ(TakeClick(), CLICK::BAD);
  EXPECT_FALSE(T_VIEW_bDisplayFrozen());
  EXPECT_TRUE(g_sViewReviewFlags.bOkToCapture.load());
  // Another task's capture goes through the view task's mailbox.
  TEST_vRunAsTask(NAVTASK, [] {
    T_VIEW_vScreenCapture();
    (void)L_SEMA_Signal(SEMA_ACK);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_ACK, 10000), lsSUCCESS);
  PumpView();
  EXPECT_EQ(TakeClick(), CLICK::BAD);
  EXPECT_FALSE(T_VIEW_bDisplayFrozen());
}

// MARK marks a waypoint while snapshots are off or a recording runs; soft
// key 1 has no such use.
TEST_F(Capture, MarkMarksAWaypointWhenItCannotCapture) {
  struct ROW {
    S32 s32Snapshot;
    bool bRecording;
    U32 u32Key;
    CLICK eClick;
    U32 u32Marks;
  };
  const ROW rows[] = {
      {SCSC_OFF, false, KEYMASK_MARK, CLICK::GOOD, 1},
      {SCSC_OFF, false, KEYMASK_SOFT_KEY_1, CLICK::BAD, 0},
      {SCSC_ON, true, KEYMASK_MARK, CLICK::GOOD, 1},
      {SCSC_ON, true, KEYMASK_SOFT_KEY_1, CLICK::BAD, 0},
      {1, false, KEYMASK_MARK, CLICK::BAD, 0},  // not a value SCSC takes
  };
  for (const ROW& r : rows) {
    SCOPED_TRACE(r.u32Key);
    test_settings::Set(KEY_SCSC, static_cast<U32>(r.s32Snapshot));
    if (r.bRecording != (g_sViewReview.eState == SR_VIEW_RECORDING)) {
      T_VIEW_vToggleRecordingState();
      PumpView();
      (void)TakeClick();
    }
    T_NAV_TWR_vClearTables();
    KeyPress(r.u32Key);
    EXPECT_EQ(TakeClick(), r.eClick);
    EXPECT_EQ(static_cast<U32>(T_NAV_TWR_nGetWaypointCount()), r.u32Marks);
    EXPECT_FALSE(T_VIEW_bDisplayFrozen());
  }
}

// Idle display buffers, counted by taking them all and giving them back.
int IdleBuffers() {
  std::vector<U32*> v;
  while (U32* p = H_DISPLAY_pu32GetDisplayBuffer()) v.push_back(p);
  for (U32* p : v) H_DISPLAY_vFreeDisplayBuffer(p);
  return static_cast<int>(v.size());
}

// A stored picture loaded for another task: the card task draws it into a
// bitmap over a display buffer and signals the caller's semaphore; the
// request is freed by the card task. Without the card task nothing is sent
// and the buffer goes back.
TEST_F(Capture, StoredPictureIsLoadedOnRequest) {
  AddSnapshot(m_sCardFolder, 3, GREEN, 0);
  // Counted once the card task has answered all it was sent and the view
  // task has taken what came back: no message of the start is in flight.
  Sync();
  PumpView();
  const int nIdle = IdleBuffers();
  const S32 nFree = TEST_s32FreePoolBlocks();
  BITMAP* pBitmap = nullptr;
  ASSERT_TRUE(T_VIEW_bRequestSnapshotImage(&pBitmap, Snapshot("S00003.DAT").c_str(), CBUGSEMA2));
  ASSERT_NE(pBitmap, nullptr);
  ASSERT_EQ(L_SEMA_WaitTicks(CBUGSEMA2, 10000), lsSUCCESS);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(pBitmap, 50, 400), GREEN);
  Sync();
  PumpView();
  // The card task frees the request after it signals, so its block may come
  // back a moment later.
  EXPECT_TRUE(test_wait::WaitFor([&] { return TEST_s32FreePoolBlocks() == nFree - 1; }))
      << "only the bitmap's header is still taken: " << TEST_s32FreePoolBlocks() << " free, not " << nFree - 1;
  EXPECT_EQ(IdleBuffers(), nIdle - 1);
  H_DISPLAY_vFreeDisplayBuffer(pBitmap->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);

  H_DATABASE_vDeleteEntry(MAKE_FCID("TMMC"));
  pBitmap = nullptr;
  EXPECT_FALSE(T_VIEW_bRequestSnapshotImage(&pBitmap, Snapshot("S00003.DAT").c_str(), CBUGSEMA2));
  EXPECT_EQ(pBitmap, nullptr);
  EXPECT_EQ(IdleBuffers(), nIdle) << "the buffer went back";
  EXPECT_TRUE(test_wait::WaitFor([&] { return TEST_s32FreePoolBlocks() == nFree; })) << TEST_s32FreePoolBlocks() << " free, not " << nFree;
}

// Bitmaps over display buffers exist only while a buffer is idle.
TEST_F(Capture, BitmapsNeedAnIdleDisplayBuffer) {
  std::vector<U32*> taken;
  while (U32* p = H_DISPLAY_pu32GetDisplayBuffer()) taken.push_back(p);
  EXPECT_EQ(T_VIEW_pCreateXMWeatherImageBitmap(), nullptr);
  BITMAP* pBitmap = nullptr;
  EXPECT_FALSE(T_VIEW_bRequestSnapshotImage(&pBitmap, "S00001.DAT", CBUGSEMA2));
  SetView(CAPTURE_REVIEW_VIEW_PRIORITY);
  AddSnapshot(m_sCardFolder, 1, RED, 0);
  Settle();
  Cursor(CURSOR_EAST);
  EXPECT_EQ(TakeClick(), CLICK::BAD) << "a picture cannot open without a buffer";
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_THUMBNAILS);
  H_DISPLAY_vFreeDisplayBuffer(taken.back());
  taken.pop_back();
  BITMAP* pWeather = T_VIEW_pCreateXMWeatherImageBitmap();
  ASSERT_NE(pWeather, nullptr);
  EXPECT_EQ(pWeather->pixels_wide, 800);
  H_DISPLAY_vFreeDisplayBuffer(pWeather->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(pWeather);
  for (U32* p : taken) H_DISPLAY_vFreeDisplayBuffer(p);
}

}  // namespace

namespace {

// A capture's other files are named from its file name's first dot; dots in
// the folders on the way (a host folder may have them) do not count.
TEST(ReviewNames, OtherFilesOfACapture) {
  struct ROW {
    const char* pcName;
    const char* pcExtension;
    const char* pcWant;
  };
  const ROW rows[] = {
      {"/mnt/mmc0/SNAPSHOT/S00001.DAT", "PNG", "/mnt/mmc0/SNAPSHOT/S00001.PNG"},
      {"/tmp/run.3/mnt/mmc1/RECORD/R00002.DAT", "SON", "/tmp/run.3/mnt/mmc1/RECORD/R00002.SON"},
      {"/a.b/x.y.z", "PNG", "/a.b/x.PNG"},
      {"S00001", "PNG", "S00001.PNG"},
  };
  for (const ROW& r : rows) {
    char ac[T_MMC_THUMBNAIL_NAME_SIZE];
    T_VIEW_REVIEW_vMakeName(r.pcName, r.pcExtension, ac, sizeof ac);
    EXPECT_STREQ(ac, r.pcWant);
  }
}

}  // namespace
