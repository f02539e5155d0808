// Screen capture in a whole unit run as a child process with a card folder
// in slot 1: a key script switches snapshots on in the Accessories tab and
// presses MARK; the card then holds S00001.PNG (read back with libpng) and
// its thumbnail; the review shows the new picture first (its last frame
// against a golden); a second unit also presses EAST and shows the picture
// over the whole screen.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>

#include "golden_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Keypad codes of the README's table.
constexpr int EXIT = 30, MENU = 50, MARK = 36, SOUTH = 108, WEST = 23, EAST = 49;

struct PRESS {
  int nAtMs;
  int nCode;
};

// Without a transducer the unit has no sonar views, so past the splash and
// the quick set-up the review is its only view. MENU opens the review's
// express menu and MENU again the main menu, WEST wraps to its last tab,
// Accessories, where SOUTH and EAST turn "Screen Snapshot" on; MENU closes
// the menu and MARK takes the picture of the empty review, which then lists
// the new picture first. The unit has no fix, so the snapshot's mark raises
// "GPS Fix required for this operation"; EXIT puts the error away.
const std::vector<PRESS> s_aCapture = {
    {500, EXIT},  {2500, EXIT},  {4600, MENU}, {5200, MENU},  {5800, WEST},
    {6400, SOUTH}, {7000, EAST}, {7600, MENU}, {8600, MARK}, {11600, EXIT},
};
constexpr int kEndMs = 16000;  // the card's message has gone by then

struct RUN {
  int nStatus = -1;
  std::string sCard;
  std::vector<U16> frame;
  std::string sLog;
};

RUN RunUnit(const std::vector<PRESS>& presses) {
  const std::string dir = TEST_sTempDir();
  RUN run;
  run.sCard = TEST_sTempDir();
  // The card in slot 1, as the kernel announces it.
  const std::string host = dir + "/host";
  TEST_vInsertChildCard(host, 1, run.sCard);
  {
    std::ofstream script(dir + "/keys.txt");
    for (const PRESS& p : presses) script << p.nAtMs << ' ' << p.nCode << " 1\n" << p.nAtMs + 150 << ' ' << p.nCode << " 0\n";
  }
  const CHILD_RESULT r = TEST_RunTolvexUntil(
      {"nodisclaimer", "fake_transducer"},
      {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + host, "TOLVEX_DISPLAY=png:" + dir,
       "TOLVEX_KEY_SCRIPT=" + dir + "/keys.txt"},
      "boot sequence starts", kEndMs, SIGTERM, kEndMs + 30000);
  run.nStatus = r.nStatus;
  run.sLog = r.sStdout.size() > 3000 ? r.sStdout.substr(r.sStdout.size() - 3000) : r.sStdout;
  if (!golden::bReadPng(dir + "/screen.png", run.frame)) run.frame.clear();
  return run;
}

U16 At(const std::vector<U16>& v, int x, int yFromTop) { return v[static_cast<size_t>(yFromTop) * golden::W + x]; }

TEST(ReviewProcess, MarkSavesTheScreenAndTheReviewShowsItFirst) {
  std::vector<PRESS> open = s_aCapture;
  open.push_back({13100, EAST});
  auto captured = std::async(std::launch::async, [] { return RunUnit(s_aCapture); });
  auto opened = std::async(std::launch::async, [&open] { return RunUnit(open); });
  const RUN a = captured.get();
  const RUN b = opened.get();

  EXPECT_EQ(a.nStatus, 2);
  std::vector<U16> picture;
  ASSERT_TRUE(golden::bReadPng(a.sCard + "/SNAPSHOT/S00001.PNG", picture)) << a.sLog;
  EXPECT_EQ(fs::file_size(a.sCard + "/SNAPSHOT/S00001.DAT"), 48032u);
  // The screen when MARK was pressed: the empty review, with the note of
  // the missing transducer over it (the unit without one starts in burn-in).
  auto bNote = [](int x, int row) { return x >= 320 && x < 640 && row >= 212 && row < 268; };
  std::vector<U16> empty;
  ASSERT_TRUE(golden::bReadPng(golden::sPath("review_empty"), empty));
  ASSERT_EQ(picture.size(), empty.size());
  int nPictureDiffers = 0;
  for (int row = 0; row < golden::H; ++row) {
    for (int x = 0; x < golden::W; ++x) {
      if (!bNote(x, row) && At(picture, x, row) != At(empty, x, row)) ++nPictureDiffers;
    }
  }
  EXPECT_EQ(nPictureDiffers, 0) << "the picture is the screen MARK was pressed on";

  // The review with the new picture at the top. The progress bar shows the
  // size of the host's disk, on which the card folder lies: left out.
  ASSERT_EQ(a.frame.size(), static_cast<size_t>(golden::W) * golden::H) << a.sLog;
  auto bBar = [](int x, int row) { return x >= 310 && x < 788 && row >= 480 - 215 && row < 480 - 13; };
  testpng::vCheckGolden("ui", "review_process_new_picture", a.frame.data(), bBar);

  // EAST: the picture over the whole screen, inside the review's frame.
  EXPECT_EQ(b.nStatus, 2);
  ASSERT_EQ(b.frame.size(), picture.size()) << b.sLog;
  int nSame = 0, nAll = 0;
  for (int row = 100; row < 380; ++row) {
    for (int x = 100; x < 700; ++x) {
      ++nAll;
      nSame += At(b.frame, x, row) == At(picture, x, row);
    }
  }
  EXPECT_EQ(nSame, nAll);
}

}  // namespace
