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

// GGA and RMC of the fix at the UTC time, each with its checksum and CR LF.
[[nodiscard]] std::string sSentences(const GPS_FIX& fix, std::chrono::system_clock::time_point t);

class CHART_UNIT {
 public:
  CHART_UNIT();
  ~CHART_UNIT();
  CHART_UNIT(const CHART_UNIT&) = delete;
  CHART_UNIT& operator=(const CHART_UNIT&) = delete;

  // The folder of the card in slot 0; a generator writes into it before Start.
  [[nodiscard]] const std::string& sCard() const { return m_sCard; }
  // Runs a card generator (its path and options) on the card folder; TRUE
  // when it exited with 0.
  [[nodiscard]] bool bMakeCard(const std::string& sGenerator, const std::vector<std::string>& options) const;
  // Inserts the card and starts the GPS and the unit. The keys (keypad
  // codes) are pressed 0.7 s apart from 6 s after the system started, when
  // the GPS has been detected and the chart views are there.
  void Start(const GPS_FIX& fix, const std::vector<int>& keys);
  // Polls the screen every 100 ms until fnDone accepts a frame (kept in
  // *pFrame) or nSeconds have passed.
  [[nodiscard]] bool bWaitFrame(int nSeconds, const std::function<bool(const FRAME&)>& fnDone, FRAME* pFrame) const;
  // Ends the unit with SIGTERM and the GPS; the unit's output and status.
  const CHILD_RESULT& Stop();

 private:
  std::string m_sDir, m_sCard;
  std::unique_ptr<serial_fixture::SerialLines> m_pLines;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bGpsStop{false};
  std::thread m_unit, m_gps;
  CHILD_RESULT m_result;
};

}  // namespace chart_unit
