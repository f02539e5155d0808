// Card task (task 28, mailbox 29, key TMMC).
//
// Design: one thread waits on its mailbox semaphore (42) and the card-check
// semaphore (73), which the SD watcher signals after a card came or went and
// the task's one-shot start timer signals 2 ms after start, so a card present
// at power-up is mounted at once. A card check walks both slots in order:
// a slot whose card has gone is emptied, published FALSE and unmounted 1 s
// later; an empty slot whose card mounts is sorted (writable, read-only,
// chart card), handed to map provisioning, offered for navigation import and
// published TRUE. Messages are handled one at a time, each released when done
// (so a sender waiting on its acknowledgement knows the work ended); the
// snapshot sender learns it from semaphore 135 instead. After
// CMD_ID_SHUTDOWN the task keeps draining its mailbox but checks no cards.
//
// The card flags are shared with writers in other threads (the device choice
// runs in the caller's thread) and change only under s_flagLock.
#include "platform/t_mmc.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "navdb/t_nav_data_exchange.h"
#include "platform/host/h_sdcard.h"
#include "platform/t_mmc_message.h"
#include "platform/t_mmc_picture.h"
#include "platform/t_mmc_profile.h"
#include "platform/t_mmc_snapshot.h"
#include "platform/t_mmc_update.h"
#include "platform/u_movinand.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "ui/u_keyboard.h"

namespace {

constexpr FOURCHARID s_afcidPresent[T_MMC_NUM_SLOTS] = {KEY_CSD0, KEY_CSD1};
constexpr FOURCHARID s_afcidChart[T_MMC_NUM_SLOTS] = {KEY_CCHA, KEY_CCH1};
constexpr TICKS START_TIMER_MILLIS = 2;
constexpr U32 CARD_PAUSE_MILLIS = 1000;
constexpr const char* CHART_FOLDER = "VUVEDADI";
constexpr const char* NAV_FOLDER = "TOLVEX";
constexpr mode_t FOLDER_MODE = 0777;

std::mutex s_flagLock;
CARD_FLAGS s_sCardFlags[T_MMC_NUM_SLOTS];

TIMER_INFO* s_pStartTimer = nullptr;
BOOLEAN s_bShutdown = FALSE;
std::atomic<BOOLEAN> s_bSDcardInitCheck{TRUE};
S32 s_eSystemState = 0;
std::atomic<void (*)(U32)> s_pfSleep{nullptr};
std::atomic<U32> s_u32ChecksBegun{0};

bool bSlot(S32 s) { return s >= 0 && s < static_cast<S32>(T_MMC_NUM_SLOTS); }

void vPause(U32 u32Millis) {
  void (*pf)(U32) = s_pfSleep.load();
  if (pf != nullptr) pf(u32Millis);
  else L_CLOCK_Sleep(u32Millis);
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// A picture request's semaphore only tells its sender that the picture is
// drawn; the sender keeps no hold of the message, so it is freed here.
void vReleaseLoadRequest(GENERIC_MESSAGE* pMsg) {
  const SEMA sema = __atomic_exchange_n(&pMsg->msghdr.sema, 0, __ATOMIC_ACQ_REL);
  if (sema != 0) (void)L_SEMA_Signal(sema);
  H_MEMORY_vFree(pMsg);
}

void vNoCardFlags(CARD_FLAGS* pf) {
  pf->bWriteEnabled = 0;
  pf->bQuestionAsked = 0;
  pf->bCardPresent = 0;
  pf->bHardwareWP = 1;
  pf->bVuvedadisWP = 1;
}

void vPublishPresent(U32 u32Slot, BOOLEAN bPresent) {
  (void)H_DATABASE_bUpdateValueBoolean(s_afcidPresent[u32Slot], bPresent, P_NORMAL);
}

void vClearChartPointer(U32 u32Slot) {
  (void)H_DATABASE_bUpdateValueVoidPointer(s_afcidChart[u32Slot], nullptr, P_NORMAL);
}

// "<mount>/<name>" of a slot, in the caller's buffer; FALSE when it does not fit.
bool bCardPath(U32 u32Slot, const char* pcName, char* pcOut, size_t nOut) {
  char* pcMount = U_FILE_psCreateDeviceName("mmc", u32Slot);
  if (pcMount == nullptr) return false;
  const int n = snprintf(pcOut, nOut, "%s%s", pcMount, pcName);
  H_MEMORY_vFree(pcMount);
  return n >= 0 && static_cast<size_t>(n) < nOut;
}

bool bIsFolder(const char* pcPath) { return FS_GetFileAttributes(pcPath) == FS_ATTR_DIRECTORY; }

bool bStatSlot(S32 s32Slot, struct statvfs* pStat) {
  if (!bSlot(s32Slot)) return false;
  char acMount[U_FILE_NAME_SIZE];
  return bCardPath(static_cast<U32>(s32Slot), "", acMount, sizeof acMount) &&
         H_SDCARD_nStatvfs(static_cast<U32>(s32Slot), acMount, pStat) == 0;
}

// Free blocks needed for the sizes: 1 plus each rounded up to whole blocks.
U64 u64BlocksFor(const U32* pu32Sizes, U64 u64BlockSize) {
  U64 u64 = 1;
  for (const U32* p = pu32Sizes; *p != 0; ++p) u64 += (*p + u64BlockSize - 1) / u64BlockSize;
  return u64;
}

bool bHasRoom(S32 s32Slot, const U32* pu32Sizes) {
  struct statvfs st {};
  if (!bStatSlot(s32Slot, &st) || st.f_frsize == 0) return false;
  return static_cast<U64>(st.f_bavail) >= u64BlocksFor(pu32Sizes, st.f_frsize);
}

// Navigation exchange files (*.CT, *.CWR) in the card's TOLVEX folder.
bool bHasNavigationFiles(U32 u32Slot) {
  char acFolder[U_FILE_NAME_SIZE];
  if (!bCardPath(u32Slot, NAV_FOLDER, acFolder, sizeof acFolder)) return false;
  TOLVEX_DIR* pDir = FS_OpenDir(acFolder);
  if (pDir == nullptr) return false;
  bool bFound = false;
  char acName[FS_NAME_SIZE];
  while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
    U8 u8Attr = 0;
    FS_DirEnt2Attr(pEnt, &u8Attr);
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    if (u8Attr != FS_ATTR_DIRECTORY && (U_FILE_bCheckExtension(acName, "CT") || U_FILE_bCheckExtension(acName, "CWR"))) {
      bFound = true;
      break;
    }
  }
  FS_CloseDir(pDir);
  return bFound;
}

// A slot whose card has gone: emptied at once, unmounted after a pause.
void vCardGone(U32 u32Slot) {
  {
    std::lock_guard<std::mutex> g(s_flagLock);
    vNoCardFlags(&s_sCardFlags[u32Slot]);
  }
  vPublishPresent(u32Slot, FALSE);
  vClearChartPointer(u32Slot);
  T_MMC_vInvalidateThumbNailList();
  vPause(CARD_PAUSE_MILLIS);
  DD_SD_vUmount(u32Slot);
}

// Sorts a freshly mounted card.
void vSortCard(U32 u32Slot) {
  const bool bWritable = DD_SD_bIsHardwareWriteEnabled(u32Slot) != FALSE;
  char acChart[U_FILE_NAME_SIZE];
  const bool bChart = bWritable && bCardPath(u32Slot, CHART_FOLDER, acChart, sizeof acChart) && bIsFolder(acChart);
  std::lock_guard<std::mutex> g(s_flagLock);
  CARD_FLAGS& f = s_sCardFlags[u32Slot];
  f.bCardPresent = 1;
  if (bWritable) {
    f.bHardwareWP = 0;
    f.bVuvedadisWP = bChart ? 1 : 0;
    f.bCardVuvedadis = bChart ? 1 : 0;
    f.bWriteEnabled = (f.bHardwareWP || f.bVuvedadisWP) ? 0 : 1;
  } else {
    f.bHardwareWP = 1;
    f.bWriteEnabled = 0;
  }
}

void vNewCardSteps(U32 u32Slot) {
  U32 u32State = 0;
  BOOLEAN bValid = FALSE;
  const bool bState = H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) && bValid;
  if (bState && u32State != STATE_UPDATING_CODE) s_eSystemState = static_cast<S32>(u32State);
  const bool bChart = T_MMC_sCardFlags(static_cast<S32>(u32Slot)).bCardVuvedadis != 0;
  if (bState && u32State != STATE_BURN_IN && u32State != STATE_DIAGNOSTIC && u32State != STATE_INLINE_TEST &&
      !bChart) {
    T_MMC_vExchangeProfile(u32Slot);
  }
  T_MMC_vUpdateFlash(u32Slot);
  (void)U_MOVINAND_bUpdateMoviNAND(static_cast<int>(u32Slot));
  // A card present at start brings no import offer.
  if (!s_bSDcardInitCheck && bHasNavigationFiles(u32Slot)) {
    vPause(CARD_PAUSE_MILLIS);
    U32 u32Navigating = 0;
    BOOLEAN bNav = FALSE;
    if (!H_DATABASE_bFetchU32(KEY_INIP, &u32Navigating, &bNav) || !bNav || u32Navigating != 0) {
      T_MMC_vShowImportMessage();
      vRedraw();
    } else {
      T_NAV_DATA_vImportFromMMC(static_cast<int>(u32Slot));
    }
  }
  vPublishPresent(u32Slot, TRUE);
  T_MMC_vInvalidateThumbNailList();
}

void vCheckSlot(U32 u32Slot) {
  bool bPresent;
  {
    std::lock_guard<std::mutex> g(s_flagLock);
    bPresent = s_sCardFlags[u32Slot].bCardPresent != 0;
    if (!bPresent) vNoCardFlags(&s_sCardFlags[u32Slot]);
  }
  if (bPresent) {
    if (!DD_SD_bIsCardPresent(u32Slot)) vCardGone(u32Slot);
    return;
  }
  if (!DD_SD_bInitCard(u32Slot)) return;
  vSortCard(u32Slot);
  vNewCardSteps(u32Slot);
}

void vStopCards() {
  if (s_pStartTimer != nullptr) {
    (void)L_TIMER_Stop(s_pStartTimer);
    (void)L_TIMER_Release(s_pStartTimer);
    s_pStartTimer = nullptr;
  }
  (void)L_SEMA_SetPending(SEMA_TIMER_MMC);
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) DD_SD_vUmount(u);
  s_bShutdown = TRUE;
}

void vKeyChange(const MSG_KEY_CHANGE* pMsg) {
  if ((pMsg->key & KEYMASK_EXIT) == 0 || pMsg->state != KEY_DOWN) return;
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  (void)U_KEYBOARD_bUnregisterKeys(M_MMC, KEYMASK_EXIT);
  T_MMC_vRemoveMessage();
  vRedraw();
}

void vDeleteImage(const MSG_DELETE_IMAGE* pMsg) {
  // The name comes from another task: take at most the field, terminated.
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  const size_t n = strnlen(pMsg->FileName, sizeof pMsg->FileName);
  if (n >= sizeof acName) return;
  memcpy(acName, pMsg->FileName, n);
  acName[n] = '\0';
  T_MMC_vDeleteCapture(acName);
}

void vLoad(MSG_LOAD_THUMBNAIL* pMsg, bool bRecording) {
  if (bRecording) T_MMC_vLoadRecording(pMsg->pFilename, pMsg->pThumbnailDestination);
  else T_MMC_vLoadThumbnail(pMsg->pFilename, pMsg->pThumbnailDestination);
  if (pMsg->pFilename != nullptr) H_MEMORY_vFree(pMsg->pFilename);
  pMsg->pFilename = nullptr;
}

}  // namespace

void T_MMC_vInit() {
  s_bShutdown = FALSE;
  s_bSDcardInitCheck = TRUE;
  s_eSystemState = 0;
  T_MMC_vResetMessage();
  T_MMC_vFreeThumbNailList();
  if (H_DATABASE_bUpdateEverythingU32(KEY_TMMC, M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_mmc", __LINE__, "Somebody else registered the MMC Task Maibox");
    U_RESET_vReset();
  }
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) {
    vPublishPresent(u, FALSE);
    vClearChartPointer(u);
  }
  s_pStartTimer = L_TIMER_Allocate();
  if (s_pStartTimer != nullptr) (void)L_TIMER_Start(s_pStartTimer, START_TIMER_MILLIS, 0, SEMA_TIMER_MMC);
  {
    std::lock_guard<std::mutex> g(s_flagLock);
    for (CARD_FLAGS& f : s_sCardFlags) {
      f = CARD_FLAGS{};
      vNoCardFlags(&f);
    }
  }
  (void)H_DATABASE_bUpdateValueU32(KEY_CTCU, 0, P_NORMAL);
  (void)T_MMC_bCheckPngArena();
}

void T_MMC_vHandleTimer() {
  s_u32ChecksBegun.fetch_add(1);
  if (s_bShutdown) return;
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) vCheckSlot(u);
  s_bSDcardInitCheck = FALSE;
}

void T_MMC_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  if (pMsg == nullptr) return;
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      T_MMC_vShutdownCards();
      break;
    case CMD_ID_KEY_CHANGE:
      vKeyChange(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
      break;
    case CMD_ID_EXPORT_NAV_DATA:
      T_NAV_DATA_vExportAllTracksWaypointsRoutes();
      break;
    case CMD_ID_EXPORT_SELECTED_NAV_DATA:
      T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
      break;
    case CMD_ID_SCREEN_DUMP:
      T_MMC_vScreenDump(reinterpret_cast<MSG_GET_SCREEN_DUMP*>(pMsg)->pBitmap);
      break;
    case CMD_ID_LOAD_BMP: {
      // Answered before the redraw, so the requester finds the picture drawn.
      auto* pLoad = reinterpret_cast<MSG_LOAD_BITMAP*>(pMsg);
      T_MMC_vReadBMP16(pLoad->pFileName, pLoad->pBitmap, pLoad->u32RequestID, pLoad->pu32LatestRequestID);
      pLoad->pFileName = nullptr;
      vReleaseLoadRequest(pMsg);
      vRedraw();
      return;
    }
    case CMD_ID_DELETE_IMAGE:
      vDeleteImage(reinterpret_cast<const MSG_DELETE_IMAGE*>(pMsg));
      break;
    case CMD_ID_LOAD_THUMBNAIL:
      vLoad(reinterpret_cast<MSG_LOAD_THUMBNAIL*>(pMsg), false);
      break;
    case CMD_ID_LOAD_RECORDING:
      vLoad(reinterpret_cast<MSG_LOAD_THUMBNAIL*>(pMsg), true);
      break;
    case CMD_ID_LOAD_XMWEATHER_IMAGE: {
      L_MUTEX_GUARD guard(RES_XMWEATHER_POS_IMAGE);
      BITMAP** ppBitmap = reinterpret_cast<MSG_LOAD_XMWEATHER_IMAGE*>(pMsg)->ppBitmap;
      if (ppBitmap != nullptr && *ppBitmap != nullptr) {
        T_MMC_vReadWeatherBMP(*ppBitmap);
        vRedraw();
      }
      break;
    }
    case CMD_ID_LOAD_FENWATER_IMAGE: {
      L_MUTEX_GUARD guard(RES_CHART_IMAGES);
      T_MMC_vReadFenwaterBMP(reinterpret_cast<MSG_LOAD_FENWATER_IMAGE*>(pMsg)->pBitmap);
      vRedraw();
      break;
    }
    case CMD_ID_PIVORA_SCREENSHOT: {
      auto* pShot = reinterpret_cast<MSG_PIVORA_SCREENSHOT*>(pMsg);
      T_MMC_vSavePivoraScreenshot(pShot->pData, pShot->u32Length);
      pShot->pData = nullptr;
      break;
    }
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_MMC_vMain() {
  if (L_MBOX_GetSema(M_MMC) == 0) (void)L_MBOX_DefineSema(M_MMC, SEMA_MBOX_MMC);
  T_MMC_vInit();
  static constexpr SEMA s_aWaitList[] = {SEMA_MBOX_MMC, SEMA_TIMER_MMC, 0};
  for (;;) {
    const SEMA sFired = L_SEMA_WaitMultiple(s_aWaitList);
    if (sFired < 0) L_TASK_vExitIfTerminated();
    if (sFired == SEMA_TIMER_MMC) T_MMC_vHandleTimer();
    if (sFired != SEMA_MBOX_MMC) continue;
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MMC))) T_MMC_vHandleMessage(pMsg);
  }
}

char* T_MMC_pcDeviceMakeDirectory(const char* const* ppcFolders, const U32* pu32Sizes) {
  if (ppcFolders == nullptr || ppcFolders[0] == nullptr) return nullptr;
  T_MMC_vSetStatus(SUCCESS);
  std::lock_guard<std::mutex> g(s_flagLock);
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) {
    CARD_FLAGS& f = s_sCardFlags[u];
    const bool bChartOffer = f.bCardVuvedadis && !f.bHardwareWP && !f.bQuestionAsked;
    bool bCandidate = f.bCardPresent && (f.bWriteEnabled || bChartOffer);
    if (bCandidate && pu32Sizes != nullptr && !bHasRoom(static_cast<S32>(u), pu32Sizes)) bCandidate = false;
    f.bWriteCandidate = bCandidate ? 1 : 0;
  }
  char acPath[U_FILE_NAME_SIZE];
  // A listed folder that exists on a writable card, slot 0 first.
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) {
    const CARD_FLAGS& f = s_sCardFlags[u];
    if (!f.bWriteCandidate || f.bCardVuvedadis) continue;
    for (const char* const* pp = ppcFolders; *pp != nullptr; ++pp) {
      if (bCardPath(u, *pp, acPath, sizeof acPath) && bIsFolder(acPath)) return U_FILE_psComposeFileName(acPath, "");
    }
  }
  // Else the first folder, made on the first writable card.
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) {
    const CARD_FLAGS& f = s_sCardFlags[u];
    if (!f.bWriteCandidate || f.bCardVuvedadis) continue;
    if (bCardPath(u, ppcFolders[0], acPath, sizeof acPath) && mkdir(acPath, FOLDER_MODE) == 0) {
      return U_FILE_psComposeFileName(acPath, "");
    }
    break;
  }
  // Else a chart card is refused, once per insertion.
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) {
    CARD_FLAGS& f = s_sCardFlags[u];
    if (!f.bWriteCandidate || !f.bCardVuvedadis) continue;
    f.bQuestionAsked = 1;
    f.bVuvedadisWP = 1;
    f.bWriteEnabled = 0;
    f.bWriteCandidate = 0;
    (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    T_MMC_vShowMessageWith(VUVEDADIS_WRITE_DISABLE, nullptr);
    vRedraw();
    return nullptr;
  }
  return nullptr;
}

BOOLEAN T_MMC_bIsCardWriteable(S32 s32Slot) { return T_MMC_sCardFlags(s32Slot).bWriteEnabled ? TRUE : FALSE; }

BOOLEAN T_MMC_bIsCardPresent(S32 s32Slot) { return T_MMC_sCardFlags(s32Slot).bCardPresent ? TRUE : FALSE; }

CARD_PRESENT T_MMC_eReadMMCCardType(S32 s32Slot) {
  return bSlot(s32Slot) ? DD_SD_eReadCardType(static_cast<FS_U32>(s32Slot)) : NO_CARD_PRESENT;
}

int T_MMC_vFindMMCSlot(int nDeviceIndex) { return nDeviceIndex; }

U32 T_MMC_u32BlocksToKB(U64 u64Blocks, U64 u64BlockSize) {
  const U64 u64KB = u64BlockSize % 1024 == 0 ? u64Blocks * (u64BlockSize / 1024) : u64Blocks * u64BlockSize / 1024;
  return u64KB > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<U32>(u64KB);
}

BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(S32 s32Slot, VOL_INFO* pInfo) {
  if (pInfo == nullptr) return FALSE;
  *pInfo = VOL_INFO{};
  struct statvfs st {};
  if (!bStatSlot(s32Slot, &st) || st.f_frsize == 0) return FALSE;
  pInfo->u32BytesPerBlock = st.f_frsize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<U32>(st.f_frsize);
  pInfo->u32TotalKB = T_MMC_u32BlocksToKB(st.f_blocks, st.f_frsize);
  pInfo->u32FreeKB = T_MMC_u32BlocksToKB(st.f_bavail, st.f_frsize);
  return TRUE;
}

BOOLEAN T_MMC_bDeviceSpaceCheck(S32 s32Slot, const U32* pu32Sizes) {
  if (pu32Sizes == nullptr) return FALSE;
  return bHasRoom(s32Slot, pu32Sizes) ? TRUE : FALSE;
}

S32 T_MMC_s32SlotOfPath(const char* pcPath) {
  if (pcPath == nullptr) return -1;
  for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) {
    char acMount[U_FILE_NAME_SIZE];
    if (bCardPath(u, "", acMount, sizeof acMount) && strncmp(pcPath, acMount, strlen(acMount)) == 0) {
      return static_cast<S32>(u);
    }
  }
  return -1;
}

CARD_FLAGS T_MMC_sCardFlags(S32 s32Slot) {
  if (!bSlot(s32Slot)) return CARD_FLAGS{};
  std::lock_guard<std::mutex> g(s_flagLock);
  return s_sCardFlags[s32Slot];
}

BOOLEAN T_MMC_bCardsChecked() { return s_bSDcardInitCheck.load() ? FALSE : TRUE; }

U32 T_MMC_u32CardChecksBegun() { return s_u32ChecksBegun.load(); }

void T_MMC_vSetSleep(void (*pfSleep)(U32 u32Millis)) { s_pfSleep.store(pfSleep); }

void T_MMC_vSleep(U32 u32Millis) { vPause(u32Millis); }

void T_MMC_vShutdownCards() { vStopCards(); }

S32 T_MMC_s32SavedSystemState() { return s_eSystemState; }

void T_MMC_vDropMessage(GENERIC_MESSAGE* pMsg) {
  if (pMsg == nullptr) return;
  // Pool blocks that the message hands over to the card task.
  switch (pMsg->Cmd) {
    case CMD_ID_LOAD_BMP: {
      auto* p = reinterpret_cast<MSG_LOAD_BITMAP*>(pMsg);
      if (p->pFileName != nullptr) H_MEMORY_vFree(p->pFileName);
      p->pFileName = nullptr;
      vReleaseLoadRequest(pMsg);
      return;
    }
    case CMD_ID_LOAD_THUMBNAIL:
    case CMD_ID_LOAD_RECORDING: {
      auto* p = reinterpret_cast<MSG_LOAD_THUMBNAIL*>(pMsg);
      if (p->pFilename != nullptr) H_MEMORY_vFree(p->pFilename);
      p->pFilename = nullptr;
      break;
    }
    case CMD_ID_PIVORA_SCREENSHOT: {
      auto* p = reinterpret_cast<MSG_PIVORA_SCREENSHOT*>(pMsg);
      if (p->pData != nullptr) H_MEMORY_vFree(p->pData);
      p->pData = nullptr;
      break;
    }
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}
