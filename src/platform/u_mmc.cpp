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
    pc->pFile = fopen(pcName, bExists ? "r+b" : "w+b");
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
    pc->pFile = fopen(pcName, pcMode);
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

// Built-in pictures: two complete PNG files in read-only data, built at
// compile time as placeholder art (an RGB gradient, stored deflate blocks)
// and padded with a text chunk to their fixed file sizes.
namespace {

constexpr std::array<U32, 256> aCrcTable() {
  std::array<U32, 256> a{};
  for (U32 n = 0; n < 256; ++n) {
    U32 c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    a[n] = c;
  }
  return a;
}
constexpr std::array<U32, 256> s_au32Crc = aCrcTable();

template <size_t N>
struct PNG_WRITER {
  std::array<U8, N> a{};
  size_t n = 0;
  constexpr void vByte(U8 u) { a[n++] = u; }
  constexpr void vU32(U32 u) {
    for (int i = 3; i >= 0; --i) vByte(static_cast<U8>(u >> (8 * i)));
  }
  // CRC of the chunk type and data written since nStart.
  constexpr void vCrcFrom(size_t nStart) {
    U32 c = 0xFFFFFFFFu;
    for (size_t i = nStart; i < n; ++i) c = s_au32Crc[(c ^ a[i]) & 0xFF] ^ (c >> 8);
    vU32(c ^ 0xFFFFFFFFu);
  }
  constexpr void vType(const char* pc) {
    for (int i = 0; i < 4; ++i) vByte(static_cast<U8>(pc[i]));
  }
};

template <size_t N>
constexpr std::array<U8, N> aMakePng(U32 u32Width, U32 u32Height, U8 u8Red, U8 u8Blue) {
  PNG_WRITER<N> w;
  constexpr U8 au8Sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (U8 u : au8Sig) w.vByte(u);
  w.vU32(13);
  size_t nStart = w.n;
  w.vType("IHDR");
  w.vU32(u32Width);
  w.vU32(u32Height);
  for (U8 u : {U8{8}, U8{2}, U8{0}, U8{0}, U8{0}}) w.vByte(u);  // 8-bit RGB
  w.vCrcFrom(nStart);

  const size_t nRaw = u32Height * (1 + 3 * u32Width);
  const size_t nBlocks = (nRaw + 65534) / 65535;
  w.vU32(static_cast<U32>(2 + nRaw + 5 * nBlocks + 4));
  nStart = w.n;
  w.vType("IDAT");
  w.vByte(0x78);
  w.vByte(0x01);
  U32 u32A = 1, u32B = 0;
  size_t nDone = 0;
  for (size_t b = 0; b < nBlocks; ++b) {
    const size_t nLen = nRaw - nDone < 65535 ? nRaw - nDone : 65535;
    w.vByte(b + 1 == nBlocks ? 1 : 0);
    w.vByte(static_cast<U8>(nLen));
    w.vByte(static_cast<U8>(nLen >> 8));
    w.vByte(static_cast<U8>(~nLen));
    w.vByte(static_cast<U8>(~nLen >> 8));
    for (size_t i = nDone; i < nDone + nLen; ++i) {
      const size_t nRow = i / (1 + 3 * u32Width);
      const size_t nCol = i % (1 + 3 * u32Width);
      U8 u = 0;  // filter byte: none
      if (nCol != 0) {
        const size_t nPixel = (nCol - 1) / 3;
        const size_t nChannel = (nCol - 1) % 3;
        u = nChannel == 0 ? u8Red : nChannel == 1 ? static_cast<U8>(nRow * 255 / u32Height)
                                                  : static_cast<U8>(u8Blue ^ (nPixel * 255 / u32Width));
      }
      w.vByte(u);
      u32A = (u32A + u) % 65521;
      u32B = (u32B + u32A) % 65521;
    }
    nDone += nLen;
  }
  w.vU32(u32B << 16 | u32A);
  w.vCrcFrom(nStart);

  // Padding text chunk, then the end chunk (12 bytes).
  const size_t nText = N - w.n - 12 - 12;
  w.vU32(static_cast<U32>(nText));
  nStart = w.n;
  w.vType("tEXt");
  const char acKey[] = "Comment";
  for (size_t i = 0; i < nText; ++i) w.vByte(i < 7 ? static_cast<U8>(acKey[i]) : i == 7 ? 0 : ' ');
  w.vCrcFrom(nStart);
  w.vU32(0);
  nStart = w.n;
  w.vType("IEND");
  w.vCrcFrom(nStart);
  return w.a;
}

constexpr size_t WEATHER_IMAGE_SIZE = 91603;
constexpr size_t FENWATER_IMAGE_SIZE = 152394;
constexpr std::array<U8, WEATHER_IMAGE_SIZE> s_u8WeatherImage_code = aMakePng<WEATHER_IMAGE_SIZE>(96, 96, 40, 200);
constexpr std::array<U8, FENWATER_IMAGE_SIZE> s_u8FenwaterImage_code = aMakePng<FENWATER_IMAGE_SIZE>(128, 128, 20, 120);

template <size_t N>
int nImageRead(const std::array<U8, N>& a, void* pvBuffer, int nCount, int* pnPosition) {
  if (pvBuffer == nullptr || pnPosition == nullptr || nCount <= 0 || *pnPosition < 0 ||
      static_cast<size_t>(*pnPosition) >= N) {
    return 0;
  }
  const size_t nLeft = N - static_cast<size_t>(*pnPosition);
  const size_t n = static_cast<size_t>(nCount) < nLeft ? static_cast<size_t>(nCount) : nLeft;
  memcpy(pvBuffer, a.data() + *pnPosition, n);
  *pnPosition += static_cast<int>(n);
  return static_cast<int>(n);
}

}  // namespace

int U_MMC_nWeatherImageRead(void* pvBuffer, int nCount, int* pnPosition) {
  return nImageRead(s_u8WeatherImage_code, pvBuffer, nCount, pnPosition);
}
int U_MMC_nXMWeatherImageSize() { return static_cast<int>(WEATHER_IMAGE_SIZE); }
int U_MMC_nFenwaterImageRead(void* pvBuffer, int nCount, int* pnPosition) {
  return nImageRead(s_u8FenwaterImage_code, pvBuffer, nCount, pnPosition);
}
int U_MMC_nFenwaterImageSize() { return static_cast<int>(FENWATER_IMAGE_SIZE); }
