// Boot sequence. Every mailbox semaphore is bound before any task that waits
// on it starts, and the tasks of the last step start only after the start-up
// task has initialised.
#include "t_main.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "platform/dd_sd.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"

std::atomic<BOOLEAN> bStartupTaskInitialized{FALSE};

namespace {

struct MBOX_BINDING {
  MBOX sMbox;
  SEMA sSema;
};

constexpr std::array<MBOX_BINDING, 60> s_Bindings = {{
    {M_COM1A, SEMA_MBOX_COM1A},       {M_DUMMY, SEMA_MBOX_DUMMY},
    {M_DISPLAY, SEMA_MBOX_DISPLAY},   {M_VIEW, SEMA_MBOX_VIEW},
    {M_VIEWKEY, SEMA_MBOX_VIEWKEY},   {M_KEYB, SEMA_MBOX_KEYB},
    {M_ADC, SEMA_MBOX_ADC},           {M_SPEED, SEMA_MBOX_SPEED},
    {M_PROCESS, SEMA_MBOX_PROCESS},   {M_HISTORY, SEMA_MBOX_HISTORY},
    {M_PING, SEMA_MBOX_PING},         {M_MENU, SEMA_MBOX_MENU},
    {M_INFO, SEMA_MBOX_INFO},         {M_CHART, SEMA_MBOX_CHART},
    {M_NAV, SEMA_MBOX_NAV},           {M_NVRAM, SEMA_MBOX_NVRAM},
    {M_STARTUP, SEMA_MBOX_STARTUP},   {M_TONE, SEMA_MBOX_TONE},
    {M_NMEA, SEMA_MBOX_NMEA},         {M_ALARM, SEMA_MBOX_ALARM},
    {M_PCCOM, SEMA_MBOX_PCC},         {M_BAROMETER, SEMA_MBOX_BAR},
    {M_WTEMP, SEMA_MBOX_WTEMP},       {M_BATTERY, SEMA_MBOX_BATT},
    {M_INLINETEST, SEMA_MBOX_INLINETEST}, {M_ACCESSORY, SEMA_MBOX_ACC},
    {M_ACC_COMM, SEMA_MBOX_ACC_COMM}, {M_MMC, SEMA_MBOX_MMC},
    {M_BRISCA, SEMA_MBOX_BRISCA},     {M_BUTTON, SEMA_MBOX_BUTTON},
    {M_CHART_INFO, SEMA_MBOX_CHART_INFO}, {M_3D_HISTORY, SEMA_MBOX_3D_HISTORY},
    {M_3D_PROCESS, SEMA_MBOX_3D_PROCESS}, {M_3D_RENDER, SEMA_MBOX_3D_RENDER},
    {M_DEVELOPMENT, SEMA_MBOX_DEVELOPMENT}, {M_DOWNRIGGER, SEMA_MBOX_DOWNRIGGER},
    {M_BATHYMETRY, SEMA_MBOX_BATHYMETRY}, {M_CHART3D, SEMA_MBOX_CHART3D},
    {M_HTML, SEMA_MBOX_HTML},         {M_GATEWAY, SEMA_MBOX_GATEWAY},
    {M_GATEWAY_NAV, SEMA_MBOX_GATEWAY_NAV}, {M_ETHERNET, SEMA_MBOX_ETHERNET},
    {M_SOUND, SEMA_MBOX_SOUND},       {M_GMSG, SEMA_MBOX_GMSG},
    {M_GMSG_TEST, SEMA_MBOX_GMSG_TEST}, {M_SUDPIN, SEMA_MBOX_SUDPIN},
    {M_SUDPOUT, SEMA_MBOX_SUDPOUT},   {M_ETHUPDATE, SEMA_MBOX_ETH_UPDATER},
    {M_XMWEATHER, SEMA_MBOX_XMWEATHER}, {M_XMWEATHER_DATA, SEMA_MBOX_XMWEATHER_DATA},
    {M_SLPD, SEMA_MBOX_SLPD},         {M_SLPCLIENT, SEMA_MBOX_SLPCLIENT},
    {M_RADAR, SEMA_MBOX_RADAR},       {M_RADAR_DATA, SEMA_MBOX_RADAR_DATA},
    {M_RADAR_SERVER, SEMA_MBOX_RADAR_SERVER}, {M_RADAR_SERVER_TCP, SEMA_MBOX_RADAR_SERVER_TCP},
    {M_RADAR_CLIENT, SEMA_MBOX_RADAR_CLIENT}, {M_SYSTIME_EDIT, SEMA_MBOX_SYSTIME_EDIT},
    {M_NETPING, SEMA_MBOX_NETPING_RECEIVE}, {M_BT_REMOTE, SEMA_MBOX_BTREMOTE},
}};

constexpr std::array<TASK, 45> s_RemainingTasks = {
    INLINETESTTASK, ETHERNETTASK,      SLPDTASK,       SLPCLIENTTASK,  GMSGTASK,
    GMSGSOCKETTASK, GMSGTESTTASK,      SUDPIN,         SUDPOUT,        PIVORATASK,
    TONETASK,       INFOTASK,          ACCTASK,        ACCCOMM,        BARTASK,
    DOWNRIGGERTASK, GATEWAYTASK,       GATEWAYNAVTASK, SPEEDTASK,      MMCTASK,
    CHARTTASK,      CHART3DTASK,       HTMLTASK,       NAVTASK,        CHARTINFOTASK,
    NMEATASK,       ALARMTASK,         BATTTASK,       PCCTASK,        WTEMPTASK,
    BUTTONTASK,     PINGTASK,          PINGRECORDREADTASK, NETPINGRECEIVETASK, PROCESSTASK,
    HISTORYTASK,    XMWEATHERTASK,     XMWEATHERDATATASK, RADARTASK,   RADARDATATASK,
    RADARSERVERTASK, RADARCLIENTTASK,  ETHBCASTTASK,   ETHUPDATERTASK, BTREMOTETASK,
};

}  // namespace

void T_MAIN_vSetupMailboxes() {
  for (const auto& b : s_Bindings) (void)L_MBOX_DefineSema(b.sMbox, b.sSema);
}

void T_MAIN_vStartRemainingTasks() {
  for (const TASK t : s_RemainingTasks) (void)L_TASK_Start(t);
}

int Main() {
  log_me("boot sequence starts");
  H_DATABASE_vInit();
  H_MEMORY_vInit();
  srand(static_cast<unsigned>(time(nullptr)));
  DD_SD_vInit();
  T_MAIN_vSetupMailboxes();
  LS_sync_vInit();
  (void)L_TASK_Start(UARTTASK);
  (void)L_TASK_Start(STARTTASK);
  while (!bStartupTaskInitialized.load()) usleep(1);
  T_MAIN_vStartRemainingTasks();
  for (;;) sleep(3600);
}
