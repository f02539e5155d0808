// The countdown timer in a whole unit run as a child process: a key script
// opens the Alarms tab, sets the timer to 2 s and starts it; the info task's
// once-a-second check lets it expire. The unit's tone log (TOLVEX_TONE_LOG)
// shows the alarm tone, its last frame (TOLVEX_DISPLAY=png) the expiry
// dialog, and a second unit given cursor west afterwards falls silent and
// clears the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>

#include "golden_support.h"
#include "test_support.h"

namespace {

// Keypad codes of the README's table.
constexpr int EXIT = 30, MENU = 50, NORTH = 105, SOUTH = 108, WEST = 23, EAST = 49;
constexpr int ALARM_HZ = 2070;                      // the alarm alert at the medium pitch
constexpr int KEY_CLICK_HZ[] = {1010, 990};         // good and bad clicks at the medium pitch
constexpr int EXPIRED_BY_MS = 20500;                // the timer starts at 14.8 s and is checked each second

struct PRESS {
  int nAtMs;
  int nCode;
};

// Past the splash and the quick set-up, MENU opens the view's express menu
// (the unit without a transducer shows the snapshot review) and MENU again
// the Alarms tab; down to "Timer Setup" and into it; east to the seconds, up
// twice; EXIT back to the title, down to "Save and Start", east to start it.
// Presses 0.9 s apart: a loaded machine may take a moment to draw each step.
const std::vector<PRESS> s_aToStart = {
    {500, EXIT},    {2500, EXIT},   {4000, MENU},   {4900, MENU},   {5800, SOUTH},
    {6700, SOUTH},  {7600, EAST},   {8500, EAST},   {9400, EAST},   {10300, EAST},
    {11200, NORTH}, {12100, NORTH}, {13000, EXIT},  {13900, SOUTH}, {14800, EAST},
};

struct RUN {
  int nStatus = -1;
  std::vector<U16> frame;
  std::vector<std::pair<long, int>> tones;  // (milliseconds, frequency or -1)
};

RUN RunUnit(const std::vector<PRESS>& presses, int nEndMs) {
  const std::string dir = TEST_sTempDir();
  {
    // The first press cuts the splash short; the others count from the
    // system's start, so that a slow start on a loaded machine loses none.
    std::ofstream script(dir + "/keys.txt");
    for (size_t i = 0; i < presses.size(); ++i) {
      if (i == 1) script << "@started\n";
      const PRESS& p = presses[i];
      script << p.nAtMs << ' ' << p.nCode << " 1\n" << p.nAtMs + 150 << ' ' << p.nCode << " 0\n";
    }
  }
  // Without a transducer the Alarms tab holds the timer rows alone, where the
  // script expects them.
  const CHILD_RESULT r = TEST_RunTolvexUntil({"nodisclaimer", "fake_transducer"},
                                             {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + dir,
                                              "TOLVEX_DISPLAY=png:" + dir, "TOLVEX_KEY_SCRIPT=" + dir + "/keys.txt",
                                              "TOLVEX_TONE_LOG=" + dir + "/tones.txt"},
                                             "system started", nEndMs, SIGTERM, nEndMs + 30000);
  RUN run;
  run.nStatus = r.nStatus;
  if (!golden::bReadPng(dir + "/screen.png", run.frame)) run.frame.clear();
  std::ifstream tones(dir + "/tones.txt");
  long lMs = 0;
  int nHz = 0;
  while (tones >> lMs >> nHz) run.tones.emplace_back(lMs, nHz);
  return run;
}

bool bClick(int nHz) { return nHz == KEY_CLICK_HZ[0] || nHz == KEY_CLICK_HZ[1]; }

TEST(InfoProcess, CountdownTimerExpiresInARunningUnitAndCursorWestClearsIt) {
  std::vector<PRESS> cleared = s_aToStart;
  cleared.push_back({EXPIRED_BY_MS - 1000, WEST});
  cleared.push_back({EXPIRED_BY_MS + 1500, EXIT});  // a click to measure the silence by
  auto expired = std::async(std::launch::async, [] { return RunUnit(s_aToStart, EXPIRED_BY_MS); });
  auto afterWest = std::async(std::launch::async, [&cleared] { return RunUnit(cleared, EXPIRED_BY_MS + 2500); });
  const RUN a = expired.get();
  const RUN b = afterWest.get();

  // Expired: the alarm sounds and the expiry dialog is on the screen, as
  // the alarm manager's own test draws it.
  EXPECT_EQ(a.nStatus, 2);
  EXPECT_TRUE(std::any_of(a.tones.begin(), a.tones.end(), [](const auto& t) { return t.second == ALARM_HZ; }))
      << "no alarm tone in the tone log";
  ASSERT_EQ(a.frame.size(), static_cast<size_t>(golden::W) * golden::H) << "no frame";
  std::vector<U16> expiry;
  ASSERT_TRUE(golden::bReadPng(golden::sPath("alarm_timer_expiry"), expiry));
  // The dialog is what the golden holds besides its empty view; the unit
  // draws its own view (the sonar picture) around it.
  const U16 empty = expiry[100 * golden::W + 100];
  int nLeft = golden::W, nRight = -1, nTop = golden::H, nBottom = -1;
  for (int y = 0; y < golden::H; ++y) {
    for (int x = 0; x < golden::W; ++x) {
      if (expiry[static_cast<size_t>(y) * golden::W + x] == empty) continue;
      nLeft = std::min(nLeft, x), nRight = std::max(nRight, x), nTop = std::min(nTop, y), nBottom = std::max(nBottom, y);
    }
  }
  ASSERT_GE(nRight, nLeft);
  // Pixels of the dialog itself (not the empty view) that a frame shares.
  int nDialogPixels = 0;
  auto nSameAsDialog = [&](const std::vector<U16>& frame) {
    int n = 0;
    nDialogPixels = 0;
    for (int y = nTop; y <= nBottom; ++y) {
      for (int x = nLeft; x <= nRight; ++x) {
        const size_t i = static_cast<size_t>(y) * golden::W + x;
        if (expiry[i] == empty) continue;
        ++nDialogPixels;
        n += frame[i] == expiry[i];
      }
    }
    return n;
  };
  const int nShown = nSameAsDialog(a.frame);
  EXPECT_EQ(nShown, nDialogPixels) << "the last frame shows the expiry dialog";

  // Cursor west: the alarm stops sounding and the dialog goes.
  EXPECT_EQ(b.nStatus, 2);
  long lLastAlarm = -1, lLastClick = -1;
  for (const auto& t : b.tones) {
    if (t.second == ALARM_HZ) lLastAlarm = t.first;
    if (bClick(t.second)) lLastClick = t.first;
  }
  ASSERT_GE(lLastAlarm, 0) << "the alarm sounded before it was cleared";
  ASSERT_GE(lLastClick, 0);
  EXPECT_GT(lLastClick - lLastAlarm, 1200) << "the alarm kept sounding after cursor west";
  ASSERT_EQ(b.frame.size(), static_cast<size_t>(golden::W) * golden::H);
  // The dialog's border and text (not its fill, which may match the view).
  std::map<U16, int> counts;
  for (int y = nTop; y <= nBottom; ++y) {
    for (int x = nLeft; x <= nRight; ++x) ++counts[expiry[static_cast<size_t>(y) * golden::W + x]];
  }
  const U16 fill = std::max_element(counts.begin(), counts.end(), [](const auto& l, const auto& r) {
                     return l.second < r.second;
                   })->first;
  int nInk = 0, nInkLeft = 0;
  for (int y = nTop; y <= nBottom; ++y) {
    for (int x = nLeft; x <= nRight; ++x) {
      const size_t i = static_cast<size_t>(y) * golden::W + x;
      if (expiry[i] == empty || expiry[i] == fill) continue;
      ++nInk;
      nInkLeft += b.frame[i] == expiry[i];
    }
  }
  ASSERT_GT(nInk, 0);
  EXPECT_LT(nInkLeft, nInk / 4) << "the dialog is gone";
}

}  // namespace
