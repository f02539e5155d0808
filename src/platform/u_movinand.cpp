// Provisioning of the internal map storage. Called by the card task for every
// inserted card; reads the card's script and the storage's signature file and,
// when they call for work, takes the unit over and moves data in 1 MiB blocks,
// redrawing the progress line before each block. All card text goes into
// bounded buffers. The raw storage is reached through h_mvnstore.h.
//
// Script sample (movinand.inf, at most 512 bytes and 10 lines):
//   FILE = ZEV_2015.img
//   METHOD = copy
//   SIGNATURE = MOVINAND_SIGNATURE_NVBMAP
#include "u_movinand.h"

#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"
#include "ui/u_view.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/host/h_mvnstore.h"
#include "platform/u_file.h"
#include "platform/u_reset.h"
#include "platform/u_shutdown.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"
#include "ui/u_view.h"
#include "runtime/l_testreset.h"

namespace {

constexpr int BLOCK = 1024 * 1024;
constexpr int SLOT = 16 * 1024;
constexpr size_t SCRIPT_MAX = 512;
constexpr int SCRIPT_LINES = 10;
constexpr size_t MESSAGE_SIZE = 100;
constexpr const char* SCRIPT_NAME = "movinand.inf";
constexpr const char* SIGNATURE_NAME = "movinand.sig";

char s_cMvnMessage[MESSAGE_SIZE];
char s_cMvnSubMsg[MESSAGE_SIZE];
MOVINAND_STATE s_eState = MOVINAND_STATE_BLANK;
bool s_bCheckedMoviNANDState = false;
std::mutex s_StateLock;

// The two compare areas (1 MiB each); the copy and image paths use the first.
U8 s_pu8MoviNANDCompareBuffer1[BLOCK];
U8 s_pu8MoviNANDCompareBuffer2[BLOCK];

constexpr U32 COLOR_TEST9_PRIORITY = 83;  // the progress layer and view
constexpr U32 STATE_UPDATING_CODE = 12;

// Shows the progress view and stops every task but the card, view and display
// tasks.
void vDefaultTakeOver() {
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SVL9, TRUE, P_HIGHEST);
  (void)U_VIEW_bRegisterLayer(U_MOVINAND_vDrawProgressScreen, static_cast<LAYER_ID>(COLOR_TEST9_PRIORITY),
                              static_cast<LAYER_ID>(COLOR_TEST9_PRIORITY), 0, KEY_SVL9, TRUE, nullptr,
                              nullptr, nullptr);
  (void)H_DATABASE_bUpdateValueU32(KEY_CVEW, COLOR_TEST9_PRIORITY, P_HIGHEST);
  (void)H_DATABASE_bUpdateValueU32(KEY_CCST, STATE_UPDATING_CODE, P_NORMAL);
  static constexpr FOURCHARID s_afcidKeep[] = {KEY_TMMC, KEY_TVUE, KEY_TDSP, 0};
  U_SHUTDOWN_vShutdown(s_afcidKeep);
  // The chart task's memory is the compare area on the board; it must go.
  (void)L_TASK_Terminate(CHARTTASK);
}
void vDefaultRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }
void vDefaultClick(BOOLEAN bGood) { (void)L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
void vDefaultSleep(U32 u32Millis) { L_CLOCK_Sleep(u32Millis); }
void vDefaultFinish(MOVINAND_METHOD eMethod) {
  // A copy needs a restart to mount the new storage; compare and image
  // outcomes stay on screen until the unit is powered off.
  if (eMethod == MOVINAND_METHOD_COPY) U_RESET_vReset();
  for (;;) L_CLOCK_Sleep(3600 * 1000);
}

U_MOVINAND_UNIT s_Unit = {vDefaultTakeOver, vDefaultRedraw, vDefaultClick, vDefaultSleep, vDefaultFinish};

void vFormat(char* pcOut, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
void vFormat(char* pcOut, const char* pcFormat, ...) {
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(pcOut, MESSAGE_SIZE, pcFormat, ap);
  va_end(ap);
}

// A new progress line, redrawn at once.
void vProgress(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
void vProgress(const char* pcFormat, ...) {
  va_list ap;
  va_start(ap, pcFormat);
  vsnprintf(s_cMvnMessage, MESSAGE_SIZE, pcFormat, ap);
  va_end(ap);
  s_Unit.pfRedraw();
}

// Path of a file in a storage device's directory, in a caller buffer.
bool bDevicePath(const char* pcDevice, U32 u32Unit, const char* pcName, char* pcOut, size_t nOut) {
  char* pcDir = U_FILE_psCreateDeviceName(pcDevice, u32Unit);
  if (pcDir == nullptr) return false;
  const int n = snprintf(pcOut, nOut, "%s%s", pcDir, pcName);
  H_MEMORY_vFree(pcDir);
  return n >= 0 && static_cast<size_t>(n) < nOut;
}

// The signature file's text up to its first zero byte; FALSE when it cannot
// be opened.
bool bReadSignature(char* pcOut, size_t nOut) {
  char acPath[FS_NAME_SIZE];
  pcOut[0] = '\0';
  if (!bDevicePath("mvn", 0, SIGNATURE_NAME, acPath, sizeof acPath)) return false;
  FILE* pf = fopen(acPath, "rb");
  if (pf == nullptr) return false;
  const size_t n = fread(pcOut, 1, nOut - 1, pf);
  pcOut[n] = '\0';
  (void)LS_fclose(pf);
  return true;
}

// The size of an open file in 64 bits: map images are larger than 4 GiB, and
// a size cut to 32 bits would copy or compare only their first blocks.
constexpr U64 FILE_SIZE_UNKNOWN = ~U64{0};
U64 u64FileSize(FILE* pf) {
  struct stat st;
  if (pf == nullptr || fstat(fileno(pf), &st) != 0 || st.st_size < 0) return FILE_SIZE_UNKNOWN;
  return static_cast<U64>(st.st_size);
}

int nPercent(U64 u64Done, U64 u64Size) { return u64Size == 0 ? 100 : static_cast<int>(u64Done * 100 / u64Size); }

void vFreeData(MOVINAND_INF_DATA* pData) {
  if (pData->pFileName != nullptr) H_MEMORY_vFree(pData->pFileName);
  if (pData->pSignature != nullptr) H_MEMORY_vFree(pData->pSignature);
  pData->pFileName = nullptr;
  pData->pSignature = nullptr;
  pData->eMethod = MOVINAND_METHOD_UNDEFINED;
}

// COPY of an image file into the storage.
bool bCopyImage(const char* pcTarget, const char* pcSignature) {
  vFormat(s_cMvnSubMsg, "Image %s was copied successfully", pcTarget);
  FILE* pf = U_FILE_pOpen(pcTarget, "rb");
  if (pf == nullptr) {
    vFormat(s_cMvnSubMsg, "Couldn't open image %s", pcTarget);
    return false;
  }
  const U64 u64Size = u64FileSize(pf);
  if (u64Size == 0 || u64Size == FILE_SIZE_UNKNOWN) {
    (void)LS_fclose(pf);
    vFormat(s_cMvnSubMsg, "Nothing copied from %s", pcTarget);
    return false;
  }
  if (!H_MVNSTORE_bOpen(TRUE)) {
    (void)LS_fclose(pf);
    vFormat(s_cMvnSubMsg, "Couldn't open MoviNAND for copy of %s", pcTarget);
    return false;
  }
  // The storage is being overwritten: its old signature must not outlive a
  // copy that fails part-way and vouch for half-written data.
  char acSig[FS_NAME_SIZE];
  if (bDevicePath("mvn", 0, SIGNATURE_NAME, acSig, sizeof acSig)) (void)FS_Remove(acSig);
  bool bOk = true;
  U64 u64Done = 0;
  while (bOk && u64Done < u64Size) {
    vProgress("Copying SD Image to MoviNAND (%d%%)", nPercent(u64Done, u64Size));
    const size_t n = fread(s_pu8MoviNANDCompareBuffer1, 1, BLOCK, pf);
    if (n == 0) {
      vFormat(s_cMvnSubMsg, "Read failed on image copy from %s", pcTarget);
      bOk = false;
    } else if (H_MVNSTORE_nWrite(s_pu8MoviNANDCompareBuffer1, static_cast<int>(n)) != static_cast<int>(n)) {
      vFormat(s_cMvnSubMsg, "Write failed on image copy from %s", pcTarget);
      bOk = false;
    }
    u64Done += n;
  }
  (void)LS_fclose(pf);
  if (!H_MVNSTORE_bClose() && bOk) {
    vFormat(s_cMvnSubMsg, "Write failed on image copy from %s", pcTarget);
    bOk = false;
  }
  if (bOk && !H_MVNSTORE_bPublishSignature(pcSignature)) {
    vFormat(s_cMvnSubMsg, "Signature write failed after copy of %s", pcTarget);
    bOk = false;
  }
  return bOk;
}

// COMPARE of an image file with the storage's content.
bool bCompareImage(const char* pcTarget) {
  vFormat(s_cMvnSubMsg, "Image %s was compared successfully", pcTarget);
  FILE* pf = U_FILE_pOpen(pcTarget, "rb");
  if (pf == nullptr) {
    vFormat(s_cMvnSubMsg, "Couldn't open image %s", pcTarget);
    return false;
  }
  const U64 u64Size = u64FileSize(pf);
  if (u64Size == FILE_SIZE_UNKNOWN || !H_MVNSTORE_bOpen(FALSE)) {
    (void)LS_fclose(pf);
    vFormat(s_cMvnSubMsg, "MMC Read failed on compare image %s", pcTarget);
    return false;
  }
  bool bOk = true;
  U64 u64Done = 0;
  while (bOk && u64Done < u64Size) {
    vProgress("Comparing SD Image to MoviNAND (%d%%)", nPercent(u64Done, u64Size));
    const size_t n = fread(s_pu8MoviNANDCompareBuffer1, 1, BLOCK, pf);
    if (n == 0) {
      vFormat(s_cMvnSubMsg, "MMC Read failed on compare image %s", pcTarget);
      bOk = false;
    } else if (H_MVNSTORE_nRead(s_pu8MoviNANDCompareBuffer2, static_cast<int>(n)) != static_cast<int>(n) ||
               memcmp(s_pu8MoviNANDCompareBuffer1, s_pu8MoviNANDCompareBuffer2, n) != 0) {
      vFormat(s_cMvnSubMsg, "File data mismatch on compare image %s", pcTarget);
      bOk = false;
    }
    u64Done += n;
  }
  (void)LS_fclose(pf);
  (void)H_MVNSTORE_bClose();
  return bOk;
}

// End (exclusive) of the last 16 KiB slot of the block that begins with the
// signature; 0 when no slot does.
int nSignatureEnd(const U8* pu8Block, int nBytes, const char* pcSignature) {
  int nEnd = 0;
  for (int nSlot = 0; nSlot + MOVINAND_SIGNATURE_LENGTH <= nBytes; nSlot += SLOT) {
    if (memcmp(pu8Block + nSlot, pcSignature, MOVINAND_SIGNATURE_LENGTH) == 0) {
      nEnd = nSlot + SLOT < nBytes ? nSlot + SLOT : nBytes;
    }
  }
  return nEnd;
}

// IMAGE of the storage onto the card, up to the slot of its signature.
bool bImage(const char* pcTarget) {
  const MOVINAND_STATE eState = U_MOVINAND_eGetMovinandState(0);
  if (eState != MOVINAND_STATE_ORLENTIC && eState != MOVINAND_STATE_ZEV) {
    vFormat(s_cMvnSubMsg, "Nothing to image");
    return false;
  }
  const char* pcSignature = eState == MOVINAND_STATE_ZEV ? MOVINAND_SIGNATURE_ZEV : MOVINAND_SIGNATURE_ORLENTIC;
  vFormat(s_cMvnSubMsg, "Image %s was created successfully", pcTarget);
  FILE* pf = U_FILE_pOpen(pcTarget, "wb");
  if (pf == nullptr) {
    vFormat(s_cMvnSubMsg, "Couldn't create image %s", pcTarget);
    return false;
  }
  if (!H_MVNSTORE_bOpen(FALSE)) {
    (void)LS_fclose(pf);
    vFormat(s_cMvnSubMsg, "Nothing to image");
    return false;
  }
  bool bOk = true;
  U64 u64Written = 0;
  for (;;) {
    vProgress("Copying MoviNAND to SD Image (%d MB)", static_cast<int>(u64Written / BLOCK));
    const int n = H_MVNSTORE_nRead(s_pu8MoviNANDCompareBuffer1, BLOCK);
    if (n <= 0) break;  // the end of the storage
    const int nEnd = nSignatureEnd(s_pu8MoviNANDCompareBuffer1, n, pcSignature);
    const int nWrite = nEnd > 0 ? nEnd : n;
    if (fwrite(s_pu8MoviNANDCompareBuffer1, 1, static_cast<size_t>(nWrite), pf) != static_cast<size_t>(nWrite)) {
      bOk = false;
      break;
    }
    u64Written += static_cast<U64>(nWrite);
    if (nEnd > 0) break;
  }
  (void)H_MVNSTORE_bClose();
  if (LS_fclose(pf) != 0) bOk = false;
  if (!bOk) vFormat(s_cMvnSubMsg, "Write failed on imaging to %s", pcTarget);
  return bOk;
}

// Compares one file of the card folder with its namesake in the storage.
bool bCompareFile(const char* pcPath1, const char* pcPath2, const char* pcName) {
  FILE* pf1 = U_FILE_pOpen(pcPath1, "rb");
  FILE* pf2 = U_FILE_pOpen(pcPath2, "rb");
  bool bOk = true;
  if (pf1 == nullptr || pf2 == nullptr) {
    vFormat(s_cMvnSubMsg, "Open file failed on compare %s", pcName);
    bOk = false;
  }
  const U64 u64Size = bOk ? u64FileSize(pf1) : 0;
  if (bOk && (u64Size == FILE_SIZE_UNKNOWN || u64Size != u64FileSize(pf2))) {
    vFormat(s_cMvnSubMsg, "File size mismatch on compare %s", pcName);
    bOk = false;
  }
  U64 u64Done = 0;
  while (bOk && u64Done < u64Size) {
    vProgress("Comparing %s to MoviNAND (%d%%)", pcName, nPercent(u64Done, u64Size));
    const size_t n1 = fread(s_pu8MoviNANDCompareBuffer1, 1, BLOCK, pf1);
    if (n1 == 0) {
      vFormat(s_cMvnSubMsg, "MMC Read failed on compare %s", pcName);
      bOk = false;
    } else if (fread(s_pu8MoviNANDCompareBuffer2, 1, n1, pf2) != n1) {
      vFormat(s_cMvnSubMsg, "MoviNAND Read failed on compare %s", pcName);
      bOk = false;
    } else if (memcmp(s_pu8MoviNANDCompareBuffer1, s_pu8MoviNANDCompareBuffer2, n1) != 0) {
      vFormat(s_cMvnSubMsg, "File data mismatch on compare %s", pcName);
      bOk = false;
    }
    u64Done += n1;
  }
  if (pf1 != nullptr) (void)LS_fclose(pf1);
  if (pf2 != nullptr) (void)LS_fclose(pf2);
  return bOk;
}

// COMPARE of a card folder with the internal base directory, then the signature.
bool bCompareFolder(const char* pcTarget, const char* pcSignature) {
  vFormat(s_cMvnSubMsg, "Directory %s was compared successfully", pcTarget);
  char* pcBase = U_FILE_psCreateDeviceName("mvn", 0);
  if (pcBase == nullptr) {
    vFormat(s_cMvnSubMsg, "Couldn't find directories %s %s", pcTarget, "");
    return false;
  }
  const bool bEqual = U_MOVINAND_bCompareDirectory(pcTarget, pcBase, TRUE);
  H_MEMORY_vFree(pcBase);
  if (!bEqual) return false;
  char acSig[SCRIPT_MAX + 1];
  if (!bReadSignature(acSig, sizeof acSig)) {
    vFormat(s_cMvnSubMsg, "Signature open failure");
    return false;
  }
  if (strcmp(acSig, pcSignature) != 0) {
    vFormat(s_cMvnSubMsg, "Signature mismatch");
    return false;
  }
  return true;
}

// TRUE when a card-relative name stays inside the card: no ".." part may
// climb out of the card's top folder to read or write elsewhere.
bool bInsideCard(const char* pcName) {
  for (const char* pc = pcName; *pc != '\0';) {
    const size_t n = strcspn(pc, "/");
    if (n == 2 && pc[0] == '.' && pc[1] == '.') return false;
    pc += n;
    while (*pc == '/') ++pc;
  }
  return true;
}

char* pcTrimmedCopy(const char* pcBegin, const char* pcEnd) {
  while (pcBegin < pcEnd && (*pcBegin == ' ' || *pcBegin == '\t')) ++pcBegin;
  while (pcEnd > pcBegin && (pcEnd[-1] == ' ' || pcEnd[-1] == '\t')) --pcEnd;
  const size_t n = static_cast<size_t>(pcEnd - pcBegin);
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n + 1)));
  if (pc == nullptr) return nullptr;
  memcpy(pc, pcBegin, n);
  pc[n] = '\0';
  return pc;
}

}  // namespace

char* U_MOVINAND_psParseMovinandInfLine(const char* pcLine, const char* pcKey) {
  if (pcLine == nullptr || pcKey == nullptr || *pcKey == '\0' || strstr(pcLine, pcKey) == nullptr) return nullptr;
  const char* pcEq = strchr(pcLine, '=');
  if (pcEq == nullptr) return nullptr;
  const char* pcB = pcLine;
  const char* pcE = pcEq;
  while (pcB < pcE && (*pcB == ' ' || *pcB == '\t')) ++pcB;
  while (pcE > pcB && (pcE[-1] == ' ' || pcE[-1] == '\t')) --pcE;
  if (static_cast<size_t>(pcE - pcB) != strlen(pcKey) || strncmp(pcB, pcKey, strlen(pcKey)) != 0) return nullptr;
  return pcTrimmedCopy(pcEq + 1, pcEq + 1 + strlen(pcEq + 1));
}

BOOLEAN U_MOVINAND_bParseMovinandInf(const char* pcPath, MOVINAND_INF_DATA* pData) {
  if (pcPath == nullptr || pData == nullptr) return FALSE;
  pData->pFileName = nullptr;
  pData->pSignature = nullptr;
  pData->eMethod = MOVINAND_METHOD_UNDEFINED;
  FILE* pf = U_FILE_pOpen(pcPath, "rb");
  if (pf == nullptr) return FALSE;
  char acText[SCRIPT_MAX];
  const size_t n = fread(acText, 1, SCRIPT_MAX, pf);
  (void)LS_fclose(pf);
  return U_MOVINAND_bParseMovinandText(acText, n, pData);
}

BOOLEAN U_MOVINAND_bParseMovinandText(const char* pcScript, size_t nBytes, MOVINAND_INF_DATA* pData) {
  if (pData == nullptr) return FALSE;
  pData->pFileName = nullptr;
  pData->pSignature = nullptr;
  pData->eMethod = MOVINAND_METHOD_UNDEFINED;
  if (pcScript == nullptr) return FALSE;
  // Only the first 512 bytes count; the text ends at a zero byte.
  char acText[SCRIPT_MAX + 1];
  const size_t n = nBytes < SCRIPT_MAX ? nBytes : SCRIPT_MAX;
  memcpy(acText, pcScript, n);
  acText[n] = '\0';
  // Lines end in any run of CR and LF.
  char* apcLines[SCRIPT_LINES];
  int nLines = 0;
  char* pc = acText;
  while (*pc != '\0' && nLines < SCRIPT_LINES) {
    apcLines[nLines++] = pc;
    pc += strcspn(pc, "\r\n");
    while (*pc == '\r' || *pc == '\n') *pc++ = '\0';
  }
  char* pcMethod = nullptr;
  for (int i = 0; i < nLines; ++i) {
    if (pData->pFileName == nullptr) pData->pFileName = U_MOVINAND_psParseMovinandInfLine(apcLines[i], "FILE");
    if (pcMethod == nullptr) pcMethod = U_MOVINAND_psParseMovinandInfLine(apcLines[i], "METHOD");
    if (pData->pSignature == nullptr) pData->pSignature = U_MOVINAND_psParseMovinandInfLine(apcLines[i], "SIGNATURE");
  }
  if (pcMethod != nullptr) {
    if (strcasecmp(pcMethod, "COPY") == 0) pData->eMethod = MOVINAND_METHOD_COPY;
    else if (strcasecmp(pcMethod, "COMPARE") == 0) pData->eMethod = MOVINAND_METHOD_COMPARE;
    else if (strcasecmp(pcMethod, "IMAGE") == 0) pData->eMethod = MOVINAND_METHOD_IMAGE;
    H_MEMORY_vFree(pcMethod);
  }
  if (pData->pFileName == nullptr || pData->pFileName[0] == '\0' || pData->pSignature == nullptr ||
      pData->pSignature[0] == '\0' || pData->eMethod == MOVINAND_METHOD_UNDEFINED) {
    vFreeData(pData);
    return FALSE;
  }
  return TRUE;
}

BOOLEAN U_MOVINAND_bCompareDirectory(const char* pDirName1, const char* pDirName2, BOOLEAN bRecursive) {
  if (pDirName1 == nullptr || pDirName2 == nullptr) return FALSE;
  TOLVEX_DIR* pDir1 = FS_OpenDir(pDirName1);
  TOLVEX_DIR* pDir2 = FS_OpenDir(pDirName2);
  if (pDir1 == nullptr || pDir2 == nullptr) {
    vFormat(s_cMvnSubMsg, "Couldn't find directories %s %s", pDirName1, pDirName2);
    FS_CloseDir(pDir1);
    FS_CloseDir(pDir2);
    return FALSE;
  }
  bool bEqual = true;
  while (bEqual) {
    TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir1);
    if (pEnt == nullptr) break;
    char acName[FS_NAME_SIZE];
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    char acPath1[FS_NAME_SIZE];
    char acPath2[FS_NAME_SIZE];
    const int n1 = snprintf(acPath1, sizeof acPath1, "%s/%s", pDirName1, acName);
    const int n2 = snprintf(acPath2, sizeof acPath2, "%s/%s", pDirName2, acName);
    if (n1 < 0 || n2 < 0 || static_cast<size_t>(n1) >= sizeof acPath1 || static_cast<size_t>(n2) >= sizeof acPath2) {
      vFormat(s_cMvnSubMsg, "Open file failed on compare %s", acName);
      bEqual = false;
    } else if (pEnt->attr & FS_ATTR_DIRECTORY) {
      if (bRecursive) bEqual = U_MOVINAND_bCompareDirectory(acPath1, acPath2, TRUE);
    } else {
      bEqual = bCompareFile(acPath1, acPath2, acName);
    }
  }
  FS_CloseDir(pDir1);
  FS_CloseDir(pDir2);
  return bEqual ? TRUE : FALSE;
}

BOOLEAN U_MOVINAND_bPerform(const char* pcTarget, const MOVINAND_INF_DATA* pData) {
  if (pcTarget == nullptr || pData == nullptr) return FALSE;
  const U8 u8Attr = FS_GetFileAttributes(pcTarget);
  switch (pData->eMethod) {
    case MOVINAND_METHOD_COPY:
      if (u8Attr == FS_ATTR_ERROR) {
        vFormat(s_cMvnSubMsg, "Couldn't find image/directory %s for copy", pcTarget);
        return FALSE;
      }
      if (u8Attr & FS_ATTR_DIRECTORY) {
        // Only an image can be written to the storage: a folder copies nothing.
        vFormat(s_cMvnSubMsg, "Nothing copied from %s", pcTarget);
        return FALSE;
      }
      return bCopyImage(pcTarget, pData->pSignature) ? TRUE : FALSE;
    case MOVINAND_METHOD_COMPARE:
      if (u8Attr == FS_ATTR_ERROR) {
        vFormat(s_cMvnSubMsg, "Couldn't find image/directory %s for compare", pcTarget);
        return FALSE;
      }
      if (u8Attr & FS_ATTR_DIRECTORY) return bCompareFolder(pcTarget, pData->pSignature) ? TRUE : FALSE;
      return bCompareImage(pcTarget) ? TRUE : FALSE;
    case MOVINAND_METHOD_IMAGE:
      return bImage(pcTarget) ? TRUE : FALSE;
    case MOVINAND_METHOD_UNDEFINED:
      break;
  }
  return FALSE;
}

BOOLEAN U_MOVINAND_bUpdateMoviNAND(int numID) {
  s_cMvnSubMsg[0] = '\0';
  if (numID < 0 || numID > 9) return FALSE;
  char acScript[FS_NAME_SIZE];
  if (!bDevicePath("mmc", static_cast<U32>(numID), SCRIPT_NAME, acScript, sizeof acScript)) return FALSE;
  MOVINAND_INF_DATA data;
  if (!U_MOVINAND_bParseMovinandInf(acScript, &data)) return FALSE;
  if (!bInsideCard(data.pFileName)) {
    log_me("MoviNAND script names %s outside the card: ignored", data.pFileName);
    vFreeData(&data);
    return FALSE;
  }
  char acSig[SCRIPT_MAX + 1];
  const bool bChanged = !bReadSignature(acSig, sizeof acSig) || strcmp(acSig, data.pSignature) != 0;
  const bool bGo = data.eMethod == MOVINAND_METHOD_COPY ? bChanged : !bChanged;
  if (!bGo) {
    vFreeData(&data);
    return FALSE;
  }
  log_me("MoviNAND %s method %d from card %d", data.pFileName, static_cast<int>(data.eMethod), numID);
  vProgress("Starting");
  s_Unit.pfTakeOver();
  s_Unit.pfRedraw();
  s_Unit.pfSleep(1000);

  char acTarget[FS_NAME_SIZE];
  BOOLEAN bOk = FALSE;
  if (bDevicePath("mmc", static_cast<U32>(numID), data.pFileName, acTarget, sizeof acTarget)) {
    bOk = U_MOVINAND_bPerform(acTarget, &data);
  } else {
    vFormat(s_cMvnSubMsg, "Couldn't find image/directory %s", data.pFileName);
  }
  if (bOk) vProgress("DONE: %s", s_cMvnSubMsg);
  else vProgress("ERROR: %s", s_cMvnSubMsg);
  log_me("MoviNAND %s", s_cMvnMessage);
  s_Unit.pfClick(bOk);
  s_Unit.pfSleep(10000);
  const MOVINAND_METHOD eMethod = data.eMethod;
  vFreeData(&data);
  s_Unit.pfFinish(eMethod);
  return TRUE;
}

MOVINAND_STATE U_MOVINAND_eGetMovinandState(U32) {
  std::lock_guard<std::mutex> g(s_StateLock);
  if (s_bCheckedMoviNANDState) return s_eState;
  char acSig[SCRIPT_MAX + 1];
  if (!bReadSignature(acSig, sizeof acSig)) {
    s_eState = MOVINAND_STATE_BLANK;
  } else if (strncmp(acSig, MOVINAND_SIGNATURE_ORLENTIC, MOVINAND_SIGNATURE_LENGTH) == 0) {
    s_eState = MOVINAND_STATE_ORLENTIC;
  } else if (strncmp(acSig, MOVINAND_SIGNATURE_DAPPLEX, MOVINAND_SIGNATURE_LENGTH) == 0) {
    s_eState = MOVINAND_STATE_DAPPLEX;
  } else if (strncmp(acSig, MOVINAND_SIGNATURE_ZEV, MOVINAND_SIGNATURE_LENGTH) == 0) {
    s_eState = MOVINAND_STATE_ZEV;
  } else {
    s_eState = MOVINAND_STATE_INCOMPLETE;
  }
  s_bCheckedMoviNANDState = true;
  return s_eState;
}

const char* U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE eState) {
  switch (eState) {
    case MOVINAND_STATE_INCOMPLETE:
      return "MoviNAND Incomplete";
    case MOVINAND_STATE_ORLENTIC:
      return "Orlentic Complete";
    case MOVINAND_STATE_ZEV:
      return "ZEV Complete";
    case MOVINAND_STATE_DAPPLEX:
      return "Dapplex Complete";
    case MOVINAND_STATE_BLANK:
      break;
  }
  return "MoviNAND Blank";
}

const char* U_MOVINAND_pcGetMessage() { return s_cMvnMessage; }

void U_MOVINAND_vDrawProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  G_BMP_vSet(pBitmap, 0x2080);
  const U16 u16Width = static_cast<U16>(pBitmap->pixels_wide * 2 / 3);
  U_DIALOG_vDrawDialog(pBitmap, s_cMvnMessage, std_16x17_font_def_ptr, 2, u16Width, nullptr, nullptr,
                       JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
}
const char* U_MOVINAND_pcGetSubMessage() { return s_cMvnSubMsg; }

void U_MOVINAND_vSetUnit(const U_MOVINAND_UNIT* pUnit) {
  const U_MOVINAND_UNIT none = {nullptr, nullptr, nullptr, nullptr, nullptr};
  const U_MOVINAND_UNIT& u = pUnit != nullptr ? *pUnit : none;
  s_Unit.pfTakeOver = u.pfTakeOver != nullptr ? u.pfTakeOver : vDefaultTakeOver;
  s_Unit.pfRedraw = u.pfRedraw != nullptr ? u.pfRedraw : vDefaultRedraw;
  s_Unit.pfClick = u.pfClick != nullptr ? u.pfClick : vDefaultClick;
  s_Unit.pfSleep = u.pfSleep != nullptr ? u.pfSleep : vDefaultSleep;
  s_Unit.pfFinish = u.pfFinish != nullptr ? u.pfFinish : vDefaultFinish;
}

// Test support: the storage state unread, no messages, the unit's own hooks.
void U_MOVINAND_vTestReset() {
  std::lock_guard<std::mutex> g(s_StateLock);
  s_cMvnMessage[0] = '\0';
  s_cMvnSubMsg[0] = '\0';
  s_eState = MOVINAND_STATE_BLANK;
  s_bCheckedMoviNANDState = false;
  s_Unit = {vDefaultTakeOver, vDefaultRedraw, vDefaultClick, vDefaultSleep, vDefaultFinish};
}
TEST_RESET(TEST_RESET_PLATFORM + 2, U_MOVINAND_vTestReset);
