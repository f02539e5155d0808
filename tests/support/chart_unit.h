// A whole unit started as README's run command starts it, for end-to-end
// chart runs: its own base and host folders, the screen written as
// DIR/screen.png, no chart disclaimer, the splash and quick set-up
// skipped by keys and more keys pressed to reach a view, a card folder inserted in slot 0 by its node files and a
// GPS on /dev/ttyS0 (a pseudo-terminal) sending GGA and RMC once a second.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/l_types.h"
#include "test_support.h"

namespace serial_fixture {
class SerialLines;
}

namespace chart_unit {

using FRAME = std::vector<U16>;  // 800 x 480 RGB565, rows top first

// What the GPS reports: position in degrees, course over ground in degrees
// true, speed in knots.
struct GPS_FIX {
  double dLat = 0, dLon = 0;
  double dCourse = 0, dKnots = 0;
};

// The full chart view's pane: right of the readout column; its centre pixel
// (y upwards), where the boat sits while no cursor is out.
constexpr int PANE_LEFT = 160;
constexpr int PANE_CENTRE_X = PANE_LEFT + (800 - PANE_LEFT) / 2, PANE_CENTRE_Y = 480 / 2;

// The pixel at (x, y), y upwards from the bottom row.
[[nodiscard]] U16 At(const FRAME& f, int x, int y);
// Whether the frame shows the boat's stationary symbol centred on the
// full chart view's pane, as the navigation overlay puts it.
[[nodiscard]] bool bBoatAtPaneCentre(const FRAME& f);
// Pixels of the full chart view's pane that differ between two frames.
[[nodiscard]] int PaneDifferences(const FRAME& a, const FRAME& b);

// GGA and RMC of the fix at the UTC time, each with its checksum and CR LF.
[[nodiscard]] std::string sSentences(const GPS_FIX& fix, std::chrono::system_clock::time_point t);

// A key of the keypad (its code, README's table) pressed nGapMs after the
// press before.
struct KEY_PRESS {
  int nCode;
  int nGapMs = 700;
};

class CHART_UNIT {
 public:
  CHART_UNIT();
  ~CHART_UNIT();
  CHART_UNIT(const CHART_UNIT&) = delete;
  CHART_UNIT& operator=(const CHART_UNIT&) = delete;

  // The folder of the card in slot 0; a generator writes into it before Start.
  [[nodiscard]] const std::string& sCard() const { return m_sCard; }
  // The unit's host root (board paths such as /usr/tolvex/ live under it).
  [[nodiscard]] const std::string& sHostRoot() const { return m_sRoot; }
  // Runs a card generator (its path and options) on the card folder; TRUE
  // when it exited with 0.
  // sSub names a folder inside the card to write into instead.
  [[nodiscard]] bool bMakeCard(const std::string& sGenerator, const std::vector<std::string>& options,
                               const std::string& sSub = "") const;
  // Inserts the card and starts the GPS and the unit. The keys are pressed
  // from 6 s after the system started, when the GPS has been detected and
  // the chart views are there, each its gap after the one before.
  void Start(const GPS_FIX& fix, const std::vector<KEY_PRESS>& keys);
  // Polls the screen every 100 ms until fnDone accepts a frame (kept in
  // *pFrame) or nSeconds have passed.
  [[nodiscard]] bool bWaitFrame(int nSeconds, const std::function<bool(const FRAME&)>& fnDone, FRAME* pFrame) const;
  // Waits (at most nSeconds) for the full chart view with the boat at its
  // centre and a pane equal to the golden frame tests/<folder>/golden/
  // <name>.png; without the golden (being remade), for such a pane that
  // holds still for two seconds. *pnBest: the fewest pane pixels off the golden.
  [[nodiscard]] bool bWaitPane(int nSeconds, const char* pcFolder, const char* pcGolden, FRAME* pFrame,
                               int* pnBest) const;
  // Ends the unit with SIGTERM and the GPS; the unit's output and status.
  const CHILD_RESULT& Stop();

 private:
  std::string m_sDir, m_sCard, m_sRoot;
  std::unique_ptr<serial_fixture::SerialLines> m_pLines;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bGpsStop{false};
  std::thread m_unit, m_gps;
  CHILD_RESULT m_result;
};

}  // namespace chart_unit
