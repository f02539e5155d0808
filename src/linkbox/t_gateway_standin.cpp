// STAND-IN link-box task. Thread: task 41, waiting on its mailbox semaphore
// 142. Messages are handled in arrival order and released one by one;
// CMD_ID_SHUTDOWN ends the task.
#include "linkbox/t_gateway_standin.h"

#include <mutex>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"

namespace {
std::mutex s_Lock;
T_GATEWAY_CANCELS s_Cancels{};
}  // namespace

void T_GATEWAY_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  if (pMsg->Cmd == CMD_ID_GATEWAY_DATA) {
    auto* p = reinterpret_cast<GATEWAY_DATA_MESSAGE*>(pMsg);
    {
      std::lock_guard<std::mutex> guard(s_Lock);
      if (p->datatype == GW_DP_Cancel_Depth_Alarm) ++s_Cancels.u32DepthAlarm;
      if (p->datatype == GW_DP_Cancel_Remote_Depth_Alarm) ++s_Cancels.u32RemoteDepthAlarm;
      s_Cancels.u8LastData = p->gwdata != nullptr ? p->gwdata[0] : 0;
    }
    if (p->gwdata != nullptr) H_MEMORY_vFree(p->gwdata);
    p->gwdata = nullptr;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

T_GATEWAY_CANCELS T_GATEWAY_sCancels() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_Cancels;
}

void T_GATEWAY_vResetCancels() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_Cancels = {};
}

void T_GATEWAY_vMain() {
  if (L_MBOX_GetSema(M_GATEWAY) == 0) (void)L_MBOX_DefineSema(M_GATEWAY, SEMA_MBOX_GATEWAY);
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TX03"), static_cast<U32>(M_GATEWAY), P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NEVER_TIMES_OUT);
  const SEMA aWait[] = {SEMA_MBOX_GATEWAY, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(aWait);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GATEWAY))) {
      const CMD_ID eCmd = pMsg->Cmd;
      T_GATEWAY_vHandleMessage(pMsg);
      if (eCmd == CMD_ID_SHUTDOWN) {
        log_me("%s shut down", "T_GATEWAY");
        (void)L_TASK_Terminate(0);
      }
    }
  }
}
