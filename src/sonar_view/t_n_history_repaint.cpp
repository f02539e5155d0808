// Total screen update: a window's history painted again from the raw columns
// of the column stores after its shape, range, colours or scroll direction
// changed; and the drawing of a window into the frame. Runs in the view task
// on the renderer's private copy of the window record. Locks: RES_S_INFO for
// a snapshot of the beams' records, RES_TSU only to find the first stored
// column, and RES_HISTORY to read the bitmap's next free column and around
// each write into it (a block of 16 columns, or one composite column), no two
// of them at once; the colouring tables' lock to copy the window's table at
// the start; stored columns are read without a lock (one the processing
// task adds meanwhile shows at worst until the next repaint). No allocation:
// every work buffer (and the beams' squeeze plans) is static and used by the
// view task alone.
#include "sonar_view/t_n_history_repaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process_depth.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_overlay.h"
#include "sonar_view/t_n_history_simd.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/t_view.h"

namespace {

constexpr U32 COLUMN = HISTORY_LONG_SIDE;
constexpr U32 GIVE_WAY_COLUMNS = 16;
constexpr U32 BLACK_HOLD_COLUMNS = 5;

U8 s_au8Column[COLUMN];
U8 s_au8LeftBeamColumn[COLUMN];
COLOR s_aColors[COLUMN];  // one composite member's colours
U8 s_au8FilterState[3 * HISTORY_SHORT_SIDE];
S32 s_s32FilterRow = 0;
BOOLEAN s_bSuppressScale = FALSE;
GRAYSCALE_TABLE s_Table;  // the window's colouring table, copied at the start of a repaint


const GRAYSCALE_TABLE* pTableFor(BEAM b) {
  if (T_N_HISTORY_bSidescanTable(b, S_TRANSDUCER_u8CurrentTransducer(1))) return &g_sHistory.SidescanGrayScaleTable;
  if (b == BEAM_COMPOSITE_IMAGING) return &g_sHistory.PlumbscopeGrayScaleTable;
  return &g_sHistory.StandardBeamGrayScaleTable;
}

// The first row that is blackened below the bottom, with a hold of a few
// columns over columns without a depth.
struct BLACK_START {
  U32 u32Index;
  U32 u32Hold;
  void vNext(const TSU_STORE_COLUMN& c, const SONAR_WINDOW& w, U32 H) {
    if (c.fDepthMetres > 0.0f) {
      u32Hold = BLACK_HOLD_COLUMNS;
      if (c.fDepthMetres <= w.fUpperDisplayedMetres) {
        u32Index = 0;
      } else if (c.fDepthMetres <= w.fLowerDisplayedMetres) {
        const float fSpan = w.fLowerDisplayedMetres - w.fUpperDisplayedMetres;
        u32Index = static_cast<U32>(
            std::floor((c.fDepthMetres - w.fUpperDisplayedMetres) * static_cast<float>(H) / fSpan + 0.5f));
      } else {
        u32Index = H;
      }
    } else if (u32Hold > 0) {
      --u32Hold;
    } else {
      u32Index = H;
    }
  }
};

// Per beam, the squeeze that its columns share while the range and sample
// factor stay: worked out at the first column of a shape, not at every one.
// Terrain columns, whose span follows each column's depth, and columns of a
// bottom lock above the window resample on their own.
FRESAMPLE_PLAN s_aPlans[SONAR_BEAMS];

// The stored column resampled into the H pixels from pu8Out; returns the
// first sample and the span in samples that the pixels stand for.
void vResample(const TSU_STORE_COLUMN& c, const SONAR_WINDOW& w, BEAM b, U32 H, BOOLEAN bBottomLock, U32 D,
               U8* pu8Out, U32* pu32Start, U32* pu32Span) {
  const U32 f = std::max<U32>(c.u8SampleFactor, 1);
  const U32 U = w.u32UpperSample, L = w.u32LowerSample;
  U32 u32Start = U / f, u32Span = L > U ? (L - U) / f : 0, k = 0;
  bool bSharedShape = true;
  *pu32Start = U;
  *pu32Span = L > U ? L - U : 0;
  if (bBottomLock) {
    if (D >= U) {
      u32Start = (D - U) / f;
      u32Span = (U + L) / f;
      *pu32Start = D - U;
    } else {
      const U32 u32Whole = (U + L) / f;
      k = u32Whole == 0 ? 0 : std::min<U32>(static_cast<U32>(static_cast<U64>(H) * ((U - D) / f) / u32Whole), H);
      u32Start = 0;
      u32Span = (D + L) / f;
      *pu32Start = 0;
    }
    *pu32Span = U + L;
  } else if ((b == BEAM_IMAGING_LEFT || b == BEAM_IMAGING_RIGHT) && g_sHistory.s_bTerrainMode.load()) {
    const double R = w.fLowerDisplayedMetres, d = c.fDepthMetres;
    const U32 c0 = S_SONAR_u32DepthToSample(d > 0.0 ? d : 0.0, g_u32SpeedOfSoundInWater) / f;
    const U32 c1 = R > d ? S_SONAR_u32DepthToSample(std::sqrt(R * R - d * d), g_u32SpeedOfSoundInWater) / f : 0;
    u32Start = c0;
    u32Span = c1 > c0 ? c1 - c0 : 0;
    bSharedShape = false;
  }
  std::fill(pu8Out, pu8Out + k, 0);
  const U32 u32Valid = std::min(c.u32SamplesInStore, c.u32TSUDataLength);
  const U32 u32Extent = u32Valid > u32Start ? u32Valid - u32Start : 0;
  const U8* pu8In = u32Extent > 0 ? c.au8Data + u32Start : c.au8Data;
  if (bSharedShape && k == 0) {
    S_FRESAMPLE_vResampleByPlan(&s_aPlans[b], pu8In, u32Span, u32Extent, pu8Out, H);
  } else {
    S_FRESAMPLE_vFastResample(pu8In, u32Span, u32Extent, pu8Out + k, H - k);
  }
  if ((b == BEAM_IMAGING_LEFT || b == BEAM_IMAGING_RIGHT) && S_TRANSDUCER_bIsFourBeam(S_TRANSDUCER_u8CurrentTransducer(1))) {
    T_N_HISTORY_vQuadBeamGain(pu8Out, H);
  }
}

U16* pu16Column(const BITMAP* p, U32 x) { return reinterpret_cast<U16*>(p->pBuffer) + x; }

COLOR s_aBlock[GIVE_WAY_COLUMNS][COLUMN];
U32 s_au32BlockX[GIVE_WAY_COLUMNS];

// The block's columns into the bitmap: buffer rows from the top, the
// background below H.
void vFlushBlock(const BITMAP* p, U32 n, U32 H) {
  if (n == 0) return;
  // The column pipeline writes the same bitmaps meanwhile.
  L_MUTEX_GUARD guard(RES_HISTORY);
  const U32 u32Stride = p->__u32PixelWidthOfBuffer, u32High = static_cast<U32>(p->pixels_high);
  U16* pRow = reinterpret_cast<U16*>(p->pBuffer);
  const COLOR colBackground = BackGroundColor;
  U32 i = 0;
#if defined(__SSE2__)
  // A whole block of neighbouring columns: 8 x 8 transposes, 8 rows at a time.
  const U32 x0 = s_au32BlockX[0];
  if (n == GIVE_WAY_COLUMNS && s_au32BlockX[n - 1] == x0 + n - 1) {
    const U32 u32Rows = std::min(H, u32High) & ~7u;
    for (; i < u32Rows; i += 8) {
      for (U32 h = 0; h < GIVE_WAY_COLUMNS; h += 8) {
        __m128i r[8], t[8];
#pragma GCC unroll 8
        for (U32 k = 0; k < 8; ++k) r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s_aBlock[h + k][i]));
        T_N_HISTORY_vTranspose8x8(r, t);
#pragma GCC unroll 8
        for (U32 k = 0; k < 8; ++k) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(pRow + static_cast<size_t>(i + k) * u32Stride + x0 + h), t[k]);
        }
      }
    }
    pRow += static_cast<size_t>(i) * u32Stride;
  }
#endif
  for (; i < u32High; ++i, pRow += u32Stride) {
    for (U32 k = 0; k < n; ++k) pRow[s_au32BlockX[k]] = i < H ? s_aBlock[k][i] : colBackground;
  }
}

struct BEAM_SNAPSHOT {
  BEAM aMembers[SONAR_BEAMS];
  U32 u32Members;
  BLENDING_FUNCTION* apfBlend[SONAR_BEAMS];
  S8 as8Gain[SONAR_VIEW_BEAMS];
};

void vSnapshotBeams(BEAM Window, BEAM_SNAPSHOT* s) {
  const bool bDown = S_TRANSDUCER_bIsDownLooking(S_TRANSDUCER_u8CurrentTransducer(1));
  L_MUTEX_GUARD guard(RES_S_INFO);
  s->u32Members = 0;
  for (BEAM b = 0; b < SONAR_BEAMS; ++b) {
    s->apfBlend[b] = s_sBeamInfo[b].pfBlend;
    if (s_sBeamInfo[b].beamBlend != Window) continue;
    if (Window == BEAM_COMPOSITE_IMAGING && b == BEAM_IMAGING_LEFT && bDown) continue;
    s->aMembers[s->u32Members++] = b;
  }
  for (U32 b = 0; b < SONAR_VIEW_BEAMS; ++b) s->as8Gain[b] = s_sBeamInfo[b].s8Gain;
}

U32 u32FirstStored(BEAM b, U32 w) {
  L_MUTEX_GUARD guard(RES_TSU);
  return (TSUStore[b].u32NextFreeColumn + TSU_COLUMNS - w % TSU_COLUMNS) % TSU_COLUMNS;
}

// The Plumbscope merge of the two imaging channels into s_au8Column.
void vPlumbscopeMerge(U32 H, U32 u32Window) {
  U32 u32Width = 2;
  if (!H_DATABASE_bFetchU32(KEY_SDBW, &u32Width) || u32Width > 2) u32Width = 2;
  static constexpr U32 au32Min[] = {256, 166, 0};
  const U32 a = au32Min[u32Width], z = 256 - a;
  const U32 n = u32Window >= 1 && u32Window <= HISTORY_SHORT_SIDE ? std::min(u32Window, H) : 0;
  for (U32 i = 0; i < n; ++i) {
    const U32 p = s_au8Column[i], q = s_au8LeftBeamColumn[i];
    s_au8Column[i] = static_cast<U8>((a * std::min(p, q) + z * std::max(p, q)) >> 8);
  }
  U32 u32Filter = 0;
  if (H_DATABASE_bFetchU32(KEY_SDSL, &u32Filter) && u32Filter != 0 && H <= HISTORY_SHORT_SIDE) {
    S_FILTER_v2D_Flankscope_Filter(H, s_au8Column, s_au8Column, static_cast<FILTER_TYPE>(u32Filter),
                                   &s_s32FilterRow, s_au8FilterState, HISTORY_SHORT_SIDE);
  }
}

void vLine(const BITMAP* p, COLOR c, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(const_cast<BITMAP*>(p), c, &a, &b);
}

// The Plumbscope picture's own labelled depth lines.
void vPlumbscopeDepthLines(const BITMAP* pBitmap, const SONAR_WINDOW& w, U32 u32Left, U32 u32Right, U32 H, U32 N) {
  const U32 U = w.u32UpperDigits, L = w.u32LowerDigits;
  if (N == 0 || U >= L || H == 0 || H > 480) return;
  U32 u32Palette = 0;
  (void)H_DATABASE_bFetchU32(KEY_SDSC, &u32Palette);
  const COLOR colLine = COLOR_colEntry(u32Palette == 2 ? 32 : 35);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const U32 S = L - U;
  const LAYER_ID eView = g_sHistory.CurrentView;
  auto* p = const_cast<BITMAP*>(pBitmap);
  for (U32 j = 1; j <= N; ++j) {
    U32 u32Tenths = 10 * U + (10 * S * (N + 1 - j) + (N + 1) / 2) / (N + 1);
    if (H / 2 < S) u32Tenths = (u32Tenths + 5) / 10 * 10;
    const U32 u32Above = 10 * L > u32Tenths ? 10 * L - u32Tenths : 0;
    const S32 y = static_cast<S32>(480 - H + (H * u32Above + 5 * S) / (10 * S));
    char ac[16];
    T_N_HISTORY_vDepthLineText(u32Tenths, ac, sizeof(ac));
    const S32 tw = static_cast<S32>(G_STRING_u32GetWidth(pFont, ac));
    S32 x0 = static_cast<S32>(u32Left);
    if (u32Left < 160) {
      const S32 s32Column = eView == CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY || eView == CHART_PLUS_2D_VIEW_PRIORITY
                                ? T_INFO_nBoxWidth_TrackChartView(y, y)
                            : eView == CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY ? static_cast<S32>(u32Left)
                                                                           : T_INFO_nBoxWidth_SonarView(y, y);
      x0 = std::max(x0, s32Column);
    }
    const S32 R = static_cast<S32>(u32Right);
    vLine(pBitmap, colLine, x0, y, R - tw - 1, y);
    const POINT corner{R - tw, y - 8};
    G_BOX_vDrawFilledAlpha(p, COLOR_colEntry(OVERLAY_BOX), &corner, static_cast<U32>(tw) + 1, 16,
                           T_INFO_u8ConvertAlphaVector(0x8C8C56));
    POINT text{corner.x + 1, corner.y + 1};
    G_STRING_vPut(p, COLOR_colEntry(OVERLAY_TEXT), &text, pFont, ac);
  }
}

}  // namespace

void T_N_HISTORY_vSuppressSonarScale(BOOLEAN bSuppress) { s_bSuppressScale = bSuppress; }

U32 T_N_HISTORY_u32NextFreeColumn(const SONAR_WINDOW* pWindow) {
  L_MUTEX_GUARD guard(pWindow->ScreenHistory.Resource);
  return pWindow->ScreenHistory.u16NextFreeColumn;
}

BOOLEAN vTotalScreenUpdate(const SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width,
                           POST_PROCESS_MODE BottomView, BOOLEAN bBottomLockZoom) {
  if (pSonarWindow == nullptr) return TRUE;
  const SONAR_WINDOW& w = *pSonarWindow;
  const BITMAP* pBmp = w.ScreenHistory.pBmp;
  if (w.Beam >= SONAR_VIEW_BEAMS || pBmp == nullptr || u32Width == 0) return TRUE;
  const U32 P = static_cast<U32>(pBmp->pixels_wide);
  const U32 H = std::min({u32ScreenHeight, static_cast<U32>(pBmp->pixels_high), COLUMN});
  if (P == 0 || H == 0) return TRUE;
  const U32 n = T_N_HISTORY_u32NextFreeColumn(pSonarWindow);
  const U32 u32Columns = g_sHistory.s_bReverseScroll.load() ? P : std::min(u32Width, P);
  U32 x = (n + P - u32Columns % P) % P;
  T_N_HISTORY_vCopyGrayScaleTable(pTableFor(w.Beam), &s_Table);
  const GRAYSCALE_TABLE* pTable = &s_Table;
  const COLOR colBackground = BackGroundColor;

  if (w.Beam < SONAR_BEAMS) {
    const BEAM b = w.Beam;
    S8 s8Gain = 0;
    {
      L_MUTEX_GUARD guard(RES_S_INFO);
      s8Gain = s_sBeamInfo[b].s8Gain;
    }
    const bool bBlack = BottomView == POST_PROCESS_BOTTOM_BLACK && b != BEAM_IMAGING_LEFT && b != BEAM_IMAGING_RIGHT;
    U32 c = u32FirstStored(b, u32Columns);
    BLACK_START black{H, 0};
    // Columns are coloured into a block and written 16 at a time, row by
    // row, so that each bitmap row is touched once per block, not per pixel.
    U32 u32Block = 0;
    for (U32 j = 0; j < u32Columns; ++j) {
      if (j > 0 && j % GIVE_WAY_COLUMNS == 0) {
        vFlushBlock(pBmp, u32Block, H);
        u32Block = 0;
        if (T_VIEW_bViewChangedWhileRendering()) return FALSE;
      }
      const TSU_STORE_COLUMN& col = TSUStore[b].aTsuStore[c];
      if (col.u8SampleFactor != 0) {
        if (bBlack) black.vNext(col, w, H);
        U32 u32Start = 0, u32Span = 0;
        vResample(col, w, b, H, bBottomLockZoom, col.u32SmoothedDepthInSamples, s_au8Column, &u32Start, &u32Span);
        S_GRAYSCALE_vCategorize(s_au8Column, s_aBlock[u32Block], H, pTable, bBlack ? black.u32Index : H, s8Gain);
        s_au32BlockX[u32Block++] = x;
      }
      c = (c + 1) % TSU_COLUMNS;
      x = (x + 1) % P;
    }
    vFlushBlock(pBmp, u32Block, H);
    return TRUE;
  }

  // A composite: its members drawn over each other, later beams on top.
  BEAM_SNAPSHOT s{};
  vSnapshotBeams(w.Beam, &s);
  U32 au32Stored[SONAR_BEAMS] = {};
  BLACK_START aBlack[SONAR_BEAMS];
  for (U32 m = 0; m < s.u32Members; ++m) {
    au32Stored[m] = u32FirstStored(s.aMembers[m], u32Columns);
    aBlack[m] = BLACK_START{H, 0};
  }
  const bool bPlumbscope = w.Beam == BEAM_COMPOSITE_IMAGING;
  const bool bDown = S_TRANSDUCER_bIsDownLooking(S_TRANSDUCER_u8CurrentTransducer(1));
  const U32 u32Stride = pBmp->__u32PixelWidthOfBuffer;
  // The bottom that locks the composite: the better of the two down beams'.
  U32 c200 = bBottomLockZoom ? u32FirstStored(BEAM_200, u32Columns) : 0;
  U32 cLF = bBottomLockZoom ? u32FirstStored(BEAM_LF, u32Columns) : 0;
  for (U32 j = 0; j < u32Columns; ++j) {
    if (j > 0 && j % GIVE_WAY_COLUMNS == 0 && T_VIEW_bViewChangedWhileRendering()) return FALSE;
    L_MUTEX_GUARD guard(RES_HISTORY);  // the column pipeline writes the same bitmap
    U16* px = pu16Column(pBmp, x);
    for (U32 i = 0; i < static_cast<U32>(pBmp->pixels_high); ++i) px[static_cast<size_t>(i) * u32Stride] = colBackground;
    U32 D = 0;
    if (bBottomLockZoom) {
      D = T_N_PROCESS_u32SelectBestDepthInSamples(TSUStore[BEAM_200].aTsuStore[c200].u32SmoothedDepthInSamples,
                                                  TSUStore[BEAM_LF].aTsuStore[cLF].u32SmoothedDepthInSamples);
      c200 = (c200 + 1) % TSU_COLUMNS;
      cLF = (cLF + 1) % TSU_COLUMNS;
    }
    for (U32 m = 0; m < s.u32Members; ++m) {
      const BEAM b = s.aMembers[m];
      const TSU_STORE_COLUMN& col = TSUStore[b].aTsuStore[au32Stored[m]];
      au32Stored[m] = (au32Stored[m] + 1) % TSU_COLUMNS;
      if (col.u8SampleFactor == 0 || (b == BEAM_LF && col.bNoiseTooHighForBlend)) continue;
      aBlack[m].vNext(col, w, H);
      U32 u32Start = 0, u32Span = 0;
      U8* pu8Out = bPlumbscope && b == BEAM_IMAGING_LEFT ? s_au8LeftBeamColumn : s_au8Column;
      vResample(col, w, b, H, bBottomLockZoom, D, pu8Out, &u32Start, &u32Span);
      if (bPlumbscope) {
        if (b == BEAM_IMAGING_LEFT) continue;  // saved for the merge with the right channel
        if (bDown) std::copy(s_au8Column, s_au8Column + H, s_au8LeftBeamColumn);
        vPlumbscopeMerge(H, w.u32HistoryHeight);
      }
      S_GRAYSCALE_vCategorize(s_au8Column, s_aColors, H, pTable, aBlack[m].u32Index, s.as8Gain[b]);
      BLENDING_FUNCTION* pfBlend = s.apfBlend[b];
      const U32 u32Step = (u32Span << 8) / H;
      for (U32 i = 0; i < H; ++i) {
        if (s_aColors[i] == colBackground) continue;
        const COLOR r = pfBlend != nullptr ? pfBlend(s_aColors[i], u32Start + ((i * u32Step) >> 8), FALSE) : s_aColors[i];
        if (r != colBackground) px[static_cast<size_t>(i) * u32Stride] = r;
      }
    }
    x = (x + 1) % P;
  }
  return TRUE;
}

void vDrawSonarWindow(const BITMAP* pBitmap, const SONAR_WINDOW* pWindow, U32 u32LeftPixel, U32 u32RightPixel,
                      U32 u32Height, UNIT_TYPE unitsDepth, U32 u32DepthLines, BOOLEAN bFishID, BOOLEAN bDrawScale) {
  if (pBitmap == nullptr || pWindow == nullptr || pWindow->Beam >= SONAR_VIEW_BEAMS ||
      pWindow->ScreenHistory.pBmp == nullptr || u32RightPixel < u32LeftPixel || u32RightPixel > 799 ||
      u32Height == 0 || u32Height > 480) {
    return;
  }
  const SONAR_WINDOW& w = *pWindow;
  // The history fills the top u32Height rows only: the frame's rows below
  // belong to whatever the view shows there.
  BITMAP top = *pBitmap;
  top.__u32PixelHeightOfBuffer = std::min(top.__u32PixelHeightOfBuffer, u32Height);
  vCopyHistoryToBitmap(&top, &w.ScreenHistory, u32RightPixel - u32LeftPixel + 1, u32RightPixel);
  if (bFishID) {
    auto vFish = [&](BEAM b) {
      S_FISHID_vDrawStandardFishHistory(pBitmap, &s_sBeamInfo[b].FishHistory, static_cast<PIXEL>(u32LeftPixel),
                                        static_cast<PIXEL>(u32RightPixel), static_cast<PIXEL>(480 - u32Height), 479,
                                        w.u32UpperSample, w.u32LowerSample, unitsDepth,
                                        COLOR_colEntry(OVERLAY_TEXT), FALSE);
    };
    if (w.Beam == BEAM_COMPOSITE_DOWN) {
      vFish(BEAM_LF);
      vFish(BEAM_200);
    } else {
      vFish(w.Beam);
    }
  }
  auto* p = const_cast<BITMAP*>(pBitmap);
  if (w.Beam == BEAM_COMPOSITE_IMAGING) {
    vPlumbscopeDepthLines(pBitmap, w, u32LeftPixel, u32RightPixel, u32Height, u32DepthLines);
  } else if (!s_bSuppressScale) {
    vDrawDepthLines(p, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, 0, w.u32UpperDigits,
                    w.u32LowerDigits);
  }
  if (bDrawScale && !s_bSuppressScale) {
    vDrawDepthScale(p, std::min<U32>(u32RightPixel + 3, 799), w.u32UpperDigits, w.u32LowerDigits, u32Height, 0,
                    w.bManualDepthRange, FALSE);
  }
}
