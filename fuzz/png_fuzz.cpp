// libFuzzer target: the card task's PNG decoder fed a picture file from a
// card. The first input byte places the picture: 0 at the corner of an
// 800 x 480 bitmap with the whole bitmap as clip rectangle, any other value
// at an offset that may leave the bitmap, within a smaller clip rectangle;
// the rest is the file. Whatever the file holds, the decoder reads only the
// bytes given and writes no pixel outside the clip rectangle.
#include <cstdlib>
#include <cstring>

#include "platform/t_mmc_png.h"

namespace {

constexpr S32 W = 800, H = 480;
constexpr U16 SENTINEL = 0xA5A5;
U32 s_au32Buffer[W * H / 2];

struct MEMORY {
  const uint8_t* pu8;
  size_t nSize;
  size_t nAt;
};

int nRead(void* pvContext, void* pvBuffer, int nCount) {
  auto* p = static_cast<MEMORY*>(pvContext);
  const size_t n = nCount <= 0 ? 0 : static_cast<size_t>(nCount) < p->nSize - p->nAt ? nCount : p->nSize - p->nAt;
  memcpy(pvBuffer, p->pu8 + p->nAt, n);
  p->nAt += n;
  return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize == 0) return 0;
  const uint8_t u8Place = pu8Data[0];
  BITMAP b{};
  b.pBuffer = s_au32Buffer;
  b.pixels_wide = b.pixels_wide_full_screen = W;
  b.pixels_high = b.pixels_high_full_screen = H;
  b.__u32PixelWidthOfBuffer = W;
  b.__u32PixelHeightOfBuffer = H;
  b.s32ClipLeft = u8Place == 0 ? 0 : 10 + u8Place % 50;
  b.s32ClipBottom = u8Place == 0 ? 0 : 5 + u8Place % 30;
  b.s32ClipRight = u8Place == 0 ? W - 1 : W - 1 - u8Place % 60;
  b.s32ClipTop = u8Place == 0 ? H - 1 : H - 1 - u8Place % 40;
  const PIXEL nX = u8Place == 0 ? 0 : (u8Place % 7) * 37 - 100;
  const PIXEL nY = u8Place == 0 ? 0 : (u8Place / 7 % 7) * 29 - 80;
  auto* pu16 = reinterpret_cast<U16*>(s_au32Buffer);
  // Marks every pixel outside the clip rectangle (the only ones checked).
  auto outside = [&](auto fn) {
    for (S32 row = 0; row < H; ++row) {
      const S32 y = H - 1 - row;
      const bool bRowIn = y >= b.s32ClipBottom && y <= b.s32ClipTop;
      for (S32 x = 0; x < W; x = (bRowIn && x == b.s32ClipLeft) ? b.s32ClipRight + 1 : x + 1) {
        if (!bRowIn || x < b.s32ClipLeft || x > b.s32ClipRight) fn(pu16[row * W + x]);
      }
    }
  };
  outside([](U16& u) { u = SENTINEL; });

  MEMORY m{pu8Data + 1, nSize - 1, 0};
  const PNG_SOURCE source{nRead, &m};
  (void)T_MMC_bDecodePng(&source, &b, nX, nY);
  if (m.nAt > m.nSize) abort();
  outside([](U16& u) {
    if (u != SENTINEL) abort();
  });
  return 0;
}
