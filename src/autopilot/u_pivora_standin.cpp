// Stand-in for the trolling-motor link's motor requests: each posts one
// CMD_ID_PIVORA message to the link's mailbox in the caller's thread.
#include "autopilot/u_pivora_standin.h"

#include "generated/g_mailboxes.h"
#include "runtime/h_memory.h"

namespace {

void vPost(U32 u32Command) {
  auto* pMsg = static_cast<MSG_PIVORA_COMMAND*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_PIVORA_COMMAND)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_PIVORA;
  pMsg->u32Command = u32Command;
  if (L_MBOX_Send(M_PIVORA, pMsg, 3, 0) != 0) H_MEMORY_vDumpMail(&pMsg->header.msghdr);
}

}  // namespace

void U_PIVORA_vStowMotor() { vPost(KV_CMD_STOW_MOTOR); }
void U_PIVORA_vDeployMotor() { vPost(KV_CMD_DEPLOY_MOTOR); }
void U_PIVORA_vPauseMotor() { vPost(KV_CMD_PAUSE_STOWDEPLOY); }
