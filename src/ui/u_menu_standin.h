// STAND-IN for the menu client requests that the view task makes; the menu
// registration module is being built elsewhere. Each request only counts
// itself (tests read the counts) and returns TRUE. Replaced, with the types
// below, by the menu module's u_menu.h when it lands.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

typedef S32 MENU_PRIORITY;
typedef S32 MENU_USER_LEVEL;
constexpr MENU_USER_LEVEL M_BASIC = 1;
constexpr MENU_PRIORITY MENU_SELECT_ACTIVE_SIDE = 19;
constexpr MENU_PRIORITY MENU_SET_SPLIT_LOCATION = 20;

typedef struct tag_MENU_LIMITS {
  S32 Units;  // UNIT_TYPE; 0 none
  float fMinimum;
  float fMaximum;
  float fIncrement;
} MENU_LIMITS;

typedef const char* const* MENU_PHRASE;

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_PHRASE pTabName, MENU_PHRASE pMenuName, MENU_PRIORITY menuPriority,
                                         MENU_USER_LEVEL userLevel, const ICON* pMenuIcon, FOURCHARID FourCharId,
                                         U32 numSelctions, const MENU_PHRASE* pSelectionList,
                                         const U32* pSelectionValues);
BOOLEAN U_MENU_bRegisterExpressMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_PHRASE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                                        const ICON* pMenuIcon, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                        FOURCHARID FourCharId, U32 numSelctions, const MENU_PHRASE* pSelectionList,
                                        const U32* pSelectionValues);
BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_PHRASE pMenuName, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel,
                                      const ICON* pMenuIcon, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      MENU_PHRASE pControlTextLeft, MENU_PHRASE pControlTextRight,
                                      MENU_PHRASE pValueSuffix);
BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_PHRASE pMenuName, MENU_PHRASE pTabName);
BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_PHRASE pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);

// Test hooks: how often each request was made since the process began.
struct U_MENU_STANDIN_COUNTS {
  U32 u32MainSelector;
  U32 u32Express;
  U32 u32HotSelector;
  U32 u32HotSlider;
  U32 u32UnregisterMain;
  U32 u32UnregisterHot;
  MENU_PHRASE pLastMainName;  // title of the last main-menu item registered
};
[[nodiscard]] U_MENU_STANDIN_COUNTS U_MENU_STANDIN_sCounts();
