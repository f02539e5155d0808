// The start-up screens of the running unit: tolvex as a child with a key
// script on its host key queue and its screen written as PNG. The frames it
// shows are compared pixel for pixel with the screens drawn here on a surface
// from the same settings a fresh unit has.
#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/t_startup.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/model.h"
#include "test_support.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_fonts.h"

namespace {

// Kernel key codes of the keypad's driver.
constexpr int KEY_EXIT = 30, KEY_MENU = 50, KEY_SOUTH = 108, KEY_EAST = 49;

struct PRESS {
  int nAtMs;
  int nCode;
};

// A key script: each press goes down and comes up 80 ms later.
std::string sScript(const std::string& sDir, const std::vector<PRESS>& presses) {
  const std::string sPath = sDir + "/keys.txt";
  std::ofstream f(sPath);
  for (const PRESS& p : presses) f << p.nAtMs << ' ' << p.nCode << " 1\n" << p.nAtMs + 80 << ' ' << p.nCode << " 0\n";
  return sPath;
}

std::vector<U16> readPng(const std::string& sPath) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, sPath.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<U16> v(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < v.size(); ++i) {
    v[i] = static_cast<U16>(((rgb[3 * i] >> 3) << 11) | ((rgb[3 * i + 1] >> 2) << 5) | (rgb[3 * i + 2] >> 3));
  }
  return v;
}

// The screen drawn here with a fresh unit's settings, top row first.
std::vector<U16> expected(const std::function<void(BITMAP*)>& fnDraw) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  COLOR_vResetColorTable();
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  auto set = [](const char* pc, U32 v) {
    (void)H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(pc), v, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  };
  set("SLNG", 0);
  set("SMDL", 339);
  for (const char* pc : {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB"}) set(pc, 0xFFFFFFFFu);
  set("SAGE", 0);
  // The Ethernet task's address default: DHCP.
  set("SIPD", TRUE);
  EXPECT_TRUE(MODEL_bRegisterModel(339));
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  fnDraw(p);
  std::vector<U16> v(800u * 480u);
  for (int row = 0; row < 480; ++row) {
    for (int x = 0; x < 800; ++x) v[static_cast<size_t>(row) * 800 + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
  return v;
}

int nDiffer(const std::vector<U16>& a, const std::vector<U16>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

std::vector<std::string> env(const std::string& sDir, const std::string& sKeys) {
  return {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_DISPLAY=png:" + sDir, "TOLVEX_KEY_SCRIPT=" + sKeys};
}

TEST(BootScreens, ExitOnTheSplashShowsTheDisclaimerUntilAKey) {
  const std::string sDir = TEST_sTempDir();
  const std::string sKeys = sScript(sDir, {{600, KEY_EXIT}});
  // Stopped 1.5 s after the disclaimer came up, with no further key.
  const CHILD_RESULT r = TEST_RunTolvexUntil({}, env(sDir, sKeys), "disclaimer shown", 1500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  EXPECT_EQ(r.sStdout.find("system started"), std::string::npos) << "the disclaimer has no time-out";
  const std::vector<U16> shown = readPng(sDir + "/screen.png");
  STARTUP_SCREEN_STATE& s = g_sStartupScreen;
  s.eDisclaimerState = DISCLAIMER_ACTIVE;
  EXPECT_EQ(nDiffer(shown, expected(T_STARTUP_vDrawDisclaimerScreen)), 0);
}

TEST(BootScreens, AKeyOnTheDisclaimerStartsTheNormalRun) {
  const std::string sDir = TEST_sTempDir();
  const std::string sKeys = sScript(sDir, {{600, KEY_EXIT}, {1600, KEY_MENU}});
  const CHILD_RESULT r = TEST_RunTolvexUntil({}, env(sDir, sKeys), "system started", 300, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  EXPECT_NE(r.sStdout.find("system started in state 3"), std::string::npos) << r.sStdout;
}

TEST(BootScreens, StartupMenuTakesSystemStatusWithTheRightArrow) {
  const std::string sDir = TEST_sTempDir();
  // MENU, then down twice to System Status, then right; with nodisclaimer.
  const std::string sKeys =
      sScript(sDir, {{600, KEY_MENU}, {1000, KEY_SOUTH}, {1300, KEY_SOUTH}, {2400, KEY_EAST}});
  const CHILD_RESULT r = TEST_RunTolvexUntil({"nodisclaimer"}, env(sDir, sKeys), "system started", 1500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  EXPECT_NE(r.sStdout.find("start-up menu shown"), std::string::npos);
  EXPECT_NE(r.sStdout.find("system started in state 7"), std::string::npos) << r.sStdout;
  EXPECT_EQ(r.sStdout.find("disclaimer shown"), std::string::npos);
  EXPECT_EQ(nDiffer(readPng(sDir + "/screen.png"), expected(T_STARTUP_vDrawSelfTest)), 0);
}

TEST(BootScreens, StartupMenuShowsItsRows) {
  const std::string sDir = TEST_sTempDir();
  const std::string sKeys = sScript(sDir, {{600, KEY_MENU}, {1000, KEY_SOUTH}});
  const CHILD_RESULT r = TEST_RunTolvexUntil({"nodisclaimer"}, env(sDir, sKeys), "start-up menu shown", 1500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  g_sStartupScreen.s32MenuLine = 1;
  g_sStartupScreen.bTransducerConnected = TRUE;
  EXPECT_EQ(nDiffer(readPng(sDir + "/screen.png"), expected(T_STARTUP_vDrawStartupMenu)), 0);
}

}  // namespace
