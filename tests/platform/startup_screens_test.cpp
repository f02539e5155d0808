// Start-up screens drawn on a full-screen surface and compared pixel for
// pixel with golden frames under tests/platform/golden/: splash, start-up
// menu, disclaimer, System Status and the address editor; plus the rules of
// the personalisation lines and the empty screens.
//
// To make or remake the goldens after a deliberate change of the screens:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_platform --gtest_filter='StartupScreens.Golden*'
// then look at every tests/platform/golden/*.png and commit them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/t_startup.h"
#include "platform/t_startup_edit.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/model.h"
#include "test_png.h"
#include "test_settings.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_fonts.h"

namespace {


constexpr int W = 800, H = 480;

std::vector<U16> frameRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(W) * H);
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) v[static_cast<size_t>(row) * W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
  }
  return v;
}

// PNG pixels hold RGB565 widened by bit replication, which narrows back exactly.
class StartupScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    test_settings::Publish(KEY_SLNG, 0);
    test_settings::Publish(KEY_SMDL, 339);
    ASSERT_TRUE(MODEL_bRegisterModel(339));
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
  }
  void TearDown() override { G_BUFFERS_vFreeFullScreenBitmap(m_p); }
  void check(const char* pcName) {
    testpng::vCheckGolden("platform", pcName, frameRows(m_p));
  }
  int countOf(COLOR c) const {
    int n = 0;
    for (const U16 v : frameRows(m_p)) n += v == c;
    return n;
  }
  BITMAP* m_p = nullptr;
};

TEST_F(StartupScreens, GoldenSplash) {
  const char acText[] = "Property of J. Angler\x03\x03Lake Vesi, slip 14";
  T_STARTUP_vSetPersonalString(acText);
  T_STARTUP_vDrawSplash(m_p);
  check("splash");
}

TEST_F(StartupScreens, GoldenStartupMenu) {
  g_sStartupScreen.s32MenuLine = 1;
  g_sStartupScreen.bTransducerConnected = FALSE;
  T_STARTUP_vDrawStartupMenu(m_p);
  check("startup_menu");
}

TEST_F(StartupScreens, GoldenDisclaimer) {
  g_sStartupScreen.eDisclaimerState = DISCLAIMER_ACTIVE;
  T_STARTUP_vDrawDisclaimerScreen(m_p);
  check("disclaimer");
}

TEST_F(StartupScreens, GoldenSystemStatus) {
  test_settings::Publish(KEY_SIPD, 0);
  test_settings::Publish(KEY_SIPA, 0xC0A80001u);
  test_settings::Publish(KEY_SMAC, 0x0A0B0Cu);
  test_settings::Publish(KEY_SEDB, 12345);
  test_settings::Publish(KEY_SEIB, 7);
  test_settings::Publish(KEY_SETB, 42);
  test_settings::Publish(KEY_SEDU, 3);
  test_settings::Publish(KEY_SEIU, 9);
  test_settings::Publish(KEY_SENU, 1234);
  test_settings::Publish(KEY_SAGE, 36000);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_IVLT, 12.6f, P_NORMAL, D_VOLTAGE, nullptr, DB_NEVER_TIMES_OUT);
  T_STARTUP_vDrawSelfTest(m_p);
  check("system_status");
}

TEST_F(StartupScreens, GoldenAddressEditor) {
  test_settings::Publish(KEY_SIPD, 0);
  test_settings::Publish(KEY_SIPA, 0xC0A80001u);
  test_settings::Publish(KEY_SIPM, 0xFFFFFF00u);
  test_settings::Publish(KEY_SIPG, 0xC0A800FEu);
  T_STARTUP_EDIT_vIPAddressSetup();
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x10, CURSOR_SOUTH, 1));
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x10, CURSOR_EAST, 1));
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x10, CURSOR_EAST, 1));  // second octet
  G_BMP_vSet(m_p, gCOLOR_pcolColorTable[0]);
  T_STARTUP_EDIT_vDrawIPAddressSetup(m_p);
  check("address_editor");
}

TEST_F(StartupScreens, GoldenSaveChangesQuestion) {
  T_STARTUP_EDIT_vIPAddressSetup();
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x10, CURSOR_EAST, 1));
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x10, CURSOR_NORTH, 1));  // a change
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x8, CURSOR_UP, 1));
  ASSERT_TRUE(T_STARTUP_EDIT_bHandleKey(0x8, CURSOR_UP, 1));      // asks before closing
  ASSERT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 1u);
  G_BMP_vSet(m_p, gCOLOR_pcolColorTable[0]);
  T_STARTUP_EDIT_vDrawIPAddressSetup(m_p);
  T_STARTUP_EDIT_vDrawConf(m_p);
  check("save_changes");
}

TEST_F(StartupScreens, GoldenTransducerNoteOnTheScreen) {
  G_BMP_vSet(m_p, gCOLOR_pcolColorTable[0]);
  T_STARTUP_vDrawTransducerNote(m_p, FALSE);
  check("transducer_note");
}

TEST_F(StartupScreens, SplashWithoutLanguageIsOnlyTheBackground) {
  H_DATABASE_vDeleteEntry(KEY_SLNG);
  T_STARTUP_vDrawSplash(m_p);
  EXPECT_EQ(countOf(gCOLOR_pcolColorTable[32]), W * H);
}

TEST_F(StartupScreens, FinishedDisclaimerIsOnlyTheBackground) {
  g_sStartupScreen.eDisclaimerState = DISCLAIMER_FINISHED;
  T_STARTUP_vDrawDisclaimerScreen(m_p);
  EXPECT_EQ(countOf(gCOLOR_pcolColorTable[76]), W * H);
}

TEST_F(StartupScreens, PersonalisationTextIsCutIntoAtMostFourLines) {
  struct CASE {
    const char* pcText;
    std::vector<std::string> lines;
  };
  const std::string sLong(130, 'x');
  const CASE aCases[] = {
      {"", {}},
      {"One", {"One"}},
      {"A\x03" "B", {"A", "B"}},
      {"A\x03\x03" "C", {"A", "", "C"}},  // two separators: an empty line
      {"\x03" "B", {"", "B"}},
      {"1\x03" "2\x03" "3\x03" "4\x03" "5", {"1", "2", "3", "4"}},  // a fifth line is never drawn
  };
  for (const CASE& c : aCases) {
    char aLines[4][121];
    const int n = T_STARTUP_nPersonalLines(c.pcText, aLines);
    ASSERT_EQ(n, static_cast<int>(c.lines.size())) << c.pcText;
    for (int i = 0; i < n; ++i) EXPECT_EQ(aLines[i], c.lines[i]);
  }
  char aLines[4][121];
  ASSERT_EQ(T_STARTUP_nPersonalLines(sLong.c_str(), aLines), 1);
  EXPECT_EQ(strlen(aLines[0]), 120u);
}

TEST_F(StartupScreens, SerialNumberNeedsSedu) {
  char ac[32];
  T_STARTUP_vFormatSerialNumber(ac, sizeof ac);
  EXPECT_STREQ(ac, "-----");
  test_settings::Publish(KEY_SEDU, 3);
  test_settings::Publish(KEY_SEIU, 9);
  test_settings::Publish(KEY_SENU, 1234);
  T_STARTUP_vFormatSerialNumber(ac, sizeof ac);
  EXPECT_STREQ(ac, "3091234");
}

// The view task draws the start-up screens while the start-up task changes
// their state: the personalisation text is always read whole, old or new.
TEST_F(StartupScreens, StateChangedWhileTheScreensAreDrawn) {
  static const char acOld[] = "Property of J. Angler";
  static const char acNew[] = "Lake Vesi, slip 14\x03" "Call 555 0100";
  T_STARTUP_vSetPersonalString(acOld);
  std::atomic<bool> bStop{false};
  std::atomic<int> nTorn{0}, nDraws{0};
  std::thread view([&] {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    char acText[STARTUP_PERSONAL_BYTES + 1];
    while (!bStop.load()) {
      T_STARTUP_vCopyPersonalString(acText);
      if (strcmp(acText, acOld) != 0 && strcmp(acText, acNew) != 0) ++nTorn;
      T_STARTUP_vDrawSplash(p);
      T_STARTUP_vDrawStartupMenu(p);
      ++nDraws;
    }
    G_BUFFERS_vFreeFullScreenBitmap(p);
  });
  // Change while the view draws: from its first frame until it has drawn 20 more.
  while (nDraws.load() == 0) std::this_thread::yield();
  const int nFrom = nDraws.load();
  for (int i = 0; i < 2000 || nDraws.load() < nFrom + 20; ++i) {
    T_STARTUP_vSetPersonalString(i & 1 ? acOld : acNew);
    g_sStartupScreen.s32MenuLine = i % STARTUP_MENU_ROWS_OFFERED;
    g_sStartupScreen.bTransducerConnected = (i & 2) ? TRUE : FALSE;
  }
  bStop = true;
  view.join();
  EXPECT_EQ(nTorn.load(), 0);
  T_STARTUP_vSetPersonalString("");
  g_sStartupScreen.s32MenuLine = 0;
  g_sStartupScreen.bTransducerConnected = TRUE;
}

}  // namespace
