// Chart card set-up: after a card goes in or out, the chart selection
// changes or the unit starts, the chart task chooses the chart engine (the
// lake-chart engine on one card, or the vendor's charts), scans both card
// slots and internal storage for vendor chart files, links them, and sets up
// each chart's texts in the best language, its port-services tables and the
// best scale of each of its maps, then signals SEMA_CHART3D_SETUP. All of it
// runs in the chart task while charts are marked unavailable; its memory is
// the chart-task memory, reset before each set-up.
#pragma once

#include "chart/t_chart_readb.h"
#include "chart/u_chart_generic.h"
#include "chartinfo/bp_table_standin.h"
#include "ui/u_view.h"

// The chart task's per-chart tables, indexed by the entry index k of the
// scan; the removable and select-type tables by file slot.
struct T_CHART_SETUP_TABLES {
  S32 nNumCharts;
  CHARTCONFIG2 aChartList[T_CHART_READB_LIST_SIZE];
  MAPDIRECTORY2* apMapDirectory[T_CHART_READB_LIST_SIZE];
  RESOURCECONTEXT2* apResourceContext[T_CHART_READB_LIST_SIZE];
  S32* apnBestChartScale[T_CHART_READB_LIST_SIZE];  // one per map
  BPTABLE* apBluePagesTable[T_CHART_READB_LIST_SIZE];   // the chart's own port services
  BPTABLE* apBluePagesTable2[T_CHART_READB_LIST_SIZE];  // a linked port-services file's
  BOOLEAN abChartDeviceIsRemovable[T_CHART_READB_LIST_SIZE];
  U8 aeChartSelectFileType[T_CHART_READB_LIST_SIZE];
  // The entry of each file slot, -1 for none: the way from a file slot to the
  // per-chart tables whether or not the two numbers coincide.
  S16 anEntryOfSlot[T_CHART_READB_LIST_SIZE];
};

// The tables of the last set-up (read while charts are available).
[[nodiscard]] const T_CHART_SETUP_TABLES& T_CHART_SETUP_sTables();
[[nodiscard]] BOOLEAN T_CHART_bChartsAvailable();

// The full reload: IPEN FALSE, charts unavailable, every chart file closed,
// tables cleared, the autopilot link told, the lake-chart instance closed,
// the chart-task memory reset, the set-up, charts available.
void T_CHART_vReloadCharts(U32 nLanguage, BOOLEAN bExpress);
// Engine choice, vendor scan and per-chart set-up. bExpress: only the right
// pane's card of the chart+chart view changed.
void T_CHART_vSetupCharts(U32 nLanguage, BOOLEAN bExpress);
// Opens the lake-chart instance on the slot's base folder, else on the folder
// kind, and makes the slot the base card.
void T_CHART_vLoadLeftOrRightCard(U32 nDevice, U32 PlotsmithIndex, BOOLEAN bExpress);
// Makes a slot the custom-map base card (of the right pane with bExpress).
void T_CHART_vResetPlotsmithDB(U32 nDevice, BOOLEAN bExpress);
// Repoints the lake-chart instance when the active pane of the chart+chart
// view changes.
void T_CHART_vSwitchDualMMC(SPLIT_WINDOW_TYPE CurrentSide);

// Chart task state the set-up reads and writes.
[[nodiscard]] S32 T_CHART_nActiveFenwaterDevice();  // -1 none
[[nodiscard]] const char* T_CHART_pcBasePlotsmithPath(BOOLEAN bRight);
// The chart text code ("EN" ...) and the port-services language of an
// interface language.
[[nodiscard]] const char* T_CHART_pcChartTextCode(U32 nLanguage);
[[nodiscard]] U32 T_CHART_u32PortLanguage(U32 nLanguage);
// The best scale of a map from its ground field at exponent 0 and its
// overzoom limit.
[[nodiscard]] S32 T_CHART_nBestChartScale(double dMinField, S32 s32MaxOvz);

// A read error that repeats on every pass of the per-chart set-up leaves out
// one more chart a pass, at most this many passes.
constexpr U32 T_CHART_SETUP_MAX_PASSES = 4;
// Test hook: called before the set-up starts over after a read error.
void T_CHART_SETUP_vSetRestartHook(void (*pfHook)());
