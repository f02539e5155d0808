// Start-up task, reduced to the part the boot needs now: it starts the early
// tasks one after another, reports itself initialised to Main and then waits
// on its mailbox like every other task.
#include "generated/g_tasks.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "t_main.h"

void T_STARTUP_vMain() {
  static constexpr TASK s_EarlyTasks[] = {DISPTASK, VIEWTASK, VIEWKEYTASK, NVRTASK, KBDTASK, MENUTASK};
  for (const TASK t : s_EarlyTasks) (void)L_TASK_Start(t);
  log_me("start-up task initialised");
  bStartupTaskInitialized = TRUE;
  L_TASK_vPlaceholderMain(STARTTASK);
}
