// File-system wrappers and the "sync" thread. Directory handles come from the
// block pools and belong to one caller at a time. The flush request is one
// atomic flag: any thread sets it, only the sync thread clears it, and it
// clears before flushing, so a request made during a flush is served by the
// next pass (at most one flush per pause, at the latest poll + pause later).
#include "l_fs.h"
#include "l_testreset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "h_memory.h"
#include "l_clock.h"
#include "l_log.h"
#include "l_utils.h"

namespace {

std::atomic<BOOLEAN> s_bSyncRequest{FALSE};
std::atomic<void (*)()> s_pfFlush{nullptr};
std::atomic<U32> s_u32PollMillis{1000};
std::atomic<U32> s_u32PauseMillis{5000};
std::mutex s_SyncStartLock;
pthread_t s_SyncThread = 0;
// Tests only: a stop request ends the thread's pause at once.
std::mutex s_SyncStopLock;
std::condition_variable s_SyncStopCond;
bool s_bSyncStop = false;
std::atomic<bool> s_bSyncRunning{false};
std::atomic<int (*)(int)> s_pfSyncFd{fsync};

// Sleeps the period; FALSE when the thread is to stop.
bool bSyncPause(U32 u32Millis) {
  std::unique_lock<std::mutex> lock(s_SyncStopLock);
  return !s_SyncStopCond.wait_for(lock, std::chrono::milliseconds(u32Millis), [] { return s_bSyncStop; });
}

void vFlush() {
  void (*pf)() = s_pfFlush.load();
  if (pf != nullptr) pf();
  else sync();
}

void* pvSyncThread(void*) {
  for (;;) {
    bool bGoOn = true;
    while (bGoOn && !LS_sync_bService()) bGoOn = bSyncPause(s_u32PollMillis.load());
    if (!bGoOn || !bSyncPause(s_u32PauseMillis.load())) break;
  }
  s_bSyncRunning = false;
  return nullptr;
}

// Bounded copy that always terminates; FALSE when the text was cut.
bool bCopy(char* pcDst, size_t nDst, const char* pcSrc) {
  const size_t n = strlen(pcSrc);
  if (n >= nDst) {
    memcpy(pcDst, pcSrc, nDst - 1);
    pcDst[nDst - 1] = '\0';
    return false;
  }
  memcpy(pcDst, pcSrc, n + 1);
  return true;
}

}  // namespace

TOLVEX_DIR* FS_OpenDir(const char* pcPath) {
  if (pcPath == nullptr || strlen(pcPath) >= FS_NAME_SIZE) return nullptr;
  DIR* pd = opendir(pcPath);
  if (pd == nullptr) return nullptr;
  auto* pDir = static_cast<TOLVEX_DIR*>(H_MEMORY_pvMalloc(sizeof(TOLVEX_DIR)));
  if (pDir == nullptr) {
    closedir(pd);
    return nullptr;
  }
  (void)bCopy(reinterpret_cast<char*>(pDir->name), sizeof pDir->name, pcPath);
  pDir->pDir = pd;
  pDir->mdirent.full_name[0] = 0;
  pDir->mdirent.pDirent = nullptr;
  pDir->mdirent.size = 0;
  pDir->mdirent.attr = 0;
  return pDir;
}

TOLVEX_DIRENT* FS_ReadDir(TOLVEX_DIR* pDir) {
  if (pDir == nullptr || pDir->pDir == nullptr) return nullptr;
  for (;;) {
    errno = 0;
    struct dirent* pEnt = readdir(pDir->pDir);
    if (pEnt == nullptr) return nullptr;
    if (strcmp(pEnt->d_name, ".") == 0 || strcmp(pEnt->d_name, "..") == 0) continue;
    TOLVEX_DIRENT& e = pDir->mdirent;
    char* pcFull = reinterpret_cast<char*>(e.full_name);
    const int n = snprintf(pcFull, sizeof e.full_name, "%s/%s", reinterpret_cast<const char*>(pDir->name),
                           pEnt->d_name);
    // A name too long for the field cannot be opened by its full name: skip it.
    if (n < 0 || static_cast<size_t>(n) >= sizeof e.full_name) continue;
    e.pDirent = pEnt;
    struct stat st;
    if (stat(pcFull, &st) != 0) {
      if (errno != EOVERFLOW) return nullptr;
      e.size = 0xFFFFFFFFu;
      e.attr = 0;
      return &e;
    }
    e.size = static_cast<U32>(st.st_size);
    e.attr = S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : 0;
    return &e;
  }
}

void FS_RewindDir(TOLVEX_DIR* pDir) {
  if (pDir != nullptr && pDir->pDir != nullptr) rewinddir(pDir->pDir);
}

void FS_CloseDir(TOLVEX_DIR* pDir) {
  if (pDir == nullptr) return;
  if (pDir->pDir != nullptr) closedir(pDir->pDir);
  H_MEMORY_vFree(pDir);
}

void FS_DirEnt2Name(const TOLVEX_DIRENT* pEntry, char* pcName, size_t nName) {
  if (pcName == nullptr || nName == 0) return;
  pcName[0] = '\0';
  if (pEntry == nullptr) return;
  const char* pcFull = reinterpret_cast<const char*>(pEntry->full_name);
  const char* pcSlash = strrchr(pcFull, '/');
  (void)bCopy(pcName, nName, pcSlash != nullptr ? pcSlash + 1 : pcFull);
}

U32 FS_DirEnt2Size(const TOLVEX_DIRENT* pEntry) { return pEntry != nullptr ? pEntry->size : 0; }

void FS_DirEnt2Attr(const TOLVEX_DIRENT* pEntry, U8* pu8Attr) {
  if (pEntry != nullptr && pu8Attr != nullptr) *pu8Attr = pEntry->attr;
}

U8 FS_GetFileAttributes(const char* pcPath) {
  struct stat st;
  if (pcPath == nullptr || stat(pcPath, &st) != 0) return FS_ATTR_ERROR;
  return S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : 0;
}

U32 FS_GetFileSize(FS_FILE* pFile) {
  if (pFile == nullptr) return 0xFFFFFFFFu;
  const long lPos = ftell(pFile);
  if (lPos < 0 || fseek(pFile, 0, SEEK_END) != 0) return 0xFFFFFFFFu;
  const long lSize = ftell(pFile);
  if (fseek(pFile, lPos, SEEK_SET) != 0 || lSize < 0) return 0xFFFFFFFFu;
  return static_cast<U32>(lSize);
}

int LS_feof(FS_FILE* pFile) {
  if (pFile == nullptr) return 1;
  const int c = fgetc(pFile);
  if (c == EOF) return 1;
  (void)fseek(pFile, -1, SEEK_CUR);
  return 0;
}

int LS_fclose(FS_FILE* pFile) {
  if (pFile == nullptr) return EOF;
  const int n = fclose(pFile);
  LS_sync();
  return n;
}

void LS_sync() { s_bSyncRequest.store(TRUE); }

int FS_Remove(const char* pcPath) {
  if (pcPath == nullptr) return -1;
  const int n = remove(pcPath);
  LS_vFlushNow();
  return n;
}

void LS_vFlushNow() { vFlush(); }

BOOLEAN FS_bSyncFile(int fd) { return fd >= 0 && s_pfSyncFd.load()(fd) == 0 ? TRUE : FALSE; }

BOOLEAN FS_bSyncStream(FS_FILE* pFile) {
  return pFile != nullptr && fflush(pFile) == 0 && FS_bSyncFile(fileno(pFile)) ? TRUE : FALSE;
}

BOOLEAN FS_bReplaceFile(const char* pcNew, const char* pcPath) {
  if (pcNew == nullptr || pcPath == nullptr || rename(pcNew, pcPath) != 0) return FALSE;
  char acDir[PATH_MAX];
  const char* pcSlash = strrchr(pcPath, '/');
  if (pcSlash == nullptr) {
    snprintf(acDir, sizeof acDir, ".");
  } else if (pcSlash == pcPath) {
    snprintf(acDir, sizeof acDir, "/");
  } else {
    snprintf(acDir, sizeof acDir, "%.*s", static_cast<int>(pcSlash - pcPath), pcPath);
  }
  (void)FS_bSyncFolder(acDir);  // the rename stands; a folder that cannot be flushed is the disk's to report
  return TRUE;
}

BOOLEAN FS_bSyncFileSystem(const char* pcPath) {
  const int fd = pcPath != nullptr ? open(pcPath, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) return FALSE;
  const BOOLEAN b = syncfs(fd) == 0 ? TRUE : FALSE;
  close(fd);
  return b;
}

BOOLEAN FS_bSyncFolder(const char* pcFolder) {
  const int fd = pcFolder != nullptr ? open(pcFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) return FALSE;
  const BOOLEAN b = FS_bSyncFile(fd);
  close(fd);
  return b;
}

void FS_vSetSyncFd(int (*pfSync)(int fd)) { s_pfSyncFd.store(pfSync != nullptr ? pfSync : fsync); }

BOOLEAN LS_sync_bService() {
  if (!s_bSyncRequest.exchange(FALSE)) return FALSE;
  vFlush();
  return TRUE;
}

void LS_sync_vInit() {
  std::lock_guard<std::mutex> guard(s_SyncStartLock);
  if (s_SyncThread != 0) return;
  {
    std::lock_guard<std::mutex> stop(s_SyncStopLock);
    s_bSyncStop = false;
  }
  s_bSyncRunning = true;
  s_SyncThread = L_UTILS_threadCreateSimpleThread("sync", pvSyncThread, nullptr);
  if (s_SyncThread == 0) s_bSyncRunning = false;
}

void LS_sync_vSetFlush(void (*pfFlush)()) { s_pfFlush.store(pfFlush); }

void LS_sync_vSetIntervals(U32 u32PollMillis, U32 u32PauseMillis) {
  s_u32PollMillis.store(u32PollMillis);
  s_u32PauseMillis.store(u32PauseMillis);
}

// Test support: the sync thread stopped, no flush pending, the system flush
// and the standard intervals.
void LS_sync_vTestReset() {
  {
    // The thread ends within a poll or a pause; the next LS_sync_vInit starts
    // a new one.
    std::lock_guard<std::mutex> guard(s_SyncStartLock);
    {
      std::lock_guard<std::mutex> stop(s_SyncStopLock);
      s_bSyncStop = true;
    }
    s_SyncStopCond.notify_all();
    while (s_bSyncRunning.load()) L_CLOCK_Sleep(1);
    s_SyncThread = 0;
  }
  s_bSyncRequest = FALSE;
  s_pfFlush = nullptr;
  s_pfSyncFd = fsync;
  s_u32PollMillis = 1000;
  s_u32PauseMillis = 5000;
}
TEST_RESET(TEST_RESET_THREADS + 4, LS_sync_vTestReset);
