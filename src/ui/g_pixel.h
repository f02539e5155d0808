// Single-pixel operations on a BITMAP: the clipped put in logical coordinates,
// the direct put and read in physical coordinates (x, row from the top), and
// the alpha-blended put. Also the small inline helpers every painter shares:
// the buffer address of a pixel, the clip test and the three blend rules.
#pragma once

#include <cstdint>
#include <cwchar>

#include "g_types.h"

// Pixel memory is reached as 16-bit words whatever type the buffer was
// written with.
typedef U16 __attribute__((may_alias)) G_PIXEL16;

void G_PIXEL_vPut(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color);
// Physical coordinates; a point outside the buffer is dropped.
void G_PIXEL_vPutDirect(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color);
// Physical coordinates; a point outside the buffer reads 0.
[[nodiscard]] COLOR G_PIXEL_colorGetPhysicalPixel(const BITMAP* pSrc, PIXEL nX, PIXEL nY);
// u8Alpha is the weight of the pixel already there, out of 256; 0 is opaque.
void G_PIXEL_vPutAlpha(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha);

// TRUE when the logical point lies inside the clip rectangle (edges included).
[[nodiscard]] inline bool G_PIXEL_bInClip(const BITMAP* p, PIXEL nX, PIXEL nY) {
  return nX >= p->s32ClipLeft && nX <= p->s32ClipRight && nY >= p->s32ClipBottom && nY <= p->s32ClipTop;
}

// Address of logical pixel (x, y); no test.
[[nodiscard]] inline G_PIXEL16* G_PIXEL_pLogical(const BITMAP* p, PIXEL nX, PIXEL nY) {
  const S64 row = static_cast<S64>(p->pixels_high_full_screen) - 1 - nY;
  return reinterpret_cast<G_PIXEL16*>(p->pBuffer) + row * static_cast<S64>(p->__u32PixelWidthOfBuffer) + nX;
}

// The pixel layer's rule: a is the weight of the old pixel; each RGB565 field
// becomes (new * (256 - a) + old * a) >> 8.
[[nodiscard]] inline COLOR G_PIXEL_colorBlend(COLOR colorNew, COLOR colorOld, U8 u8Alpha) {
  if (u8Alpha == 0) return colorNew;
  const U32 a = u8Alpha, na = 256u - u8Alpha;
  const U32 r = (((colorNew >> 11) & 0x1F) * na + ((colorOld >> 11) & 0x1F) * a) >> 8;
  const U32 g = (((colorNew >> 5) & 0x3F) * na + ((colorOld >> 5) & 0x3F) * a) >> 8;
  const U32 b = ((colorNew & 0x1F) * na + (colorOld & 0x1F) * a) >> 8;
  return static_cast<COLOR>((r << 11) | (g << 5) | b);
}

// 32-bit image rules: A is the weight of the image colour. The shift rule
// divides by 256, the other by 255; A = 255 writes the colour, A = 0 keeps the
// old pixel.
[[nodiscard]] inline COLOR G_PIXEL_colorBlendImageShift(COLOR colorSrc, COLOR colorOld, U8 u8A) {
  if (u8A == 255) return colorSrc;
  if (u8A == 0) return colorOld;
  const U32 a = u8A, na = 255u - u8A;
  const U32 r = (((colorSrc >> 11) & 0x1F) * a + ((colorOld >> 11) & 0x1F) * na) >> 8;
  const U32 g = (((colorSrc >> 5) & 0x3F) * a + ((colorOld >> 5) & 0x3F) * na) >> 8;
  const U32 b = ((colorSrc & 0x1F) * a + (colorOld & 0x1F) * na) >> 8;
  return static_cast<COLOR>((r << 11) | (g << 5) | b);
}

[[nodiscard]] inline COLOR G_PIXEL_colorBlendImage255(COLOR colorSrc, COLOR colorOld, U8 u8A) {
  if (u8A == 255) return colorSrc;
  if (u8A == 0) return colorOld;
  const U32 a = u8A, na = 255u - u8A;
  const U32 r = (((colorSrc >> 11) & 0x1F) * a + ((colorOld >> 11) & 0x1F) * na) / 255u;
  const U32 g = (((colorSrc >> 5) & 0x3F) * a + ((colorOld >> 5) & 0x3F) * na) / 255u;
  const U32 b = ((colorSrc & 0x1F) * a + (colorOld & 0x1F) * na) / 255u;
  return static_cast<COLOR>((r << 11) | (g << 5) | b);
}

// 8-bit channels to RGB565 by truncation.
[[nodiscard]] inline COLOR G_PIXEL_colorFromRgb(U8 u8R, U8 u8G, U8 u8B) {
  return static_cast<COLOR>(((u8R >> 3) << 11) | ((u8G >> 2) << 5) | (u8B >> 3));
}

// Fills n consecutive pixels from p: one pixel up to a 4-byte boundary, then
// pixel pairs with the C library's wide-character fill (the widest stores the
// machine has), then the last pixel.
inline void G_PIXEL_vFillRun(G_PIXEL16* p, size_t n, COLOR color) {
  static_assert(sizeof(wchar_t) == sizeof(U32), "pixel pairs are stored as wide characters");
  if (n > 0 && (reinterpret_cast<uintptr_t>(p) & 3u) != 0) {
    *p++ = color;
    --n;
  }
  const size_t nPairs = n / 2;
  if (nPairs > 0) wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(static_cast<U32>(color) * 0x10001u), nPairs);
  if (n & 1u) p[n - 1] = color;
}

// Blends one colour into n consecutive pixels by the pixel layer's rule, eight
// pixels a step in 16-bit arithmetic (no field can overflow: 63 * 256 <
// 65536), which the compiler turns into vector operations.
inline void G_PIXEL_vBlendRun(G_PIXEL16* p, size_t n, COLOR color, U8 u8Alpha) {
  if (u8Alpha == 0) {
    G_PIXEL_vFillRun(p, n, color);
    return;
  }
  const U16 a = u8Alpha, na = static_cast<U16>(256u - u8Alpha);
  const U16 r = static_cast<U16>(((color >> 11) & 0x1Fu) * na), g = static_cast<U16>(((color >> 5) & 0x3Fu) * na),
            b = static_cast<U16>((color & 0x1Fu) * na);
  auto blend = [=](U16 o) -> U16 {
    const U16 rr = static_cast<U16>(static_cast<U16>(r + static_cast<U16>((o >> 11) * a)) >> 8);
    const U16 gg = static_cast<U16>(static_cast<U16>(g + static_cast<U16>(((o >> 5) & 0x3Fu) * a)) >> 8);
    const U16 bb = static_cast<U16>(static_cast<U16>(b + static_cast<U16>((o & 0x1Fu) * a)) >> 8);
    return static_cast<U16>((rr << 11) | (gg << 5) | bb);
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (size_t k = 0; k < 8; ++k) p[i + k] = blend(p[i + k]);
  }
  for (; i < n; ++i) p[i] = blend(p[i]);
}
