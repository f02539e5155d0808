// The review of snapshots and recordings (view 71): its states and their
// changes, the three thumbnail slots and the moves through the card task's
// capture list, opening images and recordings, deletions, and the set-up at
// run-system and on a reset. Runs in the view task only. The card task fills
// the slots and the full-size picture through the pointers in its messages,
// under its loads' lock; the view task takes that lock wherever it reads,
// clears or lets go of them. List queries are never made under that lock.
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_display.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_playback.h"
#include "platform/t_startup_phrases.h"
#include "platform/u_file.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/t_view.h"
#include "ui/t_view_review_int.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_view_review_phrases.h"

T_VIEW_REVIEW g_sViewReview;

namespace {

constexpr U32 BACKGROUND = 34;
constexpr PRIORITY CARD_MESSAGE_PRIORITY = 3;
constexpr MENU_PRIORITY MENU_SCREEN_CAPTURE = static_cast<MENU_PRIORITY>(620);
constexpr const char* ALL_IMAGES = "all images";
constexpr const char* ALL_RECORDINGS = "all recordings";

using namespace T_VIEW_REVIEW_PHRASES;

const MENU_NAME s_apSnapshotChoices[] = {&s_apcOff, &s_apcOn};
const U32 s_au32SnapshotValues[] = {static_cast<U32>(SCSC_OFF), static_cast<U32>(SCSC_ON)};

// The slots and their buffers, for the life of the task.
THUMBNAIL_DATA_FILE s_aSnapshots[3];
SONAR_RECORD_THUMB_HEADER s_aRecordings[3];
THUMBNAIL_HEADER_TYPE s_aSlots[3];

T_VIEW_REVIEW& R() { return g_sViewReview; }

void vWriteS32(FOURCHARID fcid, S32 s32Value) { (void)H_DATABASE_bUpdateValueS32(fcid, s32Value, P_NORMAL); }

BOOLEAN bSendToCard(GENERIC_MESSAGE* pMsg) {
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_TMMC, &u32Mailbox, &bValid) && bValid &&
      L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, CARD_MESSAGE_PRIORITY, 0) == lsSUCCESS) {
    return TRUE;
  }
  return FALSE;
}

char* pcPoolCopy(const char* pcName) {
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(T_MMC_THUMBNAIL_NAME_SIZE));
  if (pc != nullptr) snprintf(pc, T_MMC_THUMBNAIL_NAME_SIZE, "%s", pcName);
  return pc;
}

void vSendDelete(const char* pcName) {
  auto* pMsg = static_cast<MSG_DELETE_IMAGE*>(H_MEMORY_pvMalloc(sizeof(MSG_DELETE_IMAGE)));
  if (pMsg == nullptr) return;
  *pMsg = MSG_DELETE_IMAGE{};
  pMsg->header.Cmd = CMD_ID_DELETE_IMAGE;
  snprintf(pMsg->FileName, sizeof pMsg->FileName, "%s", pcName);
  if (!bSendToCard(&pMsg->header)) H_MEMORY_vFree(pMsg);
}

void vHoldKey(BOOLEAN bHold, BOOLEAN* pbHeld, U32 u32Key, BOOLEAN bRepeat, CURSOR_MODE eMode, KEY_USAGE eUsage) {
  if (bHold && !*pbHeld) {
    // A keyboard task not yet up is asked again at the next notification.
    *pbHeld = U_KEYBOARD_bRegisterKeys(M_VIEW, u32Key, KEY_DOWN, bRepeat, FALSE, eMode, eUsage);
  } else if (!bHold && *pbHeld) {
    (void)U_KEYBOARD_bUnregisterKeys(M_VIEW, u32Key);
    *pbHeld = FALSE;
  }
}

void vMatchMarkKey() {
  vHoldKey(H_KEY_tStored(KEY_SCSC, SCSC_OFF) == SCSC_ON ? TRUE : FALSE, &R().bMarkKeyHeld, KEYMASK_MARK, FALSE,
           NOT_CURSOR_KEY, REGISTER_SCREEN_CAPTURE);
}

// Puts a file (or nothing) into a slot and asks the card task to load it.
void vFill(THUMBNAIL_HEADER_TYPE* pSlot, THUMBNAIL_TYPE eType, const char* pcName) {
  {
    T_MMC_LOAD_GUARD guard;
    pSlot->eType = eType;
    snprintf(pSlot->sName, sizeof pSlot->sName, "%s", eType == THUMBNAIL_NONE ? "" : pcName);
  }
  if (eType != THUMBNAIL_NONE) T_VIEW_vRequestThumbnailLoad(pSlot);
}

// What a slot holds, read under the loads' lock (the card task writes it).
THUMBNAIL_TYPE eTypeOf(const THUMBNAIL_HEADER_TYPE* pSlot) {
  T_MMC_LOAD_GUARD guard;
  return pSlot->eType;
}

void vNameOf(const THUMBNAIL_HEADER_TYPE* pSlot, char* pcName) {
  T_MMC_LOAD_GUARD guard;
  snprintf(pcName, T_MMC_THUMBNAIL_NAME_SIZE, "%s", pSlot->sName);
}

// The next file into the next slot (middle) and the one after into the
// next-next slot (bottom), from the current slot's file.
void vFillFollowing() {
  T_VIEW_REVIEW& r = R();
  char acCurrent[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  vNameOf(r.pCurrent, acCurrent);
  const THUMBNAIL_TYPE eNext = T_MMC_eFindNextThumbNail(acCurrent, acName, &r.scroll.u32MiddleThumbNailPosition);
  vFill(r.pNext, eNext, acName);
  THUMBNAIL_TYPE eNextNext = THUMBNAIL_NONE;
  if (eNext != THUMBNAIL_NONE) {
    char acNext[T_MMC_THUMBNAIL_NAME_SIZE];
    snprintf(acNext, sizeof acNext, "%s", acName);
    eNextNext = T_MMC_eFindNextThumbNail(acNext, acName, &r.scroll.u32BottomThumbNailPosition);
  }
  vFill(r.pNextNext, eNextNext, acName);
}

THUMBNAIL_TYPE eTypeBefore(const THUMBNAIL_HEADER_TYPE* pSlot) {
  char acCurrent[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Position = 0;
  vNameOf(pSlot, acCurrent);
  return T_MMC_eFindPreviousThumbNail(acCurrent, acName, &u32Position);
}

// A full-screen header over an idle display buffer for the picture, unless
// one is held; FALSE when no buffer is idle.
BOOLEAN bTakeFileImage() {
  T_VIEW_REVIEW& r = R();
  if (r.pFileImage != nullptr) return TRUE;
  U32* pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
  if (pu32Buffer == nullptr) return FALSE;
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
  if (pBitmap == nullptr) {
    H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
    return FALSE;
  }
  pBitmap->pBuffer = pu32Buffer;
  G_BMP_vSet(pBitmap, COLOR_colEntry(BACKGROUND));
  T_MMC_LOAD_GUARD guard;
  r.pFileImage = pBitmap;
  return TRUE;
}

// Asks the card task for the current slot's picture in the held bitmap.
void vRequestFullImage() {
  T_VIEW_REVIEW& r = R();
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  vNameOf(r.pCurrent, acName);
  char* pcName = static_cast<char*>(H_MEMORY_pvMalloc(T_MMC_THUMBNAIL_NAME_SIZE));
  auto* pMsg = static_cast<MSG_LOAD_BITMAP*>(H_MEMORY_pvMalloc(sizeof(MSG_LOAD_BITMAP)));
  if (pcName != nullptr && pMsg != nullptr) {
    T_VIEW_REVIEW_vMakeName(acName, "PNG", pcName, T_MMC_THUMBNAIL_NAME_SIZE);
    *pMsg = MSG_LOAD_BITMAP{};
    pMsg->header.Cmd = CMD_ID_LOAD_BMP;
    pMsg->pBitmap = r.pFileImage;
    pMsg->pFileName = pcName;
    pMsg->u32RequestID = __atomic_add_fetch(&g_u32ViewLatestRequestID, 1, __ATOMIC_ACQ_REL);
    pMsg->pu32LatestRequestID = &g_u32ViewLatestRequestID;
    if (bSendToCard(&pMsg->header)) return;
  }
  if (pcName != nullptr) H_MEMORY_vFree(pcName);
  if (pMsg != nullptr) H_MEMORY_vFree(pMsg);
}

// The images beside the current one and the file before it, a buffer for
// the picture and the request for it. FALSE when no buffer is idle.
BOOLEAN bLoadFullViewImage() {
  T_VIEW_REVIEW& r = R();
  char acCurrent[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Position = 0;
  vNameOf(r.pCurrent, acCurrent);
  r.ePreviousThumbNailImage = T_MMC_eFindPreviousThumbNailImage(acCurrent, acName, &u32Position);
  r.eNextThumbNailImage = T_MMC_eFindNextThumbNailImage(acCurrent, acName, &u32Position);
  r.ePreviousThumbNail = T_MMC_eFindPreviousThumbNail(acCurrent, acName, &u32Position);
  const BOOLEAN bBuffer = bTakeFileImage();
  if (bBuffer) vRequestFullImage();
  T_VIEW_vUpdateSnapshotMenu();
  return bBuffer;
}

// The current slot reloaded with the two files after it.
void vLoadImageThumbnails() {
  T_VIEW_REVIEW& r = R();
  T_VIEW_REVIEW_vEmptySlot(r.pNext);
  T_VIEW_REVIEW_vEmptySlot(r.pNextNext);
  T_VIEW_vRequestThumbnailLoad(r.pCurrent);
  vFillFollowing();
}

BOOLEAN bOpenImage() {
  T_VIEW_REVIEW& r = R();
  {
    T_MMC_LOAD_GUARD guard;
    if (r.pCurrent->bWrongSizeThumbnail) return FALSE;
  }
  if (!bTakeFileImage()) return FALSE;
  (void)bLoadFullViewImage();
  T_VIEW_REVIEW_vSetState(SR_VIEW_FULLIMAGE);
  return TRUE;
}

BOOLEAN bOpenRecording() {
  T_VIEW_REVIEW& r = R();
  char acCurrent[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  vNameOf(r.pCurrent, acCurrent);
  T_VIEW_REVIEW_vMakeName(acCurrent, "SON", acName, sizeof acName);
  if (!T_MMC_bOpenPlaybackFile(TRUE, acName)) return FALSE;
  // Kept from here: the card whose removal ends the playback.
  r.s32PlaybackSlot = T_MMC_s32SlotOfPath(acName);
  T_VIEW_REVIEW_vSetState(SR_VIEW_PLAYBACK);
  return TRUE;
}

void vRequestDeletion(BOOLEAN* pbPending) {
  T_VIEW_REVIEW& r = R();
  const BOOLEAN bBrowsing = r.eState == SR_VIEW_THUMBNAILS || r.eState == SR_VIEW_FULLIMAGE ? TRUE : FALSE;
  if (!bBrowsing || eTypeOf(r.pCurrent) == THUMBNAIL_NONE) {
    T_VIEW_vBadClick();
    return;
  }
  *pbPending = TRUE;
  T_VIEW_vGoodClick();
  if (r.eState == SR_VIEW_FULLIMAGE) T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
}

// The three slots move up by one: the next becomes current and the freed
// slot takes the thumbnail after the new next one (none at the list's end).
void vStepForward(T_VIEW_REVIEW& r) {
  THUMBNAIL_HEADER_TYPE* pFreed = r.pCurrent;
  r.pCurrent = r.pNext;
  r.pNext = r.pNextNext;
  r.pNextNext = pFreed;
  r.scroll.u32TopThumbNailPosition = r.scroll.u32MiddleThumbNailPosition;
  r.scroll.u32MiddleThumbNailPosition = r.scroll.u32BottomThumbNailPosition;
  char acNext[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  vNameOf(r.pNext, acNext);
  THUMBNAIL_TYPE e = THUMBNAIL_NONE;
  if (eTypeOf(r.pNext) != THUMBNAIL_NONE) e = T_MMC_eFindNextThumbNail(acNext, acName, &r.scroll.u32BottomThumbNailPosition);
  vFill(r.pNextNext, e, acName);
}

void vDeleteCurrent() {
  T_VIEW_REVIEW& r = R();
  char acDeleted[T_MMC_THUMBNAIL_NAME_SIZE];
  vNameOf(r.pCurrent, acDeleted);
  const U32 u32Deleted = r.scroll.u32TopThumbNailPosition;
  // The list is asked before the card task hears of the deletion, so every
  // position below counts it; those after it move up by one.
  if (eTypeOf(r.pNext) == THUMBNAIL_NONE) {
    if (r.ePreviousThumbNail == THUMBNAIL_NONE) {
      T_VIEW_REVIEW_vEmptySlot(r.pCurrent);
    } else {
      char acName[T_MMC_THUMBNAIL_NAME_SIZE];
      const THUMBNAIL_TYPE e = T_MMC_eFindPreviousThumbNail(acDeleted, acName, &r.scroll.u32TopThumbNailPosition);
      vFill(r.pCurrent, e, acName);
      r.ePreviousThumbNail = eTypeBefore(r.pCurrent);
    }
  } else {
    vStepForward(r);
    for (U32* pu32 : {&r.scroll.u32TopThumbNailPosition, &r.scroll.u32MiddleThumbNailPosition,
                      &r.scroll.u32BottomThumbNailPosition}) {
      if (*pu32 > u32Deleted) --*pu32;
    }
  }
  vSendDelete(acDeleted);
}

}  // namespace

void T_VIEW_REVIEW_vMakeName(const char* pcName, const char* pcExtension, char* pcOut, size_t nOut) {
  // Only the file name's dots count: a folder of the path may hold one.
  const char* pcSlash = strrchr(pcName, '/');
  const char* pcFile = pcSlash != nullptr ? pcSlash + 1 : pcName;
  const size_t nStem = static_cast<size_t>(pcFile - pcName) + strcspn(pcFile, ".");
  snprintf(pcOut, nOut, "%.*s", static_cast<int>(nStem), pcName);
  U_FILE_vAddExtension(pcOut, pcExtension, nOut);
}

void T_VIEW_REVIEW_vEmptySlot(THUMBNAIL_HEADER_TYPE* pSlot) {
  T_MMC_LOAD_GUARD guard;
  pSlot->eType = THUMBNAIL_NONE;
  pSlot->sName[0] = '\0';
}

void T_VIEW_vRequestThumbnailLoad(THUMBNAIL_HEADER_TYPE* pSlot) {
  THUMBNAIL_TYPE eType;
  char* pcName = nullptr;
  {
    T_MMC_LOAD_GUARD guard;
    eType = pSlot->eType;
    if (eType == THUMBNAIL_NONE) return;
    pcName = pcPoolCopy(pSlot->sName);
    pSlot->bWrongSizeThumbnail = FALSE;
    pSlot->u32CardSizeKB = 0;
    pSlot->u32CardAvailableKB = 0;
    if (eType == THUMBNAIL_RECORDING_TYPE) {
      pSlot->recording->bWaypointValid = FALSE;
      pSlot->recording->u32NumberOfPings = 0;
      memset(pSlot->recording->RecordingStartWaypoint.sName, 0, sizeof pSlot->recording->RecordingStartWaypoint.sName);
    } else {
      pSlot->snapshot->Header.WaypointValid = FALSE;
      const COLOR c = COLOR_colEntry(BACKGROUND);
      for (COLOR& px : pSlot->snapshot->ImageData) px = c;
    }
  }
  if (pcName == nullptr) return;
  auto* pMsg = static_cast<MSG_LOAD_THUMBNAIL*>(H_MEMORY_pvMalloc(sizeof(MSG_LOAD_THUMBNAIL)));
  if (pMsg != nullptr) {
    *pMsg = MSG_LOAD_THUMBNAIL{};
    pMsg->header.Cmd = eType == THUMBNAIL_RECORDING_TYPE ? CMD_ID_LOAD_RECORDING : CMD_ID_LOAD_THUMBNAIL;
    pMsg->pFilename = pcName;
    pMsg->pThumbnailDestination = pSlot;
    if (bSendToCard(&pMsg->header)) return;
    H_MEMORY_vFree(pMsg);
  }
  H_MEMORY_vFree(pcName);
}

void T_VIEW_REVIEW_vInit() {
  for (int i = 0; i < 3; ++i) {
    s_aSlots[i] = THUMBNAIL_HEADER_TYPE{FALSE, 0, 0, THUMBNAIL_NONE, "", &s_aSnapshots[i], &s_aRecordings[i]};
  }
  T_VIEW_REVIEW& r = R();
  r = T_VIEW_REVIEW{};
  r.eState = SR_VIEW_INIT;
  r.pCurrent = &s_aSlots[0];
  r.pNext = &s_aSlots[1];
  r.pNextNext = &s_aSlots[2];
  r.s32SavedSystemState = STATE_NORMAL_RUN;
  r.s32PlaybackSlot = -1;
  g_sViewReviewFlags.bOkToCapture = TRUE;
  g_sViewReviewFlags.bInitialThumbNailSearch = TRUE;
  g_sViewReviewFlags.eLatestThumbNailType = THUMBNAIL_NONE;
  g_sViewReviewFlags.bAllDeleted = FALSE;
}

void T_VIEW_REVIEW_vRunSystem() {
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SCSC, SCSC_OFF, P_DEFAULT_SETTING, D_UNKNOWN, s_apcScreenSnapshot,
                                        DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SCSC, M_VIEW, TRUE, FALSE, TRUE);
  vMatchMarkKey();
  (void)H_DATABASE_bUpdateEverythingU32(KEY_SVCR, TRUE, P_DEFAULT_SETTING, D_UNKNOWN, s_apcReviewView,
                                        DB_NEVER_TIMES_OUT);
  (void)U_VIEW_bRegisterLayer(T_VIEW_vDrawCaptureReviewView, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, 0, KEY_SVCR,
                              TRUE, nullptr, nullptr, nullptr);
  (void)U_MENU_bRegisterMainSelectorMenu(&s_apcScreenSnapshot, &T_STARTUP_PHRASES::PHRASE_Accessories,
                                         MENU_SCREEN_CAPTURE, KEY_SCSC, 2, s_apSnapshotChoices, s_au32SnapshotValues,
                                         M_BASIC);
  T_VIEW_REVIEW_vRegisterMenus();
}

void T_VIEW_REVIEW_vResetToDefaults() {
  vWriteS32(KEY_SCSC, SCSC_OFF);
  (void)H_DATABASE_bUpdateValueU32(KEY_SVCR, TRUE, P_NORMAL);
  vMatchMarkKey();
  T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
}

void T_VIEW_REVIEW_vOnSnapshotSetting(S32 s32Value) {
  vHoldKey(s32Value == SCSC_ON ? TRUE : FALSE, &R().bMarkKeyHeld, KEYMASK_MARK, FALSE, NOT_CURSOR_KEY,
           REGISTER_SCREEN_CAPTURE);
}

void T_VIEW_REVIEW_vOnCurrentView(LAYER_ID eView) {
  vHoldKey(eView == CAPTURE_REVIEW_VIEW_PRIORITY ? TRUE : FALSE, &R().bCursorKeyHeld, KEYMASK_CURSOR, TRUE, CURSOR_4,
           REGISTER_VIEW);
  if (R().eState == SR_VIEW_FULLIMAGE) T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
}

void T_VIEW_REVIEW_vOnCardSlot(S32 s32Slot, U32 u32Value) {
  T_VIEW_REVIEW& r = R();
  g_sViewReviewFlags.bInitialThumbNailSearch = TRUE;
  if (u32Value != 0) return;
  S32 s32InUse = -1;
  if (r.eState == SR_VIEW_RECORDING) s32InUse = g_sViewRecordStats.u8DeviceNumber;
  if (r.eState == SR_VIEW_PLAYBACK) s32InUse = r.s32PlaybackSlot;
  if (s32InUse >= 0 && s32InUse == s32Slot) T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
}

void T_VIEW_REVIEW_vOnRecordingOff() {
  // The news may be older than a recording started since (the review's own
  // writes of CSRE come back as notifications too): only the value now counts.
  BOOLEAN bRecording = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_CSRE, &bRecording) && bRecording) return;
  if (R().eState == SR_VIEW_RECORDING) T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
}

void T_VIEW_REVIEW_vHandleRequest(const MSG_REVIEW_REQUEST* pMsg) {
  T_VIEW_REVIEW& r = R();
  switch (pMsg->eRequest) {
    case REVIEW_REQUEST_SET_STATE:
      T_VIEW_REVIEW_vSetState(pMsg->eState);
      break;
    case REVIEW_REQUEST_TOGGLE_RECORDING:
      T_VIEW_PLAYBACK_vToggleRecording();
      break;
    case REVIEW_REQUEST_STOP_PLAYBACK:
      T_VIEW_PLAYBACK_vStopPlayback();
      break;
    case REVIEW_REQUEST_DELETE_CURRENT:
      vRequestDeletion(&r.bDeleteCurrent);
      break;
    case REVIEW_REQUEST_DELETE_ALL_IMAGES:
      vRequestDeletion(&r.bDeleteAllImages);
      break;
    case REVIEW_REQUEST_DELETE_ALL_RECORDINGS:
      vRequestDeletion(&r.bDeleteAllRecordings);
      break;
    case REVIEW_REQUEST_SCREEN_CAPTURE:
      T_VIEW_REVIEW_vCapture();
      break;
  }
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_VIEW_REVIEW_vSetState(SR_VIEW_STATE eNew) {
  T_VIEW_REVIEW& r = R();
  const SR_VIEW_STATE eOld = r.eState;
  if (eNew == eOld) return;
  if (eNew == SR_VIEW_RECORDING) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSRE, TRUE, P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_RECORD, P_NORMAL);
  } else if (eOld == SR_VIEW_RECORDING) {
    BOOLEAN bRecording = FALSE;
    if (H_DATABASE_bFetchBoolean(KEY_CSRE, &bRecording) && bRecording) {
      (void)H_DATABASE_bUpdateValueBoolean(KEY_CSRE, FALSE, P_NORMAL);
    }
  }
  if (eNew == SR_VIEW_PLAYBACK) {
    r.s32SavedSystemState = static_cast<S32>(H_KEY_tStored(KEY_CCST, STATE_NORMAL_RUN));
    vWriteS32(KEY_CCST, STATE_PLAYBACK);
    (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_FORWARD, P_NORMAL);
    U32 u32Start = 0;
    {
      T_MMC_LOAD_GUARD guard;
      if (r.pCurrent->eType == THUMBNAIL_RECORDING_TYPE) u32Start = r.pCurrent->recording->RecordingStartWaypoint.u32DateTime;
    }
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CRST, u32Start, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    vWriteS32(KEY_CVEW, CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY);
    T_VIEW_PLAYBACK_vSetSpeedListIndex(0);
  } else if (eOld == SR_VIEW_PLAYBACK) {
    vWriteS32(KEY_CCST, r.s32SavedSystemState);
    vWriteS32(KEY_CVEW, CAPTURE_REVIEW_VIEW_PRIORITY);
  }
  if (eNew == SR_VIEW_RECORDING || eNew == SR_VIEW_PLAYBACK) {
    T_VIEW_PLAYBACK_vClearStatistics();
  } else {
    (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_STOP, P_NORMAL);
  }
  // The picture's buffer goes back to the display as soon as it is not shown.
  if (eOld == SR_VIEW_FULLIMAGE) T_VIEW_REVIEW_vReleaseFileImage();
  r.eState = eNew;
  T_VIEW_vUpdateSnapshotMenu();
}

void T_VIEW_REVIEW_vFindLatest() {
  T_VIEW_REVIEW& r = R();
  const THUMBNAIL_TYPE eLatest = g_sViewReviewFlags.eLatestThumbNailType.exchange(THUMBNAIL_NONE);
  if (eLatest == THUMBNAIL_NONE) return;
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  const THUMBNAIL_TYPE e = T_MMC_eFindLatestThumbnail(acName, eLatest, &r.scroll.u32TopThumbNailPosition);
  if (e == THUMBNAIL_NONE) {
    g_sViewReviewFlags.bInitialThumbNailSearch = TRUE;
  } else {
    vFill(r.pCurrent, e, acName);
    vFillFollowing();
    r.ePreviousThumbNail = eTypeBefore(r.pCurrent);
    g_sViewReviewFlags.bInitialThumbNailSearch = FALSE;
  }
  T_VIEW_vUpdateSnapshotMenu();
}

BOOLEAN T_VIEW_REVIEW_bInitialSearch() {
  T_VIEW_REVIEW& r = R();
  if (!g_sViewReviewFlags.bInitialThumbNailSearch) return TRUE;
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  const THUMBNAIL_TYPE e = T_MMC_eFindFirstThumbNail(acName, &r.scroll.u32TopThumbNailPosition);
  vFill(r.pCurrent, e, acName);
  r.ePreviousThumbNail = THUMBNAIL_NONE;
  if (e == THUMBNAIL_NONE) {
    T_VIEW_REVIEW_vEmptySlot(r.pNext);
    T_VIEW_REVIEW_vEmptySlot(r.pNextNext);
  } else {
    g_sViewReviewFlags.bInitialThumbNailSearch = FALSE;
    vFillFollowing();
  }
  T_VIEW_vUpdateSnapshotMenu();
  return e != THUMBNAIL_NONE ? TRUE : FALSE;
}

void T_VIEW_REVIEW_vTakePendingDeletions() {
  T_VIEW_REVIEW& r = R();
  if (r.bDeleteAllImages || r.bDeleteAllRecordings) {
    for (THUMBNAIL_HEADER_TYPE* p : {r.pCurrent, r.pNext, r.pNextNext}) T_VIEW_REVIEW_vEmptySlot(p);
    if (r.bDeleteAllImages) vSendDelete(ALL_IMAGES);
    if (r.bDeleteAllRecordings) vSendDelete(ALL_RECORDINGS);
    r.bDeleteAllImages = FALSE;
    r.bDeleteAllRecordings = FALSE;
    T_VIEW_vUpdateSnapshotMenu();
  }
  if (r.bDeleteCurrent) {
    r.bDeleteCurrent = FALSE;
    if (eTypeOf(r.pCurrent) != THUMBNAIL_NONE) vDeleteCurrent();
    T_VIEW_vUpdateSnapshotMenu();
  }
}

BOOLEAN T_VIEW_REVIEW_bPreviousThumbnail() {
  T_VIEW_REVIEW& r = R();
  if (r.ePreviousThumbNail == THUMBNAIL_NONE) return FALSE;
  THUMBNAIL_HEADER_TYPE* pRecycled = r.pNextNext;
  r.pNextNext = r.pNext;
  r.pNext = r.pCurrent;
  r.pCurrent = pRecycled;
  r.scroll.u32BottomThumbNailPosition = r.scroll.u32MiddleThumbNailPosition;
  r.scroll.u32MiddleThumbNailPosition = r.scroll.u32TopThumbNailPosition;
  char acOld[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  vNameOf(r.pNext, acOld);
  vFill(r.pCurrent, T_MMC_eFindPreviousThumbNail(acOld, acName, &r.scroll.u32TopThumbNailPosition), acName);
  r.ePreviousThumbNail = eTypeBefore(r.pCurrent);
  T_VIEW_vUpdateSnapshotMenu();
  return TRUE;
}

BOOLEAN T_VIEW_REVIEW_bWrapToLast() {
  T_VIEW_REVIEW& r = R();
  if (eTypeOf(r.pCurrent) == THUMBNAIL_NONE || r.scroll.u32TopThumbNailPosition != 1) return FALSE;
  T_VIEW_REVIEW_vEmptySlot(r.pNext);
  T_VIEW_REVIEW_vEmptySlot(r.pNextNext);
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  vFill(r.pCurrent, T_MMC_eFindLastThumbNail(acName, &r.scroll.u32TopThumbNailPosition), acName);
  r.ePreviousThumbNail = eTypeBefore(r.pCurrent);
  T_VIEW_vUpdateSnapshotMenu();
  return TRUE;
}

BOOLEAN T_VIEW_REVIEW_bNextThumbnail() {
  T_VIEW_REVIEW& r = R();
  if (eTypeOf(r.pNext) == THUMBNAIL_NONE) return FALSE;
  r.ePreviousThumbNail = eTypeOf(r.pCurrent);
  vStepForward(r);
  T_VIEW_vUpdateSnapshotMenu();
  return TRUE;
}

BOOLEAN T_VIEW_REVIEW_bWrapToStart() {
  T_VIEW_REVIEW& r = R();
  // An empty list has no end to wrap from.
  if (eTypeOf(r.pCurrent) == THUMBNAIL_NONE || r.scroll.u32TopThumbNailPosition != T_MMC_u32ThumbNailsInList()) {
    return FALSE;
  }
  g_sViewReviewFlags.bInitialThumbNailSearch = TRUE;
  for (THUMBNAIL_HEADER_TYPE* p : {r.pCurrent, r.pNext, r.pNextNext}) T_VIEW_REVIEW_vEmptySlot(p);
  return TRUE;
}

BOOLEAN T_VIEW_REVIEW_bOpenCurrent() {
  switch (eTypeOf(R().pCurrent)) {
    case THUMBNAIL_IMAGE_TYPE:
      return bOpenImage();
    case THUMBNAIL_RECORDING_TYPE:
      return bOpenRecording();
    default:
      return FALSE;
  }
}

BOOLEAN T_VIEW_REVIEW_bStepImage(BOOLEAN bNext) {
  T_VIEW_REVIEW& r = R();
  if (r.ePreviousThumbNailImage == THUMBNAIL_NONE && r.eNextThumbNailImage == THUMBNAIL_NONE) return FALSE;
  char acCurrent[T_MMC_THUMBNAIL_NAME_SIZE];
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Position = 0;
  vNameOf(r.pCurrent, acCurrent);
  THUMBNAIL_TYPE e = bNext ? T_MMC_eFindNextThumbNailImage(acCurrent, acName, &u32Position)
                           : T_MMC_eFindPreviousThumbNailImage(acCurrent, acName, &u32Position);
  if (e == THUMBNAIL_NONE) {
    e = bNext ? T_MMC_eFindFirstThumbNailImage(acName, &u32Position) : T_MMC_eFindLastThumbNailImage(acName, &u32Position);
  }
  if (e != THUMBNAIL_NONE) {
    {
      T_MMC_LOAD_GUARD guard;
      r.pCurrent->eType = e;
      snprintf(r.pCurrent->sName, sizeof r.pCurrent->sName, "%s", acName);
    }
    r.scroll.u32TopThumbNailPosition = u32Position;
    vLoadImageThumbnails();
    (void)bLoadFullViewImage();
  }
  return TRUE;
}

void T_VIEW_REVIEW_vCloseImage() { T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS); }

void T_VIEW_REVIEW_vReleaseFileImage() {
  T_VIEW_REVIEW& r = R();
  // Under the loads' lock and with any pending request made stale, the card
  // task can no longer draw into the buffer once it is idle again.
  T_MMC_LOAD_GUARD guard;
  if (r.pFileImage == nullptr) return;
  (void)__atomic_add_fetch(&g_u32ViewLatestRequestID, 1, __ATOMIC_ACQ_REL);
  H_DISPLAY_vFreeDisplayBuffer(r.pFileImage->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(r.pFileImage);
  r.pFileImage = nullptr;
}

void T_VIEW_REVIEW_vTestReset() { T_VIEW_REVIEW_vInit(); }
