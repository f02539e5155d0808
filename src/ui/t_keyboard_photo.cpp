// The store demonstration's photos: a full-screen bitmap on a display buffer,
// filled by the card task's picture loader (CMD_ID_LOAD_BMP, acknowledged on
// semaphore 108). The keyboard task waits for the answer a bounded time and
// without mutex 40, so the view task keeps drawing meanwhile. A load it gave
// up on stays with the card task, which may still be drawing into the bitmap:
// the message and bitmap are kept until the card task has let go of the
// message (its acknowledgement word cleared), which semaphore 108 announces
// to the task's wait. Runs in the keyboard task only.
#include <atomic>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "platform/h_display.h"
#include "platform/t_mmc.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/t_keyboard_pos.h"

namespace {

constexpr SEMA PHOTO_SEMA = SEMA_SERIAL_KEYBOARD_DISABLE;
constexpr PRIORITY PHOTO_PRIORITY = 3;
constexpr U32 PHOTO_BACKGROUND = 34;
constexpr const char* PHOTO_EXTENSION = ".PNG";
constexpr U32 DEFAULT_WAIT_MS = 5000;

std::atomic<U32> s_u32WaitMillis{DEFAULT_WAIT_MS};
// The card task reads the latest request number to skip a load given up on
// before it began.
U32 s_u32LatestRequest = 0;
U32 s_u32Requests = 0;
// A load given up on, its bitmap, and whether that bitmap is to be freed
// once the card task lets go.
std::atomic<MSG_LOAD_BITMAP*> s_pPending{nullptr};
BITMAP* s_pLent = nullptr;
BOOLEAN s_bFreeLent = FALSE;

void vFreeBitmap(BITMAP* p) {
  if (p == nullptr) return;
  H_DISPLAY_vFreeDisplayBuffer(p->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(p);
}

bool bReleased(const MSG_LOAD_BITMAP* pMsg) {
  return __atomic_load_n(&pMsg->header.msghdr.sema, __ATOMIC_ACQUIRE) == 0;
}

void vCollect() {
  MSG_LOAD_BITMAP* pMsg = s_pPending.load();
  if (pMsg == nullptr || !bReleased(pMsg)) return;
  H_MEMORY_vFree(pMsg);
  s_pPending = nullptr;
  if (s_bFreeLent) vFreeBitmap(s_pLent);
  s_pLent = nullptr;
  s_bFreeLent = FALSE;
}

// The photo's own bitmap on a display buffer, made when there is none.
BITMAP* pPhotoBitmap() {
  if (g_sPOS.pPhotoImage != nullptr) return g_sPOS.pPhotoImage;
  U32* pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
  if (pu32Buffer == nullptr) return nullptr;
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmapHeader();
  if (p == nullptr) {
    H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
    return nullptr;
  }
  p->pBuffer = pu32Buffer;
  g_sPOS.pPhotoImage = p;
  return p;
}

// The loader's file name: the path cut at the first "." of its file name,
// with the picture extension; a pool string the card task frees.
char* pcLoaderName(const char* pcPath) {
  const char* pcFile = strrchr(pcPath, '/');
  pcFile = pcFile != nullptr ? pcFile + 1 : pcPath;
  const char* pcDot = strchr(pcFile, '.');
  const size_t n = pcDot != nullptr ? static_cast<size_t>(pcDot - pcPath) : strlen(pcPath);
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n + strlen(PHOTO_EXTENSION) + 1)));
  if (pc == nullptr) return nullptr;
  memcpy(pc, pcPath, n);
  strcpy(pc + n, PHOTO_EXTENSION);
  return pc;
}

// Waits on the semaphore with mutex 40 let go wholly, then takes it back as
// deep as it was held.
ERC ercWaitUnlocked(TICKS tMillis) {
  U32 u32Depth = 0;
  if (L_MUTEX_GetOwnerTaskID(RES_POS_TUTORIAL) == L_TASK_GetID(0)) {
    ERC erc;
    do {
      erc = L_MUTEX_Unlock(RES_POS_TUTORIAL);
      ++u32Depth;
    } while (erc == -lsMUTEX_NESTED);
  }
  const ERC erc = L_SEMA_WaitTicks(PHOTO_SEMA, tMillis);
  for (U32 u = 0; u < u32Depth; ++u) (void)L_MUTEX_LockWait(RES_POS_TUTORIAL);
  return erc;
}

}  // namespace

BOOLEAN T_KEYBOARD_bLoadPhoto(const char* pcPath) {
  vCollect();
  if (s_pPending.load() != nullptr) {
    log_me("store demonstration: photo %s not loaded, the card task has not finished the last one", pcPath);
    return FALSE;
  }
  U32 u32Mbox = 0;
  if (!H_DATABASE_bFetchU32(KEY_TMMC, &u32Mbox)) return FALSE;
  g_sPOS.bShowImage = FALSE;
  BITMAP* pBitmap = pPhotoBitmap();
  if (pBitmap == nullptr) return FALSE;
  G_BMP_vSet(pBitmap, COLOR_colEntry(PHOTO_BACKGROUND));
  char* pcName = pcLoaderName(pcPath);
  auto* pMsg = static_cast<MSG_LOAD_BITMAP*>(H_MEMORY_pvMalloc(sizeof(MSG_LOAD_BITMAP)));
  if (pcName == nullptr || pMsg == nullptr) {
    if (pcName != nullptr) H_MEMORY_vFree(pcName);
    if (pMsg != nullptr) H_MEMORY_vFree(pMsg);
    return FALSE;
  }
  const U32 u32Request = ++s_u32Requests;
  __atomic_store_n(&s_u32LatestRequest, u32Request, __ATOMIC_RELEASE);
  *pMsg = MSG_LOAD_BITMAP{};
  pMsg->header.Cmd = CMD_ID_LOAD_BMP;
  pMsg->pBitmap = pBitmap;
  pMsg->pFileName = pcName;
  pMsg->u32RequestID = u32Request;
  pMsg->pu32LatestRequestID = &s_u32LatestRequest;
  // Only this load's answer may end the wait.
  (void)L_SEMA_SetPending(PHOTO_SEMA);
  if (L_MBOX_Send(static_cast<MBOX>(u32Mbox), pMsg, PHOTO_PRIORITY, PHOTO_SEMA) != lsSUCCESS) {
    H_MEMORY_vFree(pcName);
    H_MEMORY_vFree(pMsg);
    return FALSE;
  }
  (void)ercWaitUnlocked(s_u32WaitMillis.load());
  if (bReleased(pMsg)) {
    H_MEMORY_vFree(pMsg);
    return TRUE;
  }
  // Given up: a load not begun yet is skipped; one under way keeps its bitmap.
  __atomic_store_n(&s_u32LatestRequest, ++s_u32Requests, __ATOMIC_RELEASE);
  s_pPending = pMsg;
  s_pLent = pBitmap;
  log_me("store demonstration: photo %s not shown, no answer from the card task", pcPath);
  return FALSE;
}

void T_KEYBOARD_vFreePhoto() {
  g_sPOS.bShowImage = FALSE;
  BITMAP* p = g_sPOS.pPhotoImage;
  g_sPOS.pPhotoImage = nullptr;
  if (p == nullptr) return;
  if (s_pPending.load() != nullptr && p == s_pLent) {
    s_bFreeLent = TRUE;
  } else {
    vFreeBitmap(p);
  }
  vCollect();
}

BOOLEAN T_KEYBOARD_bPhotoLoadPending() { return s_pPending.load() != nullptr ? TRUE : FALSE; }

void T_KEYBOARD_vPOSPhotoSignal() { vCollect(); }

void T_KEYBOARD_vSetPhotoWait(U32 u32Millis) { s_u32WaitMillis = u32Millis; }

// Test support: no photo load under way; the blocks went with the pools.
void T_KEYBOARD_vTestResetPhoto() {
  s_u32WaitMillis = DEFAULT_WAIT_MS;
  s_u32LatestRequest = 0;
  s_u32Requests = 0;
  s_pPending = nullptr;
  s_pLent = nullptr;
  s_bFreeLent = FALSE;
}
