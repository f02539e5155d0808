// Plumbscope zoom window. Update and drawing run in the view task; the update
// takes RES_S_INFO once to copy what it builds with (ranges, gain, colouring,
// depth lines, filter) and the column builds take RES_TSU per column, never
// both at once. A rebuild happens only when the cursor, the factor or a forced
// update asks for it; each zoom column costs at most one new pair of store
// columns, shared by the zoom columns between the same two ping columns. All
// work buffers are static; a zoom column never exceeds PK_ZOOM_MAX_SAMPLES.
#include "sonar_view/t_n_history_pkzoom.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "sonar/s_filter.h"
#include "sonar/s_grayscale.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_color.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_simd.h"
#include "sonar_view/t_n_history_tsu.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/t_info.h"

namespace {

constexpr S32 ZOOM_FACTORS[4] = {0, 2, 4, 6};
constexpr U32 ENTRY_FRAME = 35, ENTRY_OUTLINE = 36, ENTRY_LINE_ON_GRAY = 32;
constexpr U32 GRAY_PALETTE = 2;
constexpr U32 FILTER_ROW_PIXELS = HISTORY_SHORT_SIDE;
constexpr S32 READOUT_COLUMN = 160;

U32 s_au32PkZoomBuffer[PK_ZOOM_MAX_WIDTH * PK_ZOOM_MAX_HEIGHT / 2];
BITMAP s_PkZoomBitmap;
std::atomic<U32> s_u32Rebuilds{0};

// The column pairs (left and right channel) either side of a zoom column.
U8 s_au8PrevL[PK_ZOOM_MAX_SAMPLES], s_au8PrevR[PK_ZOOM_MAX_SAMPLES];
U8 s_au8NextL[PK_ZOOM_MAX_SAMPLES], s_au8NextR[PK_ZOOM_MAX_SAMPLES];
U8 s_au8FilterRing[3 * FILTER_ROW_PIXELS];
S32 s_s32FilterLine = 0;
bool s_bFilterNeedsInit = true;
GRAYSCALE_TABLE s_Table;

// What a rebuild reads of the history's records, copied under RES_S_INFO.
struct ZOOM_SOURCES {
  bool bWindow;
  U32 u32UpperSample, u32LowerSample;
  S8 s8Gain;
  U32 u32DepthLines;
  U32 u32PKColor;
  U32 u32Filter;
};

ZOOM_SOURCES sSources() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  const SONAR_WINDOW* pw = s_sBeamInfo[BEAM_COMPOSITE_IMAGING].pMain;
  ZOOM_SOURCES s{pw != nullptr,
                 0,
                 0,
                 s_sBeamInfo[BEAM_COMPOSITE_IMAGING].s8Gain,
                 SonarViewInfo.u32DepthLines,
                 g_sHistory.s_u32PKColor,
                 g_sHistory.s_u32PlumbscopeFilter};
  if (pw != nullptr) {
    s.u32UpperSample = pw->u32UpperSample;
    s.u32LowerSample = pw->u32LowerSample;
  }
  T_N_HISTORY_vCopyGrayScaleTable(&g_sHistory.PlumbscopeGrayScaleTable, &s_Table);
  return s;
}

bool bShowsPlumbscope(const WINDOW_SPECIFICATION* ps) {
  return ps != nullptr && T_N_HISTORY_bIsPlumbscopeView(ps->currentLayer, ps->activeWindow) != FALSE;
}

// Weights of the darker and the brighter channel, out of 256, by SDBW.
void vMergeWeights(U32* pu32Lo, U32* pu32Hi) {
  U32 u32 = 2;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_SDBW, &u32, &bValid) || !bValid) u32 = 2;
  *pu32Lo = u32 == 0 ? 256 : (u32 == 1 ? 166 : 0);
  *pu32Hi = 256 - *pu32Lo;
}

// The merged and the coloured columns of up to TILE neighbouring zoom
// columns, column c from sample c * n on (n samples a column), coloured and
// written into the bitmap together. The slack takes the last column's
// 16-byte overrun.
constexpr U32 TILE = 8;
U8 s_au8Merged[TILE * PK_ZOOM_MAX_SAMPLES + 16];
COLOR s_aColoured[TILE * PK_ZOOM_MAX_SAMPLES];

// One zoom column: both channels interpolated between the pairs at t8 / 256
// of the way from the previous to the next column (t8 = 256: the next one),
// then merged, the darker with weight u32Lo and the brighter with u32Hi (out
// of 256), into pu8Out. Whole 16-byte blocks: the pair buffers hold
// PK_ZOOM_MAX_SAMPLES, a multiple of 16, and what lies past n is written
// over by the next column or never read.
void vInterpolateAndMerge(U8* pu8Out, U32 n, U32 t8, U32 u32Lo, U32 u32Hi) {
#if defined(__SSE2__)
  const __m128i wPrev = _mm_set1_epi16(static_cast<short>(256 - t8)), wNext = _mm_set1_epi16(static_cast<short>(t8));
  const __m128i wLo = _mm_set1_epi16(static_cast<short>(u32Lo)), wHi = _mm_set1_epi16(static_cast<short>(u32Hi));
  auto load = [](const U8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (U32 j = 0; j < n; j += 16) {
    __m128i l = load(s_au8NextL + j), r = load(s_au8NextR + j);
    if (t8 != 256) {
      l = T_N_HISTORY_xBlend(load(s_au8PrevL + j), l, wPrev, wNext);
      r = T_N_HISTORY_xBlend(load(s_au8PrevR + j), r, wPrev, wNext);
    }
    const __m128i lo = _mm_min_epu8(l, r), hi = _mm_max_epu8(l, r);
    const __m128i m = u32Hi == 0 ? lo : (u32Lo == 0 ? hi : T_N_HISTORY_xBlend(lo, hi, wLo, wHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pu8Out + j), m);
  }
#else
  for (U32 j = 0; j < n; ++j) {
    const U32 l = (s_au8PrevL[j] * (256 - t8) + s_au8NextL[j] * t8) >> 8;
    const U32 r = (s_au8PrevR[j] * (256 - t8) + s_au8NextR[j] * t8) >> 8;
    pu8Out[j] = static_cast<U8>((u32Lo * std::min(l, r) + u32Hi * std::max(l, r)) >> 8);
  }
#endif
}

// Columns i0 .. i0 + u32Columns - 1 of the window's bitmap from the coloured
// tile: buffer row r of a column is its sample n - 1 - r, so the deepest
// sample lies in the first buffer row.
void vFlushTile(BITMAP* p, U32 i0, U32 u32Columns, U32 n) {
  U16* pBase = reinterpret_cast<U16*>(p->pBuffer) + i0;
  const size_t uStride = p->__u32PixelWidthOfBuffer;
  U32 r = 0;
#if defined(__SSE2__)
  if (u32Columns == TILE) {
    for (; r + 8 <= n; r += 8) {
      // Samples s .. s + 7 of every column are buffer rows r + 7 .. r.
      const U32 s = n - 8 - r;
      __m128i in[8], out[8];
#pragma GCC unroll 8
      for (U32 k = 0; k < 8; ++k) in[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s_aColoured[k * n + s]));
      T_N_HISTORY_vTranspose8x8(in, out);
#pragma GCC unroll 8
      for (U32 k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(pBase + (r + 7 - k) * uStride), out[k]);
    }
  }
#endif
  for (; r < n; ++r) {
    for (U32 c = 0; c < u32Columns; ++c) pBase[r * uStride + c] = s_aColoured[c * n + n - 1 - r];
  }
}

void vFill(BITMAP* p, U32 u32Entry, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT a{x, y};
  G_BOX_vDrawFilled(p, COLOR_colEntry(u32Entry), &a, static_cast<U32>(w), static_cast<U32>(h));
}

// The geometry of the window for the pane and the cursor.
void vPlace(FK_ZOOM_WINDOW_TYPE& z, const WINDOW_LOCATION& pane, POINT c) {
  const S32 left = std::max(pane.s32ClipLeft, READOUT_COLUMN), right = pane.s32ClipRight;
  const S32 top = pane.s32ClipTop, bottom = pane.s32ClipBottom;
  z.s32LeftEdge = left;
  z.s32RightEdge = right;
  z.s32TopEdge = top;
  z.s32BottomEdge = bottom;
  z.s32Width = right - left;
  z.s32Height = top - z.s32TopOffset - bottom;
  const S32 hw = z.s32Width / 2, hh = (top - bottom) / 2;
  z.s32ZoomWidth = std::clamp<S32>(hw - 10, 0, PK_ZOOM_MAX_WIDTH);
  z.s32ZoomHeight = std::clamp<S32>(hh - 10, 0, PK_ZOOM_MAX_HEIGHT);
  const S32 q = z.s32Width / 4;
  S32 x = c.x - q;
  if (c.x - left < q) {
    x = left;
  } else if (right - c.x < q) {
    x = right - hw;
  }
  S32 y = c.y - hh / 2;
  if (c.y - bottom < hh / 2) {
    y = bottom;
  } else if (c.y >= top || top - c.y < hh / 2) {
    y = top - hh;
  }
  z.ptWindow = POINT{x + 5, y + 5};
}

// Builds every zoom column of the window from the stores.
void vBuild(FK_ZOOM_WINDOW_TYPE& z, const ZOOM_SOURCES& src, const FULL_SCREEN_TSU* pL, const FULL_SCREEN_TSU* pR) {
  const S32 zw = z.s32ZoomWidth, zh = z.s32ZoomHeight, zf = z.s32ZoomFactor;
  const S32 top = z.s32TopEdge, bottom = z.s32BottomEdge;
  const double cx = z.ptCursor.x, cy = z.ptCursor.y, wx = z.ptWindow.x, wy = z.ptWindow.y;
  U32 n = 0;
  {
    L_MUTEX_GUARD guard(RES_TSU);
    n = pL->u32NextFreeColumn % TSU_COLUMNS;
  }
  // The sample window: store samples from the pane's top row, clamped to a
  // column's reach.
  const double spr =
      top > bottom
          ? static_cast<double>(src.u32LowerSample - std::min(src.u32LowerSample, src.u32UpperSample)) / (top - bottom)
          : 0.0;
  constexpr double REACH = static_cast<double>(TSU_COLUMN_BYTES) * 255.0;
  const double dFirst = std::clamp(std::floor(((top - cy) - (wy + zh - cy) / zf) * spr), 0.0, REACH);
  const double dLast = std::clamp(std::floor(((cy - wy) / zf + (top - cy)) * spr), dFirst, REACH);
  const S32 s32First = static_cast<S32>(dFirst), s32Last = static_cast<S32>(dLast);
  const double dBase =
      z.eView == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY ? 2.0 * z.s32Width - cx + 164.0 : z.s32Width - cx + 156.0;
  U32 u32Lo = 0, u32Hi = 0;
  vMergeWeights(&u32Lo, &u32Hi);
  const COLOR colLine = COLOR_colEntry(src.u32PKColor == GRAY_PALETTE ? ENTRY_LINE_ON_GRAY : ENTRY_FRAME);
  const U32 h = static_cast<U32>(zh);
  auto build = [&](S32 k, U8* pu8L, U8* pu8R) {
    T_N_HISTORY_vBuildPkZoomColumnFrom(pL, pR, static_cast<U32>(k), pu8L, pu8R, zh, s32First, s32Last, s32First,
                                       s32Last);
  };
  // Depth lines cross every zoom column at the same samples; marks that
  // fall outside the column are not drawn.
  U32 au32Marks[3];
  U32 u32Marks = 0;
  for (S32 j = 1; j <= 3 && src.u32DepthLines != 0; ++j) {
    const S64 e = zh - ((static_cast<S64>(bottom) + 1 + j * (z.s32Height / 4) - z.ptCursor.y) * zf +
                        (z.ptCursor.y - z.ptWindow.y));
    if (e >= 0 && e < zh) au32Marks[u32Marks++] = static_cast<U32>(e);
  }
  S32 kPrevious = -1;
  for (S32 i = 0; i < zw; ++i) {
    const double d = dBase - (wx + i - cx) / zf;
    const double dWhole = std::floor(d + 1.0);
    S32 k = static_cast<S32>(n) - 1 - static_cast<S32>(dWhole);
    k = ((k % static_cast<S32>(TSU_COLUMNS)) + static_cast<S32>(TSU_COLUMNS)) % static_cast<S32>(TSU_COLUMNS);
    const S32 kNext = k > static_cast<S32>(TSU_COLUMNS) - 2 ? 0 : k + 1;
    if (kPrevious >= 0 && k == (kPrevious + 1) % static_cast<S32>(TSU_COLUMNS)) {
      memcpy(s_au8PrevL, s_au8NextL, h);
      memcpy(s_au8PrevR, s_au8NextR, h);
      build(kNext, s_au8NextL, s_au8NextR);
    } else if (k != kPrevious) {
      build(k, s_au8PrevL, s_au8PrevR);
      build(kNext, s_au8NextL, s_au8NextR);
    }
    kPrevious = k;
    // The part of the way from column k to k + 1, in 256ths.
    const U32 t8 = static_cast<U32>(std::lround((dWhole - d) * 256.0));
    const U32 c = static_cast<U32>(i) % TILE;
    U8* pu8Merged = s_au8Merged + c * h;
    vInterpolateAndMerge(pu8Merged, h, std::min<U32>(t8, 256), u32Lo, u32Hi);
    if (src.u32Filter != 0) {
      if (s_bFilterNeedsInit) {
        memset(s_au8FilterRing, 0, sizeof s_au8FilterRing);
        s_bFilterNeedsInit = false;
      }
      S_FILTER_v2D_Flankscope_Filter(h, pu8Merged, pu8Merged, static_cast<FILTER_TYPE>(src.u32Filter),
                                     &s_s32FilterLine, s_au8FilterRing, FILTER_ROW_PIXELS);
    }
    if (c == TILE - 1 || i == zw - 1) {
      // The tile's columns coloured in one pass, marked and written.
      const U32 u32Columns = c + 1;
      S_GRAYSCALE_vCategorize(s_au8Merged, s_aColoured, u32Columns * h, &s_Table, u32Columns * h, src.s8Gain);
      for (U32 m = 0; m < u32Marks; ++m) {
        for (U32 k = 0; k < u32Columns; ++k) s_aColoured[k * h + au32Marks[m]] = colLine;
      }
      vFlushTile(z.pBitmap, static_cast<U32>(i) - c, u32Columns, h);
    }
  }
}

}  // namespace

S32 T_N_HISTORY_s32PkZoomFactor(U32 u32Ipkz) { return u32Ipkz < 4 ? ZOOM_FACTORS[u32Ipkz] : 0; }

BOOLEAN T_N_HISTORY_bUpdatePkZoomWindow(WINDOW_SPECIFICATION* psWindowSpec) {
  FK_ZOOM_WINDOW_TYPE& z = PkZoomWin;
  U32 u32Ipkz = 0;
  POINT c{0, 0};
  if (!bShowsPlumbscope(psWindowSpec) || !T_INFO_bFCIDNonZero(KEY_ICAC) || !H_DATABASE_bFetchU32(KEY_IPKZ, &u32Ipkz) ||
      T_N_HISTORY_s32PkZoomFactor(u32Ipkz) == 0 || !H_DATABASE_bFetchS32(KEY_ICPX, &c.x) ||
      !H_DATABASE_bFetchS32(KEY_ICPY, &c.y)) {
    z.bActive = FALSE;
    return FALSE;
  }
  const S32 zf = T_N_HISTORY_s32PkZoomFactor(u32Ipkz);
  if (!z.bForceUpdate.load() && z.bActive && c.x == z.ptCursor.x && c.y == z.ptCursor.y && zf == z.s32ZoomFactor) {
    return TRUE;
  }
  z.bForceUpdate.store(FALSE);
  s_u32Rebuilds.fetch_add(1, std::memory_order_relaxed);
  z.s32ZoomFactor = zf;
  z.ptCursor = c;
  z.eView = psWindowSpec->currentLayer == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : psWindowSpec->currentLayer;
  z.pGrayScaleTable = &g_sHistory.PlumbscopeGrayScaleTable;
  vPlace(z, psWindowSpec->drawWindow, c);
  const U32 zw = static_cast<U32>(z.s32ZoomWidth), zh = static_cast<U32>(z.s32ZoomHeight);
  if (z.pBitmap == nullptr || static_cast<U32>(z.pBitmap->pixels_wide) != zw ||
      static_cast<U32>(z.pBitmap->pixels_high) != zh) {
    z.pBitmap = G_BUFFERS_pCreateBitmap(zw, zh, &s_PkZoomBitmap, s_au32PkZoomBuffer);
  }
  const ZOOM_SOURCES src = sSources();
  T_N_HISTORY_vSetSonarColorTable(src.u32PKColor);
  // Beam 3 feeds both channels of a down-looking imaging transducer.
  const U8 t = S_TRANSDUCER_u8CurrentTransducer(1);
  const bool bOneBeam = S_TRANSDUCER_bIsDownLooking(t);
  const FULL_SCREEN_TSU* pR = s_sBeamInfo[BEAM_IMAGING_RIGHT].pTSUStore;
  const FULL_SCREEN_TSU* pL = bOneBeam ? pR : s_sBeamInfo[BEAM_IMAGING_LEFT].pTSUStore;
  if (pL == nullptr) pL = pR;
  if (pR == nullptr) pR = pL;
  z.bActive = TRUE;
  if (z.pBitmap == nullptr) return TRUE;
  // A build writes every pixel; without sources the window stays empty.
  if (!src.bWindow || pL == nullptr || zw == 0 || zh == 0) {
    G_BMP_vSet(z.pBitmap, COLOR_colEntry(0));
    return TRUE;
  }
  vBuild(z, src, pL, pR);
  return TRUE;
}

BOOLEAN T_N_HISTORY_bDrawPkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32* ps32PkZoomFactor,
                                      S32* ps32TopOffset) {
  const FK_ZOOM_WINDOW_TYPE& z = PkZoomWin;
  if (!z.bActive || !bShowsPlumbscope(psWindowSpec) || pBitmap == nullptr || z.pBitmap == nullptr) {
    if (ps32PkZoomFactor != nullptr) *ps32PkZoomFactor = 0;
    if (ps32TopOffset != nullptr) *ps32TopOffset = 0;
    return FALSE;
  }
  const S32 wx = z.ptWindow.x, wy = z.ptWindow.y, zw = z.s32ZoomWidth, zh = z.s32ZoomHeight;
  vFill(pBitmap, ENTRY_FRAME, wx - 5, wy - 5, zw + 10, zh + 10);
  const POINT outline{wx - 3, wy - 3};
  G_BOX_vDraw(pBitmap, COLOR_colEntry(ENTRY_OUTLINE), &outline, static_cast<U32>(zw + 6),
              static_cast<U32>(zh + 6));
  // Buffer row y of the window goes to frame row wy + y (rows from the bottom).
  const U16* pSrc = reinterpret_cast<const U16*>(z.pBitmap->pBuffer);
  const U32 u32SrcStride = z.pBitmap->__u32PixelWidthOfBuffer;
  const S32 x0 = std::max(wx, 0), x1 = std::min(wx + zw, static_cast<S32>(pBitmap->pixels_wide));
  for (S32 y = 0; y < zh && x1 > x0; ++y) {
    const S32 row = wy + y;
    if (row < 0 || row >= pBitmap->pixels_high) continue;
    memcpy(G_PIXEL_pLogical(pBitmap, x0, row), pSrc + static_cast<size_t>(y) * u32SrcStride + (x0 - wx),
           static_cast<size_t>(x1 - x0) * sizeof(U16));
  }
  // Guide marks beside the window, in line with the cursor.
  const S32 cx = z.ptCursor.x, cy = z.ptCursor.y;
  const S32 mx = cx >= z.s32RightEdge ? z.s32RightEdge - 5 : std::max(z.s32LeftEdge + 2, cx - 1);
  vFill(pBitmap, ENTRY_OUTLINE, mx, wy - 24, 3, 36);
  vFill(pBitmap, ENTRY_OUTLINE, mx, wy + zh - 12, 3, 36);
  S32 my = cy >= z.s32TopEdge ? z.s32TopEdge - 5 : (cy < 3 ? 2 : cy - 1);
  if (z.s32BottomEdge + 1 >= my) my = z.s32BottomEdge + 2;
  vFill(pBitmap, ENTRY_OUTLINE, wx - 24, my, 36, 3);
  vFill(pBitmap, ENTRY_OUTLINE, wx + zw - 12, my, 36, 3);
  if (ps32PkZoomFactor != nullptr) *ps32PkZoomFactor = z.s32ZoomFactor;
  if (ps32TopOffset != nullptr) *ps32TopOffset = z.s32TopOffset;
  return TRUE;
}

void T_N_HISTORY_vInitPkZoomWindow() {
  FK_ZOOM_WINDOW_TYPE& z = PkZoomWin;
  z.bActive = FALSE;
  z.bForceUpdate.store(TRUE);
  z.s32Width = z.s32Height = z.s32LeftEdge = z.s32RightEdge = z.s32TopEdge = z.s32TopOffset = z.s32BottomEdge = 0;
  z.s32ZoomWidth = z.s32ZoomHeight = z.s32ZoomFactor = 0;
  z.ptWindow = z.ptCursor = POINT{0, 0};
  z.eView = NO_VIEW_PRIORITY;
  z.pGrayScaleTable = &g_sHistory.PlumbscopeGrayScaleTable;
  z.pBitmap = G_BUFFERS_pCreateBitmap(PK_ZOOM_MAX_WIDTH, PK_ZOOM_MAX_HEIGHT, &s_PkZoomBitmap, s_au32PkZoomBuffer);
  if (z.pBitmap != nullptr) G_BMP_vSet(z.pBitmap, COLOR_colEntry(0));
  s_bFilterNeedsInit = true;
  s_s32FilterLine = 0;
  s_u32Rebuilds.store(0);
}

U32 T_N_HISTORY_u32PkZoomRebuilds() { return s_u32Rebuilds.load(); }
