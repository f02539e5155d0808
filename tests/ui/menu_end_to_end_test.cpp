// The whole unit worked from the keypad: keys fed through the host key queue
// (a key script), the screen read back from the PNG frame sink.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "golden_support.h"
#include "test_support.h"

namespace {

// Linux key codes of the keypad: EXIT, MENU.
constexpr int KEY_EXIT_CODE = 30, KEY_MENU_CODE = 50, KEY_EAST_CODE = 49;

struct PRESS {
  int nAtMs;
  int nCode;
};

// Boots a fresh unit, presses the keys (150 ms each) and returns the last frame.
std::vector<U16> Frame(const std::vector<PRESS>& presses) {
  const std::string dir = TEST_sTempDir();
  {
    std::ofstream script(dir + "/keys.txt");
    for (const auto& p : presses) script << p.nAtMs << ' ' << p.nCode << " 1\n" << p.nAtMs + 150 << ' ' << p.nCode << " 0\n";
  }
  const int nLastMs = presses.back().nAtMs + 150;
  // Without a transducer the snapshot review is the unit's only view.
  const CHILD_RESULT r = TEST_RunTolvexUntil(
      {"fake_transducer"}, {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + dir, "TOLVEX_DISPLAY=png:" + dir, "TOLVEX_KEY_SCRIPT=" + dir + "/keys.txt"},
      "boot sequence starts", nLastMs + 1500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  std::vector<U16> pixels;
  EXPECT_TRUE(golden::bReadPng(dir + "/screen.png", pixels));
  return pixels;
}

U16 Pixel(const std::vector<U16>& v, int x, int yFromTop) {
  return v.empty() ? 0 : v[static_cast<size_t>(yFromTop) * golden::W + x];
}

// EXIT ends the splash, any key the disclaimer, EXIT the quick set-up menu of
// a first start; then MENU opens the view's express menu and MENU again the
// main menu, whose tab strip stands at the top left over the view, and a
// further MENU closes it.
TEST(MenuEndToEnd, MenuOpensAndClosesTheMainMenuAfterTheStartUpScreens) {
  const std::vector<PRESS> toRunning = {{500, KEY_EXIT_CODE}, {1500, KEY_EXIT_CODE}, {3000, KEY_EXIT_CODE}};
  std::vector<PRESS> open = toRunning;
  open.push_back({4000, KEY_MENU_CODE});
  open.push_back({4600, KEY_MENU_CODE});
  const std::vector<U16> opened = Frame(open);
  ASSERT_FALSE(opened.empty());
  const U16 background = Pixel(opened, 700, 400);
  EXPECT_NE(Pixel(opened, 200, 60), background) << "the main menu is drawn";

  std::vector<PRESS> closeAgain = open;
  closeAgain.push_back({5600, KEY_MENU_CODE});
  const std::vector<U16> closed = Frame(closeAgain);
  ASSERT_FALSE(closed.empty());
  EXPECT_EQ(Pixel(closed, 200, 60), Pixel(closed, 700, 400)) << "a second MENU closes it";
  EXPECT_EQ(Pixel(closed, 480, 200), Pixel(closed, 700, 400)) << "the quick set-up menu is gone";
}

// The rows other tasks put on the Setup tab (user mode, sound, video out,
// restore defaults, and the start-up task's own) are shown under it: the tab
// and the rows name the same title.
TEST(MenuEndToEnd, TheSetupTabShowsTheRowsOfEveryTask) {
  const std::vector<U16> setup = Frame({{500, KEY_EXIT_CODE},
                                        {1500, KEY_EXIT_CODE},
                                        {3000, KEY_EXIT_CODE},
                                        {4000, KEY_MENU_CODE},
                                        {4600, KEY_MENU_CODE},
                                        {5200, KEY_EAST_CODE}});
  ASSERT_FALSE(setup.empty());
  const U16 background = Pixel(setup, 700, 400);
  EXPECT_NE(Pixel(setup, 200, 60), background) << "the main menu is open";
  // Six rows reach below y 330 from the top; the start-up task's two alone end at 150.
  EXPECT_NE(Pixel(setup, 300, 330), background) << "the Setup tab holds the rows of the other tasks";
}

}  // namespace
