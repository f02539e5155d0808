// The manager on a running unit, worked from the keypad: a store written by
// the navigation database's own writers (the fixture's tables saved to
// their flash files) is put in a fresh unit's base folder; a key script takes
// the unit into the simulator, opens "Waypoints, Routes, Tracks" from the Nav
// tab of the main menu, opens the group "Lake Erie", makes it the default
// group from the options menu and presses MARK. The new waypoint lands in the
// group shown and is the lit row of the frame, which is checked against its
// golden. The view under the manager's left edge and the preview and details
// of the lit item (the boat's position, the time of the mark) change from
// run to run and are left out.
//
// To remake the golden after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='ManagerEndToEnd.*'
// then look at tests/navscreens/golden/manager_end_to_end.png.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "generated/keys/g_keys_runtime.h"
#include "manager_fixture.h"
#include "navdb/t_nav_twr_init.h"
#include "runtime/h_nvram.h"
#include "runtime/l_utils.h"
#include "runtime/t_nvram.h"
#include "runtime/version.h"
#include "test_png.h"
#include "test_support.h"

namespace {

// Linux key codes of the keypad.
constexpr int KEY_MENU = 50, KEY_EXIT = 30, KEY_NORTH = 105, KEY_SOUTH = 108, KEY_EAST = 49, KEY_WEST = 23,
              KEY_MARK = 36;
// Rows of the Nav tab down to "Waypoints, Routes, Tracks" (the first press
// lights the first row, "Current Track"). The simulator's start registers
// the track menus anew some seconds after the system runs, and a main menu
// opened meanwhile lacks "Current Track": it is opened after that.
constexpr int NAV_TAB_ROWS_TO_MANAGER = 11;
constexpr int QUICK_SETUP_EXIT_MS = 1500, MAIN_MENU_MS = 5000;
// The manager takes the keys through the keyboard task: a key pressed
// before that goes elsewhere, so its first key waits this long.
constexpr int MANAGER_OPEN_MS = 2500;
// The row's action is taken by a RIGHT this long after the last move (one
// sooner may be dropped).
constexpr int ROW_SELECT_MS = 800;
// A press is held 100 ms: more than two of the keypad's 40 ms polls, and
// well before the first repeat (500 ms). Presses that change screens are
// 500 ms apart.
constexpr int HOLD_MS = 100, SCREEN_STEP_MS = 500, ROW_STEP_MS = 300;
// After the last key: the note "Waypoint ... created" (5 s) goes, then the
// frame must match within this time.
constexpr int SETTLE_MS = 30000;

struct PRESS {
  int nMs;
  int nCode;
};

// The script: the start-up menu's simulator entry, then (after the system
// runs) the quick set-up closed, the main menu's Nav tab, the manager, and
// in it the keys of the test; the time after the last.
// A slower unit (one built with a sanitizer) gets longer gaps.
int nWriteScript(const std::string& sFile, std::initializer_list<int> manager) {
  const int k = TEST_nTimeScale();
  std::vector<PRESS> v{{k * QUICK_SETUP_EXIT_MS, KEY_EXIT}, {k * MAIN_MENU_MS, KEY_MENU}};
  int t = k * MAIN_MENU_MS;
  for (int nCode : {KEY_MENU, KEY_EAST, KEY_EAST}) v.push_back({t += k * SCREEN_STEP_MS, nCode});
  for (int i = 0; i < NAV_TAB_ROWS_TO_MANAGER; ++i) v.push_back({t += k * ROW_STEP_MS, KEY_SOUTH});
  v.push_back({t += k * ROW_SELECT_MS, KEY_EAST});
  t += k * MANAGER_OPEN_MS;
  for (int nCode : manager) v.push_back({t += k * SCREEN_STEP_MS, nCode});
  std::ofstream f(sFile);
  // The start-up menu, before the system runs: MENU, down to the simulator, right.
  f << "1000 50 1\n1100 50 0\n2000 108 1\n2100 108 0\n3000 49 1\n3100 49 0\n@started\n";
  for (const PRESS& p : v) f << p.nMs << ' ' << p.nCode << " 1\n" << p.nMs + HOLD_MS << ' ' << p.nCode << " 0\n";
  return t;
}

// What the frame is compared on: the manager's screen without the view
// beside it and without the preview and details of the lit item.
bool bLeftOut(int x, int row) { return x < 160 || (x >= 479 && row >= 30 && row < 450); }

bool bSame(const std::vector<U16>& a, const std::vector<U16>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && !bLeftOut(static_cast<int>(i % testpng::W), static_cast<int>(i / testpng::W))) return false;
  }
  return true;
}

class ManagerEndToEnd : public ManagerTest {
 protected:
  // The unit's settings files, written by the settings-file module: their
  // format, this software's version and the mark that its store is grouped
  // already (a unit without them takes its store for an older one and
  // regroups it).
  static void vWriteSettings(const std::string& sDir) {
    setenv("TOLVEX_CWD", sDir.c_str(), 1);
    L_UTILS_vTestReset();
    (void)H_NVRAM_eInit();
    for (const auto& [id, u32] : {std::pair<FOURCHARID, U32>{KEY_NVER, NVR_VERSION}, {KEY_SFVR, VERSION_NUMBER}, {KEY_SAGS, 1u}, {KEY_SAGE, 1u}}) {
      NVR_ENTRY e{id, {}};
      e.data.u32Val = u32;
      EXPECT_TRUE(H_NVRAM_bWriteFCID(&e));
    }
    setenv("TOLVEX_CWD", NAVDB_sBaseDir().c_str(), 1);
    L_UTILS_vTestReset();
  }
  // The store: "Lake Erie" (two waypoints and a route through them) and the
  // waypoint "Ramp" under Home.
  void vWriteStore() {
    const U16 g = u16Group("Lake Erie", m_u16Root);
    const U16 a = u16Waypoint("Buoy 7", FALSE), b = u16Waypoint("Dock", FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, a));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, b));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, u16Route("Shore Run", {a, b})));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, u16Waypoint("Ramp", FALSE)));
  }
};

TEST_F(ManagerEndToEnd, MarkInTheGroupShownLightsTheNewWaypoint) {
  vWriteStore();
  const std::string sDir = TEST_sTempDir();
  for (const char* pc : {"wpts", "routes"}) {
    std::filesystem::copy(NAVDB_sBaseDir() + "/" + pc, sDir + "/" + pc, std::filesystem::copy_options::recursive);
  }
  vWriteSettings(sDir);
  // Right: the group's menu; right: "Open"; up from row 0: the options bar;
  // right: the options menu; up: its last entry, "Set As Default"; right.
  const int nLast = nWriteScript(sDir + "/keys.txt", {KEY_EAST, KEY_EAST, KEY_NORTH, KEY_EAST, KEY_NORTH, KEY_EAST, KEY_MARK});
  const std::string sPng = sDir + "/png";
  std::filesystem::create_directories(sPng);

  // The unit is stopped once its frame matches the golden (written frames
  // are watched), or at the latest SETTLE_MS after the last key.
  std::vector<U16> gold;
  const bool bUpdate = getenv("TOLVEX_UPDATE_GOLDEN") != nullptr;
  if (!bUpdate) {
    ASSERT_TRUE(testpng::bReadPng(testpng::sGoldenPath("navscreens", "manager_end_to_end"), gold));
  }
  // The matching frame is the one checked: a later one may already carry
  // the note again on a slow unit.
  std::atomic<bool> bMatched{false}, bStop{false};
  std::vector<U16> matched;
  std::thread watcher([&] {
    while (!bStop.load() && !bUpdate) {
      std::vector<U16> frame;
      if (testpng::bReadPng(sPng + "/screen.png", frame) && bSame(frame, gold)) {
        matched = std::move(frame);
        bMatched.store(true);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // frames come at most twice a second
    }
  });
  const CHILD_RESULT r = TEST_RunTolvexUntil(
      {"nodisclaimer"},
      {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_DISPLAY=png:" + sPng,
       "TOLVEX_KEY_SCRIPT=" + sDir + "/keys.txt"},
      "run system sent", nLast + (bUpdate ? 6500 : SETTLE_MS), SIGTERM, nLast + SETTLE_MS + 30000, &bMatched);
  bStop.store(true);
  watcher.join();
  EXPECT_EQ(r.nStatus, 2) << r.sStdout.substr(0, 4000) << r.sStderr.substr(0, 4000);
  std::vector<U16> frame = std::move(matched);
  if (frame.empty()) {
    ASSERT_TRUE(testpng::bReadPng(sPng + "/screen.png", frame));
  }
  testpng::vCheckGolden("navscreens", "manager_end_to_end", frame.data(), bLeftOut);
}

// A waypoint renamed in its Edit window: right opens the lit waypoint's
// menu, right its first entry "Edit"; in the name, right, up steps the
// first letter ("Ramp" becomes "Samp"), left leaves it; seven times down to
// "Save", right. After the unit stopped, its waypoint files loaded as at a
// restart hold the new name.
TEST_F(ManagerEndToEnd, RenamedWaypointIsOnFlashAfterARestart) {
  const U16 w = u16Waypoint("Ramp", FALSE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w));
  const std::string sDir = TEST_sTempDir();
  for (const char* pc : {"wpts", "routes"}) {
    std::filesystem::copy(NAVDB_sBaseDir() + "/" + pc, sDir + "/" + pc, std::filesystem::copy_options::recursive);
  }
  vWriteSettings(sDir);
  const int nLast = nWriteScript(sDir + "/keys.txt", {KEY_EAST, KEY_EAST, KEY_EAST, KEY_NORTH, KEY_WEST, KEY_SOUTH,
                                                      KEY_SOUTH, KEY_SOUTH, KEY_SOUTH, KEY_SOUTH, KEY_SOUTH, KEY_SOUTH,
                                                      KEY_EAST});
  // The save is written at once; the unit is stopped a few seconds later.
  const CHILD_RESULT r = TEST_RunTolvexUntil(
      {"nodisclaimer"},
      {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_KEY_SCRIPT=" + sDir + "/keys.txt"},
      "run system sent", nLast + 4000, SIGTERM, nLast + 60000);
  EXPECT_EQ(r.nStatus, 2) << r.sStdout.substr(0, 4000) << r.sStderr.substr(0, 4000);

  // The unit's waypoint files in this process's store, loaded as a start does.
  NAVDB_vReset();
  std::filesystem::remove_all(NAVDB_sBaseDir() + "/wpts");
  std::filesystem::copy(sDir + "/wpts", NAVDB_sBaseDir() + "/wpts", std::filesystem::copy_options::recursive);
  T_NAV_vInitTracksWaypointsRoutes();
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->sName, strnlen(p->sName, sizeof p->sName)), "Samp");
}

}  // namespace
