// Drawing surfaces: headers and 4-byte-aligned pixel buffers from the block
// pools. Any task may create and free surfaces (the pools are thread-safe); a
// surface is never reallocated while in use. The word before a buffer made
// here holds its raw allocation, so the aligned buffer can be released.
#include "g_buffers.h"

#include <cstdint>

#include "runtime/h_memory.h"

namespace {

// Fills the geometry of a W x H surface: both clip rectangles the whole
// surface, stride and row count rounded up to even.
void vFillHeader(BITMAP* p, U32 u32Width, U32 u32Height) {
  const S32 w = static_cast<S32>(u32Width), h = static_cast<S32>(u32Height);
  p->pixels_wide = p->pixels_wide_full_screen = w;
  p->pixels_high = p->pixels_high_full_screen = h;
  p->s32ClipLeft = p->s32ClipLeft_full_screen = 0;
  p->s32ClipBottom = p->s32ClipBottom_full_screen = 0;
  p->s32ClipRight = p->s32ClipRight_full_screen = w - 1;
  p->s32ClipTop = p->s32ClipTop_full_screen = h - 1;
  p->__u32PixelWidthOfBuffer = (u32Width + 1u) & ~1u;
  p->__u32PixelHeightOfBuffer = (u32Height + 1u) & ~1u;
}

// The back-pointer word is pointer-sized on this machine, and the buffer is
// aligned to it so that the word before the buffer lies inside the block.
constexpr uintptr_t BACK_WORD = sizeof(void*);

U32* pu32AllocateBuffer(U32 u32EvenWidth, U32 u32EvenHeight) {
  const U64 u64Bytes = 2ull * u32EvenWidth * u32EvenHeight + 2 * BACK_WORD - 1;
  if (u64Bytes > H_MEMORY_MAX_REQUEST) return nullptr;
  void* pvRaw = H_MEMORY_pvMalloc(static_cast<U32>(u64Bytes));
  if (pvRaw == nullptr) return nullptr;
  // The first aligned address at least one back-pointer word past the start.
  const uintptr_t uRaw = reinterpret_cast<uintptr_t>(pvRaw);
  U32* pu32Buffer = reinterpret_cast<U32*>((uRaw + BACK_WORD + BACK_WORD - 1) & ~(BACK_WORD - 1));
  reinterpret_cast<void**>(pu32Buffer)[-1] = pvRaw;
  return pu32Buffer;
}

}  // namespace

BITMAP* G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP* pBitmap, const U32* pu32Buffer) {
  if (pBitmap == nullptr) {
    pBitmap = static_cast<BITMAP*>(H_MEMORY_pvMalloc(sizeof(BITMAP)));
    if (pBitmap == nullptr) return nullptr;
  }
  vFillHeader(pBitmap, u32Width, u32Height);
  pBitmap->pBuffer = pu32Buffer != nullptr
                         ? const_cast<U32*>(pu32Buffer)
                         : pu32AllocateBuffer(pBitmap->__u32PixelWidthOfBuffer, pBitmap->__u32PixelHeightOfBuffer);
  return pBitmap;
}

void G_BUFFERS_vFreeBitmap(BITMAP* pBitmap) {
  if (pBitmap == nullptr) return;
  if (pBitmap->pBuffer != nullptr) H_MEMORY_vFree(reinterpret_cast<void**>(pBitmap->pBuffer)[-1]);
  H_MEMORY_vFree(pBitmap);
}

BITMAP* G_BUFFERS_pCreateFullScreenBitmap() {
  return G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, nullptr, nullptr);
}

void G_BUFFERS_vFreeFullScreenBitmap(BITMAP* pBitmap) { G_BUFFERS_vFreeBitmap(pBitmap); }

BITMAP* G_BUFFERS_pCreateFullScreenBitmapHeader() {
  auto* pBitmap = static_cast<BITMAP*>(H_MEMORY_pvMalloc(sizeof(BITMAP)));
  if (pBitmap == nullptr) return nullptr;
  vFillHeader(pBitmap, G_SCREEN_WIDTH, G_SCREEN_HEIGHT);
  pBitmap->pBuffer = nullptr;
  return pBitmap;
}

void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP* pBitmap) {
  if (pBitmap != nullptr) H_MEMORY_vFree(pBitmap);
}
