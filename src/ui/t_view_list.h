// The view task's layer list: one LAYER_ITEM per registration, linked in
// ascending layer id, further panes of an id hanging off its head. Changed
// only in the view task under RES_VIEW_LIST (16); the view task walks it for
// drawing without the lock. Internal to the view task's modules.
#pragma once

#include "generated/g_language.h"
#include "runtime/h_database.h"
#include "ui/u_view.h"

typedef struct tag_LAYER_ITEM {
  LAYER_ID layer;
  LAYER_ID where_used;
  DRAW_FUNCTION* pDrawFunction;
  FOURCHARID fcidDisplay;
  BOOLEAN bDefault;
  BOOLEAN bCurrentDisplayMode;  // shown
  VIEW_PHRASE pString;          // the view's name (the display key's text)
  VIEW_PHRASE pPlaybackString;
  VIEW_PHRASE pSimString;
  VIEW_PHRASE pPOSString;
  U32 user;
  struct tag_LAYER_ITEM* next;    // next id
  struct tag_LAYER_ITEM* pSplit;  // next pane of this id
  FOURCHARID fcidSplitControl;
  S32 s32SplitPercentage;
  SPLIT_WINDOW_TYPE eSplit;
} LAYER_ITEM;

// Head of the list (null when empty).
[[nodiscard]] LAYER_ITEM* T_VIEW_pLayerHead();
// The list member with the id (its head pane), or null.
[[nodiscard]] LAYER_ITEM* T_VIEW_pFindLayer(LAYER_ID layer);

// Files a registration; TRUE when added (the message's flag is set too).
BOOLEAN T_VIEW_bAddLayer(MSG_REGISTER_LAYER* pMsg);
// Removes a registration; TRUE when something was removed (the message's flag
// is set too). A removal naming the current view chooses another.
BOOLEAN T_VIEW_bRemoveLayer(MSG_UNREGISTER_LAYER* pMsg, LAYER_ID currentLayer);
// Chooses a view after currentLayer (or the first), writes it to CVEW at
// priority 2 and returns it; NO_VIEW_PRIORITY when there is none.
LAYER_ID T_VIEW_eChooseView(LAYER_ID currentLayer);
// A display or split key changed: updates the first item that names it and
// its panes. FALSE when no item names the key.
BOOLEAN T_VIEW_bKeyChanged(FOURCHARID fcid, DB_DATA_TYPE dbValue);
// Writes every selectable view's display key back to its default.
void T_VIEW_vRestoreDisplayDefaults();
// Frees every item (tests start from an empty list).
void T_VIEW_vClearLayers();

// Menu items of a registration (t_view_menus.cpp).
void T_VIEW_vRegisterViewsMenuItem(const LAYER_ITEM* pItem);
void T_VIEW_vUnregisterViewsMenuItem(const LAYER_ITEM* pItem);
void T_VIEW_vRegisterSplitMenus(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitControl);
void T_VIEW_vUnregisterSplitMenus(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit);
// The "Views" tab's name, by whose address the menu task knows the tab.
[[nodiscard]] PHRASE* T_VIEW_pViewsTabName();

// Tests only: no layer registered (the layers' blocks go with the pools).
void T_VIEW_LIST_vTestReset();
