// Idle sonar tasks. The analogue input task (task 7, mailbox 7) blocks on its
// mailbox for ever and releases each message unread, acknowledging a sender
// that waits; every other task here ends itself as its first step.
#include "sonar/t_sonar_idle.h"

#include "generated/g_mailboxes.h"
#include "runtime/h_memory.h"
#include "runtime/l_task.h"

void T_ADC_vMain() {
  for (;;) {
    auto* pMsg = static_cast<RTXCMSG*>(L_MBOX_ReceiveWait(M_ADC));
    if (pMsg != nullptr) H_MEMORY_vDumpMail(pMsg);
  }
}

void T_3D_HISTORY_vMain() { (void)L_TASK_Terminate(0); }
void T_3D_PROCESS_vMain() { (void)L_TASK_Terminate(0); }
void T_3D_HISTORY_RENDER_vMain() { (void)L_TASK_Terminate(0); }
void T_BATHYMETRY_vMain() { (void)L_TASK_Terminate(0); }
void T_BRISCA_vMain() { (void)L_TASK_Terminate(0); }
void T_XDUCERID_vMain() { (void)L_TASK_Terminate(0); }
void T_MSSCONTROL_vMain() { (void)L_TASK_Terminate(0); }
void T_MSS_UPDATER_vMain() { (void)L_TASK_Terminate(0); }
void T_MSSBCAST_vMain() { (void)L_TASK_Terminate(0); }
