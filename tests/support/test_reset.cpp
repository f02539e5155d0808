// The reset that runs after every test of every test binary: it ends the
// tasks and threads the test started and puts the kernel, the settings
// database, the host devices and the modules' own state back to what a fresh
// process has, so a binary run whole behaves as one process per test.
//
// A module whose state outlives a test gets a *_vTestReset (or *_bTestReset
// when stopping a thread can fail) beside its code and one line below, in
// the layer's group; order matters only where noted.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "accessories/t_speed_standin.h"
#include "instruments/t_nmea.h"
#include "instruments/t_pcc.h"
#include "lakechart/fnw_testreset.h"
#include "nav/t_nav.h"
#include "navdb/t_nav_twr_init.h"
#include "platform/dd_keyboard.h"
#include "platform/dd_lcd.h"
#include "platform/dd_sd.h"
#include "platform/dd_uart.h"
#include "platform/h_coproc.h"
#include "platform/h_keyboard.h"
#include "platform/h_ppi_motor.h"
#include "platform/h_speed.h"
#include "platform/h_tone.h"
#include "platform/t_inlinetest.h"
#include "platform/t_startup.h"
#include "platform/u_movinand.h"
#include "platform/host/h_buzzerdev.h"
#include "platform/host/h_fbdev.h"
#include "platform/host/h_framesink.h"
#include "platform/host/h_inputdev.h"
#include "platform/host/h_mvnstore.h"
#include "platform/host/h_sdcard.h"
#include "platform/host/h_shell.h"
#include "platform/host/h_sonardev.h"
#include "runtime/l_testreset.h"
#include "runtime/l_utils.h"
#include "runtime/t_nvram.h"
#include "test_support.h"
#include "ui/g_truetype.h"
#include "ui/t_alarm.h"
#include "ui/t_button.h"
#include "ui/t_keyboard.h"
#include "ui/t_menu_state.h"
#include "ui/t_tone.h"
#include "ui/t_view.h"
#include "ui/t_view_list.h"
#include "ui/t_viewkey.h"
#include "ui/u_info.h"

namespace {

// The unit's and SDL's environment variables as the process started with
// them; a reset puts them back.
bool bOurVariable(const char* pc) { return strncmp(pc, "TOLVEX_", 7) == 0 || strncmp(pc, "SDL_", 4) == 0; }

std::vector<std::string> vsOurEnvironment() {
  std::vector<std::string> v;
  for (char** pp = environ; *pp != nullptr; ++pp) {
    if (bOurVariable(*pp)) v.emplace_back(*pp);
  }
  return v;
}

const std::vector<std::string> s_vsStartEnvironment = vsOurEnvironment();

void vRestoreEnvironment() {
  for (const std::string& s : vsOurEnvironment()) (void)unsetenv(s.substr(0, s.find('=')).c_str());
  for (const std::string& s : s_vsStartEnvironment) {
    const size_t n = s.find('=');
    (void)setenv(s.substr(0, n).c_str(), s.substr(n + 1).c_str(), 1);
  }
}

std::vector<std::function<void()>>& vAtReset() {
  static std::vector<std::function<void()>> s_v;
  return s_v;
}

bool bFail(const char* pcWhat) {
  fprintf(stderr, "[  RESET   ] %s\n", pcWhat);
  return false;
}

// Threads of the host devices and drivers, which would otherwise go on
// feeding the next test.
bool bStopHostThreads() {
  bool bOk = true;
  if (!DD_KEYBOARD_bTestReset()) bOk = bFail("the key reader did not end");
  if (!H_FRAMESINK_bTestReset()) bOk = bFail("the frame sink did not end");
  if (!DD_SD_bTestReset()) bOk = bFail("the card watcher did not end");
  for (U8 u8Port = 0; u8Port < DD_UART_NUM_PORTS; ++u8Port) DD_UART_vKill(u8Port);
  LS_sync_vTestReset();
  return bOk;
}

void vResetRuntime() {
  GMSG_vTestReset();
  T_NVRAM_vTestSetSavePeriod(0);
  L_TIMER_vTestReset();
  L_SEMA_vTestReset();
  L_MBOX_vTestReset();
  L_QUEUE_vTestReset();
  H_DATABASE_vTestReset();
  L_LOG_vTestReset();
  L_OPTIONS_vTestReset();
}

void vResetPlatform() {
  T_STARTUP_vTestReset();
  T_INLINETEST_vTestReset();
  U_MOVINAND_vTestReset();
  H_COPROC_vTestReset();
  H_SONARDEV_vReset();
  H_TONE_vTestReset();
  H_BUZZERDEV_vTestReset();
  H_PPI_MOTOR_vTestReset();
  DD_LCD_vTestReset();
  H_FBDEV_vTestReset();
  H_KEYBOARD_vTestReset();
  H_INPUTDEV_vTestReset();
  H_SPEED_vTestReset();
  H_SHELL_vTestReset();
  H_SDCARD_vTestReset();
  H_MVNSTORE_vTestReset();
}

void vResetInstruments() {
  T_NMEA_vTestReset();
  T_SPEED_vTestReset();
  T_PCC_vTestReset();
  T_NAV_vTestReset();
  T_NAV_TWR_vTestReset();
}

// The lake-chart engine forgets its card, caches and heap (the heap's block
// belonged to the test).
void vResetLakechart() {
  FNW_OBJTEXT_vTestReset();
  FNW_RENDER_vTestReset();
  FNW_OBJECTS_vTestReset();
  FNW_COLORS_vTestReset();
  FNW_CARD_vTestReset();
  FNW_TILE_vTestReset();
  CL_FS_vTestReset();
  CL_MALLOC_vTestReset();
}

void vResetUi() {
  G_TRUETYPE_vTestReset();
  T_ALARM_vTestResetNet();
  T_MENU_vTestReset();
  T_KEYBOARD_vTestReset();
  T_BUTTON_vTestReset();
  T_TONE_vTestReset();
  T_VIEW_vTestReset();
  T_VIEW_LIST_vTestReset();
  T_VIEWKEY_vTestReset();
  U_INFO_vTestReset();
}

// After every test: the unit back to the state of a fresh process. A unit
// that cannot be put back ends the binary, since the tests after would run
// on an unknown state.
class UNIT_RESET_LISTENER : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!TEST_bResetUnit()) {
      fprintf(stderr, "[  RESET   ] after %s.%s: stopping\n", info.test_suite_name(), info.name());
      fflush(stderr);
      _exit(1);
    }
  }
};

// Registered before main runs, so every test binary gets it.
const bool s_bListenerAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new UNIT_RESET_LISTENER);
  return true;
}();

}  // namespace

BOOLEAN TEST_bEndTasks() {
  TASK sStuck = 0;
  if (L_TASK_bTestEndAll(5000, &sStuck)) return TRUE;
  fprintf(stderr, "[  RESET   ] task %d (%s) did not end\n", sStuck, get_task_name(sStuck));
  return FALSE;
}

BOOLEAN TEST_bResetUnit() {
  if (!TEST_bEndTasks() || !bStopHostThreads()) return FALSE;
  // Locks left by a cancelled task first: the resets below take them.
  L_MUTEX_vTestReset();
  // Registrations with the GMSG tasks close their sockets.
  U_GMSG_vTestReset();
  // Layers above the kernel first: their resets may free blocks, stop timers
  // and take locks.
  vResetUi();
  vResetLakechart();
  vResetInstruments();
  vResetPlatform();
  vResetRuntime();
  // Last: a reset above may free blocks of the pools.
  L_MEM_vTestReset();
  vRestoreEnvironment();
  L_UTILS_vTestReset();
  for (const auto& fn : vAtReset()) fn();
  return TRUE;
}

void TEST_vAtReset(std::function<void()> fn) { vAtReset().push_back(std::move(fn)); }
