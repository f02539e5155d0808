// The fish finder from the transducer to the screen: the unit as the README
// runs it, headless with its screen written as PNG, taken into the simulator
// through the start-up menu with a recording of a flat bottom at 12 m and
// three fish above it; soft key 3 then brings up its view, the sonar view,
// whichever view the unit started in (the snapshot review when it was
// registered before the sonar views). Two frames 3 s apart: the bottom lies where its depth
// falls in the displayed range, the picture has scrolled left, and the fish
// echoes stand above the bottom.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "test_png.h"
#include "test_support.h"

namespace {

constexpr int KEY_MENU = 50, KEY_SOUTH = 108, KEY_EAST = 49, KEY_EXIT = 30, KEY_SOFT_3 = 37;
constexpr float BOTTOM_METRES = 12.0f;
// The automatic range a 12 m bottom gets in the unit's default feet.
constexpr float RANGE_METRES = 60.0f * 0.3048f;
// The history area: right of the readout column, left of the depth scale.
constexpr int X0 = 450, X1 = 650;

// A bright echo pixel: strong red and green, little blue (the palette's
// upper end, not the white of a menu).
bool bBright(U16 c) { return (c >> 11) >= 24 && ((c >> 5) & 0x3F) >= 32 && (c & 0x1F) < 8; }

// The first row below the surface band where a run of 6 bright rows begins
// in column x.
int nBottomRow(const std::vector<U16>& f, int x) {
  int nRun = 0;
  for (int r = 40; r < testpng::H; ++r) {
    nRun = bBright(f[static_cast<size_t>(r) * testpng::W + x]) ? nRun + 1 : 0;
    if (nRun == 6) return r - 5;
  }
  return -1;
}

// The shift s (columns to the left) at which frame b best matches frame a.
int nBestShift(const std::vector<U16>& a, const std::vector<U16>& b, double* pdMatch) {
  int nBest = -1;
  *pdMatch = 0.0;
  for (int s = 0; s <= 150; ++s) {
    int nSame = 0, nAll = 0;
    for (int r = 20; r < 460; r += 2) {
      for (int x = X0; x < X1 - s; ++x) {
        nSame += a[static_cast<size_t>(r) * testpng::W + x + s] == b[static_cast<size_t>(r) * testpng::W + x];
        ++nAll;
      }
    }
    const double d = static_cast<double>(nSame) / nAll;
    if (d > *pdMatch) {
      *pdMatch = d;
      nBest = s;
    }
  }
  return nBest;
}

TEST(SonarEndToEnd, SimulatorBottomScrollAndFish) {
  const std::string sDir = TEST_sTempDir();
  ASSERT_EQ(std::system((std::string(TOLVEX_GEN_SONARSIM) + " " + sDir +
                         " --depth 12 --fish 4:200 --fish 6:200 --fish 8:200 >/dev/null 2>&1")
                            .c_str()),
            0);
  const std::string sKeys = sDir + "/keys.txt";
  {
    std::ofstream f(sKeys);
    for (const auto& [nMs, nCode] :
         {std::pair{500, KEY_MENU}, {1500, KEY_SOUTH}, {2500, KEY_EAST}, {9000, KEY_EXIT}, {12000, KEY_EXIT},
          {12600, KEY_SOFT_3}})
      f << nMs << ' ' << nCode << " 1\n" << nMs + 80 << ' ' << nCode << " 0\n";
  }
  const std::string sPng = sDir + "/png";
  std::filesystem::create_directories(sPng);
  const std::vector<std::string> env = {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir,
                                        "TOLVEX_DISPLAY=png:" + sPng, "TOLVEX_KEY_SCRIPT=" + sKeys};
  CHILD_RESULT r;
  std::thread unit([&] { r = TEST_RunTolvexUntil({"nodisclaimer"}, env, "system started", 45000, SIGINT, 120000); });

  // A frame with the bottom in it, once the quick set-up has gone.
  const std::string sScreen = sPng + "/screen.png";
  std::vector<U16> a, b;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool bSeen = false;
  while (!bSeen && std::chrono::steady_clock::now() < tEnd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    bSeen = testpng::bReadPng(sScreen, a) && nBottomRow(a, X0) > 0 && nBottomRow(a, X1) > 0;
  }
  if (bSeen) {
    // The two frames 3 s apart.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    bSeen = testpng::bReadPng(sScreen, b);
  }
  unit.join();
  ASSERT_TRUE(bSeen) << r.sStdout.substr(0, 3000);
  EXPECT_EQ(r.nStatus, 2);

  const int nExpected = static_cast<int>(BOTTOM_METRES / RANGE_METRES * 480.0f + 0.5f);
  for (int x : {X0, 550, X1}) EXPECT_NEAR(nBottomRow(a, x), nExpected, 2) << "column " << x;

  double dMatch = 0.0;
  const int nShift = nBestShift(a, b, &dMatch);
  EXPECT_GT(nShift, 0);
  EXPECT_GT(dMatch, 0.9) << "shift " << nShift;
  RecordProperty("shift", nShift);

  // Fish: bright echoes well above the bottom.
  int nFish = 0;
  for (int row = 40; row < nExpected - 20; ++row) {
    for (int x = X0; x < X1; ++x) nFish += bBright(a[static_cast<size_t>(row) * testpng::W + x]);
  }
  EXPECT_GT(nFish, 100);
}

}  // namespace
