// Host stand-in of the SD card hardware: device node files, sysfs folders and
// mounts as symbolic links, all under the host root. Used by the SD driver
// (mount, unmount) and by tests (insert, remove, busy unmounts).
#include "h_sdcard.h"

#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "h_hostpath.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

namespace {

constexpr size_t PATH_SIZE = 512;
std::atomic<int> s_nUmountBusy{0};
std::atomic<int> s_nUmountCalls{0};
constexpr U32 SLOTS = 2;
std::atomic<S64> s_as64FreeBytes[SLOTS] = {-1, -1};

// mkdir -p of a real path.
bool bMakeFolders(const char* pcPath) {
  char ac[PATH_SIZE];
  const int n = snprintf(ac, sizeof ac, "%s", pcPath);
  if (n < 0 || static_cast<size_t>(n) >= sizeof ac) return false;
  for (char* p = ac + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    if (mkdir(ac, 0755) != 0 && errno != EEXIST) return false;
    *p = '/';
  }
  return mkdir(ac, 0755) == 0 || errno == EEXIST;
}

bool bResolve(const char* pcBoard, char* pcOut) { return H_HOSTPATH_pcResolve(pcBoard, pcOut, PATH_SIZE) != nullptr; }

bool bWriteText(const char* pcPath, const char* pcText) {
  FILE* pf = fopen(pcPath, "w");
  if (pf == nullptr) return false;
  const bool bOk = fputs(pcText, pf) >= 0;
  return fclose(pf) == 0 && bOk;
}

// Removes a folder tree of the stand-in (only folders and plain files).
void vRemoveTree(const char* pcPath) {
  struct stat st;
  if (lstat(pcPath, &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlink(pcPath);
    return;
  }
  if (DIR* pd = opendir(pcPath)) {
    while (struct dirent* pe = readdir(pd)) {
      if (strcmp(pe->d_name, ".") == 0 || strcmp(pe->d_name, "..") == 0) continue;
      char acChild[PATH_SIZE];
      if (snprintf(acChild, sizeof acChild, "%s/%s", pcPath, pe->d_name) < static_cast<int>(sizeof acChild)) {
        vRemoveTree(acChild);
      }
    }
    closedir(pd);
  }
  rmdir(pcPath);
}

}  // namespace

int H_SDCARD_nMount(const char* pcSource, const char* pcTarget, const char* pcFsType, unsigned long ulFlags,
                    const void*) {
  if (pcSource == nullptr || pcTarget == nullptr || pcFsType == nullptr) {
    errno = EFAULT;
    return -1;
  }
  if (strcmp(pcFsType, "msdos") != 0) {
    errno = ENODEV;
    return -1;
  }
  FILE* pf = fopen(pcSource, "r");
  if (pf == nullptr) {
    errno = ENOENT;
    return -1;
  }
  char acFolder[PATH_SIZE] = "";
  char acFlag[16] = "";
  if (fgets(acFolder, sizeof acFolder, pf) == nullptr) acFolder[0] = '\0';
  if (fgets(acFlag, sizeof acFlag, pf) == nullptr) acFlag[0] = '\0';
  fclose(pf);
  acFolder[strcspn(acFolder, "\r\n")] = '\0';
  struct stat st;
  if (acFolder[0] == '\0') {  // a device without a file system
    errno = EINVAL;
    return -1;
  }
  // The mount is a symbolic link: a relative folder would be read from the
  // mount point's folder, not from where the user meant, and the card would
  // show up empty.
  if (acFolder[0] != '/') {
    log_me("H_SDCARD: card folder \"%s\" in %s is not an absolute path: not mounted", acFolder, pcSource);
    errno = EINVAL;
    return -1;
  }
  if (stat(acFolder, &st) != 0 || !S_ISDIR(st.st_mode)) {
    log_me("H_SDCARD: card folder \"%s\" in %s is not a folder: not mounted", acFolder, pcSource);
    errno = EINVAL;
    return -1;
  }
  if (strncmp(acFlag, "ro", 2) == 0 && !(ulFlags & MS_RDONLY)) {
    errno = EROFS;
    return -1;
  }
  if (lstat(pcTarget, &st) == 0) {
    if (S_ISLNK(st.st_mode) || (S_ISDIR(st.st_mode) && rmdir(pcTarget) != 0)) {
      errno = EBUSY;
      return -1;
    }
  }
  char acParent[PATH_SIZE];
  snprintf(acParent, sizeof acParent, "%s", pcTarget);
  if (char* pc = strrchr(acParent, '/'); pc != nullptr && pc != acParent) {
    *pc = '\0';
    (void)bMakeFolders(acParent);
  }
  return symlink(acFolder, pcTarget);
}

int H_SDCARD_nUmount(const char* pcTarget) {
  ++s_nUmountCalls;
  if (pcTarget == nullptr) {
    errno = EFAULT;
    return -1;
  }
  int n = s_nUmountBusy.load();
  while (n > 0) {
    if (s_nUmountBusy.compare_exchange_weak(n, n - 1)) {
      errno = EBUSY;
      return -1;
    }
  }
  struct stat st;
  if (lstat(pcTarget, &st) != 0 || !S_ISLNK(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  if (unlink(pcTarget) != 0) return -1;
  (void)mkdir(pcTarget, 0755);  // the bare mount point stays, as on the board
  return 0;
}

int H_SDCARD_nStatvfs(U32 u32Slot, const char* pcPath, struct statvfs* pStat) {
  const int n = statvfs(pcPath, pStat);
  if (n != 0 || u32Slot >= SLOTS) return n;
  const S64 s64Free = s_as64FreeBytes[u32Slot].load();
  if (s64Free >= 0 && pStat->f_frsize > 0) {
    pStat->f_bavail = static_cast<fsblkcnt_t>(static_cast<U64>(s64Free) / pStat->f_frsize);
    pStat->f_bfree = pStat->f_bavail;
  }
  return 0;
}

BOOLEAN H_SDCARD_bEnsureFolder(const char* pcBoardPath) {
  char ac[PATH_SIZE];
  return bResolve(pcBoardPath, ac) && bMakeFolders(ac) ? TRUE : FALSE;
}

BOOLEAN H_SDCARD_bInsert(U32 u32Slot, const H_SDCARD_CARD* pCard) {
  if (u32Slot > 1 || pCard == nullptr || pCard->pcFolder == nullptr) return FALSE;
  const unsigned nHost = u32Slot + 1;   // host controller mmc1 or mmc2
  const unsigned nBlock = u32Slot + 1;  // block device mmcblk1 or mmcblk2
  char acBoard[PATH_SIZE];
  char acReal[PATH_SIZE];
  snprintf(acBoard, sizeof acBoard, "/sys/class/mmc_host/mmc%u/mmc%u:0001/block/mmcblk%u", nHost, nHost, nBlock);
  if (!bResolve(acBoard, acReal) || !bMakeFolders(acReal)) return FALSE;
  snprintf(acBoard, sizeof acBoard, "/sys/class/mmc_host/mmc%u/mmc%u:0001/cid", nHost, nHost);
  if (!bResolve(acBoard, acReal) ||
      !bWriteText(acReal, pCard->pcCID != nullptr ? pCard->pcCID : "035344534430344780ffffffff0099e5")) {
    return FALSE;
  }
  snprintf(acBoard, sizeof acBoard, "/sys/class/mmc_host/mmc%u/mmc%u:0001/type", nHost, nHost);
  if (!bResolve(acBoard, acReal) || !bWriteText(acReal, pCard->pcType != nullptr ? pCard->pcType : "SD")) {
    return FALSE;
  }
  char acContent[PATH_SIZE];
  snprintf(acContent, sizeof acContent, "%s\n%s", pCard->pcFolder, pCard->bReadOnly ? "ro\n" : "");
  if (!H_SDCARD_bEnsureFolder("/dev")) return FALSE;
  snprintf(acBoard, sizeof acBoard, "/dev/mmcblk%u", nBlock);
  if (!bResolve(acBoard, acReal) || !bWriteText(acReal, pCard->bWholeDevice ? acContent : "")) return FALSE;
  if (pCard->bPartition) {
    snprintf(acBoard, sizeof acBoard, "/dev/mmcblk%up1", nBlock);
    if (!bResolve(acBoard, acReal) || !bWriteText(acReal, acContent)) return FALSE;
  }
  return TRUE;
}

BOOLEAN H_SDCARD_bRemove(U32 u32Slot) {
  if (u32Slot > 1) return FALSE;
  char acBoard[PATH_SIZE];
  char acReal[PATH_SIZE];
  snprintf(acBoard, sizeof acBoard, "/dev/mmcblk%up1", u32Slot + 1);
  if (bResolve(acBoard, acReal)) unlink(acReal);
  snprintf(acBoard, sizeof acBoard, "/dev/mmcblk%u", u32Slot + 1);
  if (bResolve(acBoard, acReal)) unlink(acReal);
  snprintf(acBoard, sizeof acBoard, "/sys/class/mmc_host/mmc%u/mmc%u:0001", u32Slot + 1, u32Slot + 1);
  if (bResolve(acBoard, acReal)) vRemoveTree(acReal);
  return TRUE;
}

void H_SDCARD_vSetUmountBusy(int nTimes) { s_nUmountBusy.store(nTimes); }

int H_SDCARD_nUmountBusyLeft() { return s_nUmountBusy.load(); }
int H_SDCARD_nUmountCalls() { return s_nUmountCalls.load(); }

void H_SDCARD_vSetFreeBytes(U32 u32Slot, S64 s64Bytes) {
  if (u32Slot < SLOTS) s_as64FreeBytes[u32Slot].store(s64Bytes < 0 ? -1 : s64Bytes);
}

// Test support: no unmount failures to come, no unmounts counted, the real
// free space reported.
void H_SDCARD_vTestReset() {
  s_nUmountBusy = 0;
  s_nUmountCalls = 0;
  for (auto& a : s_as64FreeBytes) a.store(-1);
}
TEST_RESET(TEST_RESET_PLATFORM + 14, H_SDCARD_vTestReset);
