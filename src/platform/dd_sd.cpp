// SD card driver. The watcher thread ("sd", real-time 98 when allowed) owns
// the inotify descriptor and its mask table and touches nothing else but
// semaphore 73; it sleeps the debounce inside its loop, so the kernel's
// mmcblkN and mmcblkNp1 announcements of one card wake the card task once.
// Slot records have no lock: after boot only the card task (and the factory
// test) mounts and unmounts; others read the state, CID and read-only flag.
#include "dd_sd.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_semaphores.h"
#include "platform/host/h_hostpath.h"
#include "platform/host/h_sdcard.h"
#include "platform/u_reset.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/runtime_error.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 NUM_SLOTS = 2;
constexpr size_t REAL_PATH = 512;
constexpr int MOUNT_TRIES = 3;
constexpr int UMOUNT_TRIES = 5;

SD_STATUS s_sSDStatus[NUM_SLOTS];
// The node each slot's card was mounted from ("" while none is): a card is
// gone when that node or its device node is, whatever sysfs still lists.
char s_aacMountedNode[NUM_SLOTS][32];
pthread_t s_hw_thread = 0;
std::mutex s_InitLock;

std::atomic<U32> s_u32DebounceMillis{2000};
std::atomic<U32> s_u32RetryMillis{1000};

std::mutex s_WatchLock;
std::condition_variable s_WatchCond;
bool s_bWatching = false;
// Tests only: wakes the watcher out of its wait to end it.
int s_nStopFd = -1;
std::atomic<bool> s_bWatcherAlive{false};

bool bSlot(FS_U32 u) { return u < NUM_SLOTS; }

// Bounded copy that always terminates.
void vCopy(char* pcDst, size_t nDst, const char* pcSrc) {
  const size_t n = strnlen(pcSrc, nDst - 1);
  memcpy(pcDst, pcSrc, n);
  pcDst[n] = '\0';
}

bool bReal(const char* pcBoard, char* pcOut) { return H_HOSTPATH_pcResolve(pcBoard, pcOut, REAL_PATH) != nullptr; }

bool bNodeExists(const char* pcBoard) {
  char acReal[REAL_PATH];
  struct stat st;
  return bReal(pcBoard, acReal) && lstat(acReal, &st) == 0;
}

int nHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void vSetWatching() {
  std::lock_guard<std::mutex> g(s_WatchLock);
  s_bWatching = true;
  s_WatchCond.notify_all();
}

void vSetRealtime() {
  struct sched_param sp {};
  sp.sched_priority = 98;
  const int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
  if (rc != 0) log_me("DD_SD real-time priority refused (%s), normal scheduling", strerror(rc));
}

[[noreturn]] void vFatal(const char* pcText) {
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset();
}

void* pvThread(void*);

}  // namespace

// Watcher thread body.
static void DD_SD_vThread() {
  vSetRealtime();
  const int fd = inotify_init();
  if (fd < 0) vFatal("DD_SD inotify_init_fail");
  char acDev[REAL_PATH];
  (void)H_SDCARD_bEnsureFolder("/dev");
  const int wd = bReal("/dev", acDev) ? inotify_add_watch(fd, acDev, IN_CREATE | IN_DELETE) : -1;
  if (wd < 0) vFatal("DD_SD inotify_add_watch fail");
  vSetWatching();
  U32 au32LastMask[3] = {0, 0, 0};
  alignas(struct inotify_event) char acBuf[512];
  constexpr size_t HEADER = sizeof(struct inotify_event);
  static_assert(HEADER == 16);
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {s_nStopFd, POLLIN, 0}};
    const int nReady = poll(p, s_nStopFd >= 0 ? 2 : 1, -1);
    if (nReady < 0 && errno == EINTR) continue;
    if (nReady < 0 || (p[1].revents & POLLIN) != 0) break;
    const ssize_t n = read(fd, acBuf, sizeof acBuf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    size_t i = 0;
    while (static_cast<size_t>(n) - i >= HEADER) {
      struct inotify_event ev;
      memcpy(&ev, acBuf + i, HEADER);
      const char* pcName = acBuf + i + HEADER;
      const size_t nName = ev.len;
      i += HEADER + nName;
      // An event cut off by the read ends the batch: stepping on would wrap
      // the count of bytes left.
      if (i > static_cast<size_t>(n)) break;
      if (ev.wd != wd || nName == 0) continue;
      char acName[64];
      vCopy(acName, sizeof acName, pcName);
      int nDev = -1;
      if (sscanf(acName, "mmcblk%d", &nDev) != 1 || nDev < 1 || nDev > 2) continue;
      if (ev.mask == au32LastMask[nDev]) continue;
      log_me((ev.mask & IN_CREATE) ? "kzt DD_SD inserting MMC %d" : "kzt DD_SD removing MMC %d", nDev);
      au32LastMask[nDev] = ev.mask;
      L_CLOCK_Sleep(s_u32DebounceMillis.load());
      (void)L_SEMA_Signal(SEMA_TIMER_MMC);
    }
  }
  close(fd);
}

namespace {
void* pvThread(void*) {
  DD_SD_vThread();
  s_bWatcherAlive = false;
  return nullptr;
}
}  // namespace

void DD_SD_vInit() {
  {
    std::lock_guard<std::mutex> g(s_InitLock);
    if (s_nStopFd < 0) s_nStopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s_hw_thread == 0) {
      s_bWatcherAlive = true;
      s_hw_thread = L_UTILS_threadCreateSimpleThread("sd", pvThread, nullptr);
      if (s_hw_thread == 0) s_bWatcherAlive = false;
    }
  }
  for (U32 u = 0; u < NUM_SLOTS; ++u) {
    SD_STATUS& s = s_sSDStatus[u];
    snprintf(s.cDeviceName, sizeof s.cDeviceName, "mmc%1d", static_cast<int>(u + 1));
    s.eCardPresent = NO_CARD_PRESENT;
    s.bReadOnly = TRUE;
    DD_SD_vUmount(u);
  }
}

BOOLEAN DD_SD_vFindDevice(FS_U32 u32DeviceIndex) {
  if (!bSlot(u32DeviceIndex)) return FALSE;
  SD_STATUS& s = s_sSDStatus[u32DeviceIndex];
  char acDevice[sizeof s.cDeviceName];
  vCopy(acDevice, sizeof acDevice, s.cDeviceName);
  snprintf(s.dir_name, sizeof s.dir_name, "/sys/class/mmc_host/%s", acDevice);
  char acReal[REAL_PATH];
  if (!bReal(s.dir_name, acReal)) return FALSE;
  TOLVEX_DIR* pDir = FS_OpenDir(acReal);
  if (pDir == nullptr) return FALSE;
  char acPrefix[16];
  snprintf(acPrefix, sizeof acPrefix, "%s:", s.cDeviceName);
  char acName[FS_NAME_SIZE] = "";
  bool bFound = false;
  while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    if (strncmp(acName, acPrefix, strlen(acPrefix)) == 0) {
      bFound = true;
      break;
    }
  }
  FS_CloseDir(pDir);
  if (!bFound) return FALSE;
  vCopy(s.cFullName, sizeof s.cFullName, acName);
  const size_t nDir = strlen(s.dir_name);
  const int n = snprintf(s.dir_name + nDir, sizeof s.dir_name - nDir, "/%s", acName);
  if (n < 0 || static_cast<size_t>(n) >= sizeof s.dir_name - nDir) return FALSE;

  char acBlock[REAL_PATH];
  if (snprintf(acBlock, sizeof acBlock, "%s/block", s.dir_name) >= static_cast<int>(sizeof acBlock) ||
      !bReal(acBlock, acReal)) {
    return FALSE;
  }
  pDir = FS_OpenDir(acReal);
  if (pDir == nullptr) return FALSE;
  bFound = false;
  while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    int nId = -1;
    if (strncmp(acName, "mmcblk", 6) == 0 && sscanf(acName, "mmcblk%d", &nId) == 1) {
      s.nLogicalID = nId;
      bFound = true;
      break;
    }
  }
  FS_CloseDir(pDir);
  return bFound ? TRUE : FALSE;
}

BOOLEAN DD_SD_bIsCardPresent(FS_U32 u32DeviceIndex) {
  if (!DD_SD_vFindDevice(u32DeviceIndex)) return FALSE;
  char acDevice[32];
  snprintf(acDevice, sizeof acDevice, "/dev/mmcblk%d", s_sSDStatus[u32DeviceIndex].nLogicalID);
  const char* pcMounted = s_aacMountedNode[u32DeviceIndex];
  return bNodeExists(acDevice) && (pcMounted[0] == '\0' || bNodeExists(pcMounted)) ? TRUE : FALSE;
}

BOOLEAN DD_SD_bMount(int nBlockDeviceID, FS_U32 u32DeviceIndex) {
  if (!bSlot(u32DeviceIndex)) return FALSE;
  SD_STATUS& s = s_sSDStatus[u32DeviceIndex];
  LS_vFlushNow();
  char acBoard[64];
  char acSource[REAL_PATH];
  char acTarget[REAL_PATH];
  char acTargetBoard[32];
  snprintf(acTargetBoard, sizeof acTargetBoard, "/mnt/mmc%1d", static_cast<int>(u32DeviceIndex));
  if (!bReal(acTargetBoard, acTarget)) return FALSE;
  const char* pcData = "check=r";

  // The first partition, then the whole device (a card without a partition table).
  for (int nRaw = 0; nRaw < 2; ++nRaw) {
    if (nRaw == 0) snprintf(acBoard, sizeof acBoard, "/dev/mmcblk%1dp1", nBlockDeviceID);
    else snprintf(acBoard, sizeof acBoard, "/dev/mmcblk%1d", nBlockDeviceID);
    if (!bReal(acBoard, acSource)) return FALSE;
    for (int nRetry = MOUNT_TRIES; nRetry > 0; --nRetry) {
      if (H_SDCARD_nMount(acSource, acTarget, "msdos", 0, pcData) == 0) {
        log_me(nRaw == 0 ? "kzt FOUND %s, retry = %d" : "kzt FOUND RAW %s, retry = %d", acTargetBoard, nRetry);
        s.bReadOnly = FALSE;
        vCopy(s_aacMountedNode[u32DeviceIndex], sizeof s_aacMountedNode[u32DeviceIndex], acBoard);
        return TRUE;
      }
      if (errno == EROFS && H_SDCARD_nMount(acSource, acTarget, "msdos", MS_RDONLY, pcData) == 0) {
        log_me(nRaw == 0 ? "kzt FOUND RO %s, retry = %d" : "kzt FOUND RAW RO %s, retry = %d", acTargetBoard, nRetry);
        s.bReadOnly = TRUE;
        vCopy(s_aacMountedNode[u32DeviceIndex], sizeof s_aacMountedNode[u32DeviceIndex], acBoard);
        return TRUE;
      }
      if (nRaw == 1) {
        const int nErr = errno;
        log_me("kzt mount failed %d, %s", nErr, strerror(nErr));
      }
      L_CLOCK_Sleep(s_u32RetryMillis.load());
    }
  }
  return FALSE;
}

BOOLEAN DD_SD_bFetchCID(FS_U32 u32DeviceIndex) {
  if (!bSlot(u32DeviceIndex)) return FALSE;
  SD_STATUS& s = s_sSDStatus[u32DeviceIndex];
  char acBoard[REAL_PATH];
  char acReal[REAL_PATH];
  if (snprintf(acBoard, sizeof acBoard, "%s/cid", s.dir_name) >= static_cast<int>(sizeof acBoard) ||
      !bReal(acBoard, acReal)) {
    return FALSE;
  }
  FILE* pf = fopen(acReal, "r");
  if (pf == nullptr) return FALSE;
  char acHex[32];
  const size_t n = fread(acHex, 1, sizeof acHex, pf);
  (void)LS_fclose(pf);
  if (n < sizeof acHex) return FALSE;
  U8 au8[16];
  for (size_t i = 0; i < sizeof au8; ++i) {
    const int nHi = nHexDigit(acHex[2 * i]);
    const int nLo = nHexDigit(acHex[2 * i + 1]);
    if (nHi < 0 || nLo < 0) return FALSE;  // not a CID: keep the previous one
    au8[i] = static_cast<U8>(nHi << 4 | nLo);
  }
  memcpy(s.cCID, au8, sizeof au8);
  return TRUE;
}

void DD_SD_vFetchType(FS_U32 u32DeviceIndex) {
  if (!bSlot(u32DeviceIndex)) return;
  const SD_STATUS& s = s_sSDStatus[u32DeviceIndex];
  char acBoard[REAL_PATH];
  char acReal[REAL_PATH];
  if (snprintf(acBoard, sizeof acBoard, "%s/type", s.dir_name) >= static_cast<int>(sizeof acBoard) ||
      !bReal(acBoard, acReal)) {
    return;
  }
  FILE* pf = fopen(acReal, "r");
  if (pf == nullptr) return;
  char acType[6] = "";
  const size_t n = fread(acType, 1, 5, pf);
  acType[n] = '\0';
  (void)LS_fclose(pf);
  log_me("kzt %s:%d type = %s", __FILE__, __LINE__, acType);
}

BOOLEAN DD_SD_bInitCard(FS_U32 u32DeviceIndex) {
  if (!DD_SD_vFindDevice(u32DeviceIndex)) return FALSE;
  SD_STATUS& s = s_sSDStatus[u32DeviceIndex];
  if (!DD_SD_bMount(s.nLogicalID, u32DeviceIndex)) return FALSE;
  (void)DD_SD_bFetchCID(u32DeviceIndex);
  DD_SD_vFetchType(u32DeviceIndex);
  s.eCardPresent = SD_CARD_PRESENT;
  return TRUE;
}

void DD_SD_vUmount(U32 u32DeviceIndex) {
  if (!bSlot(u32DeviceIndex)) return;
  SD_STATUS& s = s_sSDStatus[u32DeviceIndex];
  char acBoard[32];
  char acReal[REAL_PATH];
  snprintf(acBoard, sizeof acBoard, "/mnt/mmc%d", static_cast<int>(u32DeviceIndex));
  if (bReal(acBoard, acReal)) {
    for (int nRetry = UMOUNT_TRIES; nRetry > 0; --nRetry) {
      const int nResult = H_SDCARD_nUmount(acReal);
      const int nErr = nResult == 0 ? 0 : errno;
      log_me("kzt Unmounting %s, retry = %d, result = %d, error = %d, %s", acBoard, nRetry, nResult, nErr,
             strerror(nErr));
      if (nResult == 0 || nErr != EBUSY) break;
      L_CLOCK_Sleep(s_u32RetryMillis.load());
    }
  }
  s.bReadOnly = TRUE;
  s.eCardPresent = NO_CARD_PRESENT;
  s_aacMountedNode[u32DeviceIndex][0] = '\0';
}

CARD_PRESENT DD_SD_eReadCardType(FS_U32 u32DeviceIndex) {
  return bSlot(u32DeviceIndex) ? s_sSDStatus[u32DeviceIndex].eCardPresent : NO_CARD_PRESENT;
}

void DD_SD_vGetCID(int nDeviceIndex, U8* pu8CID) {
  if (pu8CID == nullptr || nDeviceIndex < 0 || !bSlot(static_cast<FS_U32>(nDeviceIndex))) return;
  memcpy(pu8CID, s_sSDStatus[nDeviceIndex].cCID, sizeof s_sSDStatus[nDeviceIndex].cCID);
}

BOOLEAN DD_SD_bIsHardwareWriteEnabled(FS_U32 u32DeviceIndex) {
  return bSlot(u32DeviceIndex) && !s_sSDStatus[u32DeviceIndex].bReadOnly ? TRUE : FALSE;
}

void DD_SD_vSetCallback(VUVEDADIS_QUERY_CALLBACK) {}
void DD_SD_vWriteProtect(FS_U32, int) {}
int FS__MMC_Init(FS_U32) { return -1; }
int FS__MMC_CheckStatus(FS_U32) { return -1; }

const SD_STATUS* DD_SD_psGetStatus(FS_U32 u32DeviceIndex) {
  return bSlot(u32DeviceIndex) ? &s_sSDStatus[u32DeviceIndex] : nullptr;
}

void DD_SD_vSetTimings(U32 u32DebounceMillis, U32 u32RetryMillis) {
  s_u32DebounceMillis.store(u32DebounceMillis);
  s_u32RetryMillis.store(u32RetryMillis);
}

BOOLEAN DD_SD_bWaitWatching(U32 u32Millis) {
  std::unique_lock<std::mutex> g(s_WatchLock);
  return s_WatchCond.wait_for(g, std::chrono::milliseconds(u32Millis), [] { return s_bWatching; }) ? TRUE : FALSE;
}

// Test support: the watcher ended, no card in either slot, the standard
// timings; the next DD_SD_vInit starts a new watcher.
BOOLEAN DD_SD_bTestReset() {
  std::lock_guard<std::mutex> g(s_InitLock);
  if (s_hw_thread != 0 && s_nStopFd >= 0) {
    const uint64_t u64One = 1;
    (void)!write(s_nStopFd, &u64One, sizeof u64One);
    for (int i = 0; i < 5000 && s_bWatcherAlive; ++i) L_CLOCK_Sleep(1);
    if (s_bWatcherAlive) return FALSE;
    uint64_t u64Drain;
    (void)!read(s_nStopFd, &u64Drain, sizeof u64Drain);
  }
  s_hw_thread = 0;
  for (SD_STATUS& st : s_sSDStatus) st = SD_STATUS{};
  for (auto& ac : s_aacMountedNode) ac[0] = '\0';
  s_u32DebounceMillis = 2000;
  s_u32RetryMillis = 1000;
  std::lock_guard<std::mutex> w(s_WatchLock);
  s_bWatching = false;
  return TRUE;
}
TEST_RESET_STOP(TEST_RESET_THREADS + 2, DD_SD_bTestReset);
