// Chart layers and layer settings: which presentation groups and chart layer
// codes a detailed rendering switches on. Five fixed selections (weather,
// Underwater, Navigation, Basic, declutter) and a Custom one built from the
// 28 rows of the layer mask SLAY, whose bits the keys JL00 to JL27 mirror for
// the menu. The lists are built into two shared buffers that the chart
// library reads as lists of lists; they are built and read in the chart task.
// The "Custom Chart Layers" submenu of the Chart tab edits the rows.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "ui/u_menu.h"

// The default layer mask: every row on but "Nature Of Seabed" (bit 17).
constexpr U32 T_CHART_LAYER_DEFAULT_MASK = 0xFFFDFFFFu;
constexpr U32 T_CHART_LAYER_ROWS = 28;
constexpr U32 T_CHART_LAYER_GROUP_BYTES = 32;
constexpr U32 T_CHART_LAYER_CODE_BYTES = 200;
// Rows 0 to 26 have a menu item; the last row (the seabed group) has none.
constexpr U32 T_CHART_LAYER_MENU_ROWS = 27;
// The submenu's place in the Chart tab, right after "Chart Detail Level";
// row n's item sits at 5 + n inside the submenu.
constexpr MENU_PRIORITY MENU_CUSTOM_DETAIL_SETUP = static_cast<MENU_PRIORITY>(234);
constexpr S32 T_CHART_LAYER_FIRST_ITEM_PRIORITY = 5;

enum LAYER_TOKENS : U32 {
  GRP_NOT_INITIALIZED = 1,
  GRP_WEATHER = 2,
  GRP_UNDERWATER = 3,
  GRP_NAVIGATION = 4,
  GRP_BASIC = 5,
  GRP_CUSTOM = 6,
};

// Builds the buffers for a selection; the same token again with nothing
// changed in between leaves them as they are.
void T_CHART_LAYERS_vSetupLayers(LAYER_TOKENS eLayerToken);
// Builds the buffers from the declutter list (the coastline group alone).
void T_CHART_LAYERS_vSetupChartDeclutterLayer();
// {group buffer, null} and {layer buffer, null}: group numbers up to the
// first 0xFF, layer codes up to the first 0.
[[nodiscard]] const U8** T_CHART_LAYERS_pu8GetGroupListPointer();
[[nodiscard]] const U8** T_CHART_LAYERS_pu8GetLayerListPointer();

// How a detailed rendering switches the library's layers: the library's
// layer mode, 2 (every layer on, no lists) or 3 (the two lists built here).
// A render for another view than the chart view takes the weather list; the
// declutter period its own; otherwise the detail level SCDL decides (3 or
// missing: every layer; 4: Custom where custom layers apply, else Basic).
[[nodiscard]] U32 T_CHART_LAYERS_u32SetupForRender(BOOLEAN bChartView, BOOLEAN bDeclutter);

// Applies one row's new state (key JL00..JL27) to SLAY; another key changes
// nothing.
void T_CHART_LAYER_vProcessLayerChange(FOURCHARID fcid, BOOLEAN bNewState);
// Gives SLAY its default when missing, invalid or forced, and mirrors its
// bits into JL00 to JL27 and the library's creek-bed and seabed switches.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);
// Subscribes the mailbox to changes of JL00 to JL27.
void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX mailBox);

// TRUE when the chart selection SCSL shows vendor charts, so that the Custom
// detail level and its submenu apply: a card in the selected slot (for the
// automatic choice, the first card the lake-chart source does not take) is a
// chart card that the lake-chart source rejects, or no card is there at all.
[[nodiscard]] BOOLEAN T_CHART_LAYER_bIsCustomNeeded();
// Adds (TRUE) or removes (FALSE) the "Custom Chart Layers" submenu with one
// Off/On item per row; a second add or remove changes nothing. The chart and
// navigation tasks both call it: calls are serialised, so the submenu is
// never registered twice nor half removed.
void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN bAddMenu);
