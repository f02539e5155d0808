// Sonar windows, ping modes and displayed depth ranges: which window of the
// current view shows which beam at what size and scroll direction, which
// beams the ping task must ping, and which depths the edges of each window
// show in metres, whole display units and samples. Called with RES_S_INFO
// held by the history task (settings), the processing task (after each ping
// column) and the view task (view changes); none takes the lock itself but
// the reshaping of a bitmap, which also takes its RES_HISTORY. Edges are
// compared with what was last used, so that the expensive total redraw runs
// only when an edge really moved.
#include <algorithm>
#include <cmath>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "platform/u_reset.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "sonar/s_depth.h"
#include "sonar/t_n_ping.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_int.h"
#include "ui/g_bmp.h"
#include "ui/t_view.h"

namespace {

constexpr float METRE_EPSILON = 0.0001f;
constexpr U32 ZOOM_FACTORS[4] = {2, 4, 6, 8};
constexpr U32 LOOKBACK_COLUMNS = 40;
constexpr U32 ZOOM_LOOKBACK_LIMIT = 200;
constexpr U32 READOUT_COLUMN = 160;

// The side-looking transducers and the wide side beam (3) have a side range.
bool bSideRangeTransducer(U32 t) { return t == 3 || S_TRANSDUCER_bIsSideLooking(t); }

// The shown 2D beam: the user's choice; the Nowscan strip shows the 200 kHz
// beam of the dual-frequency picture.
BEAM eNowscanAs2D(BEAM b2D) { return b2D == BEAM_COMPOSITE_DOWN ? BEAM_200 : b2D; }

struct WINDOW_LAYOUT {
  BEAM aBeam[SONAR_WINDOWS];
  U32 au32Height[SONAR_WINDOWS];
  BOOLEAN abVertical[SONAR_WINDOWS];
  BEAM NowscanBeam;
};

// The Flankscope readout column keeps its 160 pixels when FKRO is on.
BOOLEAN bReadoutsOn() {
  BOOLEAN b = TRUE;
  return H_DATABASE_bFetchBoolean(KEY_FKRO, &b) ? b : TRUE;
}

// The windows of the current view, by the table of views.
WINDOW_LAYOUT sLayout(LAYER_ID eView) {
  const HISTORY_MODULE_STATE& h = g_sHistory;
  const BEAM b2D = h.s_beamSelect;
  const U32 u32Sides = h.db_u32SideBeamView;
  const bool bLeft = u32Sides == SIDE_BEAM_LEFT || u32Sides == SIDE_BEAM_BOTH;
  const bool bRight = u32Sides == SIDE_BEAM_RIGHT || u32Sides == SIDE_BEAM_BOTH;
  WINDOW_LAYOUT l{{BEAM_NONE, BEAM_NONE, BEAM_NONE}, {0, 0, 0}, {FALSE, FALSE, FALSE}, BEAM_NONE};
  switch (eView) {
    case CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY:
      l.aBeam[0] = BEAM_COMPOSITE_IMAGING;
      l.au32Height[0] = HISTORY_SHORT_SIDE;
      break;
    case CHART_PLUS_2D_VIEW_PRIORITY:
    case SONAR_VIEW_PRIORITY:
    case MEGA_DIGIT_VIEW_PRIORITY:
    case SONAR_FLASHER_PRIORITY:
    case SONAR_3D_PLUS_2D_VIEW_PRIORITY:
    case DOWNRIGGER_VIEW_PRIORITY:
    case CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY:
      l.aBeam[0] = b2D;
      l.au32Height[0] = HISTORY_SHORT_SIDE;
      l.NowscanBeam = eNowscanAs2D(b2D);
      break;
    case PLUMBSCOPE_VIEW_PRIORITY:
      l.aBeam[0] = BEAM_COMPOSITE_IMAGING;
      l.au32Height[0] = HISTORY_SHORT_SIDE;
      l.NowscanBeam = BEAM_COMPOSITE_IMAGING;
      break;
    case PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY:
      l.aBeam[0] = b2D;
      l.aBeam[1] = BEAM_COMPOSITE_IMAGING;
      l.au32Height[0] = l.au32Height[1] = HISTORY_SHORT_SIDE;
      l.NowscanBeam = eNowscanAs2D(b2D);
      break;
    case SONAR_SIDEVIEW_AND_DOWN: {
      l.aBeam[0] = BEAM_200;
      l.aBeam[1] = BEAM_IMAGING_LEFT;
      l.aBeam[2] = BEAM_IMAGING_RIGHT;
      // Window 0, then windows 1 and 2, by layout.
      constexpr U32 au32Heights[4][2] = {{239, 318}, {239, 237}, {480, 480}, {267, 267}};
      const U32 q = std::min<U32>(SonarViewInfo.eQuadLayout, QUAD_LAYOUT_3_PANE_SLANTED);
      l.au32Height[0] = au32Heights[q][0];
      l.au32Height[1] = l.au32Height[2] = au32Heights[q][1];
      l.abVertical[1] = l.abVertical[2] = q == QUAD_LAYOUT_VERTICAL ? TRUE : FALSE;
      break;
    }
    case SONAR_SIDEVIEW: {
      const bool bOn = bReadoutsOn() != FALSE;
      l.aBeam[0] = BEAM_200;
      l.au32Height[0] = 240;
      l.aBeam[1] = bLeft ? BEAM_IMAGING_LEFT : BEAM_NONE;
      l.aBeam[2] = bRight ? BEAM_IMAGING_RIGHT : BEAM_NONE;
      const U32 u32Alone = bOn ? 640 : 800;
      l.au32Height[1] = u32Sides == SIDE_BEAM_LEFT ? u32Alone : (bOn ? 318 : 398);
      l.au32Height[2] = u32Sides == SIDE_BEAM_RIGHT ? u32Alone : (bOn ? 319 : 399);
      l.abVertical[1] = l.abVertical[2] = TRUE;
      break;
    }
    case SONAR_ZOOM_VIEW_PRIORITY:
      l.aBeam[0] = l.aBeam[1] = b2D;
      l.au32Height[0] = l.au32Height[1] = HISTORY_SHORT_SIDE;
      break;
    case SONAR_DUAL_BEAM_VIEW_PRIORITY:
      l.aBeam[0] = BEAM_200;
      l.aBeam[1] = h.s_db_TransducerSelectArray[0].load() == 15 || h.s_db_TransducerSelectArray[1].load() == 15
                       ? BEAM_IMAGING_LEFT
                       : BEAM_LF;
      l.au32Height[0] = l.au32Height[1] = HISTORY_SHORT_SIDE;
      break;
    case SONAR_SIDESCAN_PLUS_2D_PRIORITY: {
      S32 s32Percent = 30;
      (void)H_DATABASE_bFetchS32(KEY_SZS2, &s32Percent);
      const S32 w = T_VIEW_s32SplitViewRightWidth(static_cast<S32>(HISTORY_LONG_SIDE), s32Percent);
      const U32 u32Alone = static_cast<U32>(std::max<S32>(w, 0));
      const U32 u32Half = static_cast<U32>(std::max<S32>(w / 2 - 2, 0));
      l.aBeam[0] = b2D;
      l.au32Height[0] = HISTORY_SHORT_SIDE;
      l.aBeam[1] = bLeft ? BEAM_IMAGING_LEFT : BEAM_NONE;
      l.aBeam[2] = bRight ? BEAM_IMAGING_RIGHT : BEAM_NONE;
      l.au32Height[1] = l.au32Height[2] = (bLeft && bRight) ? u32Half : u32Alone;
      l.abVertical[1] = l.abVertical[2] = TRUE;
      l.NowscanBeam = eNowscanAs2D(b2D);
      break;
    }
    default:
      break;
  }
  return l;
}

// The window's bitmap in its scroll shape, clip and stride covering it all.
void vShapeBitmap(SONAR_WINDOW& w) {
  BITMAP* p = w.ScreenHistory.pBmp;
  if (p == nullptr) return;
  const S32 s32Wide = static_cast<S32>(w.bVerticalScroll ? HISTORY_SHORT_SIDE : HISTORY_LONG_SIDE);
  const S32 s32High = static_cast<S32>(w.bVerticalScroll ? HISTORY_LONG_SIDE : HISTORY_SHORT_SIDE);
  p->pixels_wide = p->pixels_wide_full_screen = s32Wide;
  p->pixels_high = p->pixels_high_full_screen = s32High;
  p->s32ClipLeft = p->s32ClipLeft_full_screen = 0;
  p->s32ClipBottom = p->s32ClipBottom_full_screen = 0;
  p->s32ClipRight = p->s32ClipRight_full_screen = s32Wide - 1;
  p->s32ClipTop = p->s32ClipTop_full_screen = s32High - 1;
  p->__u32PixelWidthOfBuffer = static_cast<U32>(s32Wide);
  p->__u32PixelHeightOfBuffer = static_cast<U32>(s32High);
  if (w.ScreenHistory.u16NextFreeColumn >= s32Wide) w.ScreenHistory.u16NextFreeColumn = 0;
}

bool bShown(BEAM b) {
  for (const SONAR_WINDOW& w : SonarViewInfo.Window)
    if (w.Beam == b) return true;
  return false;
}
// The beam or the composite it is drawn into is shown.
bool bShownOrBlended(BEAM b) {
  const BEAM c = s_sBeamInfo[b].beamBlend;
  return bShown(b) || (c != BEAM_NONE && bShown(c));
}

U32 u32SystemState() {
  U32 u32 = 0;
  return H_DATABASE_bFetchU32(KEY_CCST, &u32) ? u32 : g_sHistory.s_u32SystemState;
}

void vCopyRange(SONAR_WINDOW& to, const SONAR_WINDOW& from) {
  to.fUpperDisplayedMetres = from.fUpperDisplayedMetres;
  to.fLowerDisplayedMetres = from.fLowerDisplayedMetres;
  to.u32UpperDigits = from.u32UpperDigits;
  to.u32LowerDigits = from.u32LowerDigits;
  to.u32UpperSample = from.u32UpperSample;
  to.u32LowerSample = from.u32LowerSample;
  to.bManualDepthRange = from.bManualDepthRange;
}

}  // namespace

U32 T_N_HISTORY_u32DigitsOf(float fMetres, UNIT_TYPE eUnits) {
  // A depth from another unit may be anything: NaN and negatives are 0.
  const double d = dConvertFromInternal(fMetres, D_DEPTH, eUnits) + 0.5;
  return d > 0.0 ? static_cast<U32>(std::floor(std::min(d, 4294967295.0))) : 0;
}

float T_N_HISTORY_fMetresOfDigits(U32 u32Digits, UNIT_TYPE eUnits) {
  return static_cast<float>(dConvertToInternal(u32Digits, D_DEPTH, eUnits));
}

U32 T_N_HISTORY_u32SampleOfDigits(U32 u32Digits, UNIT_TYPE eUnits) {
  return S_SONAR_u32DepthToSample(dConvertToInternal(u32Digits, D_DEPTH, eUnits), g_u32SpeedOfSoundInWater);
}

BOOLEAN T_N_HISTORY_bMinRangeDifference(UNIT_TYPE eUnits, float* pfMetres) {
  double d = 0.0;
  switch (eUnits) {
    case U_FEET:
      d = 10.0;
      break;
    case U_METRES:
      d = 3.0;
      break;
    case U_FATHOMS:
      d = 2.0;
      break;
    default:
      return FALSE;
  }
  *pfMetres = static_cast<float>(dConvertToInternal(d, D_DEPTH, eUnits));
  return TRUE;
}

float T_N_HISTORY_fAutoSideRangeFeet(float D) {
  if (D <= 10.0f) return 50.0f;
  if (D <= 20.0f) return 5.0f * D;
  if (D <= 25.0f) return 100.0f;
  if (D <= 40.0f) return std::min(4.0f * D, 150.0f);
  if (D <= 50.0f) return 150.0f;
  return std::min(3.0f * D, 240.0f);
}

void vSetupSonarWindows() {
  for (BEAM_INFO& b : s_sBeamInfo) b.pMain = b.pZoom = nullptr;
  const WINDOW_LAYOUT l = sLayout(g_sHistory.CurrentView);
  const COLOR colBackground = BackGroundColor;
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    SONAR_WINDOW& w = SonarViewInfo.Window[i];
    L_MUTEX_GUARD guard(w.ScreenHistory.Resource != 0 ? w.ScreenHistory.Resource : RES_HISTORY);
    w.bVerticalScroll = l.abVertical[i];
    vShapeBitmap(w);
    // A window shorter than two rows has no depth step: it stays empty.
    const U32 u32Rows = w.bVerticalScroll ? HISTORY_LONG_SIDE : HISTORY_SHORT_SIDE;
    w.u32HistoryHeight = std::min(l.au32Height[i], u32Rows);
    w.Beam = w.u32HistoryHeight >= 2 ? l.aBeam[i] : BEAM_NONE;
    if (w.ScreenHistory.pBmp != nullptr) G_BMP_vSet(w.ScreenHistory.pBmp, colBackground);
  }
  SonarViewInfo.NowscanBeam = l.NowscanBeam;
  SonarViewInfo.Window[0].u32DepthRangeLookback = g_sHistory.CurrentView == SONAR_ZOOM_VIEW_PRIORITY
                                                      ? std::min(g_sHistory.s_u32UnZoomedWidth, ZOOM_LOOKBACK_LIMIT)
                                                      : LOOKBACK_COLUMNS;
  if (g_sHistory.CurrentView == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY) SonarViewInfo.Window[1].u32DepthRangeLookback = 40;
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    const BEAM b = SonarViewInfo.Window[i].Beam;
    if (b >= SONAR_VIEW_BEAMS) continue;
    // The zoom view's second window is the zoom of its beam.
    if (g_sHistory.CurrentView == SONAR_ZOOM_VIEW_PRIORITY && i == 1) {
      s_sBeamInfo[b].pZoom = &SonarViewInfo.Window[i];
    } else if (s_sBeamInfo[b].pMain == nullptr) {
      s_sBeamInfo[b].pMain = &SonarViewInfo.Window[i];
    }
  }
  (void)H_DATABASE_bUpdateEverythingU32(KEY_CSRB, SonarViewInfo.NowscanBeam, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
}

void vSelectPingMode() {
  const HISTORY_MODULE_STATE& h = g_sHistory;
  const U32 u32State = u32SystemState();
  if (u32State == STATE_PLAYBACK) {
    for (U32 b = 0; b < SONAR_BEAMS; ++b) s_sBeamInfo[b].bPinging = (h.s_u32ReadBeamPingMask >> b) & 1u ? TRUE : FALSE;
    return;
  }
  const U32 S = T_N_PING_u32GetSourcesSelectedByLocal();
  const bool b2DSource = (S & (1u << SONAR_SOURCE_2D)) != 0;
  const bool bImaging = (S & ((1u << SONAR_SOURCE_PK) | (1u << SONAR_SOURCE_FK))) != 0;
  const bool bPointOfSale = u32State == STATE_POINT_OF_SALE;
  const BEAM sel = h.s_beamSelect;
  if (b2DSource) {
    s_sBeamInfo[BEAM_LF].bPinging =
        (sel == BEAM_LF || sel == BEAM_COMPOSITE_DOWN || bShownOrBlended(BEAM_LF)) ? TRUE : FALSE;
    s_sBeamInfo[BEAM_200].bPinging = sel != BEAM_NONE ? TRUE : FALSE;
  }
  if (bImaging || S_TRANSDUCER_u8CurrentTransducer(0) == 15) {
    const bool bShallow = h.s_fCurrentDepth.load() <= 5.0f;
    s_sBeamInfo[BEAM_IMAGING_LEFT].bPinging =
        (bPointOfSale || bShownOrBlended(BEAM_IMAGING_LEFT) || S_TRANSDUCER_bIsFlankscope() ||
         (S_TRANSDUCER_bIsPlumbscope() && (sel == BEAM_IMAGING_LEFT || bShallow)))
            ? TRUE
            : FALSE;
  }
  if (bImaging) {
    s_sBeamInfo[BEAM_IMAGING_RIGHT].bPinging = (bPointOfSale || bShownOrBlended(BEAM_IMAGING_RIGHT) ||
                                                S_TRANSDUCER_bIsFlankscope() || S_TRANSDUCER_bIsPlumbscope())
                                                   ? TRUE
                                                   : FALSE;
  }
}

void vCalculateDisplayedDepthRanges(BOOLEAN bForceRecalculation) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  SONAR_WINDOW& w1 = SonarViewInfo.Window[1];
  const UNIT_TYPE eUnits = SonarViewInfo.unitsDepth;
  const bool bSplit = h.CurrentView == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY;
  bool bChanged = bForceRecalculation != FALSE;
  if (bForceRecalculation || std::fabs(w0.fUpperDisplayedMetres - h.fLastUpperMetres) > METRE_EPSILON) {
    w0.u32UpperDigits = T_N_HISTORY_u32DigitsOf(w0.fUpperDisplayedMetres, eUnits);
    w0.u32UpperSample = T_N_HISTORY_u32SampleOfDigits(w0.u32UpperDigits, eUnits);
    h.fLastUpperMetres = w0.fUpperDisplayedMetres;
    if (bSplit) {
      w1.u32UpperDigits = w0.u32UpperDigits;
      w1.u32UpperSample = w0.u32UpperSample;
    }
    bChanged = true;
  }
  if (bForceRecalculation || std::fabs(w0.fLowerDisplayedMetres - h.fLastLowerMetres) > METRE_EPSILON) {
    (void)H_DATABASE_bUpdateEverythingFloat(KEY_CSLD, w0.fLowerDisplayedMetres, P_NORMAL, D_DEPTH, nullptr,
                                            DB_NEVER_TIMES_OUT);
    w0.u32LowerDigits = T_N_HISTORY_u32DigitsOf(w0.fLowerDisplayedMetres, eUnits);
    w0.u32LowerSample = T_N_HISTORY_u32SampleOfDigits(w0.u32LowerDigits, eUnits);
    h.fLastLowerMetres = w0.fLowerDisplayedMetres;
    if (bSplit) {
      w1.u32LowerDigits = w0.u32LowerDigits;
      w1.u32LowerSample = w0.u32LowerSample;
      w1.bTriggerTotalScreenUpdate = TRUE;
    }
    bChanged = true;
  }
  if (!bChanged) return;
  w0.bTriggerTotalScreenUpdate = TRUE;
  if (bSplit) w1.bTriggerTotalScreenUpdate = TRUE;
  h.bForceResample.store(TRUE);
}

void vAutoSelectLowerDepthRange() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  const float fCurrent = h.s_fCurrentDepth.load();
  const U32 u32Now = T_N_HISTORY_u32Now();
  if (fCurrent >= h.fDeepestDepth) {
    h.fDeepestDepth = fCurrent;
    h.u32DeepestTimeMs = u32Now;
  } else {
    const U32 u32Age = u32Now - h.u32DeepestTimeMs;
    // The deepest depth decays towards the current one, faster with age.
    if (u32Age > DEEPEST_DEPTH_HOLD_MS) {
      h.fDeepestDepth =
          (h.fDeepestDepth - fCurrent) * static_cast<float>(DEEPEST_DEPTH_HOLD_MS) / static_cast<float>(u32Age) +
          fCurrent;
    }
  }
  const UNIT_TYPE eUnits = SonarViewInfo.unitsDepth;
  const float fDepth = std::max(h.fDeepestDepth, w0.fUpperDisplayedMetres);
  const U32 u32Digits = std::min<U32>(T_N_HISTORY_u32DigitsOf(fDepth, eUnits), 0xFFFF);
  const U16 u16Range = S_DEPTH_u16SelectDepthRange(static_cast<U16>(u32Digits), eUnits);
  const float fRange = T_N_HISTORY_fMetresOfDigits(u16Range, eUnits);
  h.s_fCurrentDisplayedLowerRange.store(fRange);
  w0.fLowerDisplayedMetres = fRange;
}

void vSetupZoomRange(BOOLEAN bForceRecalculation) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const float fDepth = h.s_fCurrentDepth.load();
  if (!(fDepth > 0.0f)) return;
  SONAR_WINDOW& z = SonarViewInfo.Window[1];
  const UNIT_TYPE eUnits = SonarViewInfo.unitsDepth;
  if (SonarViewInfo.bBottomLockZoom) {
    // Heights above and below the bottom, not depths.
    z.bManualDepthRange = FALSE;
    z.u32UpperDigits = T_N_HISTORY_u32DigitsOf(SonarViewInfo.fBottomRange, eUnits);
    if (!bForceRecalculation && z.u32UpperDigits == h.u32LastBottomLockDigits) return;
    z.u32UpperSample = T_N_HISTORY_u32SampleOfDigits(z.u32UpperDigits, eUnits);
    z.u32LowerSample = z.u32UpperSample / 5;
    z.fUpperDisplayedMetres = T_N_HISTORY_fMetresOfDigits(z.u32UpperDigits, eUnits);
    z.fLowerDisplayedMetres = 0.2f * z.fUpperDisplayedMetres;
    z.u32LowerDigits = 0;
    h.u32LastBottomLockDigits = z.u32UpperDigits;
  } else {
    const SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
    const U32 u32Factor = ZOOM_FACTORS[std::min<U32>(SonarViewInfo.u32ZoomLevel, 3)];
    const float fHeight = (w0.fLowerDisplayedMetres - w0.fUpperDisplayedMetres) / static_cast<float>(u32Factor);
    const U32 hd = T_N_HISTORY_u32DigitsOf(fHeight, eUnits);
    const float hm = T_N_HISTORY_fMetresOfDigits(hd, eUnits);
    float fUpper = h.fZoomUpperMetres;
    const float p = hm > 0.0f ? (fDepth - fUpper) / hm : 0.0f;
    if (p < 0.6f) {
      fUpper = fDepth - 0.85f * hm;
    } else if (p > 0.9f) {
      fUpper = fDepth - 0.65f * hm;
    }
    if (fUpper <= 0.0f) fUpper = 0.0f;
    h.fZoomUpperMetres = fUpper;
    z.bManualDepthRange = FALSE;
    z.u32UpperDigits = T_N_HISTORY_u32DigitsOf(fUpper, eUnits);
    z.u32LowerDigits = z.u32UpperDigits + hd;
    if (!bForceRecalculation && z.u32UpperDigits == h.u32LastZoomUpperDigits &&
        z.u32LowerDigits == h.u32LastZoomLowerDigits) {
      return;
    }
    z.u32UpperSample = T_N_HISTORY_u32SampleOfDigits(z.u32UpperDigits, eUnits);
    z.u32LowerSample = T_N_HISTORY_u32SampleOfDigits(z.u32LowerDigits, eUnits);
    z.fUpperDisplayedMetres = T_N_HISTORY_fMetresOfDigits(z.u32UpperDigits, eUnits);
    z.fLowerDisplayedMetres = T_N_HISTORY_fMetresOfDigits(z.u32LowerDigits, eUnits);
    h.u32LastZoomUpperDigits = z.u32UpperDigits;
    h.u32LastZoomLowerDigits = z.u32LowerDigits;
  }
  z.bTriggerTotalScreenUpdate = TRUE;
  h.bForceResample.store(TRUE);
}

bool T_N_HISTORY_bSidescanTable(BEAM eBeam, U32 u32ImagingTransducer) {
  const bool bImagingBeam = eBeam == BEAM_IMAGING_LEFT || eBeam == BEAM_IMAGING_RIGHT;
  return (bImagingBeam && S_TRANSDUCER_bIsSideLooking(u32ImagingTransducer)) ||
         (eBeam == BEAM_IMAGING_RIGHT && S_TRANSDUCER_bIsDownLooking(u32ImagingTransducer));
}

BOOLEAN T_N_HISTORY_bSideRangeView(LAYER_ID eView) {
  switch (eView) {
    case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
    case SONAR_SIDEVIEW_AND_DOWN:
    case SONAR_SIDEVIEW:
    case CHART_PLUS_SIDESCAN_VIEW_PRIORITY:
    case SONAR_2D_PLUS_FK_VIEW_PRIORITY:
    case CHART_PLUS_FK_VIEW_PRIORITY:
      return TRUE;
    default:
      return FALSE;
  }
}

void vSetSideBeamRange(BOOLEAN bForceRecalculation) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  const UNIT_TYPE eUnits = SonarViewInfo.unitsDepth;
  float fLower = h.fLastSideLower;
  BOOLEAN bManual = TRUE;
  if (bSideRangeTransducer(h.s_db_TransducerSelectArray[1].load())) {
    float f = 0.0f;
    if (H_DATABASE_bFetchFloat(KEY_SSDR, &f)) fLower = f;
  } else {
    double dCeiling = 0.0;
    switch (eUnits) {
      case U_FEET:
        dCeiling = 160.0;
        break;
      case U_FATHOMS:
        dCeiling = 30.0;
        break;
      case U_METRES:
        dCeiling = 50.0;
        break;
      default:
        // Units are checked when they are set; this is a fault of the code.
        ERROR_error(__FILE__, __LINE__, "Invalid Units");
        U_RESET_vReset();
    }
    const float fCeiling = static_cast<float>(dConvertToInternal(dCeiling, D_DEPTH, eUnits));
    if (w0.fLowerDisplayedMetres <= fCeiling) {
      fLower = w0.fLowerDisplayedMetres;
      bManual = w0.bManualDepthRange;
    } else {
      fLower = fCeiling;
      bManual = FALSE;
    }
  }
  float fAuto = 0.0f;
  U32 u32SideTransducer = 0;
  (void)H_DATABASE_bFetchU32(KEY_YST3, &u32SideTransducer);
  if (fLower <= 2.0f && u32SideTransducer != 16) {
    const float fDepth = h.s_fCurrentDepth.load();
    if (std::fabs(fDepth - h.fLastSideDepth) >= 2.0f) h.fLastSideDepth = fDepth;
    const float fFeet = static_cast<float>(dConvertFromInternal(h.fLastSideDepth, D_DEPTH, U_FEET));
    fAuto = static_cast<float>(dConvertToInternal(T_N_HISTORY_fAutoSideRangeFeet(fFeet), D_DEPTH, U_FEET));
    fLower = fAuto;
  }
  // The side beams ping to this range in every view.
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_CFKR, fAuto, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_TIMES_OUT);
  // Elsewhere window 1 is the zoom, dual-beam or Plumbscope window and keeps
  // its own range; a side view takes the side range when it is set up.
  if (!T_N_HISTORY_bSideRangeView(h.CurrentView)) return;
  SONAR_WINDOW& w1 = SonarViewInfo.Window[1];
  SONAR_WINDOW& w2 = SonarViewInfo.Window[2];
  w1.fLowerDisplayedMetres = fLower;
  w1.bManualDepthRange = bManual;
  if (bForceRecalculation || std::fabs(w1.fLowerDisplayedMetres - h.fLastSideLower) > METRE_EPSILON) {
    w1.fUpperDisplayedMetres = 0.0f;
    w1.u32UpperDigits = 0;
    w1.u32UpperSample = 0;
    w1.u32LowerDigits = T_N_HISTORY_u32DigitsOf(w1.fLowerDisplayedMetres, eUnits);
    w1.u32LowerSample = T_N_HISTORY_u32SampleOfDigits(w1.u32LowerDigits, eUnits);
    w1.bTriggerTotalScreenUpdate = TRUE;
    h.fLastSideLower = w1.fLowerDisplayedMetres;
    h.bForceResample.store(TRUE);
  }
  if (bForceRecalculation || std::fabs(w2.fLowerDisplayedMetres - w1.fLowerDisplayedMetres) > METRE_EPSILON) {
    vCopyRange(w2, w1);
    w2.bTriggerTotalScreenUpdate = TRUE;
  }
}

void vCopyWindow0RangeToWindow1() {
  SONAR_WINDOW& w1 = SonarViewInfo.Window[1];
  vCopyRange(w1, SonarViewInfo.Window[0]);
  w1.bTriggerTotalScreenUpdate = SonarViewInfo.Window[0].bTriggerTotalScreenUpdate;
}

float T_N_HISTORY_fGetLowerRangeForDisplay() {
  float f = 0.0f;
  (void)H_DATABASE_bFetchFloat(KEY_YSLD, &f);
  UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(D_DEPTH);
  if (eUnits == U_NONE) eUnits = U_FEET;
  if (T_N_PING_bAutoDepthRange(f, eUnits)) {
    const float fAuto = g_sHistory.s_fCurrentDisplayedLowerRange.load();
    log_me("[%d]%s: in auto, lower range = %f\n", __LINE__, __func__, static_cast<double>(fAuto));
    return fAuto;
  }
  log_me("[%d]%s: in manual, lower range = %f\n", __LINE__, __func__, static_cast<double>(f));
  return f;
}
