// The store demonstration of the whole unit: tolvex as a child process with no
// transducer and a serial number, so it starts in the point-of-sale state,
// with a card in slot 0 that holds POSDemo.txt and a photo. The tour's clock
// runs fifty times faster: the VIEW presses come 0.2 s apart and the quiet
// time after a shopper's last key is 3.6 s. The screen is read back from the PNG frame
// sink and the settings from the files the unit leaves at SIGTERM. The keys
// come through a named pipe as the key script, written only once the photo
// is on screen, so the shopper's EXIT lands in the tour whatever the load.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/h_sdcard.h"
#include "runtime/h_nvram.h"
#include "runtime/l_utils.h"
#include "runtime/t_nvram.h"
#include "test_png.h"
#include "test_support.h"

namespace {

constexpr int W = testpng::W, H = testpng::H;
constexpr int KEY_EXIT_CODE = 30;

// The balloon of tests/ui/golden/store_balloon.png (lower-left corner and
// size on screen); its rounded corners show what lies beneath.
constexpr int BALLOON_X = 60, BALLOON_Y = 200, BALLOON_W = 360 + 18, BALLOON_H = 20 * 3 + 64, CORNER = 11;

constexpr const char* SCRIPT =
    "// The tour of the end-to-end test.\n"
    "CHAPTER MAIN\n"
    "BALLOON 60 200 360 3 \"Tour balloon\"\n"
    "[BULLET]Bullet point\n"
    "[HSPACE 13]Indented by thirteen\n"
    "Plain line\n"
    "ENDBALLOON\n"
    "WAIT 150\n"
    "SET SNNT 0x10 // kept in the settings file\n"
    "SET STMD 1\n"
    "NOBALLOON\n"
    "KEY MENU\n"
    "WAIT 100\n"
    "KEY MENU\n"
    "PHOTO boat.png\n"
    "WAIT 1500\n"
    "PHOTO OFF\n"
    "ENDCHAPTER\n";

using FRAME = std::vector<U16>;

U16 At(const FRAME& f, int x, int yFromTop) { return f[static_cast<size_t>(yFromTop) * W + x]; }

// Pixels of the balloon that differ from its golden (corners left out).
int BalloonMismatches(const FRAME& f, const FRAME& gold) {
  int n = 0;
  for (int dy = 0; dy < BALLOON_H; ++dy) {
    for (int dx = 0; dx < BALLOON_W; ++dx) {
      const bool bCornerX = dx < CORNER || dx >= BALLOON_W - CORNER;
      const bool bCornerY = dy < CORNER || dy >= BALLOON_H - CORNER;
      if (bCornerX && bCornerY) continue;
      const int row = H - 1 - (BALLOON_Y + dy);
      n += At(f, BALLOON_X + dx, row) != At(gold, BALLOON_X + dx, row);
    }
  }
  return n;
}

// Share of a rectangle (top rows first) that differs from the colour.
double Covered(const FRAME& f, int x0, int y0, int x1, int y1, U16 background) {
  int n = 0, nAll = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      n += At(f, x, y) != background;
      ++nAll;
    }
  }
  return static_cast<double>(n) / nAll;
}

// Share of the exit box's place (at its default anchor) in the box's dark
// colour: high while the tour's layer is up, about none without it.
double ExitBoxShare(const FRAME& f) {
  int n = 0, nAll = 0;
  for (int y = 432; y < 460; ++y) {
    for (int x = 560; x < 790; ++x) {
      n += At(f, x, y) == 0x0000;
      ++nAll;
    }
  }
  return static_cast<double>(n) / nAll;
}

double SameAs(const FRAME& f, const FRAME& photo) {
  int n = 0;
  for (size_t i = 0; i < f.size(); ++i) n += f[i] == photo[i];
  return static_cast<double>(n) / static_cast<double>(f.size());
}

// The settings a unit left on file, read as the unit reads them.
U32 Stored(const char (&acKey)[5]) {
  NVR_ENTRY e{MAKE_FCID(acKey), {}};
  return H_NVRAM_bGetItemByID(&e) ? e.data.u32Val : 0xDEADBEEFu;
}

TEST(StoreDemoProcess, CardTourThenShopperThenANewTour) {
  const std::string sDir = TEST_sTempDir();
  setenv("TOLVEX_CWD", sDir.c_str(), 1);
  setenv("TOLVEX_HOST_ROOT", sDir.c_str(), 1);
  ASSERT_EQ(std::string(L_UTILS_cpGetPathnamePtr()), sDir);
  // A serial number: without a transducer the unit goes into the store state.
  (void)H_NVRAM_eInit();
  for (const auto& [pcKey, u32Value] : {std::pair{"NVER", NVR_VERSION}, std::pair{"SENU", 1234u}}) {
    NVR_ENTRY e{H_DATABASE_fcidFromText(pcKey), {}};
    e.data.u32Val = u32Value;
    ASSERT_TRUE(H_NVRAM_bWriteFCID(&e));
  }
  const std::string sCard = sDir + "/card0";
  std::filesystem::create_directories(sCard);
  std::ofstream(sCard + "/POSDemo.txt") << SCRIPT;
  FRAME photo(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      photo[static_cast<size_t>(y) * W + x] = static_cast<U16>(((x / 50) << 11) | ((y / 30) << 5) | 7);
    }
  }
  ASSERT_TRUE(testpng::bWritePng(sCard + "/BOAT.PNG", photo));
  const H_SDCARD_CARD card{sCard.c_str(), TRUE, FALSE, FALSE, nullptr, nullptr};
  ASSERT_TRUE(H_SDCARD_bInsert(0, &card));
  FRAME gold;
  ASSERT_TRUE(testpng::bReadPng(testpng::sGoldenPath("ui", "store_balloon"), gold));

  const std::string sKeys = sDir + "/keys.fifo";
  ASSERT_EQ(mkfifo(sKeys.c_str(), 0600), 0);
  const std::string sPng = sDir + "/png";
  std::filesystem::create_directories(sPng);
  std::vector<std::string> env = {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_DISPLAY=png:" + sPng,
                                  "TOLVEX_KEY_SCRIPT=" + sKeys, "TOLVEX_POS_CLOCK_SCALE=50"};
  CHILD_RESULT r;
  std::thread unit([&] {
    r = TEST_RunTolvexUntil({"nodisclaimer", "fake_transducer"}, env, "tour 2 starts", 1500, SIGTERM, 90000);
  });

  // The key script's writer, once the unit opened the pipe for reading.
  int fdKeys = -1;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(80);
  while (fdKeys < 0 && std::chrono::steady_clock::now() < tEnd) {
    fdKeys = open(sKeys.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fdKeys < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(fdKeys, 0);

  enum { BALLOON, MENU, PHOTO, SHOPPER, NEW_TOUR, DONE } ePhase = BALLOON;
  int nBestBalloon = BALLOON_W * BALLOON_H;
  U16 background = 0;
  FRAME f;
  while (ePhase != DONE && std::chrono::steady_clock::now() < tEnd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!testpng::bReadPng(sPng + "/screen.png", f)) continue;
    const double dExitBox = ExitBoxShare(f);
    switch (ePhase) {
      case BALLOON: {
        const int n = BalloonMismatches(f, gold);
        nBestBalloon = std::min(nBestBalloon, n);
        if (n == 0) {
          background = At(f, 790, 100);
          ePhase = MENU;
        }
        break;
      }
      case MENU:
        if (Covered(f, 170, 40, 470, 370, background) > 0.8) ePhase = PHOTO;
        break;
      case PHOTO:
        if (SameAs(f, photo) > 0.95) {
          // The shopper presses EXIT, and again twice, 1.5 s apart: the
          // later presses only keep the unit the shopper's a while longer.
          std::string sPress;
          for (const int nAt : {0, 1500, 3000}) {
            sPress += std::to_string(nAt) + " " + std::to_string(KEY_EXIT_CODE) + " 1\n" + std::to_string(nAt + 100) +
                      " " + std::to_string(KEY_EXIT_CODE) + " 0\n";
          }
          EXPECT_EQ(write(fdKeys, sPress.data(), sPress.size()), static_cast<ssize_t>(sPress.size()));
          close(fdKeys);
          fdKeys = -1;
          ePhase = SHOPPER;
        }
        break;
      case SHOPPER:
        if (dExitBox < 0.05) ePhase = NEW_TOUR;
        break;
      case NEW_TOUR:
        if (dExitBox > 0.3) ePhase = DONE;
        break;
      case DONE:
        break;
    }
  }
  if (fdKeys >= 0) close(fdKeys);
  unit.join();
  const std::string sLog = r.sStdout.substr(r.sStdout.size() > 6000 ? r.sStdout.size() - 6000 : 0);
  EXPECT_EQ(ePhase, DONE) << "balloon pixels off at best: " << nBestBalloon << "\n" << sLog;
  EXPECT_EQ(r.nStatus, 2) << r.sStderr.substr(0, 6000);

  const size_t nTour1 = r.sStdout.find("tour 1 starts with the script on the card in slot 0");
  const size_t nExit = r.sStdout.find("EXIT, the unit is the shopper's");
  const size_t nTour2 = r.sStdout.find("tour 2 starts");
  ASSERT_NE(nTour1, std::string::npos) << sLog;
  ASSERT_NE(nExit, std::string::npos) << sLog;
  ASSERT_NE(nTour2, std::string::npos) << sLog;
  EXPECT_LT(nTour1, nExit);
  EXPECT_LT(nExit, nTour2);
  EXPECT_EQ(r.sStdout.find("script error"), std::string::npos) << sLog;

  // SET wrote its key; the new tour's reset broadcast put the tone mode the
  // tour had set back to its default before the unit stopped.
  ASSERT_NE(H_NVRAM_eInit(), STATE_HARDWARE_FAILURE);
  EXPECT_EQ(Stored("SNNT"), 16u);
  EXPECT_EQ(Stored("STMD"), 2u);
}

}  // namespace
