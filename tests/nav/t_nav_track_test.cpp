// Recording the current track once a second: interval, minimum distance,
// fix, contour following, reverse playback, the flash log, the memory
// warning, a busy lock, and the user's start, stop, clear and save.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "chart/t_chart_task.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "nav/t_nav_standin_log.h"
#include "nav/t_nav_track.h"
#include "nav/u_nav_track.h"
#include "nav_fixture.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "test_wait.h"

namespace {

using namespace nav_test;

class NavTrackRecording : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    test_settings::Set(KEY_SNTI, 1);
    test_settings::Set(KEY_IPFI, 1);
    (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("SNTD"), 5.0f, P_NORMAL, D_DISTANCE, nullptr,
                                            DB_NEVER_TIMES_OUT);
  }
  static const TRACK_HEADER& h() { return T_NAV_pGetCurrentTrackPtr()->sHeader; }
  static void vStep(POINT pt, U32 u32State = STATE_NORMAL_RUN) { T_NAV_TRACK_vRecordingStep(pt, u32State); }
  // Points of the track the way its log reads back.
  static U16 u16LoggedPoints() {
    static TRACK back;
    std::memset(static_cast<void*>(&back), 0, sizeof back);
    T_NAV_NVRAM_vScanCurrentTrack(&back);
    return back.sHeader.u16Count;
  }
  // A track of n points 10 m apart, straight into the ring.
  static void vFill(U32 n) {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    for (U32 i = 0; i < n; ++i) U_NAV_vAddTrackPoint(T_NAV_pGetCurrentTrackPtr(), POINT{static_cast<S32>(10 * i), 0}, 0, FALSE);
  }
  // n more points 10 m apart east of the newest one.
  static void vExtend(U32 n) {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    TRACK* t = T_NAV_pGetCurrentTrackPtr();
    for (U32 i = 0; i < n; ++i) U_NAV_vAddTrackPoint(t, POINT{t->sHeader.ptLast.x + 10, t->sHeader.ptLast.y}, 0, FALSE);
  }
  const POINT p0 = ptDeg(45.0, 10.0);
};

TEST_F(NavTrackRecording, RecordingTable) {
  struct CASE {
    const char* pcName;
    const char* pcKey;  // a setting to change first, or null
    U32 u32Value;
    bool bDelete;       // delete the key instead
    U32 u32Ticks;
    POINT ptStep;       // from the last point, Mercator metres
    U16 u16Count;       // points after the ticks
  };
  const CASE aCases[] = {
      {"every second", nullptr, 0, false, 3, {100, 0}, 4},
      {"no interval", "SNTI", 0, true, 3, {100, 0}, 1},
      {"no fix indicator", "IPFI", 0, false, 3, {100, 0}, 1},
      {"every five seconds", "SNTI", 5, false, 10, {100, 0}, 3},
      {"within the minimum distance", nullptr, 0, false, 3, {1, 1}, 1},
      {"contour following", "KVMD", 9, false, 3, {100, 0}, 1},
  };
  for (const CASE& c : aCases) {
    T_NAV_TRACK_vReset();
    test_settings::Set(KEY_SNTI, 1);
    test_settings::Set(KEY_IPFI, 1);
    test_settings::Set(KEY_KVMD, 0);
    vStep(p0);  // the first point
    ASSERT_EQ(h().u16Count, 1u) << c.pcName;
    if (c.pcKey != nullptr) {
      const FOURCHARID key = H_DATABASE_fcidFromText(c.pcKey);
      if (c.bDelete) {
        H_DATABASE_vDeleteEntry(key);
      } else {
        ASSERT_FALSE(H_DATABASE_bUpdateValueU32(key, c.u32Value, P_NORMAL));
      }
    }
    for (U32 i = 1; i <= c.u32Ticks; ++i) vStep(POINT{p0.x + c.ptStep.x * static_cast<S32>(i), p0.y + c.ptStep.y * static_cast<S32>(i)});
    EXPECT_EQ(h().u16Count, c.u16Count) << c.pcName;
  }
}

TEST_F(NavTrackRecording, MovingOutRecordsAtOnceAndGapsFollowContours) {
  vStep(p0);
  test_settings::Set(KEY_SNTI, 5);
  for (int i = 0; i < 4; ++i) vStep(p0);
  vStep(POINT{p0.x + 2, p0.y});  // the interval is reached, the boat is still close
  EXPECT_EQ(h().u16Count, 1u);
  vStep(POINT{p0.x + 200, p0.y});  // moved out: recorded in this very second
  EXPECT_EQ(h().u16Count, 2u);
  EXPECT_EQ(T_NAV_TRACK_sState().u32TickCounter, 0u);
  // Following a contour: nothing, then the next point starts a gap.
  test_settings::Set(KEY_SNTI, 1);
  test_settings::Set(KEY_KVMD, 9);
  vStep(POINT{p0.x + 400, p0.y});
  EXPECT_EQ(h().u16Count, 2u);
  test_settings::Set(KEY_KVMD, 0);
  vStep(POINT{p0.x + 600, p0.y});
  EXPECT_EQ(h().u16Count, 5u) << "a gap's three entries";
  const TRACK* t = T_NAV_pGetCurrentTrackPtr();
  EXPECT_TRUE(U_NAV_bTrackDeltaIsGapPoint(t, 1));
  EXPECT_EQ(u16LoggedPoints(), h().u16Count) << "the flash log holds what the ring holds";
}

TEST_F(NavTrackRecording, ReversePlaybackCutsBackAndLeavesNoLog) {
  for (int i = 0; i < 5; ++i) vStep(POINT{p0.x + 100 * i, p0.y});
  ASSERT_EQ(h().u16Count, 5u);
  test_settings::Set(KEY_CPSP, 3);  // reverse, normal speed
  vStep(POINT{p0.x + 250, p0.y}, STATE_PLAYBACK);
  EXPECT_EQ(h().u16Count, 3u);
  EXPECT_EQ(h().ptLast.x, p0.x + 200);
  test_settings::Set(KEY_CPSP, 1);  // forward playback records, but not into the log
  vStep(POINT{p0.x + 900, p0.y}, STATE_PLAYBACK);
  EXPECT_EQ(h().u16Count, 4u);
  EXPECT_EQ(u16LoggedPoints(), 5u) << "what was logged before playback";
}

TEST_F(NavTrackRecording, MemoryWarning) {
  test_settings::Set(KEY_SNTI, 10);
  // 21,774 points and the power-on gap's three entries: 21,777 points, and
  // at 21,776 there were 60 points of room, 600 s at 10 s: no warning yet.
  vFill(21774);
  for (int i = 0; i < 10; ++i) vStep(POINT{10 * 21776 + 100, 0});
  EXPECT_FALSE(T_NAV_TRACK_sState().bWarningDisplayed);
  ASSERT_EQ(h().u16Count, 21777u);
  m_capture.vForget();
  for (int i = 0; i < 10; ++i) vStep(POINT{10 * 21776 + 200, 0});
  EXPECT_TRUE(T_NAV_TRACK_sState().bWarningDisplayed);
  auto req = m_capture.aDrain();
  EXPECT_EQ(nLayers(req, CMD_ID_REGISTER_LAYER, INFO_TRACKING_MEMORY_WARNING_LAYER), 1u);
  // Nine more intervals keep it; the tenth closes it, and it does not return
  // for this filling.
  for (int n = 1; n <= 10; ++n) {
    for (int i = 0; i < 10; ++i) vStep(POINT{10 * 21776 + 200 + 100 * n, 0});
    EXPECT_EQ(T_NAV_TRACK_sState().bWarningDisplayed, n < 10 ? TRUE : FALSE) << n;
  }
  req = m_capture.aDrain();
  EXPECT_EQ(nLayers(req, CMD_ID_UNREGISTER_LAYER, INFO_TRACKING_MEMORY_WARNING_LAYER), 1u);
  EXPECT_EQ(nLayers(req, CMD_ID_REGISTER_LAYER, INFO_TRACKING_MEMORY_WARNING_LAYER), 0u);
}

TEST_F(NavTrackRecording, WarningClosesByKeyOrWhenRoomReturns) {
  test_settings::Set(KEY_SNTI, 10);
  vFill(21790);
  for (int i = 0; i < 10; ++i) vStep(POINT{10 * 21790 + 100, 0});
  ASSERT_TRUE(T_NAV_TRACK_sState().bWarningDisplayed);
  EXPECT_TRUE(T_NAV_TRACK_bKeyClosesWarning());
  EXPECT_FALSE(T_NAV_TRACK_sState().bWarningDisplayed);
  EXPECT_FALSE(T_NAV_TRACK_bKeyClosesWarning()) << "the next key is the view's again";
  // Raised again after a save made room, then room returns while it shows.
  T_NAV_TRACK_vReset();
  test_settings::Set(KEY_SNTI, 10);
  vFill(21790);
  for (int i = 0; i < 10; ++i) vStep(POINT{10 * 21790 + 100, 0});
  ASSERT_TRUE(T_NAV_TRACK_sState().bWarningDisplayed);
  T_NAV_vClearCurrentTrack();
  for (int i = 0; i < 10; ++i) vStep(POINT{5000, 5000});
  EXPECT_FALSE(T_NAV_TRACK_sState().bWarningDisplayed) << "closed as soon as the room is back";
  EXPECT_FALSE(T_NAV_TRACK_sState().bWarning);
}

// Another task holds the navigation data: a short hold is waited for; a long
// one costs this second's point, which is counted and tried again.
TEST_F(NavTrackRecording, BusyLockWaitsThenCounts) {
  vStep(p0);
  for (int nHoldMs : {50, 600}) {
    std::atomic<bool> bHeld{false}, bRelease{false}, bDone{false};
    TEST_vRunAsTask(PCCTASK, [&] {
      (void)L_MUTEX_LockWait(RES_NAV_DATA);
      bHeld = true;
      const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nHoldMs);
      while (!bRelease && std::chrono::steady_clock::now() < tEnd) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      (void)L_MUTEX_Unlock(RES_NAV_DATA);
      bDone = true;
    });
    if (test_wait::bUntil([&] { return bHeld.load(); }, 10000)) {
      const U16 u16Before = h().u16Count;
      vStep(POINT{p0.x + 1000 * (nHoldMs == 50 ? 1 : 2), p0.y});
      if (nHoldMs == 50) {
        EXPECT_EQ(h().u16Count, u16Before + 1u) << "waited for a short hold";
        EXPECT_EQ(T_NAV_TRACK_sState().u32Dropped, 0u);
      } else {
        EXPECT_EQ(h().u16Count, u16Before) << "not added while the lock stays busy";
        EXPECT_EQ(T_NAV_TRACK_sState().u32Dropped, 1u);
        EXPECT_NE(T_NAV_TRACK_sState().u32TickCounter, 0u) << "the next second tries again";
      }
    } else {
      ADD_FAILURE() << "the other task did not take the lock";
    }
    // The task uses this frame's locals: waited for to its end.
    bRelease = true;
    test_wait::vAwaitUntil([&] { return bDone.load(); }, 10000, "the holding task");
    ASSERT_TRUE(TEST_bEndTasks());
  }
  vStep(POINT{p0.x + 3000, p0.y});
  EXPECT_EQ(h().ptLast.x, p0.x + 3000);
}

TEST_F(NavTrackRecording, StopStartClearAndSave) {
  for (int i = 0; i < 3; ++i) vStep(POINT{p0.x + 100 * i, p0.y});
  m_capture.vForget();
  (void)aTexts();
  T_NAV_vStopTrack();
  EXPECT_EQ(h().u16Count, 0u);
  EXPECT_EQ(test_settings::Get(KEY_CTRE), 0u);
  EXPECT_EQ(aTexts(), std::vector<std::string>{"Track cleared"});
  auto req = m_capture.aDrain();
  EXPECT_EQ(nCount(req, CMD_ID_UNREGISTER_MENU_ITEM, "Clear Current Track"), 14u);
  auto list = aFind(req, CMD_ID_REGISTER_MENU_ITEM, "Current Track");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].aChoices, (std::vector<std::string>{"Appearance", "Start Tracking"}));
  vStep(POINT{p0.x + 900, p0.y});
  EXPECT_EQ(h().u16Count, 0u) << "nothing is recorded while stopped";
  T_NAV_vStartTrack();
  EXPECT_EQ(test_settings::Get(KEY_CTRE), 1u);
  req = m_capture.aDrain();
  list = aFind(req, CMD_ID_REGISTER_MENU_ITEM, "Current Track");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].aChoices, (std::vector<std::string>{"Save", "Clear", "Appearance", "Stop Tracking"}));
  EXPECT_EQ(list[0].aConfirm, (std::vector<BOOLEAN>{TRUE, TRUE, FALSE, FALSE}));
  EXPECT_EQ(nCount(req, CMD_ID_REGISTER_MENU_ITEM, "Save Current Track"), 14u);

  for (int i = 0; i < 3; ++i) vStep(POINT{p0.x + 100 * i, p0.y});
  T_NAV_vClearCurrentTrack();
  EXPECT_EQ(h().u16Count, 0u);
  EXPECT_EQ(u16LoggedPoints(), 0u) << "the log is erased too";
}

TEST_F(NavTrackRecording, SaveTable) {
  struct CASE {
    const char* pcName;
    bool bClock;
    U32 u32UsedSlots;  // saved tracks already stored
    U16 u16Slot;       // expected, 0xFFFF when full
    const char* pcName2;  // the stored name, or null for a dated one
    U16 u16Points;        // points of the current track
  };
  const CASE aCases[] = {
      {"with the clock", true, 0, 0, nullptr, 4},
      {"without the clock", false, 4, 4, "05", 4},
      {"store full", true, 50, 0xFFFF, nullptr, 4},
      {"full ring", true, 0, 0, nullptr, TRACK_MAX_POINTS},
  };
  for (const CASE& c : aCases) {
    T_NAV_TWR_vClearTables();
    for (U32 n = 0; n < c.u32UsedSlots; ++n) T_NAV_pGetTrackHeader(static_cast<U16>(n))->u16Count = 3;
    if (!c.bClock) H_DATABASE_vDeleteEntry(MAKE_FCID("IDTM"));
    T_NAV_TRACK_vReset();
    for (int i = 0; i < 4; ++i) vStep(POINT{p0.x + 100 * i, p0.y});
    vExtend(c.u16Points - 4u);
    ASSERT_EQ(h().u16Count, c.u16Points) << c.pcName;
    (void)aTexts();
    (void)bClicked(SEMA_KEYCLICK_BAD);
    T_NAV_vSaveCurrentTrack();
    const auto texts = aTexts();
    if (c.u16Slot == 0xFFFF) {
      EXPECT_EQ(texts, std::vector<std::string>{"No more tracks can be saved. Out of track memory."});
      EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
      EXPECT_EQ(h().u16Count, 4u) << "the current track stays";
      continue;
    }
    const TRACK_HEADER* p = T_NAV_pGetTrackHeader(c.u16Slot);
    EXPECT_EQ(p->u16Count, c.u16Points) << c.pcName;
    const TRACK* pStored = T_NAV_NVRAM_pLoadTrack(c.u16Slot);
    EXPECT_EQ(pStored->sHeader.u16Count, c.u16Points) << c.pcName << ": the file holds every point";
    T_NAV_NVRAM_vReleaseTrack();
    EXPECT_EQ(p->u32DateTime, c.bClock ? CLOCK : 0u) << c.pcName;
    if (c.pcName2 != nullptr) {
      EXPECT_STREQ(p->sName, c.pcName2);
    } else {
      EXPECT_NE(std::strchr(p->sName, ' '), nullptr) << "date and time: " << p->sName;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string("Track ") + std::string(p->sName, strnlen(p->sName, sizeof p->sName)) + " Saved");
    EXPECT_EQ(h().u16Count, 0u) << "recording goes on on an empty track";
    EXPECT_TRUE(s_stateMain.bInvalidateSavedBitmap.exchange(FALSE)) << "every chart rendered again";
    (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("IDTM"), CLOCK, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_TIMES_OUT);
  }
}

}  // namespace
