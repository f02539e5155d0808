// STAND-IN icon painter and placeholder icons (see g_icon_standin.h). The
// placeholder art is a 20 x 20 white triangle on a dark disc-less square,
// pointing left or right, built at compile time.
#include "g_icon_standin.h"

#include <array>

#include "g_pixel.h"

namespace {

constexpr S32 SIZE = 20;
constexpr COLOR WHITE = 0xFFFF;
constexpr COLOR DARK = 0x2104;

// A square with a one-pixel dark frame and a triangle pointing left (bLeft) or
// right inside it; everything else transparent.
constexpr std::array<COLOR, SIZE * SIZE> arrow(bool bLeft) {
  std::array<COLOR, SIZE * SIZE> a{};
  for (S32 y = 0; y < SIZE; ++y) {
    for (S32 x = 0; x < SIZE; ++x) {
      COLOR c = G_ICON_STANDIN_TRANSPARENT;
      if (x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1) c = DARK;
      const S32 d = bLeft ? x - 4 : SIZE - 5 - x;  // distance from the tip
      const S32 half = d / 2;
      if (d >= 0 && d <= 11 && y >= SIZE / 2 - 1 - half && y <= SIZE / 2 + half) c = WHITE;
      a[static_cast<size_t>(y * SIZE + x)] = c;
    }
  }
  return a;
}

constexpr auto s_aLeft = arrow(true);
constexpr auto s_aRight = arrow(false);

}  // namespace

const ICON active_side_lt_icon = {s_aLeft.data(), nullptr, SIZE, SIZE, ICON_TRANSPARENT_COLOR};
const ICON active_side_rt_icon = {s_aRight.data(), nullptr, SIZE, SIZE, ICON_TRANSPARENT_COLOR};
const ICON select_active_side = {s_aLeft.data(), nullptr, SIZE, SIZE, ICON_TRANSPARENT_COLOR};
const ICON adjust_screen_size = {s_aRight.data(), nullptr, SIZE, SIZE, ICON_TRANSPARENT_COLOR};

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft) {
  if (pDest == nullptr || pIcon == nullptr || pptLowerLeft == nullptr || pIcon->pBitmap == nullptr) return;
  const auto* pu16 = static_cast<const COLOR*>(pIcon->pBitmap);
  for (S32 y = 0; y < pIcon->nHeight; ++y) {
    for (S32 x = 0; x < pIcon->nWidth; ++x) {
      const COLOR c = pu16[y * pIcon->nWidth + x];
      if (c != G_ICON_STANDIN_TRANSPARENT) G_PIXEL_vPut(pDest, pptLowerLeft->x + x, pptLowerLeft->y + y, c);
    }
  }
}

U32 G_ICON_u32GetWidth(const ICON* pIcon) { return pIcon == nullptr ? 0 : static_cast<U32>(pIcon->nWidth); }
U32 G_ICON_u32GetHeight(const ICON* pIcon) { return pIcon == nullptr ? 0 : static_cast<U32>(pIcon->nHeight); }
