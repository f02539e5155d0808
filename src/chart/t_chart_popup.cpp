// The weather pane and the pop-up chart: the chart view's steps with the
// differences of each pane (t_chart_pane.h holds what they share). Each
// keeps its own statics; the pop-up shares the main pane's image state and
// the saved frame with the chart view, which shows only its background while
// the pop-up chart is on.
#include "chart/t_chart_popup.h"

#include "chart/t_chart_image.h"
#include "chart/t_chart_pane.h"
#include "chart/t_chart_popup_standin.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_generic.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_view.h"
#include "runtime/h_key.h"
#include "runtime/l_testreset.h"
#include "weather/t_nav_weather_standin.h"

namespace {

constexpr S32 READOUT_COLUMN = 160;
constexpr U32 CURSOR_PRIORITY = 2;

CHART_PANE_STATICS s_Weather;
CHART_PANE_STATICS s_Popup;

void vResetAll() {
  T_CHART_PANE_vReset(&s_Weather);
  T_CHART_PANE_vReset(&s_Popup);
}
TEST_RESET(TEST_RESET_UI, vResetAll);

bool bWeatherCursor(const WINDOW_SPECIFICATION* ps, POINT* pptCursor, float* pfHeading) {
  if (!T_NAV_WEATHER_bIsMyWeatherCursorView()) return false;
  if (ps->currentLayer == CHART_PLUS_XMWEATHER_VIEW_PRIORITY && ps->drawWindowType != ps->activeWindow) return false;
  BOOLEAN bActive = FALSE;
  return H_KEY_bFetch(KEY_ICAC, &bActive) && bActive && H_KEY_bFetch(KEY_ICLT, &pptCursor->y) &&
         H_KEY_bFetch(KEY_ICLN, &pptCursor->x) && H_KEY_bFetch(KEY_ICHD, pfHeading);
}

// A new view rebuilds the pane from images.
void vViewChange(CHART_PANE_FRAME& f) {
  const LAYER_ID eLayer = f.ps->currentLayer;
  if (eLayer == f.pS->eView) return;
  f.pS->eView = eLayer;
  f.pState->eSavedBitmapState = SBS_NONE;
  f.pState->bInvalidateSavedBitmap = FALSE;
}

}  // namespace

void T_CHART_vResetPopupViews() { vResetAll(); }
CHART_VIEW_COUNTERS T_CHART_sWeatherViewCounters() { return T_CHART_PANE_sCounters(&s_Weather); }
CHART_VIEW_COUNTERS T_CHART_sPopupViewCounters() { return T_CHART_PANE_sCounters(&s_Popup); }
NAV_VIEW_INFO T_CHART_sWeatherSavedViewInfo() { return s_Weather.NVI; }
NAV_VIEW_INFO T_CHART_sPopupSavedViewInfo() { return s_Popup.NVI; }

void T_CHART_vDrawWeatherView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (pBitmap == nullptr || psWindowSpec == nullptr) return;
  CHART_PANE_FRAME f{};
  f.eKind = CHART_PANE_WEATHER;
  f.pS = &s_Weather;
  f.pState = &s_stateXMWeather;
  T_CHART_PANE_vSurface(&f, pBitmap, psWindowSpec);
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;

  S32 nScale = 0, nBoatLat = 0, nBoatLon = 0;
  float fBoatHeading = 0.0f;
  if (T_CHART_bHasChartInPopupWindow() || !H_KEY_bFetch(KEY_SNCW, &nScale) ||
      !T_CHART_bCheckErrorConditions(&nBoatLat, &nBoatLon, &fBoatHeading)) {
    T_CHART_PANE_vBackground(&f.bm);
    return;
  }
  NAV_VIEW_INFO& nvi = f.nvi;
  POINT ptCursor{};
  float fCursorHeading = 0.0f;
  const bool bCursor = bWeatherCursor(psWindowSpec, &ptCursor, &fCursorHeading);
  T_CHART_PANE_vCentre(&f, POINT{nBoatLon, nBoatLat}, fBoatHeading, nScale, bCursor, ptCursor, fCursorHeading);

  // The weather chart never turns.
  (void)gr_ResetRotationContext(&nvi.RotContext);
  nvi.nChartRotation = 0;

  T_NAV_vInitNavViewGraphics(&nvi, &f.bm);
  (void)gr_SetTranspAttr(&nvi.GrContext, 0, 15);
  nvi.nWindowWidth = w.s32ClipRight + 1 - w.s32ClipLeft;
  nvi.nWindowHeight = f.bm.pixels_high;
  nvi.CenterOffset.x = w.s32ClipLeft < READOUT_COLUMN ? READOUT_COLUMN + (nvi.nWindowWidth - READOUT_COLUMN) / 2
                                                      : w.s32ClipLeft + nvi.nWindowWidth / 2;
  nvi.CenterOffset.y = w.s32ClipBottom + nvi.nWindowHeight / 2;
  if (f.bCursor) {
    (void)H_DATABASE_bUpdateValueS32(KEY_ICPX.id, nvi.CenterOffset.x, CURSOR_PRIORITY);
    (void)H_DATABASE_bUpdateValueS32(KEY_ICPY.id, nvi.CenterOffset.y, CURSOR_PRIORITY);
  }
  T_CHART_vSetBorderPixels(nvi.CenterOffset.x - w.s32ClipLeft, w.s32ClipRight + 1 - nvi.CenterOffset.x,
                           nvi.CenterOffset.y, nvi.nWindowHeight - nvi.CenterOffset.y);

  vViewChange(f);
  T_CHART_PANE_vCheckSavedFrame(&f);
  if (T_CHART_PANE_bBuildChart(&f)) {
    T_CHART_PANE_vPublishScale(KEY_IWPM, nvi.nPixelsPerMMM);
    T_CHART_PANE_vSaveFrame(&f);
  }
  if (f.bStop) return;
  T_CHART_PANE_vTexts(&f, s_Weather.bOverzoom && !U_CHART_GENERIC_bIsChartCardOpen() && !U_CHART_GENERIC_bIsPOSMode());
  T_NAV_WEATHER_vRenderWeatherNavOverlay(&nvi);
}

void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec,
                                     const POINT* pChartCenterPosition, const U16* pTwrItemsToShow) {
  T_CHART_vPopupStandInNote(pChartCenterPosition, pTwrItemsToShow);
  if (!T_CHART_bHasChartInPopupWindow() || pBitmap == nullptr || psWindowSpec == nullptr ||
      pChartCenterPosition == nullptr) {
    return;
  }
  s_ChartInPopupWindowCenterMM = *pChartCenterPosition;
  CHART_PANE_FRAME f{};
  f.eKind = CHART_PANE_POPUP;
  f.pS = &s_Popup;
  f.pState = &s_stateMain;
  T_CHART_PANE_vSurface(&f, pBitmap, psWindowSpec);
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;

  S32 nScale = 0, nBoatLat = 0, nBoatLon = 0;
  float fBoatHeading = 0.0f;
  if (!H_KEY_bFetch(KEY_INCN, &nScale) || !T_CHART_bCheckErrorConditions(&nBoatLat, &nBoatLon, &fBoatHeading)) {
    T_CHART_PANE_vBackground(&f.bm);
    return;
  }
  NAV_VIEW_INFO& nvi = f.nvi;
  nvi.ptBoatMM = POINT{nBoatLon, nBoatLat};
  nvi.fBoatHeading = fBoatHeading;
  nvi.nChartScale = nScale;
  nvi.ptCenterMM = *pChartCenterPosition;
  nvi.fHeading = fBoatHeading;
  f.bMapOffset = T_CHART_PANE_bApplyMapOffset(&nvi);

  (void)gr_ResetRotationContext(&nvi.RotContext);
  S32 nRotation = T_CHART_s32GetChartOrientationAngle(FALSE) % 360;
  if (nRotation < 0) nRotation += 360;
  nvi.nChartRotation = nRotation;
  if (nRotation != 0) (void)gr_SetRotationAngle(&nvi.RotContext, nRotation);

  T_NAV_vInitNavViewGraphics(&nvi, &f.bm);
  (void)gr_SetTranspAttr(&nvi.GrContext, 0, 15);
  nvi.nWindowWidth = w.s32ClipRight + 1 - w.s32ClipLeft;
  nvi.nWindowHeight = w.s32ClipTop + 1 - w.s32ClipBottom;
  nvi.CenterOffset = POINT{w.s32ClipLeft + nvi.nWindowWidth / 2, w.s32ClipBottom + nvi.nWindowHeight / 2};
  T_CHART_vSetBorderPixels(nvi.CenterOffset.x, w.s32ClipLeft + nvi.nWindowWidth - nvi.CenterOffset.x,
                           nvi.CenterOffset.y, f.bm.pixels_high - nvi.CenterOffset.y);

  vViewChange(f);
  T_CHART_PANE_vCheckSavedFrame(&f);
  if (T_CHART_PANE_bBuildChart(&f)) {
    T_CHART_PANE_vPublishScale(KEY_ICPM, nvi.nPixelsPerMMM);
    T_CHART_PANE_vSaveFrame(&f);
  }
  T_CHART_PANE_vTexts(&f, s_Popup.bOverzoom);
  T_NAV_vDrawChartTwrSelected(&nvi, pTwrItemsToShow);
}
