// STAND-IN for the chart file block cache: each open file is one read-only
// mapping, published to the readers through an atomic pointer per slot.
#include "u_chart_cache_standin.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

struct IMAGE {
  const U8* pu8Data;  // null for an empty file
  U32 u32Size;
  size_t nMapped;  // bytes mapped at pu8Data
};

// Slot i is open exactly while s_apOpen[i] points at s_aImages[i].
std::array<IMAGE, U_CHART_CACHE_FILE_SLOTS> s_aImages{};
std::array<std::atomic<const IMAGE*>, U_CHART_CACHE_FILE_SLOTS> s_apOpen{};
std::mutex s_mutex;  // opening and closing

struct JUMP {
  std::jmp_buf buffer;
  bool bArmed;
};
thread_local JUMP s_jump{};

// The n bytes at the context's address, or null when they do not all lie
// inside the file (an address plus a count that wraps never does).
inline const U8* pu8Bytes(const CHARTCONTEXT2* pContext, U32 n) {
  const U32 u32Slot = static_cast<U32>(pContext->ChartId);
  if (u32Slot >= U_CHART_CACHE_FILE_SLOTS) return nullptr;
  const IMAGE* pImage = s_apOpen[u32Slot].load(std::memory_order_acquire);
  if (pImage == nullptr || pContext->Address > pImage->u32Size || n > pImage->u32Size - pContext->Address)
    return nullptr;
  return pImage->pu8Data + pContext->Address;
}

// A read that cannot be served: to the armed buffer, or back to the reader.
void vReadError() {
  if (s_jump.bArmed) std::longjmp(s_jump.buffer, 1);
}

void vUnmap(IMAGE* pImage) {
  if (pImage->pu8Data != nullptr) (void)munmap(const_cast<U8*>(pImage->pu8Data), pImage->nMapped);
  *pImage = IMAGE{};
}

}  // namespace

U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE device, const char* pbyteFileName, CHART_FILETYPE) {
  if ((device != DEVICE_MMC && device != DEVICE_MOVINAND) || pbyteFileName == nullptr) return U_CHART_CACHE_NO_SLOT;
  std::lock_guard<std::mutex> lock(s_mutex);
  U32 u32Slot = 0;
  while (u32Slot < U_CHART_CACHE_FILE_SLOTS && s_apOpen[u32Slot].load(std::memory_order_relaxed) != nullptr) ++u32Slot;
  if (u32Slot == U_CHART_CACHE_FILE_SLOTS) return U_CHART_CACHE_NO_SLOT;
  const int nFd = open(pbyteFileName, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) return U_CHART_CACHE_NO_SLOT;
  struct stat st {};
  IMAGE image{};
  bool bOk = fstat(nFd, &st) == 0 && S_ISREG(st.st_mode);
  if (bOk && st.st_size > 0) {
    // Chart addresses are 32 bits: bytes beyond them cannot be read anyway.
    image.nMapped = static_cast<size_t>(st.st_size) < 0xFFFFFFFFu ? static_cast<size_t>(st.st_size) : 0xFFFFFFFFu;
    void* pv = mmap(nullptr, image.nMapped, PROT_READ, MAP_PRIVATE, nFd, 0);
    bOk = pv != MAP_FAILED;
    if (bOk) {
      image.pu8Data = static_cast<const U8*>(pv);
      image.u32Size = static_cast<U32>(image.nMapped);
    }
  }
  (void)close(nFd);
  if (!bOk) return U_CHART_CACHE_NO_SLOT;
  s_aImages[u32Slot] = image;
  s_apOpen[u32Slot].store(&s_aImages[u32Slot], std::memory_order_release);
  return u32Slot;
}

void U_CHART_CACHE_vCloseChartFile(U32 u32ChartIndex) {
  if (u32ChartIndex >= U_CHART_CACHE_FILE_SLOTS) return;
  std::lock_guard<std::mutex> lock(s_mutex);
  if (s_apOpen[u32ChartIndex].exchange(nullptr, std::memory_order_acq_rel) != nullptr)
    vUnmap(&s_aImages[u32ChartIndex]);
}

void U_CHART_CACHE_vCloseAllChartFiles() {
  for (U32 u32Slot = 0; u32Slot < U_CHART_CACHE_FILE_SLOTS; ++u32Slot) U_CHART_CACHE_vCloseChartFile(u32Slot);
}

std::jmp_buf* U_CHART_CACHE_pJumpBuffer() { return &s_jump.buffer; }
void U_CHART_CACHE_vArm() { s_jump.bArmed = true; }
void U_CHART_CACHE_vDisarm() { s_jump.bArmed = false; }
BOOLEAN U_CHART_CACHE_bArmed() { return s_jump.bArmed ? TRUE : FALSE; }

S32 ch2_ReadByte(CHARTCONTEXT2* pChartContext) {
  const U8* pu8 = pu8Bytes(pChartContext, 1);
  if (pu8 == nullptr) {
    vReadError();
    return -1;
  }
  pChartContext->Address += 1;
  return pu8[0];
}

S32 ch2_ReadWord(CHARTCONTEXT2* pChartContext) {
  const U8* pu8 = pu8Bytes(pChartContext, 2);
  if (pu8 == nullptr) {
    vReadError();
    return -1;
  }
  pChartContext->Address += 2;
  return static_cast<S32>(pu8[0] | (static_cast<U32>(pu8[1]) << 8));
}

U32 ch2_ReadLong(CHARTCONTEXT2* pChartContext) {
  const U8* pu8 = pu8Bytes(pChartContext, 4);
  if (pu8 == nullptr) {
    vReadError();
    return 0xFFFFFFFFu;
  }
  pChartContext->Address += 4;
  return pu8[0] | (static_cast<U32>(pu8[1]) << 8) | (static_cast<U32>(pu8[2]) << 16) |
         (static_cast<U32>(pu8[3]) << 24);
}

S32 ch2_ReadBlock(U8* Buffer, S32 NumberOfBytes, CHARTCONTEXT2* pChartContext) {
  if (NumberOfBytes == 0) return 0;
  const U8* pu8 = NumberOfBytes > 0 ? pu8Bytes(pChartContext, static_cast<U32>(NumberOfBytes)) : nullptr;
  if (pu8 == nullptr || Buffer == nullptr) {
    vReadError();
    return 0;
  }
  std::memcpy(Buffer, pu8, static_cast<size_t>(NumberOfBytes));
  pChartContext->Address += static_cast<U32>(NumberOfBytes);
  return NumberOfBytes;
}
