// libFuzzer target: a BMP picture on a card, read into the review screen's
// bitmap when no PNG of the name is there. The first two input bytes give the
// bitmap's width and height (1 to 64 pixels each, in a larger buffer); the
// rest is the file. Whatever the file holds, no pixel outside the bitmap is
// written; a file taken gives every pixel its colour from the file's row of
// the same number, B, G, R bytes in turn.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/t_mmc_picture.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "ui/g_pixel.h"

namespace {

constexpr U32 BUFFER_W = 80, BUFFER_H = 72;  // even, as every bitmap buffer is
constexpr U16 SENTINEL = 0xA5A5;
constexpr size_t HEADER = 54;
U32 s_au32Buffer[BUFFER_W * BUFFER_H / 2];
std::string s_sFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  s_sFile = FUZZ_sTempDir() + "/PICTURE.BMP";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < 2) return 0;
  const U32 w = pu8Data[0] % 64 + 1, h = pu8Data[1] % 64 + 1;
  const std::string_view file(reinterpret_cast<const char*>(pu8Data + 2), nSize - 2);
  if (!FUZZ_bWriteFile(s_sFile, file)) abort();
  BITMAP b{};
  b.pBuffer = s_au32Buffer;
  b.pixels_wide = b.pixels_wide_full_screen = static_cast<S32>(w);
  b.pixels_high = b.pixels_high_full_screen = static_cast<S32>(h);
  b.__u32PixelWidthOfBuffer = BUFFER_W;
  b.__u32PixelHeightOfBuffer = BUFFER_H;
  auto* pu16 = reinterpret_cast<U16*>(s_au32Buffer);
  for (U32 i = 0; i < BUFFER_W * BUFFER_H; ++i) pu16[i] = SENTINEL;
  const BOOLEAN bTaken = T_MMC_bReadBmpFile(s_sFile.c_str(), &b);
  const U32 u32Stride = (3 * w + 3) & ~3u;
  if (bTaken && file.size() != HEADER + h * u32Stride) abort();
  for (U32 y = 0; y < BUFFER_H; ++y) {
    for (U32 x = 0; x < BUFFER_W; ++x) {
      const U16 u16 = pu16[y * BUFFER_W + x];
      // Bitmap row r is buffer row h - 1 - r.
      const bool bInside = x < w && y < h;
      if (!bInside && u16 != SENTINEL) abort();
      if (!bInside || !bTaken) continue;
      const size_t nRow = h - 1 - y;
      const auto* pu8 = reinterpret_cast<const U8*>(file.data()) + HEADER + nRow * u32Stride + 3 * x;
      if (u16 != G_PIXEL_colorFromRgb(pu8[2], pu8[1], pu8[0])) abort();
    }
  }
  return 0;
}
