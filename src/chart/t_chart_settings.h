// Chart settings: their defaults, the Chart tab's chart-select item, the
// switching of custom-map base and overlay layers, the automatic zoom by
// speed and the temporary declutter. The chart task owns the settings and
// reacts to their changes; the declutter action and its zoom handler run in
// the navigation core's menu and key handling, and the view task takes the
// auto-zoom request, so the flags they share are atomics.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

constexpr U32 T_CHART_PATH_SIZE = 8;
// The temporary declutter's length.
constexpr U64 T_CHART_DECLUTTER_MS = 10000;
// Auto-zoom checks (one a second) after a manual zoom before auto zoom
// resumes.
constexpr S32 T_CHART_AUTOZOOM_PAUSE_TICKS = 20;

// The custom-map state of the main and left panes, or of the right pane of
// the chart+chart view.
struct T_CHART_CUSTOM_MAP {
  U32 u32BaseLayer;        // as CCAB: 0, a folder kind + 1, or 37/38
  U32 u32OverlayLayer;     // a folder kind, 0 none
  U8 u8Alpha;              // overlay alpha 0..255
  U32 u32SatelliteOption;  // 0 none, 1 satellite land, 2 satellite contour
  char acBase[T_CHART_PATH_SIZE];
  char acOverlay[T_CHART_PATH_SIZE];
};
[[nodiscard]] T_CHART_CUSTOM_MAP T_CHART_sCustomMap(BOOLEAN bRight);
// Back to the start state (both sets, folder counts, declutter, auto zoom).
void T_CHART_vResetSettingsState();

// Writes the chart defaults: priority 2 when forced, else 14 (stored wins).
void T_CHART_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);

// ---- chart select ----
// Whether internal storage holds the second lake-chart product (noted at
// the chart task's start).
void T_CHART_vSetInternalSecondProduct(BOOLEAN bSecond);
void T_CHART_vRegisterChartSelectMenuItem();
void T_CHART_vCallRegisterChartSelectMenuItem();

// ---- custom maps ----
// Custom-map folders found on card slot 0 or 1.
void T_CHART_vSetPlotsmithFolders(U32 nDevice, U32 u32Folders);
[[nodiscard]] U32 T_CHART_vGetPlotsmithMask(U32 nDevice);
void T_CHART_vBaseLayerSwitch(U32 BaseLayeridx, char* BaseChartPath, BOOLEAN bRight);
void T_CHART_vOverlaySwitch(U32 BaseLayeridx, U32 OverlayLayeridx, char* BaseChartPath, char* OverlayChartPath,
                            BOOLEAN bRight);
// A new value of CCAB, CCAO, CALT, CARB, CARO, CART or CACR; FALSE for
// another key.
BOOLEAN T_CHART_bHandleCustomMapKey(FOURCHARID fcid, U32 u32Value);
// The right pane's card and active side (CACR, CVAS).
void T_CHART_vSetActiveSide(U32 u32Side);
[[nodiscard]] U32 T_CHART_u32ActiveSide();

// ---- automatic zoom by speed ----
// The speed range of a speed in mph: 0 below 6, 1 to 20, 2 to 49, 3 above.
[[nodiscard]] S32 T_CHART_s32GetSpeedRange(float fMph);
// Takes a tick's range into the history; TRUE when it set the update flag
// (one step held for three ticks).
BOOLEAN T_CHART_bCrossSpeedRange(S32 s32Range);
// The scale auto zoom wants for the newest range: 13, 14, 15; 0 for none.
[[nodiscard]] S32 T_CHART_s32GetAutoZoomScale();
// SAZM turned on or off: the flag, the timer, the pause keys.
void T_CHART_vAutoZoomOnOff(BOOLEAN bOn);
// Allocates the auto-zoom timer and starts it when auto zoom is on.
void T_CHART_vInitAutoZoom();
// Every render tick while auto zoom is on: the range of ISOG.
void T_CHART_vTrackSpeedRange();
// Every auto-zoom check (semaphore 242): the pause after a manual zoom.
void T_CHART_vAutoZoomCheck();
// The view task takes the request to apply the auto-zoom scale.
[[nodiscard]] BOOLEAN T_CHART_bTakeUpdateAutoZoomScale();
[[nodiscard]] BOOLEAN T_CHART_bUpdateAutoZoomScalePending();

// ---- temporary declutter ----
void T_CHART_vChartDeclutter();
void T_CHART_vChartDeclutterHandleZoom();
// Semaphore 244: the declutter ends when its period has passed.
void T_CHART_vChartDeclutterTimeUp();
[[nodiscard]] BOOLEAN T_CHART_bChartDeclutterRunning();
// The clock the declutter period is measured by (milliseconds); null: the
// system clock. Tests step their own.
void T_CHART_vSetSettingsClock(U64 (*pfMillis)());
