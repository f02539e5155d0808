// Orderly shutdown. Walks the task keys of the settings database in the
// database's order and stops the tasks one at a time on the caller's thread;
// the settings-file task comes last and is waited for without limit, so its
// acknowledgement means that every setting is on file.
//
// Every task gets a message of its own. A task that does not acknowledge in
// time keeps its message and frees it when it gets to it: the message's
// acknowledgement semaphore is cleared, so a late answer cannot end the wait
// for a later task, and no message still queued elsewhere is sent again.
#include "u_shutdown.h"

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/runtime_error.h"
#include "u_reset.h"

namespace {

constexpr PRIORITY SHUTDOWN_PRIORITY = 3;

GENERIC_MESSAGE* pNewMessage() {
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMallocNoWait(sizeof(GENERIC_MESSAGE)));
  if (p != nullptr) p->Cmd = CMD_ID_SHUTDOWN;
  return p;
}

}  // namespace

BOOLEAN U_SHUTDOWN_bIsInList(FOURCHARID id, const FOURCHARID* pfcidList) {
  for (const FOURCHARID* p = pfcidList; p != nullptr && *p != 0; ++p) {
    if (*p == id) return TRUE;
  }
  return FALSE;
}

void U_SHUTDOWN_vShutdown(const FOURCHARID* pfcidNoKillList) {
  GENERIC_MESSAGE* pMsg = pNewMessage();
  MBOX mboxNvram = 0;
  MULTI_FETCH_CONTROL_STRUCTURE ctl{};
  ctl.cMatch = 'T';
  ctl.__bNotFirst = FALSE;
  while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
    if (pMsg == nullptr) {
      ERROR_error(__FILE__, __LINE__, "Out of messages in shutdown");
      U_RESET_vReset();
    }
    if (ctl.id == KEY_TNVR) {
      mboxNvram = static_cast<MBOX>(ctl.data.u32Val);
      continue;
    }
    if (ctl.id == KEY_TKBD || U_SHUTDOWN_bIsInList(ctl.id, pfcidNoKillList)) continue;
    const MBOX mbox = static_cast<MBOX>(ctl.data.u32Val);
    const ERC erc = L_MBOX_SendWaitTicks(mbox, pMsg, SHUTDOWN_PRIORITY, SEMA_SHUTDOWN_KEYB, U_SHUTDOWN_ACK_MS);
    if (erc == -lsMBOX_INVALID) continue;  // never sent: still ours
    if (erc == lsSUCCESS || L_MBOX_bReclaimAfterTimeout(pMsg, SEMA_SHUTDOWN_KEYB)) {
      H_MEMORY_vFree(pMsg);
    } else {
      // Left with its receiver, which now frees it instead of answering.
      log_me("shutdown: no answer from mailbox %d", static_cast<int>(mbox));
    }
    pMsg = pNewMessage();
  }
  if (mboxNvram != 0 && pMsg != nullptr) {
    const ERC erc = L_MBOX_SendWait(mboxNvram, pMsg, SHUTDOWN_PRIORITY, SEMA_SHUTDOWN_KEYB);
    if (erc != lsSUCCESS && erc != -lsMBOX_INVALID) pMsg = nullptr;  // left with its receiver
  }
  if (pMsg != nullptr) H_MEMORY_vFree(pMsg);
}
