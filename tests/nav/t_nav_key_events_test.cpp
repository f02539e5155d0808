// The navigation keys end to end inside the unit: key events pushed into the
// key device are read by the keyboard task, which hands them to the
// navigation task, whose clicks the tone task sounds on the buzzer. Each
// case of the table checks what the key did and the click in the tone log
// (a good click one burst, a bad click two). The key clock is the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "nav/t_nav.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_twr.h"
#include "nav_fixture.h"
#include "platform/dd_keyboard.h"
#include "platform/h_keyboard.h"
#include "platform/host/h_buzzerdev.h"
#include "platform/host/h_inputdev.h"
#include "platform/t_main.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "ui/t_keyboard.h"
#include "ui/t_tone.h"
#include "test_wait.h"

namespace {

using namespace nav_test;

std::atomic<U32> g_u32Clock{100000};
U32 u32Clock() { return g_u32Clock; }
BOOLEAN bNoAddress() { return FALSE; }

constexpr U16 EV_KEY_TYPE = 1;
constexpr U16 CODE_NORTH = 105, CODE_SOUTH = 108, CODE_WEST = 23, CODE_EAST = 49;
constexpr U16 CODE_ZOOM_IN = 106, CODE_ZOOM_OUT = 103;
constexpr U32 SCALE = (1u << 20) / 8;  // a pixel per 8 m
constexpr MBOX MB_WATCH = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;

using test_wait::WaitFor;

std::vector<S32> aTones() {
  std::vector<TONE_LOG_ENTRY> v(H_BUZZERDEV_LOG_SIZE);
  v.resize(H_BUZZERDEV_nGetLog(v.data(), v.size()));
  std::vector<S32> r;
  for (const auto& e : v) r.push_back(e.s32Frequency);
  return r;
}

const std::vector<S32> GOOD = {1010, H_BUZZERDEV_STOP};
const std::vector<S32> BAD = {1010, H_BUZZERDEV_STOP, 990, H_BUZZERDEV_STOP};
const std::vector<S32> NONE = {};

class NavKeyEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)sBaseDir();
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_MAIN_vSetupMailboxes();
    g_u32Clock = 100000;
    H_KEYBOARD_vSetClock(u32Clock);
    test_settings::Set(KEY_CCST, 3);
    test_settings::Set(KEY_STMD, TONE_MODE_ALL);
    test_settings::Set(KEY_CKCK, TRUE);
    T_NAV_vSetAddressReadyCheck(bNoAddress);
    vStart(MAKE_FCID("TTON"), [] { ASSERT_EQ(L_TASK_Start(TONETASK), lsSUCCESS); });
    ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_KEYBOARD_u32PollCount() >= 2; }));
    T_NAV_TWR_vClearTables();
    // The tone task's start-up tone is over before any key: a click during
    // a sequence is dropped.
    ASSERT_TRUE(WaitFor([] {
      const auto v = aTones();
      return v.size() >= 2 && v[0] == 1000 && v[1] == H_BUZZERDEV_STOP && !T_TONE_bBusy();
    }));
    // The track menus as a previous start left them: this start clicks for
    // nothing of its own.
    T_NAV_vRegisterTrackMenus();
    vStart(MAKE_FCID("TNAV"), [] { TEST_vRunAsTask(NAVTASK, T_NAV_vMain); });
    vSync();  // the start-up, with its subscriptions, is over
    // A chart view hands the view keys to the navigation task.
    test_settings::SetS(KEY_CVAS, SPLIT_FULL_WINDOW);
    test_settings::SetS(KEY_CVEW, CHART_VIEW_PRIORITY);
    vSync();
    vSyncKeyboard();
    ASSERT_TRUE(T_NAV_KEYS_sState().bViewKeysRegistered);
    m_ptBoat = ptDeg(45.0, -93.0);
    test_settings::SetS(KEY_ILAT, m_ptBoat.y);
    test_settings::SetS(KEY_ILON, m_ptBoat.x);
    test_settings::SetF(KEY_IHDG, 0.0f);
    test_settings::Set(KEY_ICPM, SCALE);
    vIdle();
  }
  void TearDown() override {
    H_INPUTDEV_vRemove();
    (void)WaitFor([] { return !DD_KEYBOARD_bReaderRunning(); }, 2000);
    EXPECT_TRUE(TEST_bEndTasks());
    T_NAV_vSetAddressReadyCheck(nullptr);
  }
  // Starts a task and waits until it publishes its mailbox key.
  template <typename F>
  static void vStart(FOURCHARID key, F fStart) {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(key, MB_WATCH, TRUE, FALSE, TRUE));
    fStart();
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr);
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(key, MB_WATCH);
  }
  // The navigation task handled everything queued before.
  static void vSync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_NAV, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
  static void vSyncKeyboard() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
  static void vPolls() {
    const U32 u32Start = T_KEYBOARD_u32PollCount();
    ASSERT_TRUE(WaitFor([&] { return T_KEYBOARD_u32PollCount() >= u32Start + 2; }));
  }
  // Every tone that was to sound has sounded.
  static void vIdle() {
    vSync();
    ASSERT_TRUE(WaitFor([] { return !T_TONE_bBusy(); }));
  }
  static void vContact(U16 u16Code, bool bDown) {
    H_INPUTDEV_vPush(EV_KEY_TYPE, u16Code, bDown ? 1 : 0);
    ASSERT_TRUE(H_INPUTDEV_bWaitReaderIdle(5000));
    vPolls();
    vIdle();
  }
  // The tones of a press and release.
  static std::vector<S32> aPress(U16 u16Code) {
    const size_t n = aTones().size();
    vContact(u16Code, true);
    vContact(u16Code, false);
    const auto v = aTones();
    return std::vector<S32>(v.begin() + static_cast<long>(n), v.end());
  }
  static void vCursorAt(POINT pt) {
    test_settings::Set(KEY_ICAC, TRUE);
    test_settings::SetS(KEY_ICLT, pt.y);
    test_settings::SetS(KEY_ICLN, pt.x);
    test_settings::SetF(KEY_ICHD, 0.0f);
  }
  static POINT ptCursor() { return POINT{test_settings::GetS(KEY_ICLN), test_settings::GetS(KEY_ICLT)}; }
  POINT m_ptBoat{};
};

TEST_F(NavKeyEvents, ZoomAndCursorTable) {
  struct CASE {
    const char* pcName;
    void (*pfBefore)(POINT ptBoat);
    U16 u16Code;
    std::vector<S32> aClick;
    bool (*pfAfter)(POINT ptBoat);
  };
  const CASE aCases[] = {
      {"zoom in at level 8 without a card", [](POINT) { test_settings::SetS(KEY_SNCS, 8); }, CODE_ZOOM_IN, BAD,
       [](POINT) { return test_settings::GetS(KEY_SNCS) == 8; }},
      {"zoom out from 24", [](POINT) { test_settings::SetS(KEY_SNCS, 24); }, CODE_ZOOM_OUT, GOOD,
       [](POINT) { return test_settings::GetS(KEY_SNCS) == 25; }},
      {"zoom out at 25", [](POINT) {}, CODE_ZOOM_OUT, BAD, [](POINT) { return test_settings::GetS(KEY_SNCS) == 25; }},
      {"first cursor press: one pixel from the boat", [](POINT) { test_settings::Set(KEY_ICAC, FALSE); }, CODE_EAST, GOOD,
       [](POINT b) { return ptCursor().x == b.x + 8 && ptCursor().y == b.y; }},
      {"west across the antimeridian", [](POINT) { vCursorAt(POINT{NAV_CURSOR_WEST_WRAP + 4, 1000}); }, CODE_WEST,
       GOOD, [](POINT) { return ptCursor().x == NAV_CURSOR_WEST_WRAP + 4 - 8 + NAV_CURSOR_WRAP_SPAN; }},
      {"north at the top latitude", [](POINT) { vCursorAt(POINT{1000, NAV_CURSOR_LAT_LIMIT}); }, CODE_NORTH, BAD,
       [](POINT) { return ptCursor().y == NAV_CURSOR_LAT_LIMIT; }},
      {"south from the top latitude", [](POINT) {}, CODE_SOUTH, GOOD,
       [](POINT) { return ptCursor().y == NAV_CURSOR_LAT_LIMIT - 8; }},
  };
  for (const CASE& c : aCases) {
    c.pfBefore(m_ptBoat);
    EXPECT_EQ(aPress(c.u16Code), c.aClick) << c.pcName;
    EXPECT_TRUE(c.pfAfter(m_ptBoat)) << c.pcName;
  }
}

// Held east toward a waypoint five pixels away: the press snaps onto it,
// four repeats rest there, the fifth moves on by a pixel; repeats are silent.
TEST_F(NavKeyEvents, SnapOnTheFifthRepeat) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.pt = POINT{m_ptBoat.x + 40, m_ptBoat.y};
  const U16 id = T_NAV_nAddWaypoint(&w, FALSE);
  vCursorAt(m_ptBoat);
  const size_t n = aTones().size();
  vContact(CODE_EAST, true);
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 40);
  EXPECT_EQ(test_settings::Get(KEY_ICWP), id);
  for (U32 u32Repeat = 1; u32Repeat <= 4; ++u32Repeat) {
    g_u32Clock = 100000 + 300 + 200 * u32Repeat;  // repeats at 500 ms, then every 200 ms
    vPolls();
    vIdle();
    EXPECT_EQ(ptCursor().x, m_ptBoat.x + 40) << "repeat " << u32Repeat;
  }
  g_u32Clock = 100000 + 1300;
  vPolls();
  vIdle();
  EXPECT_EQ(ptCursor().x, m_ptBoat.x + 48) << "the fifth repeat";
  vContact(CODE_EAST, false);
  const auto v = aTones();
  EXPECT_EQ(std::vector<S32>(v.begin() + static_cast<long>(n), v.end()), GOOD) << "the press's click alone";
}

}  // namespace
