// Client requests of the view task: register and remove layers and panes, and
// read the current view and split side. They run in the caller's thread (any
// task, draw functions included), take the message from the block pools and
// send it to the mailbox published under TVUE at priority 3 without waiting;
// the view task frees it. Nothing is sent while TVUE is absent or invalid.
#include "u_view.h"

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_memory.h"

namespace {

constexpr PRIORITY VIEW_REQUEST_PRIORITY = 3;

// The view task's mailbox, or 0 while it is not published.
MBOX sViewMailbox() {
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TVUE, &u32Mailbox, &bValid) || !bValid) return 0;
  return static_cast<MBOX>(u32Mailbox);
}

// Sends a filled message; a message the mailbox refuses is freed here, so a
// FALSE result never leaves a block behind.
BOOLEAN bSend(MBOX sMailbox, void* pvMsg) {
  if (L_MBOX_Send(sMailbox, pvMsg, VIEW_REQUEST_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pvMsg);
    return FALSE;
  }
  return TRUE;
}

BOOLEAN bSendRegister(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                      FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_PHRASE pPlaybackString,
                      VIEW_PHRASE pSimString, VIEW_PHRASE pPOSString, SPLIT_WINDOW_TYPE eLocation,
                      FOURCHARID fcidSplitControl) {
  const MBOX sMailbox = sViewMailbox();
  if (sMailbox == 0) return FALSE;
  auto* pMsg = static_cast<MSG_REGISTER_LAYER*>(H_MEMORY_pvMalloc(sizeof(MSG_REGISTER_LAYER)));
  *pMsg = MSG_REGISTER_LAYER{};
  pMsg->header.Cmd = CMD_ID_REGISTER_LAYER;
  pMsg->layer = layer;
  pMsg->where_used = layerWhereUsed;
  pMsg->pDrawFunction = pfnDraw;
  pMsg->fcidDisplayFlag = fcidControl;
  pMsg->bDisplay = bDefaultState;
  pMsg->user = u32User;
  pMsg->pPlaybackString = pPlaybackString;
  pMsg->pSimString = pSimString;
  pMsg->pPOSString = pPOSString;
  pMsg->eLocation = eLocation;
  pMsg->fcidSplitControl = fcidSplitControl;
  pMsg->flag = FALSE;
  return bSend(sMailbox, pMsg);
}

}  // namespace

BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                              FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_PHRASE pPlaybackString,
                              VIEW_PHRASE pSimString, VIEW_PHRASE pPOSString) {
  return bSendRegister(pfnDraw, layer, layerWhereUsed, u32User, fcidControl, bDefaultState, pPlaybackString,
                       pSimString, pPOSString, SPLIT_FULL_WINDOW, 0);
}

BOOLEAN U_VIEW_bRegisterLayerSplit(DRAW_FUNCTION* pfnDraw, LAYER_ID layer, LAYER_ID layerWhereUsed, U32 u32User,
                                   FOURCHARID fcidControl, BOOLEAN bDefaultState, VIEW_PHRASE pPlaybackString,
                                   VIEW_PHRASE pSimString, VIEW_PHRASE pPOSString, SPLIT_WINDOW_TYPE eLocation,
                                   FOURCHARID fcidSplitControl) {
  return bSendRegister(pfnDraw, layer, layerWhereUsed, u32User, fcidControl, bDefaultState, pPlaybackString,
                       pSimString, pPOSString, eLocation, fcidSplitControl);
}

BOOLEAN U_VIEW_bUnRegisterLayerSplit(LAYER_ID layer, SPLIT_WINDOW_TYPE eLocation) {
  const MBOX sMailbox = sViewMailbox();
  if (sMailbox == 0) return FALSE;
  auto* pMsg = static_cast<MSG_UNREGISTER_LAYER*>(H_MEMORY_pvMalloc(sizeof(MSG_UNREGISTER_LAYER)));
  *pMsg = MSG_UNREGISTER_LAYER{};
  pMsg->header.Cmd = CMD_ID_UNREGISTER_LAYER;
  pMsg->layer = layer;
  pMsg->eLocation = eLocation;
  pMsg->flag = FALSE;
  return bSend(sMailbox, pMsg);
}

BOOLEAN U_VIEW_bUnRegisterLayer(LAYER_ID layer) { return U_VIEW_bUnRegisterLayerSplit(layer, SPLIT_FULL_WINDOW); }

LAYER_ID U_VIEW_eCurrentView() {
  S32 s32View = NO_VIEW_PRIORITY;
  if (!H_DATABASE_bFetchS32(KEY_CVEW, &s32View)) return NO_VIEW_PRIORITY;
  return static_cast<LAYER_ID>(s32View);
}

SPLIT_WINDOW_TYPE U_VIEW_eCurrentSplit() {
  S32 s32Split = NO_SPLIT_WINDOW;
  if (!H_DATABASE_bFetchS32(KEY_CVAS, &s32Split)) return NO_SPLIT_WINDOW;
  return static_cast<SPLIT_WINDOW_TYPE>(s32Split);
}
