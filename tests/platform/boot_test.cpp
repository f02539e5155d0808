// The boot of the whole process, read from its log: the start-up task brings
// up its early tasks and initialises before Main starts the remaining 45 tasks,
// which start in the boot order.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include "generated/keys/g_keys_runtime.h"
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

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// Index of the first line that ends with the text, or -1.
int nFind(const std::vector<std::string>& v, const std::string& sEnd) {
  for (size_t i = 0; i < v.size(); ++i) {
    std::string l = v[i];
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
    if (l.size() >= sEnd.size() && l.compare(l.size() - sEnd.size(), sEnd.size(), sEnd) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Index of the first line that holds the text, or -1.
int nFindText(const std::vector<std::string>& v, const std::string& s) {
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].find(s) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

TEST(Boot, EarlyTasksFirstThenTheRemaining45InOrder) {
  const std::string sDir = TEST_sTempDir();
  // Stopped once the last task has started, so a loaded machine cannot cut
  // the boot short.
  const CHILD_RESULT r = TEST_RunTolvexUntil({}, {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir},
                                             "MAINTHREAD start BTREMOTETASK", 300, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  const auto v = lines(r.sStdout);
  const int nInit = nFindText(v, "start-up task initialised");
  const int nRemaining = nFind(v, "starting the remaining tasks");
  ASSERT_GE(nInit, 0) << r.sStdout;
  ASSERT_GT(nRemaining, nInit);
  // The settings-file task has loaded the settings before the start-up task
  // is through; early tasks that are still placeholders say when they wait.
  const int nSettings = nFind(v, "settings loaded");
  EXPECT_GE(nSettings, 0);
  EXPECT_LT(nSettings, nInit);
  for (const char* pc : {"DISPTASK waits on mailbox 4", "VIEWTASK waits on mailbox 5", "VIEWKEYTASK waits on mailbox 6",
                         "KBDTASK waits on mailbox 10", "MENUTASK waits on mailbox 15"}) {
    const int n = nFind(v, pc);
    if (n >= 0) {
      EXPECT_LT(n, nInit) << pc;
    }
  }
  static const char* const s_apcOrder[45] = {
      "INLINETESTTASK", "ETHERNETTASK",    "SLPDTASK",        "SLPCLIENTTASK",   "GMSGTASK",
      "GMSGSOCKETTASK", "GMSGTESTTASK",    "SUDPIN",          "SUDPOUT",         "PIVORATASK",
      "TONETASK",       "INFOTASK",        "ACCTASK",         "ACCCOMM",         "BARTASK",
      "DOWNRIGGERTASK", "GATEWAYTASK",     "GATEWAYNAVTASK",  "SPEEDTASK",       "MMCTASK",
      "CHARTTASK",      "CHART3DTASK",     "HTMLTASK",        "NAVTASK",         "CHARTINFOTASK",
      "NMEATASK",       "ALARMTASK",       "BATTTASK",        "PCCTASK",         "WTEMPTASK",
      "BUTTONTASK",     "PINGTASK",        "PINGRECORDREADTASK", "NETPINGRECEIVETASK", "PROCESSTASK",
      "HISTORYTASK",    "XMWEATHERTASK",   "XMWEATHERDATATASK", "RADARTASK",     "RADARDATATASK",
      "RADARSERVERTASK", "RADARCLIENTTASK", "ETHBCASTTASK",   "ETHUPDATERTASK",  "BTREMOTETASK",
  };
  int nPrev = nRemaining;
  for (const char* pc : s_apcOrder) {
    const int n = nFind(v, std::string("MAINTHREAD start ") + pc);
    ASSERT_GT(n, nPrev) << pc;
    nPrev = n;
    // No remaining task ran before the start-up task had initialised.
    const int nWaits = nFind(v, std::string(pc) + " waits on mailbox");
    if (nWaits >= 0) {
      EXPECT_GT(nWaits, nInit) << pc;
    }
  }
}

// A start-up task that never gets through its initialisation (here: no
// display task reports) keeps Main from starting the remaining tasks, and the
// process stays alive until it is stopped.
TEST(Boot, StalledStartupTaskStartsNoRemainingTask) {
  const std::string sDir = TEST_sTempDir();
  const CHILD_RESULT r =
      TEST_RunTolvexUntil({"task_flush", "task_add", "2,17"}, {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir},
                          "STARTTASK waiting for the display task", 500, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  const auto v = lines(r.sStdout);
  EXPECT_LT(nFindText(v, "start-up task initialised"), 0);
  EXPECT_LT(nFindText(v, "starting the remaining tasks"), 0);
  EXPECT_LT(nFindText(v, "MAINTHREAD start "), 0);
}

// The running unit's screen after the boot is the splash, composed by the
// view task, exactly as the splash draws on a surface.
TEST(Boot, RunningUnitShowsTheSplash) {
  const std::string sDir = TEST_sTempDir();
  const CHILD_RESULT r = TEST_RunTolvex(
      {}, {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_DISPLAY=png:" + sDir}, 20000, 2000, SIGTERM);
  EXPECT_EQ(r.nStatus, 2);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (sDir + "/screen.png").c_str()));
  ASSERT_EQ(image.width, 800u);
  ASSERT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));

  // The same settings as a fresh unit: language 0, model 339, no owner text.
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  COLOR_vResetColorTable();
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  (void)H_DATABASE_bUpdateValueU32(KEY_SLNG, 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_SMDL, 339, P_NORMAL);
  ASSERT_TRUE(MODEL_bRegisterModel(339));
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  T_STARTUP_vDrawSplash(p);
  int nDiffer = 0;
  for (int row = 0; row < 480; ++row) {
    for (int x = 0; x < 800; ++x) {
      const size_t i = static_cast<size_t>(row) * 800 + static_cast<size_t>(x);
      const U16 u16 = static_cast<U16>(((rgb[3 * i] >> 3) << 11) | ((rgb[3 * i + 1] >> 2) << 5) | (rgb[3 * i + 2] >> 3));
      nDiffer += u16 != G_PIXEL_colorGetPhysicalPixel(p, x, row);
    }
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
  EXPECT_EQ(nDiffer, 0);
}

}  // namespace
