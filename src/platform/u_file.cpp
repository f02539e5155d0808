// Card and flash file names. Callers are the card task, the recorder, the
// snapshot and picture code, software update and map provisioning. Every
// result is bounded by its buffer; nothing here touches the file system.
#include "u_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/host/h_hostpath.h"
#include "runtime/h_memory.h"

namespace {

constexpr const char* BASE_DIRECTORY = "/usr/tolvex/";

char* pcNewName(const char* pcText) {
  if (strlen(pcText) >= U_FILE_NAME_SIZE) return nullptr;
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(U_FILE_NAME_SIZE));
  if (pc != nullptr) memcpy(pc, pcText, strlen(pcText) + 1);
  return pc;
}

}  // namespace

char* U_FILE_psCreateDeviceName(const char* pcDevice, U32 u32Unit) {
  if (pcDevice == nullptr || u32Unit > 9) return nullptr;
  const char cDigit = static_cast<char>('0' + u32Unit);
  char acBoard[U_FILE_NAME_SIZE];
  int n;
  if (strcmp(pcDevice, "mmc") == 0) n = snprintf(acBoard, sizeof acBoard, "/mnt/mmc%c/", cDigit);
  else if (strcmp(pcDevice, "mvn") == 0 && u32Unit == 0) n = snprintf(acBoard, sizeof acBoard, "%s", BASE_DIRECTORY);
  else if (strcmp(pcDevice, "mvn") == 0) n = snprintf(acBoard, sizeof acBoard, "%sdata%c/", BASE_DIRECTORY, cDigit);
  else n = snprintf(acBoard, sizeof acBoard, "%s%s%c/", BASE_DIRECTORY, pcDevice, cDigit);
  if (n < 0 || static_cast<size_t>(n) >= sizeof acBoard) return nullptr;
  char acReal[U_FILE_NAME_SIZE];
  if (H_HOSTPATH_pcResolve(acBoard, acReal, sizeof acReal) == nullptr) return nullptr;
  return pcNewName(acReal);
}

char* U_FILE_psComposeFileName(const char* pcDirectory, const char* pcName) {
  if (pcDirectory == nullptr || pcName == nullptr) return nullptr;
  char ac[U_FILE_NAME_SIZE];
  const int n = snprintf(ac, sizeof ac, "%s%s", pcDirectory, pcName);
  if (n < 0 || static_cast<size_t>(n) >= sizeof ac) return nullptr;
  return pcNewName(ac);
}

void U_FILE_vAddExtension(char* pcName, const char* pcExtension, size_t nName) {
  if (pcName == nullptr || pcExtension == nullptr) return;
  const size_t nLen = strnlen(pcName, nName);
  if (nLen + 1 + strlen(pcExtension) >= nName) return;
  pcName[nLen] = '.';
  memcpy(pcName + nLen + 1, pcExtension, strlen(pcExtension) + 1);
}

BOOLEAN U_FILE_bCheckExtension(const char* pcName, const char* pcExtension) {
  if (pcName == nullptr || pcExtension == nullptr) return FALSE;
  const size_t nExt = strlen(pcExtension);
  const size_t nName = strlen(pcName);
  if (nExt == 0 || nName <= nExt) return FALSE;
  if (pcName[nName - nExt - 1] != '.') return FALSE;
  return strcasecmp(pcName + nName - nExt, pcExtension) == 0 ? TRUE : FALSE;
}

void U_FILE_vIsolateFileName(const char* pcPath, char* pcDest, size_t nDest) {
  if (pcDest == nullptr || nDest == 0) return;
  pcDest[0] = '\0';
  if (pcPath == nullptr) return;
  const char* pcSlash = strrchr(pcPath, '/');
  const char* pcName = pcSlash != nullptr ? pcSlash + 1 : pcPath;
  const size_t n = strnlen(pcName, nDest - 1);
  memcpy(pcDest, pcName, n);
  pcDest[n] = '\0';
}

void U_FILE_vMarkDeviceName(char* pcPath) {
  if (pcPath == nullptr) return;
  // Board paths under a host root keep the root and are cut after it.
  char* pc = pcPath;
  const char* pcRoot = H_HOSTPATH_pcRoot();
  size_t nRoot = strlen(pcRoot);
  while (nRoot > 0 && pcRoot[nRoot - 1] == '/') --nRoot;
  if (nRoot > 0 && strncmp(pcPath, pcRoot, nRoot) == 0 && pcPath[nRoot] == '/') pc = pcPath + nRoot;
  if (pc[0] != '/') return;
  if (strncmp(pc + 1, "mnt", 3) == 0) {
    for (char* p = pc + 4; *p != '\0'; ++p) {
      if (*p >= '0' && *p <= '9') {
        p[1] = '\0';
        return;
      }
    }
    return;
  }
  pc[1] = '\0';
}

void U_FILE_vCutExtension(char* pcPath) {
  if (pcPath == nullptr) return;
  char* pcSlash = strrchr(pcPath, '/');
  char* pcName = pcSlash != nullptr ? pcSlash + 1 : pcPath;
  char* pcDot = strrchr(pcName, '.');
  if (pcDot != nullptr) *pcDot = '\0';
}
