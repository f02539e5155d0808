// Column pipeline: each processed ping becomes columns of the sonar picture.
// Runs in the processing task's thread (T_N_HISTORY_vAddColumns, after each
// ping of a beam). Per column it collects the beam's accumulated samples
// through the processing task's hand-off (which also stores the raw column in
// the column store and resamples it for the windows), colours them, writes
// them into each window that shows the beam and blends them into the two
// composite pictures, and keeps the fish history, the automatic imaging
// sensitivity, the temperature chart and reverse playback going.
// Locks, in this order and never the other way: RES_S_INFO for a snapshot of
// the window records (released), then RES_TSU from before the hand-off to
// after the store advance (inside it an accumulator's mutex, RES_FISHID and
// RES_S_INFO may be taken; the fish steps of a drawn column share one hold of
// RES_FISHID), then RES_HISTORY once around all of a column's writes into the
// windows, never while RES_TSU is held. The colouring tables' own lock is taken
// last, around each colouring and automatic rebuild. No allocation: every
// buffer is static.
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_view.h"
#include "platform/t_mmc_playback.h"
#include "platform/u_reset.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_overlay.h"
#include "ui/g_bmp.h"
#include "ui/t_view.h"

namespace {

constexpr U32 COLUMN = HISTORY_LONG_SIDE;  // the longest colour column
constexpr S32 NO_WINDOW = -1;

COLOR s_aColorColumnMain[SONAR_BEAMS][COLUMN];
COLOR s_aColorColumnZoom[SONAR_BEAMS][COLUMN];
COLOR s_aColorColumnPlumbscope[COLUMN];
U8 au8MainColumn[COLUMN];
U8 au8ZoomColumn[COLUMN];
U8 au8PlumbscopeColumn[COLUMN];
U8 au8PlumbscopeColumnSave[COLUMN];
U8 u8TsuRedrawColumn[COLUMN];
// Stands in for the main window of a beam shown nowhere: its column is still
// taken and stored, with nothing resampled.
const SONAR_WINDOW default_sonar_window{};


// What one column needs of the records, copied under RES_S_INFO so that the
// history task may change them meanwhile.
struct PIPE_VIEW {
  SONAR_WINDOW aWindow[SONAR_WINDOWS];
  S32 as32BitmapWidth[SONAR_WINDOWS];
  S32 as32Main[SONAR_VIEW_BEAMS];  // window index or NO_WINDOW
  S32 as32Zoom[SONAR_VIEW_BEAMS];
  BEAM aBlend[SONAR_VIEW_BEAMS];
  BLENDING_FUNCTION* apfBlend[SONAR_VIEW_BEAMS];
  BOOLEAN abPinging[SONAR_VIEW_BEAMS];
  S8 as8Gain[SONAR_VIEW_BEAMS];
  POST_PROCESS_MODE BottomView;
  BOOLEAN bBottomLockZoom;
  BOOLEAN bFishID;
  U32 u32PlumbscopeFilter;
  FOURCHARID fcidSideViewFreq;
};

S32 s32WindowIndex(const SONAR_WINDOW* p) {
  return p == nullptr ? NO_WINDOW : static_cast<S32>(p - SonarViewInfo.Window);
}

void vSnapshot(PIPE_VIEW* v) {
  L_MUTEX_GUARD guard(RES_S_INFO);
  L_MUTEX_GUARD history(RES_HISTORY);
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    v->aWindow[i] = SonarViewInfo.Window[i];
    const BITMAP* p = SonarViewInfo.Window[i].ScreenHistory.pBmp;
    v->as32BitmapWidth[i] = p != nullptr ? p->pixels_wide : 0;
  }
  for (U32 b = 0; b < SONAR_VIEW_BEAMS; ++b) {
    const BEAM_INFO& i = s_sBeamInfo[b];
    v->as32Main[b] = s32WindowIndex(i.pMain);
    v->as32Zoom[b] = s32WindowIndex(i.pZoom);
    v->aBlend[b] = i.beamBlend;
    v->apfBlend[b] = i.pfBlend;
    v->abPinging[b] = i.bPinging;
    v->as8Gain[b] = i.s8Gain;
  }
  v->BottomView = SonarViewInfo.BottomView;
  v->bBottomLockZoom = SonarViewInfo.bBottomLockZoom;
  v->bFishID = SonarViewInfo.bFishID;
  v->u32PlumbscopeFilter = g_sHistory.s_u32PlumbscopeFilter;
  v->fcidSideViewFreq = g_sHistory.s_fcidSideViewFreq;
}

// The roles of a beam in one call: its composite, whether it completes it,
// and the members blended.
struct ROLES {
  BEAM Composite;
  bool bCompletes;
  BEAM aMembers[2];
  U32 u32Members;
};

bool bRoles(BEAM b, ROLES* r) {
  const bool b15 = S_TRANSDUCER_u8CurrentTransducer(0) == 15;
  switch (b) {
    case BEAM_LF:
      *r = {BEAM_COMPOSITE_DOWN, false, {BEAM_LF, BEAM_200}, 2};
      return true;
    case BEAM_200:
      *r = {BEAM_COMPOSITE_DOWN, true, {BEAM_LF, BEAM_200}, 2};
      return true;
    case BEAM_IMAGING_LEFT:
      *r = b15 ? ROLES{BEAM_NONE, false, {BEAM_IMAGING_LEFT, BEAM_NONE}, 1}
               : ROLES{BEAM_COMPOSITE_IMAGING, false, {BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT}, 2};
      return true;
    case BEAM_IMAGING_RIGHT:
      *r = b15 ? ROLES{BEAM_COMPOSITE_IMAGING, true, {BEAM_IMAGING_RIGHT, BEAM_NONE}, 1}
               : ROLES{BEAM_COMPOSITE_IMAGING, true, {BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT}, 2};
      return true;
    default:
      return false;
  }
}

U16* pu16Pixels(const BITMAP* p) { return reinterpret_cast<U16*>(p->pBuffer); }

// Advance of a ring of columns in the scroll direction; the lock is held.
void vAdvanceLocked(SONAR_HISTORY* h) {
  const U32 u32Wide = static_cast<U32>(h->pBmp->pixels_wide);
  const U32 x = h->u16NextFreeColumn;
  h->u16NextFreeColumn = static_cast<U16>(g_sHistory.s_bReverseScroll.load() ? (x == 0 ? u32Wide - 1 : x - 1)
                                                                             : (x + 1 >= u32Wide ? 0 : x + 1));
}

// Rows height - 1 - U .. height - 1 - L of the next free column get colours
// (or the background when pColumn is null); the lock is held.
void vWriteRows(const SONAR_HISTORY* h, const COLOR* pColumn, U32 U, U32 L) {
  const BITMAP* p = h->pBmp;
  const U32 u32High = static_cast<U32>(p->pixels_high);
  if (u32High == 0) return;
  U = std::min(U, u32High - 1);
  L = std::min(L, U);
  const U32 u32Stride = p->__u32PixelWidthOfBuffer;
  U16* px = pu16Pixels(p) + h->u16NextFreeColumn + static_cast<size_t>(u32High - 1 - U) * u32Stride;
  const COLOR colBackground = BackGroundColor;
  for (U32 i = 0; i <= U - L; ++i, px += u32Stride) *px = pColumn != nullptr ? pColumn[i] : colBackground;
}

U32 u32BlackStart(U32 u32Height, float fDepth, const SONAR_WINDOW& w) {
  if (!(fDepth > 0.0f)) return u32Height;
  if (fDepth <= w.fUpperDisplayedMetres) return 0;
  if (fDepth <= w.fLowerDisplayedMetres) {
    const float fSpan = w.fLowerDisplayedMetres - w.fUpperDisplayedMetres;
    return static_cast<U32>(
        std::floor((fDepth - w.fUpperDisplayedMetres) * static_cast<float>(u32Height) / fSpan + 0.5f));
  }
  return u32Height;
}

// The newest stored depth among the five columns before the next free one;
// RES_TSU held. 0 when none.
float fRecentStoredDepth(const FULL_SCREEN_TSU& s) {
  U32 c = s.u32NextFreeColumn;
  for (U32 n = 0; n < 5; ++n) {
    c = c == 0 ? TSU_COLUMNS - 1 : c - 1;
    if (s.aTsuStore[c].fDepthMetres != 0.0f) return s.aTsuStore[c].fDepthMetres;
  }
  return 0.0f;
}

// The automatic sensitivity of an imaging table from a damped peak of the
// column.
void vAutoSensitivity(U32* pu32Peak, GRAYSCALE_TABLE* pTable, FOURCHARID fcidFreq) {
  const U32 m = *std::max_element(au8MainColumn, au8MainColumn + COLUMN);
  const U32 u20 = S_GRAYSCALE_pu8GetSSSensitivityUE(fcidFreq, 20);
  const U32 u1 = S_GRAYSCALE_pu8GetSSSensitivityUE(fcidFreq, 1);
  const U32 lo = std::min(u20, u1), hi = std::max(u20, u1);
  *pu32Peak = std::clamp<U32>((1000 * *pu32Peak + 24 * m) >> 10, lo, hi);
  const U32 u32Clip = std::clamp<U32>((*pu32Peak * 308) >> 8, lo, hi);
  {
    std::lock_guard<std::mutex> tables(T_N_HISTORY_rGrayScaleLock());
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(
        pTable, POST_PROCESS_SIDESCAN, S_GRAYSCALE_pu8GetSSSensitivityLE(fcidFreq, 20), static_cast<U8>(u32Clip), 0);
  }
  vTriggerAllTotalScreenUpdate();
}


// The down-looking composite column from both imaging channels.
void vPlumbscopeColumn(BEAM b, U32 n, U32 t1, U32 u32BlackStartIndex, S8 s8Gain, U32 u32Filter) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (b == BEAM_IMAGING_LEFT) {
    if (!S_TRANSDUCER_bIsDownLooking(t1)) memcpy(au8PlumbscopeColumnSave, au8PlumbscopeColumn, n);
    return;
  }
  if (b != BEAM_IMAGING_RIGHT) return;
  if (S_TRANSDUCER_bIsDownLooking(t1)) memcpy(au8PlumbscopeColumnSave, au8PlumbscopeColumn, n);
  U32 u32Width = 2;
  if (!H_DATABASE_bFetchU32(KEY_SDBW, &u32Width)) u32Width = 2;
  // The narrow beam keeps what both channels see, the wide one what either sees.
  const U32 wMin = u32Width == 0 ? 256 : (u32Width == 1 ? 166 : 0);
  const U32 wMax = 256 - wMin;
  for (U32 i = 0; i < n; ++i) {
    const U32 a = au8PlumbscopeColumn[i], s = au8PlumbscopeColumnSave[i];
    au8PlumbscopeColumnSave[i] = static_cast<U8>((wMin * std::min(a, s) + wMax * std::max(a, s)) >> 8);
  }
  if (h.sbPkFilterNeedsInit) {
    memset(h.su8Filter, 0, sizeof(h.su8Filter));
    h.sbPkFilterNeedsInit = FALSE;
  }
  if (u32Filter != 0) {
    S_FILTER_v2D_Flankscope_Filter(n, au8PlumbscopeColumnSave, au8PlumbscopeColumnSave,
                                   static_cast<FILTER_TYPE>(u32Filter), &h.s32Line, h.su8Filter, HISTORY_SHORT_SIDE);
  }
  T_N_HISTORY_vCategorize(au8PlumbscopeColumnSave, s_aColorColumnPlumbscope, n, &h.PlumbscopeGrayScaleTable,
                          u32BlackStartIndex, s8Gain);
}

// A composite's fish list takes a member's targets; RES_FISHID held.
void vFishIntoComposite(BEAM b, BEAM c) {
  BEAM_INFO& comp = s_sBeamInfo[c];
  if (comp.bFishListDirty) {
    S_FISHID_vMergeFishTargetLists(&comp.FishList, &s_sBeamInfo[b].FishList);
  } else {
    S_FISHID_vCopyFishTargetList(&comp.FishList, &s_sBeamInfo[b].FishList);
    comp.bFishListDirty = TRUE;
  }
  const U32 n = std::min<U32>(comp.FishList.u8NumberOfTargets, MAX_FISH_TARGETS);
  for (U32 i = 0; i < n; ++i) comp.FishList.target[i].pPreviousInstance = nullptr;
}

// Rows of a composite's column blended from a member's colours, stepping
// through depth in 8.8 fixed point; the background is never written.
// RES_HISTORY held.
void vBlendRows(SONAR_WINDOW& real, U32 n, U32 u, U32 l, const COLOR* pColors, BLENDING_FUNCTION* pfBlend,
                BOOLEAN bNoise) {
  if (pfBlend == nullptr || n < 2) return;
  const BITMAP* p = real.ScreenHistory.pBmp;
  if (p == nullptr) return;
  n = std::min<U32>(n, static_cast<U32>(p->pixels_high));
  const U32 u32Step = l > u ? ((l - u) << 8) / (n - 1) : 0;
  const U32 u32Stride = p->__u32PixelWidthOfBuffer;
  U16* px = pu16Pixels(p) + real.ScreenHistory.u16NextFreeColumn;
  const COLOR colBackground = BackGroundColor;
  for (U32 i = 0; i < n; ++i, px += u32Stride) {
    const COLOR c = pfBlend(pColors[i], u + ((u32Step * i) >> 8), bNoise);
    if (c != colBackground) *px = c;
  }
}

// What one column decided, for the drawing steps after the store.
struct COLUMN_STATE {
  bool bDrawn;
  BOOLEAN bNoise;
  float fBottomDepth;
};

}  // namespace

// 2x + x / 2 as two saturating adds, 16 samples at a time where the
// processor has them.
void T_N_HISTORY_vQuadBeamGain(U8* pu8, U32 n) {
  U32 i = 0;
#if defined(__SSE2__)
  const __m128i mHalfMask = _mm_set1_epi8(0x7F);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pu8 + i));
    const __m128i mHalf = _mm_and_si128(_mm_srli_epi16(x, 1), mHalfMask);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pu8 + i), _mm_adds_epu8(_mm_adds_epu8(x, x), mHalf));
  }
#endif
  for (; i < n; ++i) pu8[i] = static_cast<U8>(std::min<U32>(255, 2u * pu8[i] + pu8[i] / 2u));
}

void T_N_HISTORY_vInitColorColumns() {
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    std::fill(std::begin(s_aColorColumnMain[b]), std::end(s_aColorColumnMain[b]), 0xFFFF);
    std::fill(std::begin(s_aColorColumnZoom[b]), std::end(s_aColorColumnZoom[b]), 0xFFFF);
  }
  std::fill(std::begin(s_aColorColumnPlumbscope), std::end(s_aColorColumnPlumbscope), 0);
}

void vTriggerAllTotalScreenUpdate() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = TRUE;
}

void vDrawColumnInHistory(const COLOR* pNewColumn, SONAR_HISTORY* pHistory, U32 u32UpperPixel, U32 u32LowerPixel) {
  L_MUTEX_GUARD guard(pHistory->Resource);
  if (pHistory->pBmp == nullptr) return;
  vWriteRows(pHistory, pNewColumn, u32UpperPixel, u32LowerPixel);
  if (u32LowerPixel > 0) vWriteRows(pHistory, nullptr, std::min(u32LowerPixel, u32UpperPixel + 1) - 1, 0);
  vAdvanceLocked(pHistory);
}

void vClearColumnInHistory(const SONAR_HISTORY* pHistory, U32 u32UpperPixel, U32 u32LowerPixel) {
  L_MUTEX_GUARD guard(pHistory->Resource);
  if (pHistory->pBmp != nullptr) vWriteRows(pHistory, nullptr, u32UpperPixel, u32LowerPixel);
}

void vDuplicateColumnInHistory(SONAR_HISTORY* pHistory, U32, U32) {
  L_MUTEX_GUARD guard(pHistory->Resource);
  BITMAP* p = pHistory->pBmp;
  if (p == nullptr) return;
  const U32 u32Wide = static_cast<U32>(p->pixels_wide);
  const U32 x = pHistory->u16NextFreeColumn;
  const U32 u32From =
      g_sHistory.s_bReverseScroll.load() ? (x + 1 >= u32Wide ? 0 : x + 1) : (x == 0 ? u32Wide - 1 : x - 1);
  G_BMP_vCopyRegion(p, p, static_cast<PIXEL>(u32From), static_cast<PIXEL>(x), 1);
  vAdvanceLocked(pHistory);
}

void vAdvanceHistory(SONAR_HISTORY* pHistory) {
  L_MUTEX_GUARD guard(pHistory->Resource);
  if (pHistory->pBmp != nullptr) vAdvanceLocked(pHistory);
}

void vProcessAccumulators(U8 u8Beam) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const BEAM b = u8Beam;
  U32 u32State = 0;
  (void)H_DATABASE_bFetchU32(KEY_CCST, &u32State);
  const bool bPlayback = u32State == STATE_PLAYBACK;
  if (bPlayback && h.s_bWaitEndFillDone.load()) return;
  ROLES roles{};
  if (!bRoles(b, &roles)) return;
  const BOOLEAN bForce = h.bForceResample.load();
  const bool bEndFill = h.s_bEndFill.load() != FALSE;
  const bool bReverse = h.s_bReverseScroll.load() != FALSE;
  static PIPE_VIEW v;  // this thread only
  vSnapshot(&v);
  const BEAM c = roles.Composite;

  if (roles.bCompletes) {
    L_MUTEX_GUARD history(RES_HISTORY);
    for (const S32 i : {v.as32Main[c], v.as32Zoom[c]}) {
      if (i != NO_WINDOW) vClearColumnInHistory(&SonarViewInfo.Window[i].ScreenHistory, HISTORY_LONG_SIDE, 0);
    }
    s_sBeamInfo[c].bFishListDirty = FALSE;
  }

  const U32 t1 = h.s_db_TransducerSelectArray[1].load();
  const U32 tImaging = S_TRANSDUCER_u8CurrentTransducer(1);
  const BEAM blend = v.aBlend[b];
  const S32 iMain = v.as32Main[b] != NO_WINDOW ? v.as32Main[b] : (blend != BEAM_NONE ? v.as32Main[blend] : NO_WINDOW);
  const S32 iZoom = v.as32Zoom[b] != NO_WINDOW ? v.as32Zoom[b] : (blend != BEAM_NONE ? v.as32Zoom[blend] : NO_WINDOW);
  const S32 iDown = blend == BEAM_COMPOSITE_IMAGING ? v.as32Main[BEAM_COMPOSITE_IMAGING] : NO_WINDOW;
  const SONAR_WINDOW& W = iMain != NO_WINDOW ? v.aWindow[iMain] : default_sonar_window;
  const U32 H = std::min(W.u32HistoryHeight, COLUMN);
  const bool bSideTable = T_N_HISTORY_bSidescanTable(b, tImaging);
  const GRAYSCALE_TABLE* T = bSideTable ? &h.SidescanGrayScaleTable : &h.StandardBeamGrayScaleTable;
  const S8 s8Gain = v.as8Gain[b];
  COLUMN_STATE col{false, FALSE, 0.0f};

  {
    L_MUTEX_GUARD tsu(RES_TSU);
    FULL_SCREEN_TSU& store = TSUStore[b];
    const U32 k = store.u32NextFreeColumn % TSU_COLUMNS;
    // Input ranges, in samples of the accumulator.
    U32 u32MainCount = W.u32LowerSample > W.u32UpperSample ? W.u32LowerSample - W.u32UpperSample : 0;
    if (bSideTable && h.s_bTerrainMode.load()) {
      // Terrain: the horizontal distance the slant range L reaches at depth d.
      const double L = W.fLowerDisplayedMetres, d = h.s_fCurrentDepth.load();
      const double dMicros = L * L > d * d ? std::sqrt(L * L - d * d) * 2000000.0 / g_u32SpeedOfSoundInWater : 0.0;
      u32MainCount = static_cast<U32>((static_cast<U64>(std::min(dMicros, 1e12)) + 13) / SAMPLE_PERIOD_US);
    }
    U8* pu8Zoom = nullptr;
    U32 u32ZoomOffset = 0, u32ZoomCount = 0, u32ZoomSize = 0;
    if (iZoom != NO_WINDOW && !bEndFill) {
      const SONAR_WINDOW& Z = v.aWindow[iZoom];
      const U32 zh = std::min(Z.u32HistoryHeight, COLUMN);
      pu8Zoom = au8ZoomColumn;
      u32ZoomSize = zh;
      if (v.bBottomLockZoom) {
        const U32 s = T_N_PROCESS_u32GetSmoothedDepthInSamples(b);
        const U32 a = Z.u32UpperSample, z = Z.u32LowerSample;
        if (s >= a) {
          u32ZoomOffset = s - a;
          u32ZoomCount = a + z;
        } else {
          const U32 p = a + z == 0 ? 0 : std::min<U32>(static_cast<U32>(static_cast<U64>(zh) * (a - s) / (a + z)), zh);
          memset(au8ZoomColumn, 0, p);
          pu8Zoom = au8ZoomColumn + p;
          u32ZoomCount = s + z;
          u32ZoomSize = zh - p;
        }
      } else {
        u32ZoomOffset = Z.u32UpperSample;
        u32ZoomCount = Z.u32LowerSample > Z.u32UpperSample ? Z.u32LowerSample - Z.u32UpperSample : 0;
      }
    }
    U8* pu8Down = nullptr;
    U32 u32DownOffset = 0, u32DownCount = 0, u32DownSize = 0;
    if (iDown != NO_WINDOW && !bEndFill) {
      const SONAR_WINDOW& D = v.aWindow[iDown];
      pu8Down = au8PlumbscopeColumn;
      u32DownOffset = D.u32UpperSample;
      u32DownCount = D.u32LowerSample > D.u32UpperSample ? D.u32LowerSample - D.u32UpperSample : 0;
      u32DownSize = std::min(D.u32HistoryHeight, HISTORY_SHORT_SIDE);
    }
    const COLUMN_REQUEST sRequest = {b,
                                     &store.aTsuStore[k],
                                     {au8MainColumn, W.u32UpperSample, u32MainCount, bEndFill ? 0 : H},
                                     {pu8Zoom, u32ZoomOffset, u32ZoomCount, u32ZoomSize},
                                     {pu8Down, u32DownOffset, u32DownCount, u32DownSize},
                                     &s_sBeamInfo[b].FishList,
                                     bForce,
                                     &col.bNoise};
    const ACCUMULATOR_STATUS eStatus = T_N_PROCESS_eGetDataForDisplay(sRequest);
    BEAM_INFO& info = s_sBeamInfo[b];
    if (eStatus == ACCUMULATOR_HAD_NO_NEW_DATA && v.abPinging[b]) {
      const U32 u32Prev = bReverse ? (k + 1) % TSU_COLUMNS : (k == 0 ? TSU_COLUMNS - 1 : k - 1);
      S_TSU_vCopyTsuColumn(&store.aTsuStore[k], &store.aTsuStore[u32Prev]);
      S_FISHID_vDuplicateFishTargetListInHistory(&info.FishHistory);
    } else if (eStatus != ACCUMULATOR_HAD_NEW_DATA) {
      S_TSU_vResetColumn(&store.aTsuStore[k]);
      S_FISHID_vAddEmptyFishTargetListToHistory(&info.FishHistory);
    } else if (!bEndFill) {
      col.bDrawn = true;
      // Bottom black: the first row coloured as below the bottom.
      const bool bImagingChannel =
          W.Beam == BEAM_IMAGING_RIGHT || (W.Beam == BEAM_IMAGING_LEFT && !S_TRANSDUCER_bIsDownLooking(t1));
      U32 u32Black = H;
      if (!bImagingChannel && v.BottomView == POST_PROCESS_BOTTOM_BLACK) {
        col.fBottomDepth = fRecentStoredDepth(store);
        u32Black = u32BlackStart(H, col.fBottomDepth, W);
      }
      if (h.s_bSideScanAutoSensitivity.load() && S_TRANSDUCER_bIsSideLooking(tImaging)) {
        vAutoSensitivity(&h.au32DampedPeak[0], &h.SidescanGrayScaleTable, v.fcidSideViewFreq);
      }
      if (h.s_bPlumbscopeAutoSensitivity.load() && S_TRANSDUCER_bIsImaging(tImaging)) {
        vAutoSensitivity(&h.au32DampedPeak[1], &h.PlumbscopeGrayScaleTable, v.fcidSideViewFreq);
      }
      if ((b == BEAM_IMAGING_LEFT || b == BEAM_IMAGING_RIGHT) && S_TRANSDUCER_bIsFourBeam(tImaging)) {
        T_N_HISTORY_vQuadBeamGain(au8MainColumn, H);
      }
      T_N_HISTORY_vCategorize(au8MainColumn, s_aColorColumnMain[b], H, T, u32Black, s8Gain);
      const S32 iComposite5 = v.as32Main[BEAM_COMPOSITE_IMAGING];
      if (iComposite5 != NO_WINDOW) {
        const U32 n = v.aWindow[iComposite5].u32HistoryHeight;
        if (n >= 1 && n <= HISTORY_SHORT_SIDE) vPlumbscopeColumn(b, n, t1, u32Black, s8Gain, v.u32PlumbscopeFilter);
      }
      if (iZoom != NO_WINDOW) {
        const SONAR_WINDOW& Z = v.aWindow[iZoom];
        const U32 zh = std::min(Z.u32HistoryHeight, COLUMN);
        T_N_HISTORY_vCategorize(au8ZoomColumn, s_aColorColumnZoom[b], zh, T, u32BlackStart(zh, col.fBottomDepth, Z),
                                s8Gain);
      }
      L_MUTEX_GUARD fish(RES_FISHID);
      S_FISHID_vAddFishTargetListToHistory(&info.FishHistory, &info.FishList);
      if (v.bFishID) S_FISHID_vCheckAlarm(&info.FishHistory, h.s_FishAlarmSize.load());
      if (blend != BEAM_NONE) vFishIntoComposite(b, blend);
    }

    // Store advance.
    if (!bReverse) {
      store.u32NextFreeColumn = (k + 1) % TSU_COLUMNS;
      store.u32ColumnsInUse = std::min(store.u32ColumnsInUse + 1, TSU_COLUMNS);
    } else {
      store.u32NextFreeColumn = k == 0 ? TSU_COLUMNS - 1 : k - 1;
      const U32 r = store.u32NextFreeColumn == 0 ? TSU_COLUMNS - 1 : store.u32NextFreeColumn - 1;
      const TSU_STORE_COLUMN& edge = store.aTsuStore[r];
      if (edge.Location.bPositionValid) {
        (void)H_DATABASE_bUpdateEverythingS32(KEY_ILAT, edge.Location.s32LatitudeMM, P_NORMAL, D_POSITION_LAT_MM,
                                              nullptr, DB_NEVER_TIMES_OUT);
        (void)H_DATABASE_bUpdateEverythingS32(KEY_ILON, edge.Location.s32LongitudeMM, P_NORMAL, D_POSITION_LON_MM,
                                              nullptr, DB_NEVER_TIMES_OUT);
        (void)H_DATABASE_bUpdateEverythingFloat(KEY_IHDG, edge.fHeadingTrueDegrees, P_NORMAL, D_HEADING, nullptr,
                                                DB_NEVER_TIMES_OUT);
        if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) {
          (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
        }
      }
      if (b < BEAM_IMAGING_LEFT || S_TRANSDUCER_bIsDownLooking(t1)) {
        T_N_PROCESS_vUpdateDepthInDatabase(edge.fDepthMetres);
        const FOURCHARID id = b == BEAM_200 ? KEY_IDE2 : (b == BEAM_LF ? KEY_IDE8 : KEY_IDE4);
        (void)H_DATABASE_bUpdateEverythingFloat(id, edge.fDepthMetres, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
      }
      if (bEndFill) {
        store.u32ColumnsInUse = std::min(store.u32ColumnsInUse + 1, TSU_COLUMNS);
      } else if (!col.bDrawn && bPlayback && !v.abPinging[b] && store.u32ColumnsInUse > 0) {
        --store.u32ColumnsInUse;
      }
    }
  }

  if (!bEndFill) {
    // Reverse playback: the columns entering the windows are the stored ones a
    // window-width away.
    if (bPlayback && bReverse && iMain != NO_WINDOW) {
      L_MUTEX_GUARD tsu(RES_TSU);
      const FULL_SCREEN_TSU& store = TSUStore[b];
      auto bRecolour = [&](const SONAR_WINDOW& w, S32 s32Width, U32 u32Height, COLOR* pOut, bool bQuad) {
        const U32 j = (store.u32NextFreeColumn + TSU_COLUMNS - static_cast<U32>(s32Width) % TSU_COLUMNS) % TSU_COLUMNS;
        const TSU_STORE_COLUMN& sc = store.aTsuStore[j];
        const U32 f = sc.u8SampleFactor;
        if (f == 0 || sc.au8Data == nullptr) return false;
        const U32 u32From = w.u32UpperSample / f;
        const U32 u32Count = w.u32LowerSample > w.u32UpperSample ? (w.u32LowerSample - w.u32UpperSample) / f : 0;
        const U32 u32Extent = sc.u32SamplesInStore > u32From ? sc.u32SamplesInStore - u32From : 0;
        S_FRESAMPLE_vFastResample(u32Extent == 0 ? sc.au8Data : sc.au8Data + u32From, u32Count, u32Extent,
                                  u8TsuRedrawColumn, u32Height);
        if (bQuad) T_N_HISTORY_vQuadBeamGain(u8TsuRedrawColumn, u32Height);
        S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, pOut, u32Height, T, u32Height, s8Gain);
        return true;
      };
      col.bDrawn = bRecolour(W, v.as32BitmapWidth[iMain], H, s_aColorColumnMain[b],
                             (b == BEAM_IMAGING_LEFT || b == BEAM_IMAGING_RIGHT) && S_TRANSDUCER_bIsFourBeam(tImaging));
      if (iZoom != NO_WINDOW) {
        const U32 zh = std::min(v.aWindow[iZoom].u32HistoryHeight, COLUMN);
        (void)bRecolour(v.aWindow[iZoom], v.as32BitmapWidth[iZoom], zh, s_aColorColumnZoom[b], false);
      }
    }

    // The bottoms that lock the members' zoom rows, read before the hold.
    U32 au32Smoothed[2] = {0, 0};
    for (U32 n = 0; n < roles.u32Members && v.bBottomLockZoom && v.as32Zoom[b] == NO_WINDOW; ++n) {
      au32Smoothed[n] = T_N_PROCESS_u32GetSmoothedDepthInSamples(roles.aMembers[n]);
    }
    // The column's writes into the windows, under one hold.
    L_MUTEX_GUARD history(RES_HISTORY);
    // The beam's own windows.
    auto vOwn = [&](S32 i, const COLOR* pColumn) {
      SONAR_HISTORY& hist = SonarViewInfo.Window[i].ScreenHistory;
      const U32 u32Rows =
          static_cast<U32>(std::max(v.aWindow[i].bVerticalScroll ? HISTORY_LONG_SIDE : HISTORY_SHORT_SIDE, 1u));
      const U32 u32Height = std::min(v.aWindow[i].u32HistoryHeight, u32Rows);
      if (col.bDrawn) {
        vDrawColumnInHistory(pColumn, &hist, u32Rows - 1, u32Rows - u32Height);
      } else if (!bPlayback || v.abPinging[b]) {
        vDuplicateColumnInHistory(&hist, u32Rows - 1, u32Rows - u32Height);
      } else {
        vClearColumnInHistory(&hist, u32Rows - 1, 0);
        vAdvanceHistory(&hist);
      }
    };
    if (v.as32Main[b] != NO_WINDOW) vOwn(v.as32Main[b], s_aColorColumnMain[b]);

    // Blending into the composites.
    for (U32 n = 0; n < roles.u32Members; ++n) {
      const BEAM m = roles.aMembers[n];
      const BEAM cm = v.aBlend[m];
      if (cm == BEAM_NONE || v.as32Main[cm] == NO_WINDOW || (bPlayback && !v.abPinging[m])) continue;
      const SONAR_WINDOW& cw = v.aWindow[v.as32Main[cm]];
      vBlendRows(SonarViewInfo.Window[v.as32Main[cm]], cw.u32HistoryHeight, cw.u32UpperSample, cw.u32LowerSample,
                 cm == BEAM_COMPOSITE_IMAGING ? s_aColorColumnPlumbscope : s_aColorColumnMain[m], v.apfBlend[m],
                 col.bNoise);
    }

    if (v.as32Zoom[b] != NO_WINDOW) {
      vOwn(v.as32Zoom[b], s_aColorColumnZoom[b]);
    } else {
      for (U32 n = 0; n < roles.u32Members; ++n) {
        const BEAM m = roles.aMembers[n];
        const BEAM cm = v.aBlend[m];
        if (cm == BEAM_NONE || v.as32Zoom[cm] == NO_WINDOW || (bPlayback && !v.abPinging[m])) continue;
        const SONAR_WINDOW& cz = v.aWindow[v.as32Zoom[cm]];
        U32 u = cz.u32UpperSample, l = cz.u32LowerSample;
        if (v.bBottomLockZoom) {
          const U32 s = au32Smoothed[n];
          u = s > cz.u32UpperSample ? s - cz.u32UpperSample : 0;
          l = s + cz.u32LowerSample;
        }
        vBlendRows(SonarViewInfo.Window[v.as32Zoom[cm]], cz.u32HistoryHeight, u, l, s_aColorColumnZoom[m],
                   v.apfBlend[m], col.bNoise);
      }
    }

    if (roles.bCompletes) {
      for (const S32 i : {v.as32Main[c], v.as32Zoom[c]}) {
        if (i != NO_WINDOW) vAdvanceHistory(&SonarViewInfo.Window[i].ScreenHistory);
      }
    }
  }

  if (roles.bCompletes && !bEndFill) {
    BEAM_INFO& comp = s_sBeamInfo[c];
    if (comp.bFishListDirty) {
      S_FISHID_vAddFishTargetListToHistory(&comp.FishHistory, &comp.FishList);
    } else {
      S_FISHID_vDuplicateFishTargetListInHistory(&comp.FishHistory);
    }
  }

  if (bPlayback && bReverse) {
    const BEAM ref = v.aWindow[0].Beam == BEAM_LF ? BEAM_LF : BEAM_200;
    const FULL_SCREEN_TSU* pStore = s_sBeamInfo[ref].pTSUStore;
    if (pStore == nullptr) {
      ERROR_error(__FILE__, __LINE__, "No TSUStore for Window 0");
      U_RESET_vReset();
    }
    U32 u32Next = 0, u32InUse = 0;
    {
      L_MUTEX_GUARD tsu(RES_TSU);
      u32Next = pStore->u32NextFreeColumn;
      u32InUse = pStore->u32ColumnsInUse;
    }
    if (bEndFill) {
      (void)H_DATABASE_bUpdateValueU32(KEY_CTCU, TSU_COLUMNS - 1 - u32Next, P_NORMAL);
      if (u32Next < 2) {
        (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_PAUSED_END, P_NORMAL);
        T_MMC_vSetEndFillDone();
        h.s_bWaitEndFillDone.store(TRUE);
      }
    } else if (u32InUse == 0) {
      (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_BEGIN, P_NORMAL);
    }
  }
  h.bForceResample.store(FALSE);
}

void T_N_HISTORY_vUpdateTemperature() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  DB_DATA_TYPE value{};
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES attr{};
  if (!H_DATABASE_bFetch(KEY_ITMP, &value, &bValid, &attr)) return;
  h.u32TemperatureRange = H_DATABASE_CurrentUnits(attr.DataType) == U_FAHRENHEIT ? 20 : 10;
  if (!bValid) return;
  const float r = value.fVal;
  const float fHalf = static_cast<float>(h.u32TemperatureRange) / 2.0f;
  // The chart reads the readings under the same lock; a reading that is no
  // number is a gap there and left out of the extremes here.
  std::lock_guard<std::mutex> guard(g_TemperatureLock);
  if (h.bInitialTemperatureCycle.exchange(FALSE)) {
    std::fill(std::begin(h.fTemperatureReading), std::end(h.fTemperatureReading), NO_TEMPERATURE_READING);
    if (r != NO_TEMPERATURE_READING && std::isfinite(r)) {
      h.fMaxTemperatureReading = r + fHalf;
      h.fMinTemperatureReading = r - fHalf;
    }
    return;
  }
  std::copy_backward(h.fTemperatureReading, h.fTemperatureReading + TEMPERATURE_READINGS - 1,
                     h.fTemperatureReading + TEMPERATURE_READINGS);
  h.fTemperatureReading[0] = r;
  const float r0 = std::isfinite(r) ? r : NO_TEMPERATURE_READING;
  float fMax = r0, fMin = r0;
  for (const float f : h.fTemperatureReading) {
    if (!std::isfinite(f)) continue;
    fMax = std::max(fMax, f);
    if (f != NO_TEMPERATURE_READING) fMin = std::min(fMin, f);
  }
  h.fMaxTemperatureReading = fMax;
  h.fMinTemperatureReading = fMin;
}

void T_N_HISTORY_vAddColumns(U32 u32NumColumns, U8 Beam, U8) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (Beam < SONAR_VIEW_BEAMS) h.au32ColumnsAsked[Beam].fetch_add(u32NumColumns, std::memory_order_relaxed);
  if (!gbSonarWindowsSetup.load()) return;
  if (h.s_bCursorActive.load()) {
    // The picture stands still under the cursor.
    T_N_PROCESS_vClearAllAccumulators();
    return;
  }
  for (U32 i = 0; i < u32NumColumns; ++i) vProcessAccumulators(Beam);
  T_N_HISTORY_vUpdateTemperature();
  LAYER_ID eView = NO_VIEW_PRIORITY;
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    eView = h.CurrentView;
    if (!SonarViewInfo.Window[0].bManualDepthRange) {
      vAutoSelectLowerDepthRange();
      vCalculateDisplayedDepthRanges(FALSE);
      if (eView == SONAR_DUAL_BEAM_VIEW_PRIORITY) vCopyWindow0RangeToWindow1();
    }
    if (eView == SONAR_ZOOM_VIEW_PRIORITY) vSetupZoomRange(FALSE);
  }
  switch (eView) {
    case CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY:
    case CHART_PLUS_2D_VIEW_PRIORITY:
    case CHART_PLUS_FK_VIEW_PRIORITY:
    case CHART_PLUS_SIDESCAN_VIEW_PRIORITY:
    case PLUMBSCOPE_VIEW_PRIORITY:
    case PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY:
    case SONAR_SIDEVIEW_AND_DOWN:
    case SONAR_SIDEVIEW:
    case SONAR_2D_PLUS_FK_VIEW_PRIORITY:
    case SONAR_VIEW_PRIORITY:
    case SONAR_ZOOM_VIEW_PRIORITY:
    case SONAR_DUAL_BEAM_VIEW_PRIORITY:
    case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
    case MEGA_DIGIT_VIEW_PRIORITY:
    case SONAR_FLASHER_PRIORITY:
    case SONAR_3D_PLUS_2D_VIEW_PRIORITY:
    case DOWNRIGGER_VIEW_PRIORITY:
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    default:
      break;
  }
}

void vCopyHistoryToBitmap(const BITMAP* pBmp, const SONAR_HISTORY* pHistory, U32 u32DestinationWidthInPixels,
                          U32 u32XOffset) {
  const U32 w = u32DestinationWidthInPixels, x = u32XOffset;
  if (w == 0 || x + 1 < w) {
    ERROR_error(__FILE__, __LINE__, "Invalid Columns/Offset");
    U_RESET_vReset();
  }
  L_MUTEX_GUARD guard(pHistory->Resource);
  BITMAP* pSource = pHistory->pBmp;
  if (pSource == nullptr) return;
  auto* pTarget = const_cast<BITMAP*>(pBmp);
  const U32 P = static_cast<U32>(pSource->pixels_wide);
  const U32 n = pHistory->u16NextFreeColumn;
  const U32 w1 = n == 0 ? std::min(P, w) : std::min(n, w);
  const U32 u32From = n == 0 ? P - w1 : n - w1;
  G_BMP_vCopyRegion(pSource, pTarget, static_cast<PIXEL>(u32From), static_cast<PIXEL>(x - w1 + 1), w1);
  if (w1 < w && P + w1 >= w) {
    G_BMP_vCopyRegion(pSource, pTarget, static_cast<PIXEL>(P + w1 - w), static_cast<PIXEL>(x - w + 1), w - w1);
  }
}

void vCopyHistoryToBitmapGeneric(const BITMAP* pBmp, const SONAR_WINDOW* pWindow, const POINT* pDeepOldest,
                                 const POINT* pShallowYoungest) {
  const BITMAP* pSource = pWindow->ScreenHistory.pBmp;
  if (pSource == nullptr || pBmp == nullptr) return;
  const S32 P = pSource->pixels_wide, srcHigh = pSource->pixels_high;
  const U32 u32SrcStride = pSource->__u32PixelWidthOfBuffer, u32DstStride = pBmp->__u32PixelWidthOfBuffer;
  const S32 s32DstHigh = pBmp->pixels_high, s32DstWide = pBmp->pixels_wide;
  const U16* pSrc = pu16Pixels(pSource);
  U16* pDst = pu16Pixels(pBmp);
  const S32 dx = pDeepOldest->x >= pShallowYoungest->x ? 1 : -1;
  const S32 dy = pDeepOldest->y >= pShallowYoungest->y ? 1 : -1;
  const S32 s32Newest =
      pWindow->ScreenHistory.u16NextFreeColumn == 0 ? P - 1 : pWindow->ScreenHistory.u16NextFreeColumn - 1;
  // Terrain with both side beams: rows below the middle repeat it.
  S32 s32LastRow = srcHigh - 1;
  if (pWindow->bVerticalScroll && g_sHistory.s_bTerrainMode.load() && g_sHistory.db_u32SideBeamView == SIDE_BEAM_BOTH) {
    s32LastRow = srcHigh - 1 - (srcHigh / 2 + 2);
  }
  auto vPut = [&](S32 x, S32 y, U16 c) {
    if (x < 0 || y < 0 || x >= s32DstWide || y >= s32DstHigh) return;
    pDst[static_cast<size_t>(s32DstHigh - 1 - y) * u32DstStride + static_cast<U32>(x)] = c;
  };
  auto u16Source = [&](S32 s32Column, S32 j) {
    const S32 s32Row = std::min(j, s32LastRow);
    if (s32Row < 0 || s32Row >= srcHigh) return static_cast<U16>(BackGroundColor);
    return pSrc[static_cast<size_t>(s32Row) * u32SrcStride + static_cast<U32>(s32Column)];
  };
  S32 s32Column = s32Newest;
  if (!pWindow->bVerticalScroll) {
    for (S32 x = pShallowYoungest->x; x != pDeepOldest->x + dx; x += dx) {
      S32 j = 0;
      for (S32 y = pShallowYoungest->y; y != pDeepOldest->y + dy; y += dy, ++j) {
        if (T_VIEW_bViewUpdateCancelled()) return;
        vPut(x, y, u16Source(s32Column, j));
      }
      s32Column = s32Column == 0 ? P - 1 : s32Column - 1;
    }
  } else {
    for (S32 y = pShallowYoungest->y; y != pDeepOldest->y + dy; y += dy) {
      if (T_VIEW_bViewUpdateCancelled()) return;
      S32 j = 0;
      for (S32 x = pShallowYoungest->x; x != pDeepOldest->x + dx; x += dx, ++j) vPut(x, y, u16Source(s32Column, j));
      s32Column = s32Column == 0 ? P - 1 : s32Column - 1;
    }
  }
}
