// Start-up task, reduced to the part the boot needs now: it starts the early
// tasks one after another, reports itself initialised to Main and then waits
// on its mailbox like every other task.
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "h_display.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "t_main.h"

void T_STARTUP_vMain() {
  // Until the display task is built: set up the overlay and show a first,
  // black frame, so the screen holds a picture from the start.
  H_DISPLAY_vInitScreen(0);
  if (U32* pu32Frame = H_DISPLAY_pu32GetDisplayBuffer()) {
    std::memset(pu32Frame, 0, DD_LCD_PIXELS * 2);
    DD_LCD_vDisplayScreen(pu32Frame);
  }
  static constexpr TASK s_EarlyTasks[] = {DISPTASK, VIEWTASK, VIEWKEYTASK, NVRTASK, KBDTASK, MENUTASK};
  for (const TASK t : s_EarlyTasks) (void)L_TASK_Start(t);
  // The view task draws from here on: ask it for its first frame.
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  log_me("start-up task initialised");
  bStartupTaskInitialized = TRUE;
  L_TASK_vPlaceholderMain(STARTTASK);
}
