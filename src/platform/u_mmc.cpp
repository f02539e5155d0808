// Buffered card and flash file I/O. The command-driven layer is driven by the
// card task with the stream in hand; the handle layer owns its stream. Both
// keep the invariant that bytes handed to a reader were read from the file by
// this transfer: a short refill shrinks what the buffer holds, it never leaves
// older bytes in play. Streams are closed with LS_fclose so that the sync
// thread flushes them.
#include "u_mmc.h"

#include <sys/stat.h>

#include <array>
#include <cstring>

#include "platform/u_file.h"
#include "runtime/h_memory.h"

namespace {

struct ACCESS_MODES {
  const char* cMode;
  U8 u8Flags;
};

constexpr ACCESS_MODES s_AccessModes[] = {
    {"r", U_MMC_MODE_READ},  {"rb", U_MMC_MODE_READ},
    {"w", U_MMC_MODE_WRITE}, {"wb", U_MMC_MODE_WRITE},
    {"a", U_MMC_MODE_WRITE | U_MMC_MODE_APPEND}, {"ab", U_MMC_MODE_WRITE | U_MMC_MODE_APPEND},
};
static_assert(sizeof s_AccessModes / sizeof s_AccessModes[0] == 6);

int nSize(int numBytes) { return numBytes > 0 ? numBytes : U_MMC_DEFAULT_BUFFER; }

// Sets the control's buffer: the caller's memory or a new pool block.
bool bTakeBuffer(BUFFERED_IO_CONTROL* pc, void* pvData, int numSize) {
  if (pvData != nullptr) {
    pc->pcBuffer = static_cast<char*>(pvData);
    pc->bAllocated = FALSE;
  } else {
    pc->pcBuffer = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(numSize)));
    pc->bAllocated = pc->pcBuffer != nullptr ? TRUE : FALSE;
  }
  pc->numBufferSize = numSize;
  pc->pcCurrentPointer = pc->pcBuffer;
  return pc->pcBuffer != nullptr;
}

void vDropBuffer(BUFFERED_IO_CONTROL* pc) {
  if (pc->bAllocated && pc->pcBuffer != nullptr) H_MEMORY_vFree(pc->pcBuffer);
  pc->pcBuffer = nullptr;
  pc->pcCurrentPointer = nullptr;
  pc->bAllocated = FALSE;
}

// One full-size read into the buffer; the bytes now held.
int nRefill(BUFFERED_IO_CONTROL* pc, FS_FILE* pFile) {
  const size_t n = fread(pc->pcBuffer, 1, static_cast<size_t>(pc->numBufferSize), pFile);
  pc->pcCurrentPointer = pc->pcBuffer;
  pc->numCount = static_cast<int>(n);
  return pc->numCount;
}

// Copies up to numBytes out of the buffer, refilling it as it empties.
int nCopyOut(BUFFERED_IO_CONTROL* pc, FS_FILE* pFile, char* pcDest, int numBytes) {
  int nDone = 0;
  while (nDone < numBytes) {
    if (pc->numCount <= 0 && nRefill(pc, pFile) == 0) break;
    const int n = numBytes - nDone < pc->numCount ? numBytes - nDone : pc->numCount;
    memcpy(pcDest + nDone, pc->pcCurrentPointer, static_cast<size_t>(n));
    pc->pcCurrentPointer += n;
    pc->numCount -= n;
    nDone += n;
  }
  return nDone;
}

bool bWriteAll(FS_FILE* pFile, const char* pc, size_t n) { return n == 0 || fwrite(pc, 1, n, pFile) == n; }

}  // namespace

BOOLEAN U_MMC_bBufferedIO(BUFFERED_IO_COMMAND eCommand, BUFFERED_IO_CONTROL* pControl, void* pvData, int numBytes,
                          FS_FILE* pFile) {
  if (pControl == nullptr) return FALSE;
  BUFFERED_IO_CONTROL* pc = pControl;
  switch (eCommand) {
    case INITIALIZE_READ:
      pc->pFile = nullptr;
      pc->numCount = 0;
      if (!bTakeBuffer(pc, pvData, nSize(numBytes)) || pFile == nullptr) return FALSE;
      return nRefill(pc, pFile) > 0 ? TRUE : FALSE;
    case INITIALIZE_WRITE:
      pc->pFile = nullptr;
      if (!bTakeBuffer(pc, pvData, nSize(numBytes))) return FALSE;
      pc->numCount = pc->numBufferSize;
      return TRUE;
    case BUFFERED_READ:
      if (pc->pcBuffer == nullptr || pFile == nullptr || pvData == nullptr || numBytes < 0) return FALSE;
      return nCopyOut(pc, pFile, static_cast<char*>(pvData), numBytes) == numBytes ? TRUE : FALSE;
    case BUFFERED_WRITE: {
      if (pc->pcBuffer == nullptr || pFile == nullptr || pvData == nullptr || numBytes < 0) return FALSE;
      const char* pcSrc = static_cast<const char*>(pvData);
      while (numBytes > 0) {
        const int n = numBytes < pc->numCount ? numBytes : pc->numCount;
        memcpy(pc->pcCurrentPointer, pcSrc, static_cast<size_t>(n));
        pc->pcCurrentPointer += n;
        pc->numCount -= n;
        pcSrc += n;
        numBytes -= n;
        if (pc->numCount == 0) {
          const bool bOk = bWriteAll(pFile, pc->pcBuffer, static_cast<size_t>(pc->numBufferSize));
          pc->pcCurrentPointer = pc->pcBuffer;
          pc->numCount = pc->numBufferSize;
          if (!bOk) return FALSE;
        }
      }
      return TRUE;
    }
    case CLOSE_READ:
      if (pFile != nullptr) (void)LS_fclose(pFile);
      vDropBuffer(pc);
      return TRUE;
    case CLOSE_WRITE: {
      bool bOk = true;
      if (pc->pcBuffer != nullptr && pFile != nullptr) {
        bOk = bWriteAll(pFile, pc->pcBuffer, static_cast<size_t>(pc->numBufferSize - pc->numCount));
      }
      pc->numCount = pc->numBufferSize;
      vDropBuffer(pc);
      // A failing close may have lost buffered bytes of the stream itself.
      if (pFile != nullptr && LS_fclose(pFile) != 0) bOk = false;
      return bOk ? TRUE : FALSE;
    }
  }
  return FALSE;
}

BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, char* pcBuffer, int numBufferSize) {
  if (pcName == nullptr || pcMode == nullptr) return nullptr;
  U8 u8Flags = 0;
  for (const ACCESS_MODES& m : s_AccessModes) {
    if (strcmp(m.cMode, pcMode) == 0) u8Flags = m.u8Flags;
  }
  if (u8Flags == 0) return nullptr;
  auto* pc = static_cast<BUFFERED_IO_CONTROL*>(H_MEMORY_pvMalloc(sizeof(BUFFERED_IO_CONTROL)));
  if (pc == nullptr) return nullptr;
  pc->pFile = nullptr;
  pc->numCount = 0;
  pc->u8ModeFlags = u8Flags;
  if (!bTakeBuffer(pc, pcBuffer, nSize(numBufferSize))) {
    H_MEMORY_vFree(pc);
    return nullptr;
  }
  if (u8Flags & U_MMC_MODE_APPEND) {
    // An append stream writes at the end whatever its position; the partial
    // block is rewritten in place instead, so open for update.
    struct stat st;
    const bool bExists = stat(pcName, &st) == 0;
    pc->pFile = U_FILE_pOpen(pcName, bExists ? "r+b" : "w+b");
    if (pc->pFile != nullptr && bExists) {
      const U32 u32Size = FS_GetFileSize(pc->pFile);
      const long lPartial = u32Size == 0xFFFFFFFFu ? -1 : static_cast<long>(u32Size % static_cast<U32>(pc->numBufferSize));
      const long lStart = static_cast<long>(u32Size) - lPartial;
      if (lPartial < 0 || fseek(pc->pFile, lStart, SEEK_SET) != 0 ||
          fread(pc->pcBuffer, 1, static_cast<size_t>(lPartial), pc->pFile) != static_cast<size_t>(lPartial) ||
          fseek(pc->pFile, lStart, SEEK_SET) != 0) {
        (void)LS_fclose(pc->pFile);
        pc->pFile = nullptr;
      } else {
        pc->numCount = static_cast<int>(lPartial);
        pc->pcCurrentPointer = pc->pcBuffer + lPartial;
      }
    }
  } else {
    pc->pFile = U_FILE_pOpen(pcName, pcMode);
  }
  if (pc->pFile == nullptr) {
    vDropBuffer(pc);
    H_MEMORY_vFree(pc);
    return nullptr;
  }
  return pc;
}

int U_MMC_nBufferedRead(void* pvDest, int numBytes, BUFFERED_IO_CONTROL* pControl) {
  if (pControl == nullptr || pvDest == nullptr || numBytes <= 0 || pControl->pcBuffer == nullptr ||
      !(pControl->u8ModeFlags & U_MMC_MODE_READ)) {
    return 0;
  }
  return nCopyOut(pControl, pControl->pFile, static_cast<char*>(pvDest), numBytes);
}

int U_MMC_nBufferedWrite(const void* pvSource, int numBytes, BUFFERED_IO_CONTROL* pControl) {
  if (pControl == nullptr || pvSource == nullptr || numBytes <= 0 || pControl->pcBuffer == nullptr ||
      !(pControl->u8ModeFlags & U_MMC_MODE_WRITE)) {
    return 0;
  }
  BUFFERED_IO_CONTROL* pc = pControl;
  const char* pcSrc = static_cast<const char*>(pvSource);
  int nDone = 0;
  while (nDone < numBytes) {
    const int nRoom = pc->numBufferSize - pc->numCount;
    const int n = numBytes - nDone < nRoom ? numBytes - nDone : nRoom;
    memcpy(pc->pcCurrentPointer, pcSrc + nDone, static_cast<size_t>(n));
    pc->pcCurrentPointer += n;
    pc->numCount += n;
    nDone += n;
    if (pc->numCount == pc->numBufferSize) {
      if (!bWriteAll(pc->pFile, pc->pcBuffer, static_cast<size_t>(pc->numBufferSize))) break;
      pc->pcCurrentPointer = pc->pcBuffer;
      pc->numCount = 0;
    }
  }
  return nDone;
}

int U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* pControl) {
  if (pControl == nullptr || pControl->pFile == nullptr) return -1;
  const long lPos = ftell(pControl->pFile);
  if (lPos < 0) return -1;
  if (pControl->u8ModeFlags & U_MMC_MODE_READ) return static_cast<int>(lPos - pControl->numCount);
  if (pControl->u8ModeFlags & U_MMC_MODE_WRITE) return static_cast<int>(lPos + pControl->numCount);
  return -1;
}

int U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* pControl, int nOffset, int nOrigin) {
  if (pControl == nullptr || pControl->pFile == nullptr || pControl->pcBuffer == nullptr ||
      !(pControl->u8ModeFlags & U_MMC_MODE_READ)) {
    return -1;
  }
  BUFFERED_IO_CONTROL* pc = pControl;
  long lTarget;
  switch (nOrigin) {
    case 0:
      lTarget = nOffset;
      break;
    case 1: {
      const int nPos = U_MMC_nBufferedTell(pc);
      if (nPos < 0) return -1;
      lTarget = static_cast<long>(nPos) + nOffset;
      break;
    }
    case 2: {
      const U32 u32Size = FS_GetFileSize(pc->pFile);
      if (u32Size == 0xFFFFFFFFu) return -1;
      lTarget = static_cast<long>(u32Size) + nOffset;
      break;
    }
    default:
      return -1;
  }
  if (lTarget < 0) return -1;
  const long lStreamPos = ftell(pc->pFile);
  if (lStreamPos < 0) return -1;
  // The buffer holds the file's bytes [lHeldStart, lStreamPos).
  const long lHeld = static_cast<long>(pc->pcCurrentPointer - pc->pcBuffer) + pc->numCount;
  const long lHeldStart = lStreamPos - lHeld;
  const long lBlock = lTarget - lTarget % pc->numBufferSize;
  if (lHeld > 0 && lBlock == lHeldStart) {
    const long lInto = lTarget - lHeldStart < lHeld ? lTarget - lHeldStart : lHeld;
    pc->pcCurrentPointer = pc->pcBuffer + lInto;
    pc->numCount = static_cast<int>(lHeld - lInto);
    return 0;
  }
  if (fseek(pc->pFile, lBlock, SEEK_SET) != 0) return -1;
  const int nRead = nRefill(pc, pc->pFile);
  if (nRead == 0) {
    // Only the very end of the file may be reached with nothing to read.
    const U32 u32Size = FS_GetFileSize(pc->pFile);
    return (lTarget == lBlock && u32Size != 0xFFFFFFFFu && static_cast<long>(u32Size) == lTarget) ? 0 : -1;
  }
  const long lInto = lTarget - lBlock < nRead ? lTarget - lBlock : nRead;
  pc->pcCurrentPointer = pc->pcBuffer + lInto;
  pc->numCount = static_cast<int>(nRead - lInto);
  return 0;
}

int U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* pControl) {
  if (pControl == nullptr) return -1;
  bool bOk = pControl->pcBuffer != nullptr;
  if (bOk && (pControl->u8ModeFlags & U_MMC_MODE_WRITE) && pControl->pFile != nullptr) {
    bOk = bWriteAll(pControl->pFile, pControl->pcBuffer, static_cast<size_t>(pControl->numCount));
  }
  vDropBuffer(pControl);
  int nResult = pControl->pFile != nullptr ? LS_fclose(pControl->pFile) : -1;
  H_MEMORY_vFree(pControl);
  if (!bOk) nResult = -1;
  return nResult;
}

int U_MMC_nBufferedFlush(BUFFERED_IO_CONTROL*) { return 0; }
