// A sonar recording ended by Ctrl-C: the unit as the README runs it, headless,
// in the simulator with a card in slot 0, starts a recording from the review
// view's express menu; once pings are on the card it gets SIGINT. The
// recording is ended as a power-off ends it: its summary beside the folder
// counts every ping the folder's index files hold.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/t_mmc_thumbnail.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int KEY_MENU = 50, KEY_EXIT = 30, KEY_VIEW = 28, KEY_SOUTH = 108, KEY_EAST = 49;

// Bytes of the index files of the recording's beams: 8 a ping.
std::uintmax_t IndexBytes(const std::string& sFolder) {
  std::uintmax_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(sFolder, ec)) {
    if (e.path().extension() == ".IDX") n += e.file_size(ec);
  }
  return n;
}

TEST(RecordingSignal, CtrlCEndsTheRecordingWithItsSummary) {
  const std::string sDir = TEST_sTempDir(), sCard = TEST_sTempDir();
  ASSERT_EQ(std::system((std::string(TOLVEX_GEN_SONARSIM) + " " + sDir + " --pings 100 >/dev/null 2>&1").c_str()), 0);
  TEST_vInsertChildCard(sDir, 0, sCard);
  // The start-up menu's Simulator during the splash; from the system's start
  // on, EXIT past the quick set-up and four VIEW presses (a view change holds
  // the next for 2 s) to the review view, whose express menu opens on "Start
  // Recording" and EAST takes it.
  {
    std::ofstream f(sDir + "/keys.txt");
    auto vPress = [&f](int nMs, int nCode) {
      f << nMs << ' ' << nCode << " 1\n" << nMs + 80 << ' ' << nCode << " 0\n";
    };
    for (const auto& [nMs, nCode] : {std::pair{1500, KEY_MENU}, {2500, KEY_SOUTH}, {3500, KEY_EAST}}) {
      vPress(nMs, nCode);
    }
    f << "@started\n";
    // Presses 4.5 s apart: a loaded machine can take over 2 s to change views.
    for (const auto& [nMs, nCode] : {std::pair{5500, KEY_EXIT}, {8500, KEY_VIEW}, {13000, KEY_VIEW},
                                     {17500, KEY_VIEW}, {22000, KEY_VIEW}, {26500, KEY_MENU}, {29000, KEY_EAST}}) {
      vPress(nMs, nCode);
    }
  }
  const std::vector<std::string> env = {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir,
                                        "TOLVEX_KEY_SCRIPT=" + sDir + "/keys.txt"};
  std::atomic<bool> bSignal{false};
  CHILD_RESULT r;
  std::thread unit(
      [&] { r = TEST_RunTolvexUntil({"nodisclaimer"}, env, "system started", -1, SIGINT, 110000, &bSignal); });
  // Signalled once the recording holds twenty pings, or at the time-out.
  const std::string sFolder = sCard + "/RECORD/R00001";
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (IndexBytes(sFolder) < 20 * 8 && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  bSignal = true;
  unit.join();
  ASSERT_GE(IndexBytes(sFolder), 20u * 8) << "no recording\n" << r.sStdout.substr(0, 3000);
  EXPECT_EQ(r.nStatus, 2);

  std::ifstream in(sCard + "/RECORD/R00001.DAT", std::ios::binary);
  std::vector<char> summary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(summary.size(), SONAR_RECORD_THUMB_HEADER_SIZE) << "the summary is written";
  SONAR_RECORD_THUMB_HEADER h{};
  T_MMC_vDecodeRecordSummary(reinterpret_cast<const U8*>(summary.data()), &h);
  EXPECT_EQ(h.u32NumberOfPings, IndexBytes(sFolder) / 8) << "every ping on the card is counted";
  EXPECT_EQ(h.u32BeamMask, 1u << 1) << "the recording's 200 kHz pings";
  EXPECT_GT(h.u32TotalTimeMs, 0u);
}

}  // namespace
