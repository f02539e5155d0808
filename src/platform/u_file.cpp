// Card and flash file names, and the opening of card files by name. Callers
// are the card task, the recorder, the snapshot and picture code, playback,
// software update, map provisioning, the navigation exchange and the store
// demonstration. Every result is bounded by its buffer; only the two open
// functions touch the file system.
#include "u_file.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host/h_hostpath.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

constexpr const char* BASE_DIRECTORY = "/usr/tolvex/";
constexpr U32 CARD_SLOTS = 2;
// Flags every card file is opened with: a FIFO or device answers at once,
// and a link is not followed (the opener refuses what is not a regular file).
constexpr int SAFE_FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

char* pcNewName(const char* pcText) {
  if (strlen(pcText) >= U_FILE_NAME_SIZE) return nullptr;
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(U_FILE_NAME_SIZE));
  if (pc != nullptr) memcpy(pc, pcText, strlen(pcText) + 1);
  return pc;
}

// The part of the path below a card's mount folder, or null when the path
// lies on no card; the mount folder goes to pcMount.
const char* pcBelowCard(const char* pcPath, char* pcMount, size_t nMount) {
  for (U32 u = 0; u < CARD_SLOTS; ++u) {
    char acBoard[16];
    snprintf(acBoard, sizeof acBoard, "/mnt/mmc%u/", static_cast<unsigned>(u));
    if (H_HOSTPATH_pcResolve(acBoard, pcMount, nMount) == nullptr) continue;
    const size_t n = strlen(pcMount);
    if (strncmp(pcPath, pcMount, n) != 0) continue;
    const char* pcRest = pcPath + n;
    while (*pcRest == '/') ++pcRest;
    return pcRest;
  }
  return nullptr;
}

// A path on a card is resolved from its mount folder by the kernel, which
// refuses every link and every step out of the folder; elsewhere (or on a
// kernel without openat2) only the last name is kept from being a link.
int nOpenNoLink(const char* pcPath, int nFlags, mode_t mode) {
  char acMount[FS_NAME_SIZE];
  if (const char* pcRest = pcBelowCard(pcPath, acMount, sizeof acMount)) {
    const int fdMount = open(acMount, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fdMount < 0) return -1;
    open_how how{};
    how.flags = static_cast<U64>(nFlags);
    how.mode = (nFlags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(syscall(SYS_openat2, fdMount, pcRest, &how, sizeof how));
    const int nErr = errno;
    (void)close(fdMount);
    errno = nErr;
    if (fd >= 0 || nErr != ENOSYS) return fd;
  }
  return open(pcPath, nFlags, mode);
}

}  // namespace

int U_FILE_nOpen(const char* pcPath, int nFlags, mode_t mode) {
  if (pcPath == nullptr) {
    errno = EFAULT;
    return -1;
  }
  // Truncation waits until the file is known to be the card's own.
  const bool bTruncate = (nFlags & O_TRUNC) != 0;
  const bool bWrite = (nFlags & O_ACCMODE) != O_RDONLY;
  const int fd = nOpenNoLink(pcPath, (nFlags & ~O_TRUNC) | SAFE_FLAGS, mode);
  if (fd < 0) {
    const int nErr = errno;
    if (nErr == ELOOP || nErr == EXDEV || nErr == ENXIO) log_me("file %s refused: %s", pcPath, strerror(nErr));
    errno = nErr;
    return -1;
  }
  struct stat st;
  int nErr = 0;
  if (fstat(fd, &st) != 0) nErr = errno;
  else if (!S_ISREG(st.st_mode)) nErr = EINVAL;
  else if (bWrite && st.st_nlink > 1) nErr = EMLINK;
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (bTruncate && ftruncate(fd, 0) != 0)) {
    nErr = errno;
  }
  if (nErr == 0) return fd;
  if (nErr == EINVAL || nErr == EMLINK) {
    log_me("file %s refused: %s", pcPath, nErr == EINVAL ? "not a regular file" : "it has other names");
  }
  (void)close(fd);
  errno = nErr;
  return -1;
}

FS_FILE* U_FILE_pOpen(const char* pcPath, const char* pcMode) {
  if (pcMode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  const bool bUpdate = strchr(pcMode, '+') != nullptr;
  int nFlags;
  switch (pcMode[0]) {
    case 'r':
      nFlags = bUpdate ? O_RDWR : O_RDONLY;
      break;
    case 'w':
      nFlags = (bUpdate ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      nFlags = (bUpdate ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  const int fd = U_FILE_nOpen(pcPath, nFlags);
  if (fd < 0) return nullptr;
  FS_FILE* pf = fdopen(fd, pcMode);
  if (pf == nullptr) {
    const int nErr = errno;
    (void)close(fd);
    errno = nErr;
  }
  return pf;
}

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
