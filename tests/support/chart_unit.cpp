#include "chart_unit.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "../instruments/serial_fixture.h"
#include "g_icons.h"
#include "test_frame.h"
#include "test_png.h"
#include "ui/g_icon.h"

namespace chart_unit {

namespace {

constexpr int KEY_EXIT = 30;

// NMEA's degrees and minutes: ddmm.mmmm (lat) or dddmm.mmmm (lon) and the hemisphere.
std::string sAngle(double d, int nDegreeDigits, char cPositive, char cNegative) {
  const double a = std::fabs(d);
  int nDeg = static_cast<int>(a);
  double dMin = (a - nDeg) * 60.0;
  if (dMin >= 59.99995) {
    dMin = 0;
    ++nDeg;
  }
  char ac[32];
  std::snprintf(ac, sizeof ac, "%0*d%07.4f,%c", nDegreeDigits, nDeg, dMin, d < 0 ? cNegative : cPositive);
  return ac;
}

std::string sWithChecksum(const std::string& sBody) {
  unsigned u = 0;
  for (const char c : sBody) u ^= static_cast<unsigned char>(c);
  char ac[8];
  std::snprintf(ac, sizeof ac, "*%02X\r\n", u);
  return "$" + sBody + ac;
}

}  // namespace

U16 At(const FRAME& f, int x, int y) {
  EXPECT_TRUE(x >= 0 && x < testpng::W && y >= 0 && y < testpng::H) << x << ", " << y;
  const int row = testpng::H - 1 - std::clamp(y, 0, testpng::H - 1);
  return f[static_cast<size_t>(row) * testpng::W + static_cast<size_t>(std::clamp(x, 0, testpng::W - 1))];
}

bool bBoatAtPaneCentre(const FRAME& f) {
  // The symbol's pixels: those that come out the same over two grounds.
  static const std::vector<std::pair<POINT, U16>> s_symbol = [] {
    const S32 w = static_cast<S32>(G_ICON_u32GetWidth(&boat_icon_stationary));
    const S32 hs = static_cast<S32>(G_ICON_u32GetHeight(&boat_icon_stationary)) / 2;
    const POINT anchor{PANE_CENTRE_X - w / 2 - 1, PANE_CENTRE_Y - hs};
    testframe::SCREEN a(0x0000), b(0xFFFF);
    G_ICON_vPut(a.p(), &boat_icon_stationary, &anchor);
    G_ICON_vPut(b.p(), &boat_icon_stationary, &anchor);
    std::vector<std::pair<POINT, U16>> v;
    for (S32 y = 0; y < testpng::H; ++y) {
      for (S32 x = 0; x < testpng::W; ++x) {
        const U16 c = testframe::colAt(a.p(), x, y);
        if (c == testframe::colAt(b.p(), x, y)) v.push_back({POINT{x, y}, c});
      }
    }
    return v;
  }();
  if (f.size() != static_cast<size_t>(testpng::W) * testpng::H || s_symbol.empty()) return false;
  return std::all_of(s_symbol.begin(), s_symbol.end(),
                     [&f](const auto& p) { return At(f, p.first.x, p.first.y) == p.second; });
}

int PaneDifferences(const FRAME& a, const FRAME& b) {
  int n = 0;
  for (int row = 0; row < testpng::H; ++row) {
    for (int x = PANE_LEFT; x < testpng::W; ++x) {
      const size_t i = static_cast<size_t>(row) * testpng::W + static_cast<size_t>(x);
      n += a[i] != b[i];
    }
  }
  return n;
}

std::string sSentences(const GPS_FIX& fix, std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&tt, &utc);
  char acTime[48], acDate[48], acMotion[64];
  std::snprintf(acTime, sizeof acTime, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::snprintf(acDate, sizeof acDate, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
  std::snprintf(acMotion, sizeof acMotion, "%.1f,%.1f", fix.dKnots, fix.dCourse);
  const std::string sLat = sAngle(fix.dLat, 2, 'N', 'S'), sLon = sAngle(fix.dLon, 3, 'E', 'W');
  return sWithChecksum("GPGGA," + std::string(acTime) + "," + sLat + "," + sLon + ",1,08,0.9,10.0,M,0.0,M,,") +
         sWithChecksum("GPRMC," + std::string(acTime) + ",A," + sLat + "," + sLon + "," + acMotion + "," + acDate +
                       ",,,A");
}

CHART_UNIT::CHART_UNIT() : m_sDir(TEST_sTempDir()), m_sCard(m_sDir + "/card0") {
  std::filesystem::create_directories(m_sCard);
  std::filesystem::create_directories(m_sDir + "/png");
  // The pseudo-terminals at the four serial device paths under a host root
  // of their own; the unit reads its GPS on the first.
  m_pLines = std::make_unique<serial_fixture::SerialLines>();
  m_pLines->Open();
  const char* pcRoot = getenv("TOLVEX_HOST_ROOT");
  if (pcRoot != nullptr) m_sRoot = pcRoot;
}

CHART_UNIT::~CHART_UNIT() {
  (void)Stop();
  std::error_code ec;
  std::filesystem::remove_all(m_sDir, ec);
}

bool CHART_UNIT::bMakeCard(const std::string& sGenerator, const std::vector<std::string>& options,
                           const std::string& sSub) const {
  std::string s = sGenerator + " " + m_sCard + (sSub.empty() ? "" : "/" + sSub);
  for (const std::string& o : options) s += " " + o;
  return std::system((s + " >/dev/null").c_str()) == 0;
}

void CHART_UNIT::Start(const GPS_FIX& fix, const std::vector<KEY_PRESS>& keys) {
  ASSERT_FALSE(m_sRoot.empty());
  const std::string& sRoot = m_sRoot;
  TEST_vInsertChildCard(sRoot, 0, m_sCard);
  {
    // EXIT cuts the splash short; a second EXIT, timed from the system's
    // start, leaves the quick set-up a first start shows.
    std::ofstream f(m_sDir + "/keys.txt");
    f << "300 " << KEY_EXIT << " 1\n400 " << KEY_EXIT << " 0\n@started\n";
    f << "2500 " << KEY_EXIT << " 1\n2600 " << KEY_EXIT << " 0\n";
    int nAt = 6000 - 700;
    for (const KEY_PRESS& k : keys) {
      nAt += k.nGapMs;
      f << nAt << ' ' << k.nCode << " 1\n" << nAt + 100 << ' ' << k.nCode << " 0\n";
    }
  }
  const int nMaster = m_pLines->Master(0);
  m_gps = std::thread([this, fix, nMaster] {
    auto tNext = std::chrono::steady_clock::now();
    while (!m_bGpsStop.load()) {
      if (std::chrono::steady_clock::now() >= tNext) {
        const std::string s = sSentences(fix, std::chrono::system_clock::now());
        (void)!write(nMaster, s.data(), s.size());
        tNext += std::chrono::seconds(1);
      }
      // Whatever the line sends back (an echo before the unit sets the
      // port up) is read away so that the line never fills.
      pollfd p{nMaster, POLLIN, 0};
      if (poll(&p, 1, 50) == 1 && (p.revents & POLLIN) != 0) {
        char ac[256];
        (void)!read(nMaster, ac, sizeof ac);
      }
    }
  });
  const std::vector<std::string> env = {"TOLVEX_CWD=" + m_sDir, "TOLVEX_HOST_ROOT=" + sRoot,
                                        "TOLVEX_DISPLAY=png:" + m_sDir + "/png",
                                        "TOLVEX_KEY_SCRIPT=" + m_sDir + "/keys.txt"};
  m_unit = std::thread([this, env] {
    m_result = TEST_RunTolvexUntil({"nodisclaimer"}, env, "system started", -1, SIGTERM, 90000, &m_bStop);
  });
}

bool CHART_UNIT::bWaitFrame(int nSeconds, const std::function<bool(const FRAME&)>& fnDone, FRAME* pFrame) const {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
  FRAME f;
  while (std::chrono::steady_clock::now() < tEnd) {
    if (testpng::bReadPng(m_sDir + "/png/screen.png", f)) {
      *pFrame = f;
      if (fnDone(f)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool CHART_UNIT::bWaitPane(int nSeconds, const char* pcFolder, const char* pcGolden, FRAME* pFrame,
                           int* pnBest) const {
  FRAME gold, last;
  const bool bGold = testpng::bReadPng(testpng::sGoldenPath(pcFolder, pcGolden), gold);
  auto tSame = std::chrono::steady_clock::now();
  *pnBest = testpng::W * testpng::H;
  return bWaitFrame(
      nSeconds,
      [&](const FRAME& f) {
        if (!bBoatAtPaneCentre(f)) return false;
        if (bGold) {
          *pnBest = std::min(*pnBest, PaneDifferences(f, gold));
          return *pnBest == 0;
        }
        const auto tNow = std::chrono::steady_clock::now();
        if (last.empty() || PaneDifferences(f, last) != 0) {
          last = f;
          tSame = tNow;
        }
        return tNow - tSame >= std::chrono::seconds(2);
      },
      pFrame);
}

const CHILD_RESULT& CHART_UNIT::Stop() {
  m_bStop = true;
  if (m_unit.joinable()) m_unit.join();
  m_bGpsStop = true;
  if (m_gps.joinable()) m_gps.join();
  if (m_pLines != nullptr) {
    m_pLines->Close();
    m_pLines.reset();
    std::error_code ec;
    if (!m_sRoot.empty()) std::filesystem::remove_all(m_sRoot, ec);
  }
  return m_result;
}

}  // namespace chart_unit
