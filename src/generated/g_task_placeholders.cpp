// Generated from the system tables; edit the table, not the code.
// Entry functions of the tasks whose subsystems are not built yet run the
// standard placeholder loop on their mailbox; tasks that are never used end
// themselves at once. A subsystem that builds its task removes its line here.
#include "g_tasks.h"
#include "g_semaphores.h"
#include "l_sema.h"
#include "l_task.h"

void rtxcbug() {}
void T_DUMMY_vMain() { (void)L_TASK_Terminate(0); }
void T_BAROMETER_vMain() { L_TASK_vPlaceholderMain(22); }
void T_ACC_vMain() { L_TASK_vPlaceholderMain(23); }
// The temperature task's stand-in: started, as the Ethernet task waits to hear.
void T_TEMP_vMain() {
  (void)L_SEMA_Signal(SEMA_TEMP_INIT);
  L_TASK_vPlaceholderMain(24);
}
void T_BATTERY_vMain() { L_TASK_vPlaceholderMain(25); }
void T_ACC_COMM_vMain() { L_TASK_vPlaceholderMain(27); }
void T_DEVELOPMENT_vMain() { (void)L_TASK_Terminate(0); }
void T_DOWNRIGGER_vMain() { L_TASK_vPlaceholderMain(37); }
void T_HTML_vMain() { L_TASK_vPlaceholderMain(40); }
void T_GATEWAY_NAV_vMain() { L_TASK_vPlaceholderMain(42); }
void T_XMWEATHER_vMain() { L_TASK_vPlaceholderMain(45); }
void T_XMWEATHER_DATA_vMain() { L_TASK_vPlaceholderMain(46); }
void T_SLPD_vMain() { (void)L_TASK_Terminate(0); }
void T_SOCKET_vMain() { (void)L_TASK_Terminate(0); }
void T_GMSG_vTestMain() { (void)L_TASK_Terminate(0); }
void T_PIVORA_vMain() { L_TASK_vPlaceholderMain(68); }
void T_BTREMOTE_vMain() { L_TASK_vPlaceholderMain(69); }
