// Key requests. The keyboard task's mailbox is looked up under TKBD on every
// call, so a request made before the task published it fails cleanly and the
// caller tries again later. A request that cannot be sent is freed here.
#include "u_keyboard.h"

#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

namespace {

constexpr PRIORITY KEY_REQUEST_PRIORITY = 3;

BOOLEAN bKeyboardMailbox(MBOX* pMbox) {
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TKBD, &u32Mbox, &bValid) || !bValid) return FALSE;
  *pMbox = static_cast<MBOX>(u32Mbox);
  return TRUE;
}

// Sends a filled request; on failure the block goes back to the pools.
BOOLEAN bSend(MBOX mbox, void* pMsg) {
  if (L_MBOX_Send(mbox, pMsg, KEY_REQUEST_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pMsg);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat, BOOLEAN bAccelerate,
                                 CURSOR_MODE cursorMode, KEY_USAGE usage) {
  MBOX mbox = 0;
  if (!bKeyboardMailbox(&mbox)) return FALSE;
  auto* pMsg = static_cast<MSG_REGISTER_FOR_KEYS*>(H_MEMORY_pvMalloc(sizeof(MSG_REGISTER_FOR_KEYS)));
  if (pMsg == nullptr) return FALSE;
  pMsg->header.Cmd = CMD_ID_REGISTER_FOR_KEYS;
  pMsg->keys = u32Keys;
  pMsg->flag = 0;
  pMsg->mailbox = mboxOwner;
  pMsg->state = state;
  pMsg->usage = usage;
  pMsg->cursor_mode = cursorMode;
  pMsg->repeat = bRepeat;
  pMsg->accelerate = bAccelerate;
  pMsg->pass = FALSE;
  return bSend(mbox, pMsg);
}

BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys) {
  MBOX mbox = 0;
  if (!bKeyboardMailbox(&mbox)) return FALSE;
  auto* pMsg = static_cast<MSG_UNREGISTER_FOR_KEYS*>(H_MEMORY_pvMalloc(sizeof(MSG_UNREGISTER_FOR_KEYS)));
  if (pMsg == nullptr) return FALSE;
  pMsg->header.Cmd = CMD_ID_UNREGISTER_FOR_KEYS;
  pMsg->keys = u32Keys;
  pMsg->mailbox = mboxOwner;
  return bSend(mbox, pMsg);
}
