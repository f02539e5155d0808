// STAND-IN processing task. Thread: task 11, waiting on its mailbox semaphore
// 50. A ping or triple-ping message gives its descriptors back to Q_PING at
// once; every message is released; CMD_ID_SHUTDOWN ends the task.
#include "sonar/t_n_process_standin.h"

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "sonar/t_n_ping.h"

namespace {

void vGiveBack(PING_DESCRIPTOR* pPing) {
  if (pPing != nullptr) (void)L_QUEUE_PutWait(Q_PING, &pPing);
}

}  // namespace

void T_N_PROCESS_vMain() {
  if (L_MBOX_GetSema(M_PROCESS) == 0) (void)L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TSNR"), static_cast<U32>(M_PROCESS), P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NEVER_TIMES_OUT);
  const SEMA aWait[] = {SEMA_MBOX_PROCESS, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(aWait);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      const CMD_ID eCmd = pMsg->Cmd;
      if (eCmd == CMD_ID_SONAR_PROCESS_PING) {
        vGiveBack(reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor);
      } else if (eCmd == CMD_ID_SONAR_PROCESS_TRIPLE_PING) {
        for (PING_DESCRIPTOR* p : reinterpret_cast<TRIPLE_PING_MESSAGE*>(pMsg)->apReturnDescriptor) vGiveBack(p);
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
      if (eCmd == CMD_ID_SHUTDOWN) {
        log_me("%s shut down", "T_N_PROCESS");
        (void)L_TASK_Terminate(0);
      }
    }
  }
}
