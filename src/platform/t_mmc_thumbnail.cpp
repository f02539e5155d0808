// Capture list: a doubly linked list of pool nodes, one per .DAT file of the
// folders IMAGES, SNAPSHOT and RECORD of both cards, newest first, undated
// entries last in file-name order. One lock guards the list, its count and
// the preview buffer; the valid flag is atomic so the card task can mark the
// list stale without waiting for a reader. Loads into another task's slot
// are written under the loads' lock. Lock order: list, then loads, then the
// card flags, then the message layer.
//
// Thumbnail file S00001.DAT (48,032 bytes, big-endian):
//   0  Version 0 | 1 WaypointValid | 2 Priority 0 | 3 pad 0
//   4  waypoint: status 0, icon 0, depth (u16, hundredths), date and time
//      (u32), x, y (s32), name "S00001.PNG" zero-filled to 12 bytes
//   32 200 x 120 RGB565 pixels, bottom row first
// Recording summary R00001.DAT: 64 bytes, its waypoint at offset 16.
#include "platform/t_mmc_thumbnail.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "navdb/t_nav_twr.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/t_startup_phrases.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "ui/t_view_capture.h"
#include "generated/phrases/g_phrases_t_mmc_thumbnail_phrases.h"

namespace {

using namespace T_MMC_THUMBNAIL_PHRASES;

constexpr const char* ALL_IMAGES = "all images";
constexpr const char* ALL_RECORDINGS = "all recordings";
constexpr const char* s_apcFolders[] = {"IMAGES", "SNAPSHOT", "RECORD"};
constexpr size_t SUMMARY_WAYPOINT_OFFSET = 16;
constexpr size_t PIXEL_CHUNK = 4096;

struct THUMBNAIL_DATE_TIME_TYPE {
  BOOLEAN bDateTimeValid;
  U32 u32DateTime;
};

// A node stays in the small block pool: its folder path is one of the six
// of the folder table below, which lives as long as the list.
struct ThumbNail_File_Node {
  ThumbNail_File_Node* next;
  ThumbNail_File_Node* prev;
  THUMBNAIL_DATE_TIME_TYPE eCapture;
  THUMBNAIL_TYPE eType;
  POINT pt;
  char cFileName[T_MMC_THUMBNAIL_FILE_SIZE];
  const char* cFilePath;  // the folder with its final "/"
  U32 u32PositionInList;
};
static_assert(sizeof(ThumbNail_File_Node) <= 96);
constexpr size_t NUM_FOLDERS = sizeof s_apcFolders / sizeof s_apcFolders[0];

std::mutex s_listLock;
std::recursive_mutex s_loadLock;
char s_aacFolderPath[T_MMC_NUM_SLOTS][NUM_FOLDERS][T_MMC_THUMBNAIL_PATH_SIZE];
ThumbNail_File_Node* s_pHead = nullptr;
U32 s_nThumbNailsInList = 0;
std::atomic<BOOLEAN> s_bThumbNailListValid{FALSE};
THUMBNAIL_DATA_FILE s_sPreviewData;
THUMBNAIL_HEADER_TYPE s_sPreview{FALSE, 0, 0, THUMBNAIL_NONE, "", &s_sPreviewData, nullptr};

void vPut16(U8* p, U16 u) {
  p[0] = static_cast<U8>(u >> 8);
  p[1] = static_cast<U8>(u);
}
void vPut32(U8* p, U32 u) {
  p[0] = static_cast<U8>(u >> 24);
  p[1] = static_cast<U8>(u >> 16);
  p[2] = static_cast<U8>(u >> 8);
  p[3] = static_cast<U8>(u);
}
U16 u16Get(const U8* p) { return static_cast<U16>(p[0] << 8 | p[1]); }
U32 u32Get(const U8* p) {
  return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16 | static_cast<U32>(p[2]) << 8 | p[3];
}

void vCopyBounded(char* pcDest, size_t nDest, const char* pcSrc) {
  const size_t n = strnlen(pcSrc, nDest - 1);
  memcpy(pcDest, pcSrc, n);
  pcDest[n] = '\0';
}

// ---- the list (callers hold s_listLock) ----

void vFreeLocked() {
  ThumbNail_File_Node* p = s_pHead;
  while (p != nullptr) {
    ThumbNail_File_Node* pNext = p->next;
    H_MEMORY_vFree(p);
    p = pNext;
  }
  s_pHead = nullptr;
  s_nThumbNailsInList = 0;
}

void vNumberLocked() {
  U32 u = 0;
  for (ThumbNail_File_Node* p = s_pHead; p != nullptr; p = p->next) p->u32PositionInList = ++u;
  s_nThumbNailsInList = u;
}

void vLinkBefore(ThumbNail_File_Node* pNew, ThumbNail_File_Node* pAt, ThumbNail_File_Node* pLast) {
  if (pAt == nullptr) {
    pNew->prev = pLast;
    pNew->next = nullptr;
    if (pLast != nullptr) pLast->next = pNew;
    else s_pHead = pNew;
    return;
  }
  pNew->next = pAt;
  pNew->prev = pAt->prev;
  if (pAt->prev != nullptr) pAt->prev->next = pNew;
  else s_pHead = pNew;
  pAt->prev = pNew;
}

// Newest first: before the first entry not later than the new one; among
// undated entries by file name.
void vInsertLocked(ThumbNail_File_Node* pNew) {
  ThumbNail_File_Node* pLast = nullptr;
  ThumbNail_File_Node* p = s_pHead;
  while (p != nullptr && p->eCapture.u32DateTime > pNew->eCapture.u32DateTime) {
    pLast = p;
    p = p->next;
  }
  if (p != nullptr && !p->eCapture.bDateTimeValid) {
    while (p != nullptr && strcmp(p->cFileName, pNew->cFileName) < 0) {
      pLast = p;
      p = p->next;
    }
  }
  vLinkBefore(pNew, p, pLast);
}

void vUnlinkLocked(ThumbNail_File_Node* p) {
  if (p->prev != nullptr) p->prev->next = p->next;
  else s_pHead = p->next;
  if (p->next != nullptr) p->next->prev = p->prev;
  H_MEMORY_vFree(p);
}

// Reads the capture time and place of one .DAT file; FALSE when it does not
// open. A file too short for its header is listed undated.
bool bReadCapture(const char* pcFile, bool bRecording, ThumbNail_File_Node* pNode) {
  FILE* pf = U_FILE_pOpen(pcFile, "rb");
  if (pf == nullptr) return false;
  U8 au8[SONAR_RECORD_THUMB_HEADER_SIZE];
  const size_t nWant = bRecording ? SONAR_RECORD_THUMB_HEADER_SIZE : THUMBNAIL_FILE_HEADER_SIZE;
  const size_t n = fread(au8, 1, nWant, pf);
  (void)LS_fclose(pf);
  pNode->eCapture = THUMBNAIL_DATE_TIME_TYPE{FALSE, 0};
  pNode->pt = POINT{0, 0};
  if (n < nWant) return true;
  BOOLEAN bValid = FALSE;
  WAYPOINT_V2 w{};
  if (bRecording) {
    bValid = au8[3];
    T_MMC_vDecodeWaypoint(au8 + SUMMARY_WAYPOINT_OFFSET, &w);
  } else {
    bValid = au8[1];
    T_MMC_vDecodeWaypoint(au8 + 4, &w);
  }
  if (bValid) {
    pNode->eCapture = THUMBNAIL_DATE_TIME_TYPE{TRUE, w.u32DateTime};
    pNode->pt = w.pt;
  }
  return true;
}

// Adds the .DAT files of one folder (a path of the folder table); FALSE when
// the pools ran dry.
bool bScanFolderLocked(const char* pcDir) {
  TOLVEX_DIR* pDir = FS_OpenDir(pcDir);
  if (pDir == nullptr) return true;
  bool bRoom = true;
  char acName[FS_NAME_SIZE];
  while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
    U8 u8Attr = 0;
    FS_DirEnt2Attr(pEnt, &u8Attr);
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    if (u8Attr == FS_ATTR_DIRECTORY || !U_FILE_bCheckExtension(acName, "DAT")) continue;
    if (strlen(acName) >= T_MMC_THUMBNAIL_FILE_SIZE) continue;  // not a name the unit writes
    char acFile[T_MMC_THUMBNAIL_NAME_SIZE];
    if (snprintf(acFile, sizeof acFile, "%s%s", pcDir, acName) >= static_cast<int>(sizeof acFile)) continue;
    auto* pNode = static_cast<ThumbNail_File_Node*>(H_MEMORY_pvMallocNoWait(sizeof(ThumbNail_File_Node)));
    if (pNode == nullptr) {
      log_me("capture list: no memory for more entries, %u listed", s_nThumbNailsInList);
      bRoom = false;
      break;
    }
    memset(pNode, 0, sizeof *pNode);
    const bool bRecording = acName[0] == 'R' || acName[0] == 'r';
    if (!bReadCapture(acFile, bRecording, pNode)) {
      H_MEMORY_vFree(pNode);
      continue;
    }
    pNode->eType = bRecording ? THUMBNAIL_RECORDING_TYPE : THUMBNAIL_IMAGE_TYPE;
    vCopyBounded(pNode->cFileName, sizeof pNode->cFileName, acName);
    pNode->cFilePath = pcDir;
    vInsertLocked(pNode);
    ++s_nThumbNailsInList;
  }
  FS_CloseDir(pDir);
  return bRoom;
}

void vBuildLocked() {
  vFreeLocked();
  // Valid from here: a card change during the scan marks it stale again.
  s_bThumbNailListValid.store(TRUE);
  bool bRoom = true;
  for (U32 u = 0; u < T_MMC_NUM_SLOTS && bRoom; ++u) {
    if (!T_MMC_bIsCardPresent(static_cast<S32>(u))) continue;
    char* pcMount = U_FILE_psCreateDeviceName("mmc", u);
    if (pcMount == nullptr) continue;
    for (size_t f = 0; f < NUM_FOLDERS && bRoom; ++f) {
      char* pcDir = s_aacFolderPath[u][f];
      if (snprintf(pcDir, T_MMC_THUMBNAIL_PATH_SIZE, "%s%s/", pcMount, s_apcFolders[f]) >=
          static_cast<int>(T_MMC_THUMBNAIL_PATH_SIZE)) {
        continue;
      }
      bRoom = bScanFolderLocked(pcDir);
    }
    H_MEMORY_vFree(pcMount);
  }
  vNumberLocked();
}

void vEnsureLocked() {
  if (!s_bThumbNailListValid.load()) vBuildLocked();
}

bool bIsNamed(const ThumbNail_File_Node* p, const char* pcName) {
  const size_t n = strlen(p->cFilePath);
  return strncmp(pcName, p->cFilePath, n) == 0 && strcmp(pcName + n, p->cFileName) == 0;
}

ThumbNail_File_Node* pFindNamedLocked(const char* pcName) {
  if (pcName == nullptr) return nullptr;
  for (ThumbNail_File_Node* p = s_pHead; p != nullptr; p = p->next) {
    if (bIsNamed(p, pcName)) return p;
  }
  return nullptr;
}

THUMBNAIL_TYPE eReport(const ThumbNail_File_Node* p, char* pcName, U32* pu32Position) {
  if (p == nullptr) {
    if (pcName != nullptr) vCopyBounded(pcName, T_MMC_THUMBNAIL_NAME_SIZE, LANGUAGE_pcText(PHRASE_None));
    return THUMBNAIL_NONE;
  }
  if (pcName != nullptr) snprintf(pcName, T_MMC_THUMBNAIL_NAME_SIZE, "%s%s", p->cFilePath, p->cFileName);
  if (pu32Position != nullptr) *pu32Position = p->u32PositionInList;
  return p->eType;
}

bool bWanted(const ThumbNail_File_Node* p, bool bImagesOnly) {
  return !bImagesOnly || p->eType == THUMBNAIL_IMAGE_TYPE;
}

THUMBNAIL_TYPE eFindFirst(char* pcName, U32* pu32Position, bool bImagesOnly) {
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  ThumbNail_File_Node* p = s_pHead;
  while (p != nullptr && !bWanted(p, bImagesOnly)) p = p->next;
  return eReport(p, pcName, pu32Position);
}

THUMBNAIL_TYPE eFindLast(char* pcName, U32* pu32Position, bool bImagesOnly) {
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  ThumbNail_File_Node* pFound = nullptr;
  for (ThumbNail_File_Node* p = s_pHead; p != nullptr; p = p->next) {
    if (bWanted(p, bImagesOnly)) pFound = p;
  }
  return eReport(pFound, pcName, pu32Position);
}

THUMBNAIL_TYPE eFindBeside(const char* pcCurrent, char* pcName, U32* pu32Position, bool bNext, bool bImagesOnly) {
  if (pu32Position != nullptr) *pu32Position = 0;
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  ThumbNail_File_Node* p = pFindNamedLocked(pcCurrent);
  if (p != nullptr) {
    do {
      p = bNext ? p->next : p->prev;
    } while (p != nullptr && !bWanted(p, bImagesOnly));
  }
  return eReport(p, pcName, pu32Position);
}

// ---- thumbnail and summary loads ----

void vFillCardSize(const char* pcFile, THUMBNAIL_HEADER_TYPE* pDest) {
  VOL_INFO v{};
  const S32 s32Slot = T_MMC_s32SlotOfPath(pcFile);
  if (s32Slot < 0 || !T_MMC_bGetVolumeInfoFromDeviceIndex(s32Slot, &v)) v = VOL_INFO{};
  pDest->u32CardSizeKB = v.u32TotalKB;
  pDest->u32CardAvailableKB = v.u32FreeKB;
}

// Reads a snapshot's thumbnail file into the buffer in native order; missing
// bytes read as 0. FALSE unless the file is exactly 48,032 bytes.
bool bReadThumbnailFile(const char* pcFile, THUMBNAIL_DATA_FILE* pData) {
  memset(pData, 0, sizeof *pData);
  FILE* pf = U_FILE_pOpen(pcFile, "rb");
  if (pf == nullptr) return false;
  U8 au8[PIXEL_CHUNK];
  size_t nTotal = fread(au8, 1, THUMBNAIL_FILE_HEADER_SIZE, pf);
  if (nTotal < THUMBNAIL_FILE_HEADER_SIZE) memset(au8 + nTotal, 0, THUMBNAIL_FILE_HEADER_SIZE - nTotal);
  T_MMC_vDecodeThumbnailHeader(au8, &pData->Header);
  U32 u32Pixel = 0;
  while (u32Pixel < THUMBNAIL_PIXELS) {
    const size_t nWant = std::min<size_t>(sizeof au8, 2 * (THUMBNAIL_PIXELS - u32Pixel));
    const size_t n = fread(au8, 1, nWant, pf);
    nTotal += n;
    for (size_t i = 0; i + 1 < n; i += 2) pData->ImageData[u32Pixel++] = u16Get(au8 + i);
    if (n < nWant) break;
  }
  const bool bExact = nTotal == THUMBNAIL_DATA_FILE_SIZE && fgetc(pf) == EOF;
  (void)LS_fclose(pf);
  return bExact;
}

void vRemoveFolder(const char* pcDir) {
  TOLVEX_DIR* pDir = FS_OpenDir(pcDir);
  if (pDir != nullptr) {
    while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
      U8 u8Attr = 0;
      FS_DirEnt2Attr(pEnt, &u8Attr);
      const char* pcFull = reinterpret_cast<const char*>(pEnt->full_name);
      if (u8Attr == FS_ATTR_DIRECTORY) vRemoveFolder(pcFull);
      else (void)remove(pcFull);
    }
    FS_CloseDir(pDir);
  }
  (void)rmdir(pcDir);
}

// The entry's file with another extension: its stem, a dot and the extension.
bool bSibling(const ThumbNail_File_Node* p, const char* pcExtension, char* pcOut, size_t nOut) {
  char acStem[T_MMC_THUMBNAIL_FILE_SIZE];
  vCopyBounded(acStem, sizeof acStem, p->cFileName);
  U_FILE_vCutExtension(acStem);
  const int n = pcExtension != nullptr ? snprintf(pcOut, nOut, "%s%s.%s", p->cFilePath, acStem, pcExtension)
                                       : snprintf(pcOut, nOut, "%s%s", p->cFilePath, acStem);
  return n >= 0 && static_cast<size_t>(n) < nOut;
}

bool bRemoveFile(const char* pcFile) { return remove(pcFile) == 0; }

// Deletes an image's .DAT, .PNG and .BMP files; TRUE when a .BMP went.
bool bDeleteImageFiles(const ThumbNail_File_Node* p) {
  char ac[T_MMC_THUMBNAIL_NAME_SIZE];
  if (bSibling(p, "DAT", ac, sizeof ac)) (void)bRemoveFile(ac);
  if (bSibling(p, "PNG", ac, sizeof ac)) (void)bRemoveFile(ac);
  return bSibling(p, "BMP", ac, sizeof ac) && bRemoveFile(ac);
}

void vDeleteRecordingFiles(const ThumbNail_File_Node* p) {
  char ac[T_MMC_THUMBNAIL_NAME_SIZE];
  if (bSibling(p, "DAT", ac, sizeof ac)) (void)bRemoveFile(ac);
  if (bSibling(p, nullptr, ac, sizeof ac)) vRemoveFolder(ac);
}

// The name a deletion shows: the entry's picture or recording.
void vShownName(const ThumbNail_File_Node* p, const char* pcExtension, char* pcOut) {
  char acStem[T_MMC_THUMBNAIL_FILE_SIZE];
  vCopyBounded(acStem, sizeof acStem, p->cFileName);
  U_FILE_vCutExtension(acStem);
  snprintf(pcOut, T_MMC_MESSAGE_NAME_SIZE, "%s.%s", acStem, pcExtension);
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vDeleteAllLocked(THUMBNAIL_TYPE eType) {
  ThumbNail_File_Node* p = s_pHead;
  while (p != nullptr) {
    ThumbNail_File_Node* pNext = p->next;
    if (p->eType == eType) {
      if (eType == THUMBNAIL_IMAGE_TYPE) (void)bDeleteImageFiles(p);
      else vDeleteRecordingFiles(p);
      vUnlinkLocked(p);
    }
    p = pNext;
  }
  vNumberLocked();
}

}  // namespace

void T_MMC_vEncodeWaypoint(const WAYPOINT_V2* pWaypoint, U8* pu8Out) {
  pu8Out[0] = pWaypoint->u8Status;
  pu8Out[1] = pWaypoint->u8Icon;
  vPut16(pu8Out + 2, pWaypoint->u16Depth);
  vPut32(pu8Out + 4, pWaypoint->u32DateTime);
  vPut32(pu8Out + 8, static_cast<U32>(pWaypoint->pt.x));
  vPut32(pu8Out + 12, static_cast<U32>(pWaypoint->pt.y));
  memcpy(pu8Out + 16, pWaypoint->sName, sizeof pWaypoint->sName);
}

void T_MMC_vDecodeWaypoint(const U8* pu8In, WAYPOINT_V2* pWaypoint) {
  pWaypoint->u8Status = pu8In[0];
  pWaypoint->u8Icon = pu8In[1];
  pWaypoint->u16Depth = u16Get(pu8In + 2);
  pWaypoint->u32DateTime = u32Get(pu8In + 4);
  pWaypoint->pt.x = static_cast<S32>(u32Get(pu8In + 8));
  pWaypoint->pt.y = static_cast<S32>(u32Get(pu8In + 12));
  memcpy(pWaypoint->sName, pu8In + 16, sizeof pWaypoint->sName);
}

void T_MMC_vEncodeThumbnailHeader(const THUMBNAIL_FILE_HEADER* pHeader, U8* pu8Out) {
  pu8Out[0] = pHeader->Version;
  pu8Out[1] = pHeader->WaypointValid;
  pu8Out[2] = pHeader->Priority;
  pu8Out[3] = 0;
  T_MMC_vEncodeWaypoint(&pHeader->Image_Waypoint, pu8Out + 4);
}

void T_MMC_vDecodeThumbnailHeader(const U8* pu8In, THUMBNAIL_FILE_HEADER* pHeader) {
  pHeader->Version = pu8In[0];
  pHeader->WaypointValid = pu8In[1];
  pHeader->Priority = pu8In[2];
  T_MMC_vDecodeWaypoint(pu8In + 4, &pHeader->Image_Waypoint);
}

void T_MMC_vEncodeRecordSummary(const SONAR_RECORD_THUMB_HEADER* pHeader, U8* pu8Out) {
  pu8Out[0] = pHeader->u8Version;
  pu8Out[1] = pHeader->u8WaterType;
  pu8Out[2] = pHeader->u8BatteryVoltage;
  pu8Out[3] = pHeader->bWaypointValid;
  vPut32(pu8Out + 4, pHeader->u32ModelNumber);
  vPut32(pu8Out + 8, pHeader->u32Temperature);
  vPut32(pu8Out + 12, pHeader->u32Pressure);
  T_MMC_vEncodeWaypoint(&pHeader->RecordingStartWaypoint, pu8Out + SUMMARY_WAYPOINT_OFFSET);
  vPut32(pu8Out + 44, pHeader->u32NumberOfPings);
  vPut32(pu8Out + 48, pHeader->u32TotalTimeMs);
  vPut32(pu8Out + 52, pHeader->u32PingSizeBytes);
  vPut32(pu8Out + 56, pHeader->u32FirstPingPeriodMs);
  vPut32(pu8Out + 60, pHeader->u32BeamMask);
}

void T_MMC_vDecodeRecordSummary(const U8* pu8In, SONAR_RECORD_THUMB_HEADER* pHeader) {
  pHeader->u8Version = pu8In[0];
  pHeader->u8WaterType = pu8In[1];
  pHeader->u8BatteryVoltage = pu8In[2];
  pHeader->bWaypointValid = pu8In[3];
  pHeader->u32ModelNumber = u32Get(pu8In + 4);
  pHeader->u32Temperature = u32Get(pu8In + 8);
  pHeader->u32Pressure = u32Get(pu8In + 12);
  T_MMC_vDecodeWaypoint(pu8In + SUMMARY_WAYPOINT_OFFSET, &pHeader->RecordingStartWaypoint);
  pHeader->u32NumberOfPings = u32Get(pu8In + 44);
  pHeader->u32TotalTimeMs = u32Get(pu8In + 48);
  pHeader->u32PingSizeBytes = u32Get(pu8In + 52);
  pHeader->u32FirstPingPeriodMs = u32Get(pu8In + 56);
  pHeader->u32BeamMask = u32Get(pu8In + 60);
}

void T_MMC_vBuildThumbNailList() {
  std::lock_guard<std::mutex> g(s_listLock);
  vBuildLocked();
}

U32 T_MMC_u32ThumbNailsInList() {
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  return s_nThumbNailsInList;
}

THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pcName, U32* pu32Position) {
  return eFindFirst(pcName, pu32Position, false);
}
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pcName, U32* pu32Position) {
  return eFindLast(pcName, pu32Position, false);
}
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pcName, U32* pu32Position) {
  return eFindFirst(pcName, pu32Position, true);
}
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pcName, U32* pu32Position) {
  return eFindLast(pcName, pu32Position, true);
}
THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pcCurrent, char* pcName, U32* pu32Position) {
  return eFindBeside(pcCurrent, pcName, pu32Position, true, false);
}
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pcCurrent, char* pcName, U32* pu32Position) {
  return eFindBeside(pcCurrent, pcName, pu32Position, false, false);
}
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pcCurrent, char* pcName, U32* pu32Position) {
  return eFindBeside(pcCurrent, pcName, pu32Position, true, true);
}
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pcCurrent, char* pcName, U32* pu32Position) {
  return eFindBeside(pcCurrent, pcName, pu32Position, false, true);
}

THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pcName, THUMBNAIL_TYPE eType, U32* pu32Position) {
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  U32 u32Number = 0;
  BOOLEAN bValid = FALSE;
  const bool bImage = eType == THUMBNAIL_IMAGE_TYPE;
  const bool bKnown = bImage || eType == THUMBNAIL_RECORDING_TYPE;
  ThumbNail_File_Node* pFound = nullptr;
  if (bKnown && H_DATABASE_bFetchU32(bImage ? KEY_SFID : KEY_SFSR, &u32Number, &bValid) && bValid) {
    char acWanted[T_MMC_THUMBNAIL_FILE_SIZE + 8];
    snprintf(acWanted, sizeof acWanted, "%c%05u.DAT", bImage ? 'S' : 'R', u32Number);
    for (ThumbNail_File_Node* p = s_pHead; p != nullptr && pFound == nullptr; p = p->next) {
      if (p->eType == eType && strcasecmp(p->cFileName, acWanted) == 0) pFound = p;
    }
  }
  return eReport(pFound, pcName, pu32Position);
}

THUMBNAIL_HEADER_TYPE* T_MMC_pFindThumbNailInListByLocation(U32 u32Waypoint) {
  const WAYPOINT* pWaypoint = u32Waypoint <= 0xFFFFu ? T_NAV_pGetWaypoint(static_cast<U16>(u32Waypoint)) : nullptr;
  if (pWaypoint == nullptr) return nullptr;
  const POINT pt = pWaypoint->pt;
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  for (ThumbNail_File_Node* p = s_pHead; p != nullptr; p = p->next) {
    // Undated entries carry no position.
    if (p->eType != THUMBNAIL_IMAGE_TYPE || !p->eCapture.bDateTimeValid || p->pt.x != pt.x || p->pt.y != pt.y) {
      continue;
    }
    char acFile[T_MMC_THUMBNAIL_NAME_SIZE];
    snprintf(acFile, sizeof acFile, "%s%s", p->cFilePath, p->cFileName);
    T_MMC_vLoadThumbnail(acFile, &s_sPreview);
    return &s_sPreview;
  }
  return nullptr;
}

void T_MMC_vInvalidateThumbNailList() { s_bThumbNailListValid.store(FALSE); }

void T_MMC_vFreeThumbNailList() {
  std::lock_guard<std::mutex> g(s_listLock);
  vFreeLocked();
  s_bThumbNailListValid.store(FALSE);
}

void T_MMC_vLockLoads() { s_loadLock.lock(); }

void T_MMC_vUnlockLoads() { s_loadLock.unlock(); }

void T_MMC_vLoadThumbnail(const char* pcFileName, THUMBNAIL_HEADER_TYPE* pDestination) {
  if (pcFileName == nullptr || pDestination == nullptr || pDestination->snapshot == nullptr) return;
  T_MMC_LOAD_GUARD guard;
  pDestination->bWrongSizeThumbnail = bReadThumbnailFile(pcFileName, pDestination->snapshot) ? FALSE : TRUE;
  pDestination->eType = THUMBNAIL_IMAGE_TYPE;
  vCopyBounded(pDestination->sName, sizeof pDestination->sName, pcFileName);
  vFillCardSize(pcFileName, pDestination);
}

void T_MMC_vLoadRecording(const char* pcFileName, THUMBNAIL_HEADER_TYPE* pDestination) {
  if (pcFileName == nullptr || pDestination == nullptr || pDestination->recording == nullptr) return;
  U8 au8[SONAR_RECORD_THUMB_HEADER_SIZE] = {};
  FILE* pf = U_FILE_pOpen(pcFileName, "rb");
  size_t n = 0;
  if (pf != nullptr) {
    n = fread(au8, 1, sizeof au8, pf);
    (void)LS_fclose(pf);
  }
  T_MMC_LOAD_GUARD guard;
  T_MMC_vDecodeRecordSummary(au8, pDestination->recording);
  pDestination->bWrongSizeThumbnail = n == sizeof au8 ? FALSE : TRUE;
  pDestination->eType = THUMBNAIL_RECORDING_TYPE;
  vCopyBounded(pDestination->sName, sizeof pDestination->sName, pcFileName);
  vFillCardSize(pcFileName, pDestination);
}

void T_MMC_vDeleteCapture(const char* pcName) {
  if (pcName == nullptr) return;
  const bool bAllImages = strcmp(pcName, ALL_IMAGES) == 0;
  const bool bAllRecordings = strcmp(pcName, ALL_RECORDINGS) == 0;
  std::lock_guard<std::mutex> g(s_listLock);
  vEnsureLocked();
  if (bAllImages || bAllRecordings) {
    T_MMC_vShowMessageWith(DELETING, pcName);
    vRedraw();
    vDeleteAllLocked(bAllImages ? THUMBNAIL_IMAGE_TYPE : THUMBNAIL_RECORDING_TYPE);
    LS_sync();
    T_MMC_vShowMessageWith(DELETED, pcName);
    vRedraw();
    T_VIEW_vDeleteAllComplete();
    return;
  }
  ThumbNail_File_Node* p = pFindNamedLocked(pcName);
  char acShown[T_MMC_MESSAGE_NAME_SIZE];
  if (p == nullptr) {
    U_FILE_vIsolateFileName(pcName, acShown, sizeof acShown);
    T_MMC_vShowMessageWith(DELETED, acShown);
    vRedraw();
    T_VIEW_vDeleteComplete();
    return;
  }
  const bool bImage = p->eType == THUMBNAIL_IMAGE_TYPE;
  vShownName(p, bImage ? "PNG" : "SON", acShown);
  T_MMC_vShowMessageWith(DELETING, acShown);
  vRedraw();
  if (bImage) {
    if (bDeleteImageFiles(p)) vShownName(p, "BMP", acShown);
  } else {
    vDeleteRecordingFiles(p);
  }
  vUnlinkLocked(p);
  vNumberLocked();
  LS_sync();
  T_MMC_vShowMessageWith(DELETED, acShown);
  vRedraw();
  T_VIEW_vDeleteComplete();
}
