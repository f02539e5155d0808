// What other tasks call of the view task's capture and review: requests that
// change the review travel to the view task as CMD_ID_REVIEW_REQUEST, in
// mailbox order with everything else it does; the card task's completion
// markers set atomic flags; the picture and weather bitmaps are made in the
// caller's thread from the display driver's idle buffers.
#include "ui/t_view_capture.h"

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "platform/h_display.h"
#include "platform/t_mmc.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/t_view_review_int.h"

T_VIEW_REVIEW_FLAGS g_sViewReviewFlags;
U32 g_u32ViewLatestRequestID = 0;

namespace {

constexpr PRIORITY REQUEST_PRIORITY = 3;
constexpr U32 BACKGROUND = 34;

void vPost(T_VIEW_REVIEW_REQUEST eRequest, SR_VIEW_STATE eState = SR_VIEW_INIT) {
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TVUE, &u32Mailbox, &bValid) || !bValid) return;
  auto* pMsg = static_cast<MSG_REVIEW_REQUEST*>(H_MEMORY_pvMalloc(sizeof(MSG_REVIEW_REQUEST)));
  if (pMsg == nullptr) return;
  *pMsg = MSG_REVIEW_REQUEST{};
  pMsg->header.Cmd = CMD_ID_REVIEW_REQUEST;
  pMsg->eRequest = eRequest;
  pMsg->eState = eState;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, REQUEST_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

// A full-screen header over an idle display buffer, or null.
BITMAP* pDisplayBufferBitmap() {
  U32* pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
  if (pu32Buffer == nullptr) return nullptr;
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
  if (pBitmap == nullptr) {
    H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
    return nullptr;
  }
  pBitmap->pBuffer = pu32Buffer;
  return pBitmap;
}

}  // namespace

void T_VIEW_vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }

void T_VIEW_vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

void T_VIEW_vSnapshotSaveComplete() {
  g_sViewReviewFlags.eLatestThumbNailType = THUMBNAIL_IMAGE_TYPE;
  g_sViewReviewFlags.bOkToCapture = TRUE;
}

void T_VIEW_vRecordingSaveComplete() {
  g_sViewReviewFlags.eLatestThumbNailType = THUMBNAIL_RECORDING_TYPE;
  g_sViewReviewFlags.bOkToCapture = TRUE;
}

void T_VIEW_vDeleteAllComplete() {
  g_sViewReviewFlags.bInitialThumbNailSearch = TRUE;
  g_sViewReviewFlags.bAllDeleted = TRUE;
}

void T_VIEW_vDeleteComplete() { g_sViewReviewFlags.bAllDeleted = TRUE; }

void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState) { vPost(REVIEW_REQUEST_SET_STATE, eNewViewState); }
void T_VIEW_vScreenCapture() { vPost(REVIEW_REQUEST_SCREEN_CAPTURE); }
void T_VIEW_vToggleRecordingState() { vPost(REVIEW_REQUEST_TOGGLE_RECORDING); }
void T_VIEW_vStopPlayback() { vPost(REVIEW_REQUEST_STOP_PLAYBACK); }
void T_VIEW_vDeleteCurrentImage() { vPost(REVIEW_REQUEST_DELETE_CURRENT); }
void T_VIEW_vDeleteAllImages() { vPost(REVIEW_REQUEST_DELETE_ALL_IMAGES); }
void T_VIEW_vDeleteAllRecordings() { vPost(REVIEW_REQUEST_DELETE_ALL_RECORDINGS); }

BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* sName, SEMA sema) {
  if (ppBitmap == nullptr || sName == nullptr) return FALSE;
  const BOOLEAN bMadeHere = *ppBitmap == nullptr ? TRUE : FALSE;
  if (bMadeHere) *ppBitmap = pDisplayBufferBitmap();
  BITMAP* pBitmap = *ppBitmap;
  if (pBitmap == nullptr) return FALSE;
  G_BMP_vSet(pBitmap, COLOR_colEntry(BACKGROUND));

  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  auto* pMsg = static_cast<MSG_LOAD_BITMAP*>(H_MEMORY_pvMalloc(sizeof(MSG_LOAD_BITMAP)));
  auto* pcName = static_cast<char*>(H_MEMORY_pvMalloc(T_MMC_THUMBNAIL_NAME_SIZE));
  BOOLEAN bSent = FALSE;
  if (pMsg != nullptr && pcName != nullptr && H_DATABASE_bFetchU32(KEY_TMMC, &u32Mailbox, &bValid) && bValid) {
    T_VIEW_REVIEW_vMakeName(sName, "PNG", pcName, T_MMC_THUMBNAIL_NAME_SIZE);
    *pMsg = MSG_LOAD_BITMAP{};
    pMsg->header.Cmd = CMD_ID_LOAD_BMP;
    pMsg->pBitmap = pBitmap;
    pMsg->pFileName = pcName;
    pMsg->u32RequestID = __atomic_add_fetch(&g_u32ViewLatestRequestID, 1, __ATOMIC_ACQ_REL);
    pMsg->pu32LatestRequestID = &g_u32ViewLatestRequestID;
    bSent = L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, REQUEST_PRIORITY, sema) == lsSUCCESS ? TRUE : FALSE;
  }
  if (bSent) return TRUE;
  if (pMsg != nullptr) H_MEMORY_vFree(pMsg);
  if (pcName != nullptr) H_MEMORY_vFree(pcName);
  if (bMadeHere) {
    H_DISPLAY_vFreeDisplayBuffer(pBitmap->pBuffer);
    G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
    *ppBitmap = nullptr;
  }
  return FALSE;
}

BITMAP* T_VIEW_pCreateXMWeatherImageBitmap() { return pDisplayBufferBitmap(); }
