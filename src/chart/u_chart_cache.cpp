// Chart file block cache. Owns the table of open chart files and the static
// pool of 131,072 blocks of 512 bytes; called by the chart library's readers
// in the chart, chart info, navigation, view, pilot-book, 3D chart and menu
// tasks, and by the card set-up, which opens, links and closes the files.
//
// Invariants, all under resource 20: every block is either in the free pool
// (a stack of block numbers), never handed out yet (index at or above
// s_u32Unused), or in the age queue (oldest first), in the hash chain of its
// (slot, offset) and in its slot's list of blocks. A slot is free exactly
// when its device is DEVICE_NONE; a free slot owns no block. The loaded-block
// record names the most recently used block or none. u16Length holds the
// bytes the file had there: a read past it is an error, so the bytes after
// the end of a file are never handed out.
//
// The hash is one table of 262,144 chains over all files, so a file with
// tens of thousands of cached blocks still finds each in a chain of one or
// two; the slot's own list lets a close give its blocks back without walking
// the whole cache. A read of several missing blocks in a row loads them with
// one vectored read straight into the blocks.
#include "u_chart_cache.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "platform/host/h_hostpath.h"
#include "platform/u_file.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"

namespace {

typedef struct tag_CACHE_BLOCK {
  U32 nearestBlock;  // file offset of data[0], a multiple of 512
  U32 ownerIndex;    // slot of the file
  tag_CACHE_BLOCK* pOlder;
  tag_CACHE_BLOCK* pNewer;
  tag_CACHE_BLOCK* pNext;      // next block of the same hash chain
  tag_CACHE_BLOCK* pFileNext;  // the slot's list of blocks
  tag_CACHE_BLOCK* pFilePrev;
  U16 u16Length;  // bytes of the file in data (1..512)
  BYTE data[U_CHART_CACHE_BLOCK_SIZE];
} CACHE_BLOCK;

typedef struct {
  CHART_DEVICE device;
  S32 unit;  // card slot number
  int fd;  // read with pread: no stream position is shared between reads
  CACHE_BLOCK* pBlocks;  // the blocks of this file, in no order
  char cFileName[255];
  CHART_FILETYPE eChartFileType;
  S32 s32EchartIndex;
  S32 s32BluePages2Index;
  S32 s32PanphoIndex;
  S32 s32PsgIndex;
  S32 s32ApIndex;
} FILE_CONTROL;

typedef struct {
  U32 chartIndex;  // 0xFFFFFFFF: none
  U32 nearestBlock;
  CACHE_BLOCK* pCacheBlock;
} LOADED_BLOCK;

constexpr U32 NO_CHART = 0xFFFFFFFFu;
constexpr U32 OFFSET_MASK = U_CHART_CACHE_BLOCK_SIZE - 1;
// No block: an offset no block starts at, so no reading position matches it.
constexpr LOADED_BLOCK LOADED_NONE = {NO_CHART, 1, nullptr};
constexpr U32 HASH_BITS = 18;
// Blocks loaded by one vectored read at most.
constexpr U32 RUN_BLOCKS = 256;

FILE_CONTROL s_sFileControl[U_CHART_CACHE_FILE_SLOTS];
CACHE_BLOCK s_sBlocks[U_CHART_CACHE_BLOCKS];
CACHE_BLOCK* s_apHash[1u << HASH_BITS];
// The free pool as an array: taking a run of blocks reads it in order
// instead of chasing a link through each cold block.
U32 s_au32BlockPool[U_CHART_CACHE_BLOCKS];
U32 s_u32PoolSize = 0;
// Blocks from here on were never used: the pool is filled lazily, so the
// 70 MB behind the blocks are only touched as far as charts are read.
U32 s_u32Unused = 0;
CACHE_BLOCK* s_psOldest = nullptr;
CACHE_BLOCK* s_psMostRecentlyUsed = nullptr;
LOADED_BLOCK s_sLoadedBlock = LOADED_NONE;
U32 s_u32Loads = 0;

// Threads outside the task table all count as one task to resource 20, which
// would let two of them nest into each other's hold; this lock keeps them apart.
std::mutex s_outsideLock;

// ---- lock ----

TASK vLock() {
  const TASK t = L_TASK_GetMyID();
  if (t == MAIN_THREAD_TASK) s_outsideLock.lock();
  (void)L_MUTEX_LockWait(RES_CHART_CACHE);
  return t;
}

void vUnlock(TASK t) {
  (void)L_MUTEX_Unlock(RES_CHART_CACHE);
  if (t == MAIN_THREAD_TASK) s_outsideLock.unlock();
}

// ---- jump buffers ----

struct JUMP {
  std::jmp_buf buffer;
  bool bArmed;
};

JUMP s_ChartTaskJumpBuffer;
JUMP s_ChartInfoTaskJumpBuffer;
JUMP s_NavTaskJumpBuffer;
JUMP s_ViewTaskJumpBuffer;
JUMP s_HtmlTaskJumpBuffer;
JUMP s_Chart3DTaskJumpBuffer;
JUMP s_MenuTaskJumpBuffer;
thread_local JUMP t_OutsideJumpBuffer;

JUMP* psMyJump() {
  switch (L_TASK_GetMyID()) {
    case CHARTTASK:
      return &s_ChartTaskJumpBuffer;
    case CHARTINFOTASK:
      return &s_ChartInfoTaskJumpBuffer;
    case NAVTASK:
      return &s_NavTaskJumpBuffer;
    case VIEWTASK:
      return &s_ViewTaskJumpBuffer;
    case HTMLTASK:
      return &s_HtmlTaskJumpBuffer;
    case CHART3DTASK:
      return &s_Chart3DTaskJumpBuffer;
    case MENUTASK:
      return &s_MenuTaskJumpBuffer;
    case MAIN_THREAD_TASK:
      return &t_OutsideJumpBuffer;
    default:
      ERROR_error(__FILE__, __LINE__, "Unknown task requested jump buffer.");
      U_RESET_vReset();
  }
}

// A read that cannot be served: forget the loaded block, give resource 20
// back and leave to the armed buffer. Unarmed, the reader returns a failure.
void vReadError(TASK t) {
  s_sLoadedBlock = LOADED_NONE;
  vUnlock(t);
  JUMP* pJump = psMyJump();
  if (pJump->bArmed) std::longjmp(pJump->buffer, 1);
}

// ---- age queue, hash chains, file lists, pool ----

void vUnlinkAge(CACHE_BLOCK* p) {
  if (p->pOlder != nullptr) p->pOlder->pNewer = p->pNewer;
  else s_psOldest = p->pNewer;
  if (p->pNewer != nullptr) p->pNewer->pOlder = p->pOlder;
  else s_psMostRecentlyUsed = p->pOlder;
  p->pOlder = p->pNewer = nullptr;
}

void vAppendAge(CACHE_BLOCK* p) {
  p->pNewer = nullptr;
  p->pOlder = s_psMostRecentlyUsed;
  if (s_psMostRecentlyUsed != nullptr) s_psMostRecentlyUsed->pNewer = p;
  else s_psOldest = p;
  s_psMostRecentlyUsed = p;
}

// Neighbouring blocks of a file take neighbouring chains, so a sequential
// read walks the table in order; each slot starts at its own place in it.
inline CACHE_BLOCK** ppBucket(U32 u32Slot, U32 u32Base) {
  return &s_apHash[((u32Base >> 9) + u32Slot * 40503u) & ((1u << HASH_BITS) - 1)];
}

void vUnlinkHash(CACHE_BLOCK* p) {
  CACHE_BLOCK** pp = ppBucket(p->ownerIndex, p->nearestBlock);
  while (*pp != nullptr && *pp != p) pp = &(*pp)->pNext;
  if (*pp == p) *pp = p->pNext;
  p->pNext = nullptr;
}

void vUnlinkFile(CACHE_BLOCK* p) {
  if (p->pFilePrev != nullptr) p->pFilePrev->pFileNext = p->pFileNext;
  else s_sFileControl[p->ownerIndex].pBlocks = p->pFileNext;
  if (p->pFileNext != nullptr) p->pFileNext->pFilePrev = p->pFilePrev;
  p->pFileNext = p->pFilePrev = nullptr;
}

void vPushPool(CACHE_BLOCK* p) {
  p->pOlder = p->pNewer = p->pNext = nullptr;
  s_au32BlockPool[s_u32PoolSize++] = static_cast<U32>(p - s_sBlocks);
}

// A block to load into: from the pool, a never used one, or the oldest.
CACHE_BLOCK* psTakeBlock() {
  if (s_u32PoolSize > 0) return &s_sBlocks[s_au32BlockPool[--s_u32PoolSize]];
  if (s_u32Unused < U_CHART_CACHE_BLOCKS) return &s_sBlocks[s_u32Unused++];
  CACHE_BLOCK* p = s_psOldest;
  vUnlinkAge(p);
  vUnlinkHash(p);
  vUnlinkFile(p);
  if (s_sLoadedBlock.pCacheBlock == p) s_sLoadedBlock = LOADED_NONE;
  return p;
}

inline CACHE_BLOCK* psFindCached(U32 u32Slot, U32 u32Base) {
  CACHE_BLOCK* p = *ppBucket(u32Slot, u32Base);
  while (p != nullptr && (p->nearestBlock != u32Base || p->ownerIndex != u32Slot)) p = p->pNext;
  return p;
}

// Reads the blocks from u32Base on, as many as u32Count and as the file has
// there, in one vectored read; each becomes the most recently used in turn.
// The first block, or null when the file has no byte at u32Base (every block
// taken back to the pool).
CACHE_BLOCK* psLoadRun(U32 u32Slot, U32 u32Base, U32 u32Count) {
  CACHE_BLOCK* apRun[RUN_BLOCKS];
  struct iovec aIov[RUN_BLOCKS];
  for (U32 i = 0; i < u32Count; ++i) {
    apRun[i] = psTakeBlock();
    __builtin_prefetch(apRun[i], 1);
    aIov[i].iov_base = apRun[i]->data;
    aIov[i].iov_len = U_CHART_CACHE_BLOCK_SIZE;
  }
  FILE_CONTROL& fc = s_sFileControl[u32Slot];
  const ssize_t nGot = preadv(fc.fd, aIov, static_cast<int>(u32Count), static_cast<off_t>(u32Base));
  size_t nLeft = nGot > 0 ? static_cast<size_t>(nGot) : 0;
  for (U32 i = 0; i < u32Count; ++i) {
    CACHE_BLOCK* p = apRun[i];
    if (nLeft == 0) {
      vPushPool(p);
      continue;
    }
    const size_t n = nLeft < U_CHART_CACHE_BLOCK_SIZE ? nLeft : U_CHART_CACHE_BLOCK_SIZE;
    nLeft -= n;
    ++s_u32Loads;
    p->ownerIndex = u32Slot;
    p->nearestBlock = u32Base + i * U_CHART_CACHE_BLOCK_SIZE;
    p->u16Length = static_cast<U16>(n);
    vAppendAge(p);
    CACHE_BLOCK** pp = ppBucket(u32Slot, p->nearestBlock);
    p->pNext = *pp;
    *pp = p;
    p->pFilePrev = nullptr;
    p->pFileNext = fc.pBlocks;
    if (fc.pBlocks != nullptr) fc.pBlocks->pFilePrev = p;
    fc.pBlocks = p;
  }
  return nGot > 0 ? apRun[0] : nullptr;
}

// The bytes from u32Address to the end of its block as far as the file
// holds them (*pu32Avail of them, at least 1), or null for a read error. A
// miss loads the missing blocks of the next u32Want bytes in one go.
// Call with resource 20 held.
const BYTE* pu8Locate(S32 s32ChartId, U32 u32Address, U32* pu32Avail, U32 u32Want = 1) {
  const U32 u32Slot = static_cast<U32>(s32ChartId);
  const U32 u32Base = u32Address & ~OFFSET_MASK;
  const U32 u32Offset = u32Address & OFFSET_MASK;
  CACHE_BLOCK* p;
  if (u32Slot == s_sLoadedBlock.chartIndex && u32Base == s_sLoadedBlock.nearestBlock) {
    p = s_sLoadedBlock.pCacheBlock;
  } else {
    if (u32Slot >= U_CHART_CACHE_FILE_SLOTS || s_sFileControl[u32Slot].device == DEVICE_NONE) return nullptr;
    p = psFindCached(u32Slot, u32Base);
    if (p != nullptr) {
      if (p != s_psMostRecentlyUsed) {
        vUnlinkAge(p);
        vAppendAge(p);
      }
    } else {
      // The run of missing blocks that the read goes on into.
      const U64 u64End = static_cast<U64>(u32Offset) + u32Want;
      U32 u32Count = 1;
      while (u32Count < RUN_BLOCKS && U64{u32Count} * U_CHART_CACHE_BLOCK_SIZE < u64End &&
             U64{u32Base} + U64{u32Count} * U_CHART_CACHE_BLOCK_SIZE <= 0xFFFFFFFFu &&
             psFindCached(u32Slot, u32Base + u32Count * U_CHART_CACHE_BLOCK_SIZE) == nullptr)
        ++u32Count;
      p = psLoadRun(u32Slot, u32Base, u32Count);
      if (p == nullptr) return nullptr;
      // The run's later blocks are newer: keep this one the most recently
      // used, as the loaded block always is.
      if (p != s_psMostRecentlyUsed) {
        vUnlinkAge(p);
        vAppendAge(p);
      }
    }
    s_sLoadedBlock = {u32Slot, u32Base, p};
  }
  if (u32Offset >= p->u16Length) return nullptr;  // past the end of the file
  *pu32Avail = p->u16Length - u32Offset;
  return p->data + u32Offset;
}

// Copies n bytes from the address on; FALSE (nothing to trust in pu8Out)
// on a read error. Call with resource 20 held.
bool bCopy(S32 s32ChartId, U32 u32Address, U8* pu8Out, U32 n) {
  while (n > 0) {
    U32 u32Avail = 0;
    const BYTE* pb = pu8Locate(s32ChartId, u32Address, &u32Avail, n);
    if (pb == nullptr) return false;
    const U32 u32Chunk = n < u32Avail ? n : u32Avail;
    std::memcpy(pu8Out, pb, u32Chunk);
    pu8Out += u32Chunk;
    n -= u32Chunk;
    if (n > 0 && u32Address + u32Chunk < u32Address) return false;  // wraps the address space
    u32Address += u32Chunk;
  }
  return true;
}

// The few bytes of one value, inside one block or split over two.
inline bool bReadValue(CHARTCONTEXT2* pContext, U8* pu8Out, U32 n) {
  U32 u32Avail = 0;
  const BYTE* pb = pu8Locate(pContext->ChartId, pContext->Address, &u32Avail);
  if (pb == nullptr) return false;
  if (u32Avail >= n) {
    std::memcpy(pu8Out, pb, n);
    return true;
  }
  return bCopy(pContext->ChartId, pContext->Address, pu8Out, n);
}

void vFreeSlotBlocks(U32 u32Slot) {
  FILE_CONTROL& fc = s_sFileControl[u32Slot];
  CACHE_BLOCK* p = fc.pBlocks;
  while (p != nullptr) {
    CACHE_BLOCK* pNext = p->pFileNext;
    vUnlinkAge(p);
    vUnlinkHash(p);
    p->pFileNext = p->pFilePrev = nullptr;
    vPushPool(p);
    p = pNext;
  }
  fc.pBlocks = nullptr;
}

// The card slot number of a card path: the path starts with the card root
// "/mnt/mmc<n>/" as the host places it; 0 otherwise.
S32 s32UnitOfPath(const char* pcPath) {
  char acRoot[256];
  if (H_HOSTPATH_pcResolve("/mnt/mmc", acRoot, sizeof acRoot) == nullptr) return 0;
  const size_t nRoot = std::strlen(acRoot);
  if (std::strncmp(pcPath, acRoot, nRoot) != 0) return 0;
  S32 s32Unit = 0;
  const char* pc = pcPath + nRoot;
  if (*pc < '0' || *pc > '9') return 0;
  while (*pc >= '0' && *pc <= '9' && s32Unit < 100000) s32Unit = s32Unit * 10 + (*pc++ - '0');
  return *pc == '/' ? s32Unit : 0;
}

inline const FILE_CONTROL* psSlot(S32 s32ChartId) {
  const U32 u32Slot = static_cast<U32>(s32ChartId);
  return u32Slot < U_CHART_CACHE_FILE_SLOTS ? &s_sFileControl[u32Slot] : nullptr;
}

}  // namespace

void U_CHART_CACHE_vInit() {
  const TASK t = vLock();
  // Set up once; should a file be open all the same, it is closed.
  for (FILE_CONTROL& fc : s_sFileControl) {
    if (fc.device != DEVICE_NONE) (void)close(fc.fd);
    fc.device = DEVICE_NONE;
    fc.pBlocks = nullptr;
  }
  std::memset(s_apHash, 0, sizeof s_apHash);
  s_u32PoolSize = 0;
  s_u32Unused = 0;
  s_psOldest = s_psMostRecentlyUsed = nullptr;
  s_sLoadedBlock = LOADED_NONE;
  vUnlock(t);
}

U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE device, const char* pbyteFileName, CHART_FILETYPE eChartFileType) {
  if ((device != DEVICE_MMC && device != DEVICE_MOVINAND) || pbyteFileName == nullptr) return U_CHART_CACHE_NO_SLOT;
  const TASK t = vLock();
  U32 u32Slot = 0;
  while (u32Slot < U_CHART_CACHE_FILE_SLOTS && s_sFileControl[u32Slot].device != DEVICE_NONE) ++u32Slot;
  const int fd = u32Slot < U_CHART_CACHE_FILE_SLOTS ? U_FILE_nOpen(pbyteFileName, O_RDONLY) : -1;
  if (fd < 0) {
    vUnlock(t);
    return U_CHART_CACHE_NO_SLOT;
  }
  FILE_CONTROL& fc = s_sFileControl[u32Slot];
  fc.device = device;
  fc.unit = device == DEVICE_MMC ? s32UnitOfPath(pbyteFileName) : 0;
  fc.fd = fd;
  fc.pBlocks = nullptr;
  fc.eChartFileType = eChartFileType;
  fc.s32EchartIndex = fc.s32BluePages2Index = fc.s32PanphoIndex = fc.s32PsgIndex = fc.s32ApIndex = -1;
  U_FILE_vIsolateFileName(pbyteFileName, fc.cFileName, sizeof fc.cFileName);
  vUnlock(t);
  return u32Slot;
}

void U_CHART_CACHE_vCloseChartFile(U32 u32ChartIndex) {
  if (u32ChartIndex >= U_CHART_CACHE_FILE_SLOTS) return;
  const TASK t = vLock();
  FILE_CONTROL& fc = s_sFileControl[u32ChartIndex];
  if (fc.device != DEVICE_NONE) {
    s_sLoadedBlock = LOADED_NONE;
    vFreeSlotBlocks(u32ChartIndex);
    (void)close(fc.fd);
    fc.device = DEVICE_NONE;
  }
  vUnlock(t);
}

void U_CHART_CACHE_vCloseAllChartFiles() {
  for (U32 u32Slot = 0; u32Slot < U_CHART_CACHE_FILE_SLOTS; ++u32Slot) U_CHART_CACHE_vCloseChartFile(u32Slot);
}

U32 U_CHART_CACHE_u32Loads() {
  const TASK t = vLock();
  const U32 u32Loads = s_u32Loads;
  vUnlock(t);
  return u32Loads;
}

BOOLEAN U_CHART_CACHE_bSetupRoduvadeCharts() {
  U32 n = 0;
  while (n < U_CHART_CACHE_FILE_SLOTS && s_sFileControl[n].device != DEVICE_NONE) ++n;
  if (n == 0) return FALSE;
  BOOLEAN bResult = FALSE;
  for (U32 i = 0; i < n; ++i) {
    if (s_sFileControl[i].eChartFileType > CHART_FILETYPE_NV2) bResult = TRUE;
  }
  for (U32 i = 0; i < n; ++i) {
    FILE_CONTROL& fc = s_sFileControl[i];
    const char* pcDot = std::strchr(fc.cFileName, '.');
    if (fc.device != DEVICE_MMC || pcDot == nullptr) {
      fc.s32EchartIndex = static_cast<S32>(i);
      continue;
    }
    const size_t nPrefix = static_cast<size_t>(pcDot - fc.cFileName);
    for (U32 j = 0; j < n; ++j) {
      const FILE_CONTROL& other = s_sFileControl[j];
      if (other.device != DEVICE_MMC || std::strncmp(other.cFileName, fc.cFileName, nPrefix) != 0) continue;
      const S32 s32J = static_cast<S32>(j);
      switch (other.eChartFileType) {
        case CHART_FILETYPE_NV2:
          fc.s32EchartIndex = s32J;
          break;
        case CHART_FILETYPE_BP2:
          fc.s32BluePages2Index = s32J;
          break;
        case CHART_FILETYPE_PSG:
          fc.s32PsgIndex = s32J;
          break;
        case CHART_FILETYPE_PP:
          fc.s32PanphoIndex = s32J;
          break;
        case CHART_FILETYPE_AP:
          fc.s32ApIndex = s32J;
          break;
        default:
          break;
      }
    }
  }
  return bResult;
}

S32 U_CHART_CACHE_s32GetChartDevice(S32 s32ChartId) {
  const FILE_CONTROL* p = psSlot(s32ChartId);
  return p != nullptr && p->device != DEVICE_NONE ? p->unit : 0;
}

CHART_FILETYPE U_CHART_CACHE_eGetChartFileType(S32 s32ChartId) {
  const FILE_CONTROL* p = psSlot(s32ChartId);
  return p != nullptr && p->device != DEVICE_NONE ? p->eChartFileType : CHART_FILETYPE_UNKNOWN;
}

#define U_CHART_CACHE_LINK_ACCESSOR(name, field)                 \
  S32 name(S32 s32ChartId) {                                     \
    const FILE_CONTROL* p = psSlot(s32ChartId);                  \
    return p != nullptr && p->device != DEVICE_NONE ? p->field : -1; \
  }
U_CHART_CACHE_LINK_ACCESSOR(U_CHART_CACHE_s32GetNV2ChartId, s32EchartIndex)
U_CHART_CACHE_LINK_ACCESSOR(U_CHART_CACHE_s32GetBP2ChartId, s32BluePages2Index)
U_CHART_CACHE_LINK_ACCESSOR(U_CHART_CACHE_s32GetPPChartId, s32PanphoIndex)
U_CHART_CACHE_LINK_ACCESSOR(U_CHART_CACHE_s32GetPSGChartId, s32PsgIndex)
U_CHART_CACHE_LINK_ACCESSOR(U_CHART_CACHE_s32GetAPChartId, s32ApIndex)
#undef U_CHART_CACHE_LINK_ACCESSOR

BOOLEAN U_CHART_CACHE_bGetChartFilename(S32 s32ChartId, char* pFileName) {
  const FILE_CONTROL* p = psSlot(s32ChartId);
  if (p == nullptr) {
    pFileName[0] = '\0';
    return FALSE;
  }
  std::memcpy(pFileName, p->cFileName, sizeof p->cFileName);
  pFileName[sizeof p->cFileName - 1] = '\0';
  return TRUE;
}

char* U_CHART_CACHE_pComposeAerialPhotoName(S32 s32ChartId, const char* pFileName) {
  if (pFileName == nullptr) return nullptr;
  char* pcRoot = U_FILE_psCreateDeviceName("mmc", static_cast<U32>(U_CHART_CACHE_s32GetChartDevice(s32ChartId)));
  if (pcRoot == nullptr) return nullptr;
  char* pcFolder = U_FILE_psComposeFileName(pcRoot, "VUVEDADI/CHARTS/TOPDOWN/");
  H_MEMORY_vFree(pcRoot);
  if (pcFolder == nullptr) return nullptr;
  char* pcName = U_FILE_psComposeFileName(pcFolder, pFileName);
  H_MEMORY_vFree(pcFolder);
  return pcName;
}

S32 ap_CheckFile(S32 iCharID, const char* pFilePath) {
  char* pcName = U_CHART_CACHE_pComposeAerialPhotoName(iCharID, pFilePath);
  if (pcName == nullptr) return 0;
  FILE* pFile = U_FILE_pOpen(pcName, "rb");
  H_MEMORY_vFree(pcName);
  if (pFile == nullptr) return 0;
  (void)fclose(pFile);
  return 1;
}

std::jmp_buf* U_CHART_CACHE_pJumpBuffer() { return &psMyJump()->buffer; }
void U_CHART_CACHE_vArm() { psMyJump()->bArmed = true; }
void U_CHART_CACHE_vDisarm() { psMyJump()->bArmed = false; }
BOOLEAN U_CHART_CACHE_bArmed() { return psMyJump()->bArmed ? TRUE : FALSE; }

BOOLEAN U_CHART_CACHE_bGuarded(void (*pfBody)(void*), void* pvBody) {
  JUMP* pJump = psMyJump();
  JUMP outer;
  std::memcpy(&outer, pJump, sizeof outer);
  volatile BOOLEAN bReturned = FALSE;
  pJump->bArmed = true;
  if (setjmp(pJump->buffer) == 0) {
    pfBody(pvBody);
    bReturned = TRUE;
  }
  std::memcpy(pJump, &outer, sizeof outer);
  return bReturned;
}

S32 ch2_ReadByte(CHARTCONTEXT2* pChartContext) {
  const TASK t = vLock();
  U32 u32Avail = 0;
  const BYTE* pb = pu8Locate(pChartContext->ChartId, pChartContext->Address, &u32Avail);
  if (pb == nullptr) {
    vReadError(t);
    return -1;
  }
  const S32 s32Value = pb[0];
  vUnlock(t);
  pChartContext->Address += 1;
  return s32Value;
}

S32 ch2_ReadWord(CHARTCONTEXT2* pChartContext) {
  U8 b[2];
  const TASK t = vLock();
  if (!bReadValue(pChartContext, b, 2)) {
    vReadError(t);
    return -1;
  }
  vUnlock(t);
  pChartContext->Address += 2;
  return static_cast<S32>(b[0] | (static_cast<U32>(b[1]) << 8));
}

U32 ch2_ReadLong(CHARTCONTEXT2* pChartContext) {
  U8 b[4];
  const TASK t = vLock();
  if (!bReadValue(pChartContext, b, 4)) {
    vReadError(t);
    return 0xFFFFFFFFu;
  }
  vUnlock(t);
  pChartContext->Address += 4;
  return b[0] | (static_cast<U32>(b[1]) << 8) | (static_cast<U32>(b[2]) << 16) | (static_cast<U32>(b[3]) << 24);
}

S32 ch2_ReadBlock(U8* Buffer, S32 NumberOfBytes, CHARTCONTEXT2* pChartContext) {
  if (NumberOfBytes == 0) return 0;
  const S32 s32Id = pChartContext->ChartId;
  const U32 u32Address = pChartContext->Address;
  const U32 n = static_cast<U32>(NumberOfBytes);
  const TASK t = vLock();
  U32 u32Avail = 0;
  const BYTE* pb = NumberOfBytes > 0 && Buffer != nullptr ? pu8Locate(s32Id, u32Address, &u32Avail, n) : nullptr;
  bool bOk = pb != nullptr;
  if (bOk && u32Avail >= n) {
    std::memcpy(Buffer, pb, n);
  } else if (bOk) {
    // The last byte first: a read past the end then copies nothing.
    U32 u32Last = 0;
    bOk = u32Address + (n - 1) > u32Address && pu8Locate(s32Id, u32Address + (n - 1), &u32Last) != nullptr &&
          bCopy(s32Id, u32Address, Buffer, n);
  }
  if (!bOk) {
    vReadError(t);
    return 0;
  }
  vUnlock(t);
  pChartContext->Address += n;
  return NumberOfBytes;
}

// ---- port-services readers ----

namespace {
template <class T, class READ>
T tPortRead(CHART_CONTEXT* pContext, READ read) {
  CHARTCONTEXT2 c = {pContext->ChartId, pContext->Address, 0};
  const T value = read(&c);
  pContext->Address = c.Address;
  return value;
}
}  // namespace

S32 ch_ReadBlock(CHART_CONTEXT* pContext, U32 u32NumberOfBytes, U8* pBuffer) {
  if (u32NumberOfBytes > 0x7FFFFFFFu) u32NumberOfBytes = 0x80000000u;  // a count no file holds
  return tPortRead<S32>(pContext, [&](CHARTCONTEXT2* p) {
    return ch2_ReadBlock(pBuffer, static_cast<S32>(u32NumberOfBytes), p);
  });
}
S32 ch_ReadByte(CHART_CONTEXT* pContext) { return tPortRead<S32>(pContext, ch2_ReadByte); }
S32 ch_ReadWord(CHART_CONTEXT* pContext) { return tPortRead<S32>(pContext, ch2_ReadWord); }
U32 ch_GetChUDblWord(CHART_CONTEXT* pContext) { return tPortRead<U32>(pContext, ch2_ReadLong); }
S32 ch_GetChSDblWord(CHART_CONTEXT* pContext) {
  return static_cast<S32>(tPortRead<U32>(pContext, ch2_ReadLong));
}

// ---- in-memory readers ----

namespace {
// The n bytes at the pointer, advancing it; null (the pointer at the end)
// when fewer are left.
inline const U8* pu8Take(const U8** ppUChar, const U8* pEnd, size_t n) {
  const U8* p = *ppUChar;
  if (p == nullptr || pEnd == nullptr || p > pEnd || static_cast<size_t>(pEnd - p) < n) {
    *ppUChar = pEnd;
    return nullptr;
  }
  *ppUChar = p + n;
  return p;
}
inline U32 u32Le(const U8* p) {
  return p[0] | (static_cast<U32>(p[1]) << 8) | (static_cast<U32>(p[2]) << 16) | (static_cast<U32>(p[3]) << 24);
}
}  // namespace

S32 ch_ReadByteCache(const U8** ppUChar, const U8* pEnd) {
  const U8* p = pu8Take(ppUChar, pEnd, 1);
  return p == nullptr ? 0 : static_cast<S8>(p[0]);
}

S32 ch_ReadWordCache(const U8** ppUChar, const U8* pEnd) {
  const U8* p = pu8Take(ppUChar, pEnd, 2);
  return p == nullptr ? 0 : static_cast<S16>(p[0] | (p[1] << 8));
}

U32 ch_GetChUDblWordCache(const U8** ppUChar, const U8* pEnd) {
  const U8* p = pu8Take(ppUChar, pEnd, 4);
  return p == nullptr ? 0 : u32Le(p);
}

S32 ch_GetChSDblWordCache(const U8** ppUChar, const U8* pEnd) {
  return static_cast<S32>(ch_GetChUDblWordCache(ppUChar, pEnd));
}

namespace {
double dUnreadable() {
  const U64 u64 = ~U64{0};
  double d;
  std::memcpy(&d, &u64, sizeof d);
  return d;
}
}  // namespace

BOOLEAN CH_bIsUnreadableFloat(double d) {
  U64 u64;
  std::memcpy(&u64, &d, sizeof u64);
  return u64 == ~U64{0} ? TRUE : FALSE;
}

double CH_dDecodeFloat(const U8 au8Bytes[4]) {
  const S32 s32Exponent = ((au8Bytes[3] & 127) << 1) | (au8Bytes[2] >> 7);
  const U32 u32Mantissa = (static_cast<U32>(au8Bytes[2] & 127) << 16) | (static_cast<U32>(au8Bytes[1]) << 8) |
                          au8Bytes[0];
  if (s32Exponent == 0) return 0.0;
  const S32 s32Power = s32Exponent - 127;
  if (s32Power >= 32 || s32Power <= -32) return dUnreadable();
  double d = std::ldexp(1.0 + static_cast<double>(u32Mantissa) * 0x1p-23, s32Power);
  return (au8Bytes[3] & 0x80) != 0 ? -d : d;
}

double ch_ReadFloatCache(const U8** ppUChar, const U8* pEnd) {
  const U8* p = pu8Take(ppUChar, pEnd, 4);
  return p == nullptr ? dUnreadable() : CH_dDecodeFloat(p);
}
