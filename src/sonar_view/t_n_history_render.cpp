// Sonar view renderers: the draw functions the view task calls once per frame
// for the pane a sonar view occupies. Each takes RES_S_INFO only to bring the
// windows up to date for its view and to copy the window records and
// settings it draws with (a full frame takes the windows' repaint marks at
// the same time), then draws without a lock: the repaint takes the bitmap's
// mutex or RES_TSU briefly, the history copies read the bitmaps as they are.
// A repaint stopped by a view change marks its window again so the next full
// frame finishes it. An expedited frame never repaints and leaves the marks.
#include "sonar_view/t_n_history_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "g_icons.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_overlay.h"
#include "sonar_view/t_n_history_pkzoom.h"
#include "sonar_view/t_n_history_repaint.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_info.h"

WINDOW_LOCATION CursorWindow{0, 479, 799, 0};

namespace {

constexpr S32 RIGHT = 799;
constexpr S32 RIGHT_TOP = 479;  // the top row
constexpr U32 FULL_HIGH = 480;
constexpr U32 ALPHA_VECTOR = 0x8C8C56;
constexpr U32 ASCOPE_WIDTH = 100;

U8 s_au8Nowscan[FULL_HIGH];
COLOR s_aNowscanColors[FULL_HIGH];

COLOR colEntry(U32 u32Entry) { return COLOR_colEntry(u32Entry); }


// What a renderer draws with, copied under RES_S_INFO.
struct RENDER_COPY {
  SONAR_WINDOW aWindow[SONAR_WINDOWS];
  BOOLEAN abRepaint[SONAR_WINDOWS];
  BEAM NowscanBeam;
  U32 u32NowscanWidth;
  U32 u32DepthLines;
  U32 u32ZoomLevel;
  POST_PROCESS_MODE BottomView;
  UNIT_TYPE unitsDepth;
  BOOLEAN bFishID;
  BOOLEAN bColorIntensityBar;
  BOOLEAN bBottomLockZoom;
  BOOLEAN bTemperatureOverlay;
  QUAD_LAYOUT eQuadLayout;
  U32 u32UnZoomedWidth;
  U32 u32SideBeamView;
  BOOLEAN bExpedited;
};

// Sets the view up on its first frame and copies the records; a full frame
// takes the marks of the windows in u32Mask (bit i for window i).
void vCopy(LAYER_ID eView, const WINDOW_SPECIFICATION* psSpec, U32 u32Mask, RENDER_COPY* c) {
  L_MUTEX_GUARD guard(RES_S_INFO);
  vVerifyAndUpdateWindowSettings(eView);
  c->bExpedited = psSpec != nullptr ? psSpec->bExpedited : FALSE;
  // The column pipeline moves the rings' next columns under RES_HISTORY.
  L_MUTEX_GUARD history(RES_HISTORY);
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    SONAR_WINDOW& w = SonarViewInfo.Window[i];
    c->aWindow[i] = w;
    c->abRepaint[i] = FALSE;
    if ((u32Mask & (1u << i)) != 0 && !c->bExpedited) {
      c->abRepaint[i] = w.bTriggerTotalScreenUpdate;
      w.bTriggerTotalScreenUpdate = FALSE;
    }
  }
  const SONAR_VIEW_INFO& v = SonarViewInfo;
  c->NowscanBeam = v.NowscanBeam;
  c->u32NowscanWidth = v.u32NowscanWidth;
  c->u32DepthLines = v.u32DepthLines;
  c->u32ZoomLevel = v.u32ZoomLevel;
  c->BottomView = v.BottomView;
  c->unitsDepth = v.unitsDepth;
  c->bFishID = v.bFishID;
  c->bColorIntensityBar = v.bColorIntensityBar;
  c->bBottomLockZoom = v.bBottomLockZoom;
  c->bTemperatureOverlay = g_sHistory.bTemperatureOverlay;
  c->eQuadLayout = v.eQuadLayout;
  c->u32UnZoomedWidth = std::clamp<U32>(g_sHistory.s_u32UnZoomedWidth, 3, 797);
  c->u32SideBeamView = g_sHistory.db_u32SideBeamView.load();
}

// Repaints window i when its mark was taken; a repaint cut short marks it again.
void vRepaint(const RENDER_COPY& c, U32 i, U32 u32Height, U32 u32Width, BOOLEAN bBottomLock = FALSE) {
  if (!c.abRepaint[i]) return;
  if (vTotalScreenUpdate(&c.aWindow[i], u32Height, u32Width, c.BottomView, bBottomLock)) return;
  L_MUTEX_GUARD guard(RES_S_INFO);
  SonarViewInfo.Window[i].bTriggerTotalScreenUpdate = TRUE;
}

void vLine(BITMAP* p, U32 u32Entry, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(p, colEntry(u32Entry), &a, &b);
}

void vFill(BITMAP* p, COLOR c, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT a{x, y};
  G_BOX_vDrawFilled(p, c, &a, static_cast<U32>(w), static_cast<U32>(h));
}

// A text on a box of (text width + 1) x u32BoxHeight, blended or solid.
void vBoxedText(BITMAP* p, const FONT_DEF* pFont, const char* pcText, S32 x, S32 y, U32 u32BoxHeight, bool bAlpha) {
  const POINT corner{x, y};
  const U32 w = G_STRING_u32GetWidth(pFont, pcText) + 1;
  if (bAlpha) {
    G_BOX_vDrawFilledAlpha(p, colEntry(OVERLAY_BOX), &corner, w, u32BoxHeight, T_INFO_u8ConvertAlphaVector(ALPHA_VECTOR));
  } else {
    G_BOX_vDrawFilled(p, colEntry(OVERLAY_BOX), &corner, w, u32BoxHeight);
  }
  POINT text{x + 1, y + 1};
  G_STRING_vPut(p, colEntry(OVERLAY_TEXT), &text, pFont, pcText);
}

S32 s32TextWidth(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

// Three vertical dividers dark, light, dark from x downwards.
void vDivider(BITMAP* p, S32 x, S32 y0, S32 y1) {
  vLine(p, OVERLAY_BOX, x, y0, x, y1);
  vLine(p, OVERLAY_TEXT, x - 1, y0, x - 1, y1);
  vLine(p, OVERLAY_BOX, x - 2, y0, x - 2, y1);
}

// The colour scale at the right edge; the usable width left of it.
U32 u32IntensityBar(BITMAP* p) {
  for (S32 k = 0; k < 32; ++k) vFill(p, colEntry(static_cast<U32>(31 - k)), 769, 465 - 15 * k, 30, 15);
  vLine(p, OVERLAY_BOX, 799, 0, 799, 479);
  vLine(p, OVERLAY_BOX, 768, 0, 768, 479);
  vLine(p, OVERLAY_TEXT, 767, 0, 767, 479);
  vLine(p, OVERLAY_BOX, 766, 0, 766, 479);
  return 766;
}

// The newest column of the Nowscan beam, one value per row from the top,
// over u32Rows rows.
void vNowscanValues(const SONAR_WINDOW& w, BEAM b, U32 u32Rows) {
  std::fill(std::begin(s_au8Nowscan), std::end(s_au8Nowscan), 0);
  if (g_sHistory.s_bEndFill.load()) return;
  const U32 U = w.u32UpperSample, L = w.u32LowerSample;
  const U32 u32Span = L > U ? L - U : 0;
  if (g_sHistory.s_bReverseScroll.load()) {
    L_MUTEX_GUARD guard(RES_TSU);
    const TSU_STORE_COLUMN& c = TSUStore[b].aTsuStore[TSUStore[b].u32NextFreeColumn % TSU_COLUMNS];
    const U32 f = std::max<U32>(c.u8SampleFactor, 1);
    const U32 u32Valid = std::min(c.u32SamplesInStore, c.u32TSUDataLength);
    const U32 u32Start = U / f;
    const U32 u32Extent = u32Valid > u32Start ? u32Valid - u32Start : 0;
    if (c.u8SampleFactor != 0 && u32Extent > 0) {
      S_FRESAMPLE_vFastResample(c.au8Data + u32Start, u32Span / f, u32Extent, s_au8Nowscan, u32Rows);
    }
    return;
  }
  T_N_PROCESS_vGetNowscanDataForDisplay(b, s_au8Nowscan, U, u32Span, u32Rows);
}

// The Nowscan strip of width w ending before x = u32Usable: an A-scope when
// it is 100 wide, else the column's colours.
void vNowscanStrip(BITMAP* p, const RENDER_COPY& c, const SONAR_WINDOW& w, U32 u32Usable, U32 u32Rows) {
  const U32 sw = c.u32NowscanWidth;
  if (c.NowscanBeam > BEAM_IMAGING_RIGHT || sw == 0 || sw > u32Usable) return;
  u32Rows = std::min(u32Rows, FULL_HIGH);
  vNowscanValues(w, c.NowscanBeam, u32Rows);
  const S32 x = static_cast<S32>(u32Usable - sw);
  if (sw == ASCOPE_WIDTH) {
    vDrawAScopeNowscan(p, s_au8Nowscan, static_cast<U32>(x), ASCOPE_WIDTH);
    return;
  }
  S8 s8Gain = 0;
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    s8Gain = s_sBeamInfo[c.NowscanBeam].s8Gain;
  }
  T_N_HISTORY_vCategorize(s_au8Nowscan, s_aNowscanColors, u32Rows, &g_sHistory.StandardBeamGrayScaleTable, u32Rows,
                          s8Gain);
  for (U32 i = 0; i < u32Rows; ++i) {
    const S32 y = 479 - static_cast<S32>(i);
    vFill(p, s_aNowscanColors[i], x, y, static_cast<S32>(sw), 1);
  }
}

void vSetCursorWindow(const WINDOW_SPECIFICATION* ps, S32 s32Right) {
  WINDOW_LOCATION w = ps != nullptr ? ps->drawWindow : T_N_HISTORY_sCursorWindow();
  w.s32ClipRight = s32Right;
  T_N_HISTORY_vSetCursorWindow(w);
}

void vFillReadoutColumn(BITMAP* p) { vFill(p, BackGroundColor, 0, 0, 160, 480); }

// The side view's own depth and water temperature when the readout column
// is off: each from the source its selection key names, when valid.
void vSideViewReadouts(BITMAP* p) {
  const COLOR col = colEntry(OVERLAY_BOX);
  const FONT_DEF* pUnitFont = std_16x17_font_def_ptr.load();
  auto bSource = [](FOURCHARID fcidSelect, float* pf) {
    U32 u32Source = 0;
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(fcidSelect, &u32Source) && u32Source != 0 &&
           H_DATABASE_bFetchFloat(u32Source, pf, &bValid) && bValid && std::isfinite(*pf);
  };
  char ac[24], acInteger[24];
  const char* pcTenths = nullptr;
  float f = 0.0f;
  if (bSource(KEY_BDEP, &f)) {
    U32 u32Unit = U_FEET;
    (void)H_DATABASE_bFetchU32(KEY_YUDP, &u32Unit);
    const UNIT_TYPE eUnit = static_cast<UNIT_TYPE>(u32Unit);
    const double d = dConvertFromInternal(f, D_DEPTH, eUnit);
    if (std::fabs(d) < 1e6) {
      (void)snprintf(ac, sizeof(ac), "%0.1f", d);
      if (T_INFO_pSplitTenths(ac, acInteger, &pcTenths, FALSE)) {
        POINT pt{20, 10};
        G_STRING_vPut(p, col, &pt, &f34x62_font_def, acInteger);
        G_STRING_vPut(p, col, &pt, &f18x32_font_def, pcTenths);
        G_STRING_vPut(p, col, &pt, pUnitFont, eUnit == U_FEET ? "ft" : (eUnit == U_FATHOMS ? "ftm" : "m"));
      }
    }
  }
  if (bSource(KEY_BTMP, &f)) {
    U32 u32Unit = 0;
    (void)H_DATABASE_bFetchU32(KEY_SUTE, &u32Unit);
    const UNIT_TYPE eUnit = static_cast<UNIT_TYPE>(u32Unit);
    const double d = dConvertFromInternal(f, D_TEMPERATURE, eUnit);
    if (std::fabs(d) < 1e6) {
      (void)snprintf(ac, sizeof(ac), "%0.1f", d);
      POINT pt{20, 82};
      G_STRING_vPut(p, col, &pt, &f18x32_font_def, ac);
      G_STRING_vPut(p, col, &pt, pUnitFont, eUnit == U_FAHRENHEIT ? LANGUAGE_DEGREE_SIGN "F" : LANGUAGE_DEGREE_SIGN "C");
    }
  }
}

// The slanted three-pane layout: each pane a parallelogram of its 210 newest
// columns, the newest at x n with its surface at row 477, every older column
// one pixel left and one row lower.
constexpr U32 SLANT_COLUMNS = 210;
constexpr U32 SLANT_ROWS = 268;
void vSlantedPane(BITMAP* pBitmap, const SONAR_WINDOW& w, S32 n) {
  const BITMAP* pSource = w.ScreenHistory.pBmp;
  if (pSource == nullptr || pSource->pixels_wide <= 0) return;
  const U32 P = static_cast<U32>(pSource->pixels_wide);
  const U32 u32Rows = std::min<U32>(SLANT_ROWS, static_cast<U32>(pSource->pixels_high));
  const U32 u32SrcStride = pSource->__u32PixelWidthOfBuffer, u32DstStride = pBitmap->__u32PixelWidthOfBuffer;
  const U16* pSrc = reinterpret_cast<const U16*>(pSource->pBuffer);
  U16* pDst = reinterpret_cast<U16*>(pBitmap->pBuffer);
  const S32 s32High = pBitmap->pixels_high;
  L_MUTEX_GUARD guard(w.ScreenHistory.Resource);
  U32 u32Column = w.ScreenHistory.u16NextFreeColumn == 0 ? P - 1 : w.ScreenHistory.u16NextFreeColumn - 1u;
  for (U32 j = 0; j < SLANT_COLUMNS; ++j) {
    const S32 x = n - static_cast<S32>(j);
    if (x < 0 || x >= pBitmap->pixels_wide) break;
    for (U32 r = 0; r < u32Rows; ++r) {
      const S32 y = 477 - static_cast<S32>(r) - static_cast<S32>(j);
      if (y < 0 || y >= s32High) continue;
      pDst[static_cast<size_t>(s32High - 1 - y) * u32DstStride + static_cast<U32>(x)] =
          pSrc[static_cast<size_t>(r) * u32SrcStride + u32Column];
    }
    u32Column = u32Column == 0 ? P - 1 : u32Column - 1;
  }
}

}  // namespace

const char* T_N_HISTORY_pcDualBeamLabel(U8 u8Transducer2D, U32 u32ModelBeams) {
  const U32 u32Beams = S_TRANSDUCER_u32GetBeamsForTransducer(u8Transducer2D) & u32ModelBeams;
  if ((u32Beams & BEAM_BIT_83KHZ) != 0) return "83kHz";
  if ((u32Beams & BEAM_BIT_50KHZ) != 0) return "50kHz";
  return "455kHz";
}

void T_N_HISTORY_vDrawFullScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(SONAR_VIEW_PRIORITY, psWindowSpec, 1, &c);
  const U32 u32Usable = c.bColorIntensityBar ? u32IntensityBar(pBitmap) : 800;
  const U32 sw = c.u32NowscanWidth != 0 && c.u32NowscanWidth + 3 < u32Usable ? u32Usable - c.u32NowscanWidth - 3
                                                                            : u32Usable;
  vSetCursorWindow(psWindowSpec, static_cast<S32>(sw) - 1);
  vRepaint(c, 0, FULL_HIGH, sw);
  vDrawSonarWindow(pBitmap, &c.aWindow[0], 0, sw - 1, FULL_HIGH, c.unitsDepth, c.u32DepthLines, c.bFishID, TRUE);
  if (c.bTemperatureOverlay) {
    const POINT pt{0, 387};
    T_N_HISTORY_vDrawTemperatureChart(pBitmap, &pt, sw, 40);
  }
  vNowscanStrip(pBitmap, c, c.aWindow[0], u32Usable, FULL_HIGH);
}

void T_N_HISTORY_vDrawMegaDigitsScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(MEGA_DIGIT_VIEW_PRIORITY, psWindowSpec, 1, &c);
  const U32 sw = c.u32NowscanWidth;
  const U32 e = sw != 0 && sw < 797 ? 796 - sw : 799;
  vSetCursorWindow(psWindowSpec, static_cast<S32>(e));
  vRepaint(c, 0, FULL_HIGH, e + 1);
  vDrawSonarWindow(pBitmap, &c.aWindow[0], 0, e, FULL_HIGH, c.unitsDepth, c.u32DepthLines, c.bFishID, TRUE);
  vNowscanStrip(pBitmap, c, c.aWindow[0], 800, FULL_HIGH);
}

void T_N_HISTORY_vDrawSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (psWindowSpec == nullptr) return;
  RENDER_COPY c{};
  vCopy(psWindowSpec->currentLayer, psWindowSpec, 1, &c);
  const WINDOW_LOCATION& pane = psWindowSpec->drawWindow;
  const S32 left = std::max(pane.s32ClipLeft, 0), right = std::min(pane.s32ClipRight, RIGHT);
  const S32 sw = static_cast<S32>(c.u32NowscanWidth);
  const S32 e = c.NowscanBeam <= BEAM_IMAGING_RIGHT && sw != 0 && right - sw - 3 > left ? right - sw - 3 : right;
  if (e < left) return;
  if (psWindowSpec->drawWindowType == SPLIT_FULL_WINDOW || psWindowSpec->drawWindowType == psWindowSpec->activeWindow) {
    vSetCursorWindow(psWindowSpec, e);
  }
  vRepaint(c, 0, FULL_HIGH, static_cast<U32>(e - left + 1));
  vDrawSonarWindow(pBitmap, &c.aWindow[0], static_cast<U32>(left), static_cast<U32>(e), FULL_HIGH, c.unitsDepth, 0,
                   c.bFishID, TRUE);
  vDrawDepthLines(pBitmap, c.u32DepthLines, static_cast<U32>(left), static_cast<U32>(right), FULL_HIGH, 0,
                  c.aWindow[0].u32UpperDigits, c.aWindow[0].u32LowerDigits);
  if (e != right) vNowscanStrip(pBitmap, c, c.aWindow[0], static_cast<U32>(right + 1), FULL_HIGH);
}

void T_N_HISTORY_vDrawPlumbscope(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(PLUMBSCOPE_VIEW_PRIORITY, psWindowSpec, 1, &c);
  vSetCursorWindow(psWindowSpec, RIGHT);
  vRepaint(c, 0, FULL_HIGH, 800);
  const BOOLEAN bFish = c.bFishID && !S_TRANSDUCER_bIsDownLooking(S_TRANSDUCER_u8CurrentTransducer(1));
  vDrawSonarWindow(pBitmap, &c.aWindow[0], 0, RIGHT, FULL_HIGH, c.unitsDepth, c.u32DepthLines, bFish, TRUE);
  if (c.bTemperatureOverlay) {
    const POINT pt{0, 387};
    T_N_HISTORY_vDrawTemperatureChart(pBitmap, &pt, 800, 40);
  }
  (void)T_N_HISTORY_bUpdatePkZoomWindow(psWindowSpec);
}

void T_N_HISTORY_vDrawPlumbscopeSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (psWindowSpec == nullptr) return;
  const LAYER_ID eView = psWindowSpec->currentLayer;
  const U32 i = eView == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY ? 1 : 0;
  RENDER_COPY c{};
  vCopy(eView, psWindowSpec, 1u << i, &c);
  const WINDOW_LOCATION& pane = psWindowSpec->drawWindow;
  const S32 left = std::max(pane.s32ClipLeft, 0), right = std::min(pane.s32ClipRight, RIGHT);
  if (right < left) return;
  if (psWindowSpec->drawWindowType == SPLIT_FULL_WINDOW || psWindowSpec->drawWindowType == psWindowSpec->activeWindow) {
    vSetCursorWindow(psWindowSpec, right);
  }
  vRepaint(c, i, FULL_HIGH, static_cast<U32>(right - left + 1));
  const BOOLEAN bFish = c.bFishID && !S_TRANSDUCER_bIsDownLooking(S_TRANSDUCER_u8CurrentTransducer(1));
  vDrawSonarWindow(pBitmap, &c.aWindow[i], static_cast<U32>(left), static_cast<U32>(right), FULL_HIGH, c.unitsDepth,
                   c.u32DepthLines, bFish, FALSE);
  if (eView == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY) {
    vDrawDepthScale(pBitmap, RIGHT, c.aWindow[i].u32UpperDigits, c.aWindow[i].u32LowerDigits, FULL_HIGH, 0,
                    c.aWindow[i].bManualDepthRange, FALSE);
  }
  (void)T_N_HISTORY_bUpdatePkZoomWindow(psWindowSpec);
}

void T_N_HISTORY_vDrawDualBeamView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(SONAR_DUAL_BEAM_VIEW_PRIORITY, psWindowSpec, 3, &c);
  vSetCursorWindow(psWindowSpec, RIGHT);
  vRepaint(c, 1, FULL_HIGH, 318);
  vDrawSonarWindow(pBitmap, &c.aWindow[1], 160, 477, FULL_HIGH, c.unitsDepth, 0, c.bFishID, TRUE);
  vRepaint(c, 0, FULL_HIGH, 319);
  vDrawSonarWindow(pBitmap, &c.aWindow[0], 481, RIGHT, FULL_HIGH, c.unitsDepth, 0, c.bFishID, TRUE);
  vDrawDepthLines(pBitmap, c.u32DepthLines, 160, RIGHT, FULL_HIGH, 0, c.aWindow[0].u32UpperDigits,
                  c.aWindow[0].u32LowerDigits);
  U32 u32Transducer = 0;
  (void)H_DATABASE_bFetchU32(KEY_YST1, &u32Transducer);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  POINT pt{161, 1};
  G_STRING_vPut(pBitmap, colEntry(OVERLAY_TEXT), &pt, pFont,
                T_N_HISTORY_pcDualBeamLabel(static_cast<U8>(u32Transducer), S_TRANSDUCER_u32GetBeamsSupportedByModel()));
  pt = POINT{482, 1};
  G_STRING_vPut(pBitmap, colEntry(OVERLAY_TEXT), &pt, pFont, "200kHz");
  vFillReadoutColumn(pBitmap);
}

void T_N_HISTORY_vDrawZoomSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(SONAR_ZOOM_VIEW_PRIORITY, psWindowSpec, 3, &c);
  const SONAR_WINDOW& w0 = c.aWindow[0];
  const SONAR_WINDOW& w1 = c.aWindow[1];
  if (w0.u32UpperDigits == w0.u32LowerDigits || w0.u32UpperSample == w0.u32LowerSample) return;
  if (c.bBottomLockZoom && w1.u32UpperSample == 0) return;
  const S32 e = static_cast<S32>(c.u32UnZoomedWidth);
  vSetCursorWindow(psWindowSpec, RIGHT);
  vRepaint(c, 0, FULL_HIGH, static_cast<U32>(e));
  vRepaint(c, 1, FULL_HIGH, static_cast<U32>(797 - e), c.bBottomLockZoom);
  vDrawSonarWindow(pBitmap, &w0, static_cast<U32>(800 - e), RIGHT, FULL_HIGH, c.unitsDepth, 0, c.bFishID, FALSE);
  if (w1.ScreenHistory.pBmp != nullptr) {
    vCopyHistoryToBitmap(pBitmap, &w1.ScreenHistory, static_cast<U32>(797 - e), static_cast<U32>(796 - e));
  }
  if (c.bFishID && w1.Beam < SONAR_VIEW_BEAMS) {
    const COLOR colText = colEntry(OVERLAY_TEXT);
    if (c.bBottomLockZoom) {
      const BEAM b = w1.Beam == BEAM_COMPOSITE_DOWN ? BEAM_200 : (w1.Beam < SONAR_BEAMS ? w1.Beam : BEAM_200);
      S_FISHID_vDrawBottomLockFishHistory(pBitmap, &s_sBeamInfo[w1.Beam].FishHistory, &TSUStore[b], 0,
                                          static_cast<PIXEL>(796 - e), FULL_HIGH, w1.u32UpperSample,
                                          w1.u32LowerSample, c.unitsDepth, colText);
    } else {
      auto vFish = [&](BEAM b) {
        S_FISHID_vDrawStandardFishHistory(pBitmap, &s_sBeamInfo[b].FishHistory, 0, static_cast<PIXEL>(796 - e), 0,
                                          479, w1.u32UpperSample, w1.u32LowerSample, c.unitsDepth, colText, FALSE);
      };
      if (w1.Beam == BEAM_COMPOSITE_DOWN) {
        vFish(BEAM_LF);
        vFish(BEAM_200);
      } else {
        vFish(w1.Beam);
      }
    }
  }
  const FONT_DEF* pBig = &f15x21_font_def;
  if (!c.bBottomLockZoom) {
    // Where the zoomed picture lies on the unzoomed one.
    const S32 s32Span0 = static_cast<S32>(w0.u32LowerDigits) - static_cast<S32>(w0.u32UpperDigits);
    const S32 s32Span1 = static_cast<S32>(w1.u32LowerDigits) - static_cast<S32>(w1.u32UpperDigits);
    if (s32Span0 > 0 && s32Span1 > 0) {
      const S32 yBottom =
          (static_cast<S32>(w0.u32LowerDigits) - static_cast<S32>(w1.u32LowerDigits)) * 480 / s32Span0;
      const S32 h = s32Span1 * 480 / s32Span0;
      static constexpr U32 au32Entry[] = {OVERLAY_BOX, OVERLAY_LINE, OVERLAY_LINE, OVERLAY_BOX};
      static constexpr U32 au32Radius[] = {5, 5, 3, 3};
      for (S32 k = 0; k < 4; ++k) {
        const POINT a{799 - e + k, yBottom + k};
        if (e + 1 - 2 * k <= 0 || h - 2 * k <= 0) break;
        G_BOX_vDrawRounded(pBitmap, colEntry(au32Entry[k]), &a, static_cast<U32>(e + 1 - 2 * k),
                           static_cast<U32>(h - 2 * k), au32Radius[k]);
      }
    }
    vDrawDepthScale(pBitmap, static_cast<U32>(799 - e), w1.u32UpperDigits, w1.u32LowerDigits, FULL_HIGH, 0,
                    w1.bManualDepthRange, FALSE);
    vDrawDepthScale(pBitmap, RIGHT, w0.u32UpperDigits, w0.u32LowerDigits, FULL_HIGH, 0, w0.bManualDepthRange, FALSE);
    static constexpr const char* apcZoom[] = {"2x", "4x", "6x", "8x"};
    vBoxedText(pBitmap, pBig, apcZoom[std::min<U32>(c.u32ZoomLevel, 3)], T_INFO_nBoxWidth_SonarView(457, 479), 457,
               23, true);
    return;
  }
  // Bottom lock: the band around the bottom marked on the unzoomed picture.
  const S32 s32SampleSpan = static_cast<S32>(w0.u32LowerSample) - static_cast<S32>(w0.u32UpperSample);
  if (s32SampleSpan > 0) {
    U32 u32Depth = 0;
    {
      L_MUTEX_GUARD guard(RES_TSU);
      const BEAM b = w1.Beam < SONAR_BEAMS ? w1.Beam : BEAM_200;
      const U32 n = TSUStore[b].u32NextFreeColumn;
      const U32 k = g_sHistory.s_bReverseScroll.load() ? (n + 1) % TSU_COLUMNS : (n + TSU_COLUMNS - 1) % TSU_COLUMNS;
      u32Depth = TSUStore[b].aTsuStore[k].u32SmoothedDepthInSamples;
    }
    const S32 s32Floor = static_cast<S32>(w0.u32LowerSample) - static_cast<S32>(u32Depth);
    const S32 yBottom = (s32Floor - static_cast<S32>(w1.u32LowerSample)) * 480 / s32SampleSpan;
    const S32 yTop = (s32Floor + static_cast<S32>(w1.u32UpperSample)) * 480 / s32SampleSpan;
    if (yBottom > 2) {
      vFill(pBitmap, colEntry(OVERLAY_BOX), 786, yBottom - 2, 14, 4);
      vFill(pBitmap, colEntry(OVERLAY_TEXT), 787, yBottom - 1, 12, 2);
    }
    if (yTop < 479) {
      vFill(pBitmap, colEntry(OVERLAY_BOX), 786, yTop - 2, 14, 4);
      vFill(pBitmap, colEntry(OVERLAY_TEXT), 787, yTop - 1, 12, 2);
    }
    const S32 y0 = std::max(yBottom, 0), y1 = std::min(yTop, 479);
    if (y1 > y0) {
      vFill(pBitmap, colEntry(OVERLAY_BOX), 795, y0, 5, y1 - y0);
      vFill(pBitmap, colEntry(OVERLAY_TEXT), 796, y0, 3, y1 - y0);
    }
    const S32 yZero = s32Floor * 480 / s32SampleSpan - 8;
    if (yZero <= 470) {
      const FONT_DEF* pSmall = std_11x14_font_def_ptr.load();
      const S32 w = s32TextWidth(pSmall, "0");
      const POINT corner{796 - w + 1, yZero};
      G_BOX_vDrawFilledAlpha(pBitmap, colEntry(OVERLAY_BOX), &corner, static_cast<U32>(std::max(w - 1, 1)), 16,
                             T_INFO_u8ConvertAlphaVector(ALPHA_VECTOR));
      POINT text{corner.x, corner.y + 1};
      G_STRING_vPut(pBitmap, colEntry(OVERLAY_TEXT), &text, pSmall, "0");
    }
  }
  vDivider(pBitmap, 799 - e, 0, 479);
  char ac[16];
  (void)snprintf(ac, sizeof(ac), "%u", w1.u32UpperDigits);
  vBoxedText(pBitmap, pBig, ac, 796 - e - s32TextWidth(pBig, ac), 457, 23, true);
  const U32 u32Band = w1.u32UpperSample + w1.u32LowerSample;
  const S32 yZeroLine = u32Band != 0 ? static_cast<S32>(480ull * w1.u32LowerSample / u32Band) - 11 : 0;
  vBoxedText(pBitmap, pBig, "0", 796 - e - s32TextWidth(pBig, "0"), yZeroLine, 23, true);
  vDrawDepthScale(pBitmap, RIGHT, w0.u32UpperDigits, w0.u32LowerDigits, FULL_HIGH, 0, w0.bManualDepthRange, FALSE);
  const FONT_DEF* pMid = std_16x17_font_def_ptr.load();
  const char* pcLock = "Bottom Lock";
  vBoxedText(pBitmap, pMid, pcLock, T_INFO_nBoxWidth_SonarView(461, 479), 461, 19, true);
}

void T_N_HISTORY_vDrawDownAndSidebeamView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(SONAR_SIDEVIEW_AND_DOWN, psWindowSpec, 7, &c);
  vSetCursorWindow(psWindowSpec, RIGHT);
  const FONT_DEF* pBig = &f15x21_font_def;
  const FONT_DEF* pSmall = std_11x14_font_def_ptr.load();
  const SONAR_WINDOW& w0 = c.aWindow[0];
  const SONAR_WINDOW& w1 = c.aWindow[1];
  const SONAR_WINDOW& w2 = c.aWindow[2];
  switch (c.eQuadLayout) {
    case QUAD_LAYOUT_VERTICAL:
    case QUAD_LAYOUT_HORIZONTAL: {
      const bool bHorizontal = c.eQuadLayout == QUAD_LAYOUT_HORIZONTAL;
      const U32 u32Side = bHorizontal ? 320 : 238;
      vRepaint(c, 0, w0.u32HistoryHeight, 640);
      vRepaint(c, 1, w1.u32HistoryHeight, u32Side);
      vRepaint(c, 2, w2.u32HistoryHeight, u32Side);
      vDrawSonarWindow(pBitmap, &w0, 160, RIGHT, 240, c.unitsDepth, 0, c.bFishID, TRUE);
      const POINT l0{160, 0}, l1{bHorizontal ? 479 : 477, 237};
      const POINT r0{799, 0}, r1{482, 237};
      vCopyHistoryToBitmapGeneric(pBitmap, &w1, &l0, &l1);
      vCopyHistoryToBitmapGeneric(pBitmap, &w2, &r0, &r1);
      if (c.bFishID) {
        if (bHorizontal) {
          S_FISHID_vDrawStandardFishHistory(pBitmap, &s_sBeamInfo[BEAM_IMAGING_LEFT].FishHistory, 160, 479, 0, 237,
                                            w1.u32UpperSample, w1.u32LowerSample, c.unitsDepth,
                                            colEntry(OVERLAY_TEXT), FALSE);
          S_FISHID_vDrawStandardFishHistory(pBitmap, &s_sBeamInfo[BEAM_IMAGING_RIGHT].FishHistory, 482, 799, 0, 237,
                                            w2.u32UpperSample, w2.u32LowerSample, c.unitsDepth,
                                            colEntry(OVERLAY_TEXT), FALSE);
        } else {
          S_FISHID_vDrawVerticalFishHistory(&s_sBeamInfo[BEAM_IMAGING_LEFT].FishHistory, pBitmap, &l0, &l1,
                                            w1.u32LowerSample, c.unitsDepth, FALSE);
          S_FISHID_vDrawVerticalFishHistory(&s_sBeamInfo[BEAM_IMAGING_RIGHT].FishHistory, pBitmap, &r0, &r1,
                                            w2.u32LowerSample, c.unitsDepth, FALSE);
        }
      }
      static constexpr U32 au32Vertical[] = {OVERLAY_BOX, OVERLAY_TEXT, OVERLAY_TEXT, OVERLAY_BOX};
      for (S32 k = 0; k < 4; ++k) vLine(pBitmap, au32Vertical[k], 478 + k, 0, 478 + k, 237);
      vLine(pBitmap, OVERLAY_BOX, 0, 240, RIGHT, 240);
      vLine(pBitmap, OVERLAY_TEXT, 0, 239, RIGHT, 239);
      vLine(pBitmap, OVERLAY_BOX, 0, 238, RIGHT, 238);
      char ac[16];
      (void)snprintf(ac, sizeof(ac), "%u", w2.u32LowerDigits);
      const S32 wLower = s32TextWidth(pBig, ac);
      vBoxedText(pBitmap, pBig, ac, bHorizontal ? 480 - wLower / 2 : RIGHT - wLower, 0, 23, false);
      if (bHorizontal) {
        (void)snprintf(ac, sizeof(ac), "%u", w2.u32UpperDigits);
        vBoxedText(pBitmap, pBig, ac, 480 - s32TextWidth(pBig, ac) / 2, 216, 23, false);
      }
      const char* pcLeft = bHorizontal ? "Left" : "L";
      const char* pcRight = bHorizontal ? "Right" : "R";
      vBoxedText(pBitmap, pSmall, pcLeft, 160, 223, 16, false);
      vBoxedText(pBitmap, pSmall, pcRight, RIGHT - s32TextWidth(pSmall, pcRight), 223, 16, false);
      if (!bHorizontal) {
        const ICON* pIcon = &boat_icon_0_small;
        const POINT pt{480 - pIcon->nWidth / 2, 248 - pIcon->nHeight + 1};
        G_ICON_vPut(pBitmap, pIcon, &pt);
      }
      break;
    }
    case QUAD_LAYOUT_3_PANE_SLANTED: {
      vFill(pBitmap, BackGroundColor, 0, 0, 800, 480);
      const U32 au32Window[] = {2, 0, 1};
      const S32 as32Newest[] = {798, 585, 372};
      for (U32 k = 0; k < 3; ++k) {
        const U32 i = au32Window[k];
        vRepaint(c, i, c.aWindow[i].u32HistoryHeight, SLANT_COLUMNS);
        vSlantedPane(pBitmap, c.aWindow[i], as32Newest[k]);
        const S32 n = as32Newest[k], o = n - static_cast<S32>(SLANT_COLUMNS);
        vLine(pBitmap, OVERLAY_LINE, n + 1, 211, n + 1, 479);
        vLine(pBitmap, OVERLAY_LINE, o, 268, n + 1, 479);
        vLine(pBitmap, OVERLAY_TEXT, o, 0, n + 1, 211);
        vLine(pBitmap, OVERLAY_TEXT, o, 0, o, 268);
        const BEAM b = c.aWindow[i].Beam;
        if (c.bFishID && b < SONAR_VIEW_BEAMS) {
          S_FISHID_vDrawStandardFishHistory(pBitmap, &s_sBeamInfo[b].FishHistory, static_cast<PIXEL>(o),
                                            static_cast<PIXEL>(n), 212, 478, c.aWindow[i].u32UpperSample,
                                            c.aWindow[i].u32LowerSample, c.unitsDepth, colEntry(OVERLAY_TEXT), TRUE);
        }
      }
      vDrawDepthScale(pBitmap, 798, w2.u32UpperDigits, w2.u32LowerDigits, 269, 0, w2.bManualDepthRange, TRUE);
      if (w0.u32UpperDigits != w2.u32UpperDigits || w0.u32LowerDigits != w2.u32LowerDigits) {
        vDrawDepthScale(pBitmap, 585, w0.u32UpperDigits, w0.u32LowerDigits, 269, 0, w0.bManualDepthRange, TRUE);
        vDrawDepthScale(pBitmap, 372, w1.u32UpperDigits, w1.u32LowerDigits, 269, 0, w1.bManualDepthRange, TRUE);
      }
      break;
    }
    case QUAD_LAYOUT_3_PANE_FLAT:
    default: {
      vRepaint(c, 1, w1.u32HistoryHeight, 211);
      vRepaint(c, 0, w0.u32HistoryHeight, 372);
      vRepaint(c, 2, w2.u32HistoryHeight, 211);
      const bool bShared = w2.u32UpperDigits == w0.u32UpperDigits && w2.u32LowerDigits == w0.u32LowerDigits;
      const U32 n = bShared ? 0 : c.u32DepthLines;
      vDrawSonarWindow(pBitmap, &w1, 160, 370, FULL_HIGH, c.unitsDepth, n, c.bFishID, !bShared);
      vDrawSonarWindow(pBitmap, &w0, 374, 745, FULL_HIGH, c.unitsDepth, n, c.bFishID, !bShared);
      vDrawSonarWindow(pBitmap, &w2, 749, RIGHT, FULL_HIGH, c.unitsDepth, n, c.bFishID, TRUE);
      if (bShared) {
        vDivider(pBitmap, 373, 0, 479);
        vDivider(pBitmap, 748, 0, 479);
        vDrawDepthLines(pBitmap, c.u32DepthLines, 160, RIGHT, FULL_HIGH, 0, w0.u32UpperDigits, w0.u32LowerDigits);
      }
      break;
    }
  }
  vFillReadoutColumn(pBitmap);
}

void T_N_HISTORY_vDrawVerticalScrollView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (psWindowSpec == nullptr) return;
  const LAYER_ID eView = psWindowSpec->currentLayer;
  RENDER_COPY c{};
  vCopy(eView, psWindowSpec, 0, &c);
  BOOLEAN bReadouts = FALSE;
  (void)H_DATABASE_bFetchBoolean(KEY_FKRO, &bReadouts);
  BOOLEAN bRangeLines = FALSE;
  (void)H_DATABASE_bFetchBoolean(KEY_SSVL, &bRangeLines);
  const bool bOwnPane = eView == SONAR_SIDEVIEW && !bReadouts;
  const WINDOW_LOCATION& pane = psWindowSpec->drawWindow;
  const S32 right = std::min(pane.s32ClipRight, RIGHT);
  const S32 left = bOwnPane ? 0 : std::max(pane.s32ClipLeft, 160);
  if (right <= left) return;
  const S32 centre = bOwnPane ? right / 2 : (left + right) / 2;
  const bool bLeft = c.u32SideBeamView != SIDE_BEAM_RIGHT, bRight = c.u32SideBeamView != SIDE_BEAM_LEFT;
  // Take the marks of the windows shown only.
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    for (U32 i : {1u, 2u}) {
      if ((i == 1 && !bLeft) || (i == 2 && !bRight) || psWindowSpec->bExpedited) continue;
      c.abRepaint[i] = SonarViewInfo.Window[i].bTriggerTotalScreenUpdate;
      SonarViewInfo.Window[i].bTriggerTotalScreenUpdate = FALSE;
    }
  }
  if (bLeft) vRepaint(c, 1, c.aWindow[1].u32HistoryHeight, 480);
  if (bRight) vRepaint(c, 2, c.aWindow[2].u32HistoryHeight, 480);
  const ICON* pIcon = &boat_icon_0_small;
  const S32 ih = pIcon->nHeight, iw = pIcon->nWidth;
  const S32 yStrip = bRangeLines ? 460 - ih : 477 - ih;
  vFill(pBitmap, BackGroundColor, left, yStrip, right - left + 1, bRangeLines ? ih + 20 : ih + 3);
  vLine(pBitmap, OVERLAY_TEXT, left, yStrip - 1, right, yStrip - 1);
  const S32 xBoat = bLeft && bRight ? centre - iw / 2 : (bLeft ? right - iw / 2 - 1 : left - iw / 2 + 2);
  const POINT ptBoat{xBoat, bRangeLines ? 462 - ih : 479 - ih};
  G_ICON_vPut(pBitmap, pIcon, &ptBoat);
  WINDOW_LOCATION sCursorPane = pane;
  sCursorPane.s32ClipTop = yStrip;
  T_N_HISTORY_vSetCursorWindow(sCursorPane);
  const S32 yTop = bRangeLines ? 459 - ih : 476 - ih;
  const bool bTerrain = g_sHistory.s_bTerrainMode.load() != FALSE;
  if (bLeft) {
    const POINT deep{left, 0};
    const POINT shallow{bRight ? centre - 3 - (bTerrain ? 3 : 0) : right, yTop};
    vCopyHistoryToBitmapGeneric(pBitmap, &c.aWindow[1], &deep, &shallow);
    if (c.bFishID) {
      S_FISHID_vDrawVerticalFishHistory(&s_sBeamInfo[BEAM_IMAGING_LEFT].FishHistory, pBitmap, &deep, &shallow,
                                        c.aWindow[1].u32LowerSample, c.unitsDepth, FALSE);
    }
  }
  if (bRight) {
    const POINT deep{right, 0};
    const POINT shallow{bLeft ? centre + 2 - (bTerrain ? 2 : 0) : left, yTop};
    vCopyHistoryToBitmapGeneric(pBitmap, &c.aWindow[2], &deep, &shallow);
    if (c.bFishID) {
      S_FISHID_vDrawVerticalFishHistory(&s_sBeamInfo[BEAM_IMAGING_RIGHT].FishHistory, pBitmap, &deep, &shallow,
                                        c.aWindow[2].u32LowerSample, c.unitsDepth, FALSE);
    }
  }
  if (bLeft && bRight && !bTerrain) {
    vFill(pBitmap, BackGroundColor, centre - 2, 0, 1, yTop + 1);
    vFill(pBitmap, BackGroundColor, centre + 1, 0, 1, yTop + 1);
    vLine(pBitmap, OVERLAY_TEXT, centre - 1, 0, centre - 1, yTop);
    vLine(pBitmap, OVERLAY_TEXT, centre, 0, centre, yTop);
  }
  const FONT_DEF* pSmall = std_11x14_font_def_ptr.load();
  const COLOR colText = colEntry(OVERLAY_TEXT);
  auto vCentred = [&](S32 x, S32 y, S32 s32Value) {
    char ac[16];
    (void)snprintf(ac, sizeof(ac), "%d", static_cast<int>(s32Value));
    POINT pt{x - s32TextWidth(pSmall, ac) / 2, y};
    G_STRING_vPut(pBitmap, colText, &pt, pSmall, ac);
  };
  if (bRangeLines) {
    // Eighths of the pane: ranges outwards from the boat.
    const S32 s32Width = right - left;
    const S32 L1 = static_cast<S32>(c.aWindow[1].u32LowerDigits), L2 = static_cast<S32>(c.aWindow[2].u32LowerDigits);
    for (S32 k = 1; k <= 7; ++k) {
      if (bLeft && bRight && k == 4) continue;
      const S32 x = left + s32Width * k / 8;
      vLine(pBitmap, 35, x, 0, x, yTop);
      if (bTerrain) continue;
      S32 s32Value = 0;
      if (bLeft && bRight) {
        s32Value = k < 4 ? L1 * (4 - k) / 4 : L2 * (k - 4) / 4;
      } else {
        s32Value = (bLeft ? L1 : L2) * (bLeft ? 8 - k : k) / 8;
      }
      vCentred(x, yTop - 16, s32Value);
    }
    if (bLeft) vCentred(left + 8, yTop - 16, L1);
    if (bRight) vCentred(right - 8, yTop - 16, L2);
  }
  // Side names, with the range when the range lines are off.
  const S32 yName = 482 - static_cast<S32>(G_FONTS_u32GetHeight(pSmall) - G_FONTS_u32GetAscenderHeight(pSmall)) -
                    (g_sHistory.s_bCursorActive.load() ? 49 : 0);
  char ac[32];
  if (bLeft) {
    if (bRangeLines) {
      (void)snprintf(ac, sizeof(ac), "Left");
    } else {
      (void)snprintf(ac, sizeof(ac), "%u Left", c.aWindow[1].u32LowerDigits);
    }
    POINT pt{left + 1, yName};
    G_STRING_vPut(pBitmap, colText, &pt, pSmall, ac);
  }
  if (bRight) {
    if (bRangeLines) {
      (void)snprintf(ac, sizeof(ac), "Right");
    } else {
      (void)snprintf(ac, sizeof(ac), "Right %u", c.aWindow[2].u32LowerDigits);
    }
    POINT pt{right - s32TextWidth(pSmall, ac), yName};
    G_STRING_vPut(pBitmap, colText, &pt, pSmall, ac);
  }
  if (bOwnPane) vSideViewReadouts(pBitmap);
  if (pane.s32ClipLeft < 160 && !bOwnPane) vFillReadoutColumn(pBitmap);
}

namespace {

// The sonar pane of a chart combination: its width and height from CSCW and
// CSCH, held to the screen.
void vComboPane(U32* pu32Width, U32* pu32Height) {
  U32 w = 400, h = FULL_HIGH;
  (void)H_DATABASE_bFetchU32(KEY_CSCW, &w);
  (void)H_DATABASE_bFetchU32(KEY_CSCH, &h);
  *pu32Width = std::clamp<U32>(w, 1, 800);
  *pu32Height = std::clamp<U32>(h, 1, FULL_HIGH);
}

// The narrowest pane with a narrow strip: the pane's own scale replaces the
// window's.
constexpr U32 NARROW_PANE = 133, NARROW_STRIP = 66;

}  // namespace

void T_N_HISTORY_vDrawComboViewSonarOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(CHART_PLUS_2D_VIEW_PRIORITY, psWindowSpec, 1, &c);
  U32 W = 0, H = 0;
  vComboPane(&W, &H);
  const SONAR_WINDOW& w0 = c.aWindow[0];
  const U32 sw = c.NowscanBeam <= BEAM_IMAGING_RIGHT ? c.u32NowscanWidth : 0;
  const S32 left = 800 - static_cast<S32>(W), bottom = static_cast<S32>(FULL_HIGH - H);
  const bool bNarrow = W == NARROW_PANE && sw == NARROW_STRIP;
  const S32 right = 796 - static_cast<S32>(sw);
  if (sw < W && right >= left) {
    T_N_HISTORY_vSetCursorWindow(WINDOW_LOCATION{left, RIGHT_TOP, right, bottom});
    vRepaint(c, 0, H, sw == 0 ? W : static_cast<U32>(right - left + 1));
    T_N_HISTORY_vSuppressSonarScale(bNarrow ? TRUE : FALSE);
    vDrawSonarWindow(pBitmap, &w0, static_cast<U32>(left), static_cast<U32>(right), H, c.unitsDepth,
                     c.u32DepthLines, c.bFishID, TRUE);
    T_N_HISTORY_vSuppressSonarScale(FALSE);
  }
  if (sw != 0) vNowscanStrip(pBitmap, c, w0, 800, H);
  if (sw == W || bNarrow) {
    vDrawDepthLines(pBitmap, c.u32DepthLines, static_cast<U32>(left), RIGHT, H, 0, w0.u32UpperDigits,
                    w0.u32LowerDigits);
    vDrawDepthScale(pBitmap, RIGHT, w0.u32UpperDigits, w0.u32LowerDigits, H, 0, w0.bManualDepthRange, FALSE);
    if (bNarrow) {
      const S32 x = 798 - static_cast<S32>(sw);
      vLine(pBitmap, OVERLAY_TEXT, x, bottom, x, RIGHT_TOP);
    }
  }
}

void T_N_HISTORY_vDrawComboViewPKOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  RENDER_COPY c{};
  vCopy(CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, psWindowSpec, 1, &c);
  U32 W = 0, H = 0;
  vComboPane(&W, &H);
  const S32 left = 800 - static_cast<S32>(W);
  T_N_HISTORY_vSetCursorWindow(WINDOW_LOCATION{left, RIGHT_TOP, RIGHT, static_cast<S32>(FULL_HIGH - H)});
  vRepaint(c, 0, H, W);
  const BOOLEAN bFish = c.bFishID && !S_TRANSDUCER_bIsDownLooking(S_TRANSDUCER_u8CurrentTransducer(1));
  vDrawSonarWindow(pBitmap, &c.aWindow[0], static_cast<U32>(left), RIGHT, H, c.unitsDepth, c.u32DepthLines, bFish,
                   TRUE);
}

void T_N_HISTORY_vDrawSonarOverlay(BITMAP* pBitmap, U32 u32Width, U32* lowerDepth, U32* upperDepth,
                                   BOOLEAN bExpedite, U32 u32YOffset) {
  if (u32Width == 0 || u32Width > 800 || u32YOffset >= FULL_HIGH) return;
  RENDER_COPY c{};
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(DOWNRIGGER_VIEW_PRIORITY);
  }
  const WINDOW_SPECIFICATION spec{DOWNRIGGER_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0},
                                  bExpedite, 0};
  vCopy(DOWNRIGGER_VIEW_PRIORITY, &spec, 0, &c);
  // The downrigger view leaves the mark set: every full draw repaints while it is.
  c.abRepaint[0] = !bExpedite && c.aWindow[0].bTriggerTotalScreenUpdate;
  const U32 h = FULL_HIGH - u32YOffset;
  if (c.abRepaint[0]) (void)vTotalScreenUpdate(&c.aWindow[0], h, u32Width, c.BottomView, FALSE);
  vDrawSonarWindow(pBitmap, &c.aWindow[0], 0, u32Width - 1, h, c.unitsDepth, c.u32DepthLines, c.bFishID, TRUE);
  auto u32Feet = [](float fMetres) {
    const double d = dConvertFromInternal(fMetres, D_DEPTH, U_FEET) + 0.5;
    return d > 0.0 && d < 1e6 ? static_cast<U32>(d) : 0u;
  };
  if (lowerDepth != nullptr) *lowerDepth = u32Feet(c.aWindow[0].fLowerDisplayedMetres);
  if (upperDepth != nullptr) *upperDepth = u32Feet(c.aWindow[0].fUpperDisplayedMetres);
}
