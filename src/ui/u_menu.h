// Menu registration interface: the types with which every subsystem describes
// its tabs, sub menus, express menus and items to the menu task, the messages
// that carry them, and the client functions that send them. The client side
// keeps no state and runs in the caller's thread; every pointer it passes
// (phrases, icons, value and function arrays, limit tables) is static data
// that the menu task keeps pointing to while the registration lasts.
#pragma once

#include "generated/g_language.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// A phrase: one text per interface language, English first. Menus and items
// are named by the address of their phrase, never by its content.
constexpr U32 MENU_NUM_LANGUAGES = NUMBER_OF_LANGUAGES;
typedef PHRASE* MENU_NAME;

typedef void (*MENU_FUNCTION)();
typedef BOOLEAN (*GET_CHECK_FUNC)(U32 u32Context);
typedef BOOLEAN (*SET_CHECK_FUNC)(U32 u32Context);

enum MENU_CONTROL : S32 {
  M_SLIDER = 0,
  M_PROGRESS_BAR = 1,
  M_SELECTION_BOX = 2,
  M_SELECTION_BUTTONS = 3,
  M_NUMERIC_ENTRY = 4,
  M_ALPHA_NUMERIC_ENTRY = 5,
  M_ACTION = 6,
  M_SUB_MENU = 7,
  M_ACTION_LIST = 8,
  M_ACTION_LIST_SHRUNKEN = 9,
  M_CHECK_LIST = 10,
  M_CHECK_BOX = 11,
  M_ACTION_HOT = 12,
  M_SUB_MENU_HOT = 13,
  M_SLIDER_VARIABLE_STEP = 14,
  M_SLIDER_IMMEDIATE = 15,
  M_ACTION_EXT = 16,
  M_ANGLE_ADJUST = 17
};

// An item or tab is shown while the current user level (CUSR) is at least its level.
enum MENU_USER_LEVEL : U32 { M_BASIC = 1, M_ADVANCED = 2, M_SUPER_USER = 3, M_DIAGNOSTIC = 4 };

// The main-menu tabs in display order; a tab's priority is its slot.
typedef enum tag_TAB_PRIORITY : S32 {
  ALARM_TAB_PRIORITY = 0,
  SONAR_TAB_PRIORITY = 1,
  SIDEVIEW_TAB_PRIORITY = 2,
  SONAR_3D_TAB_PRIORITY = 3,
  NAV_TAB_PRIORITY = 4,
  CHART_TAB_PRIORITY = 5,
  SETUP_TAB_PRIORITY = 6,
  SELECT_VIEWS_TAB_PRIORITY = 7,
  ACCESSORY_TAB_PRIORITY = 8,
  NETWORK_TAB_PRIORITY = 9,
  DATA_TAB_PRIORITY = 10,
  RODUVADE_TAB_PRIORITY = 11,
  NUM_TAB_PRIORITIES = 12
} TAB_PRIORITY;

// One global order of all menu items: a list is kept in ascending priority,
// NO_PRIORITY last. Subsystems name their own positions; the menu task names
// the ones it uses itself.
typedef enum tag_MENU_PRIORITY : S32 {
  NO_PRIORITY = -1,
  MENU_PRIORITY_0 = 5,  // every single-centred menu item
  MENU_CURRENT_ACTIVE_ROUTE = 104,
  MENU_USER_MODE = 133,
  NUM_MENU_PRIORITIES = 685
} MENU_PRIORITY;

enum STEP_LEVEL : S32 { VAR_STEP_1 = 1, VAR_STEP_2 = 5, VAR_STEP_3 = 10 };

// One row of a limit table, in the unit Units; a table ends with a row whose
// Units is U_NONE (0), whose numbers serve when no row matches.
struct MENU_LIMITS {
  UNIT_TYPE Units;
  float fMinimum;
  float fMaximum;
  float fIncrement;
};
static_assert(sizeof(MENU_LIMITS) == 16);

// The two value thresholds of a variable-step slider, same row order as its limits.
struct MENU_STEP_LEVELS {
  UNIT_TYPE Units;
  float fStep1;
  float fStep2;
};
static_assert(sizeof(MENU_STEP_LEVELS) == 12);

// Parameter blocks, one per control kind. Fields marked "menu task" are worked
// out by the menu task in its own copy of the item; the caller leaves them zero.
struct M_SLIDER_PARAMETERS {
  FOURCHARID FourCharId;
  DB_DATA_TYPE minValue;    // menu task
  DB_DATA_TYPE maxValue;    // menu task
  DB_DATA_TYPE stepValue;   // menu task
  DB_DATA_TYPE accelStep1;  // menu task, variable-step sliders
  DB_DATA_TYPE accelStep2;  // menu task, variable-step sliders
  MENU_NAME valueStrSuffix;
  MENU_NAME pCtrlTextLeft;
  MENU_NAME pCtrlTextRight;
  char maxString[12];  // menu task
  char minString[12];  // menu task
  const MENU_LIMITS* pLimits;
  const MENU_STEP_LEVELS* pLevels;  // variable-step sliders only
  U8 u8precision;                   // menu task
};

struct M_PROGRESS_BAR_PARAMETERS {
  FOURCHARID FourCharId;
  DB_DATA_TYPE minValue;
  DB_DATA_TYPE maxValue;
  DB_DATA_TYPE stepValue;
  MENU_NAME valueStrSuffix;
  MENU_NAME pCtrlTextLeft;
  MENU_NAME pCtrlTextRight;
  char maxString[12];
  char minString[12];
  const MENU_LIMITS* pLimits;
  U8 u8precision;
};

// The numeric entry holds its maximum before its minimum.
struct M_NUMERIC_ENTRY_PARAMETERS {
  FOURCHARID FourCharId;
  DB_DATA_TYPE maxValue;
  DB_DATA_TYPE minValue;
  DB_DATA_TYPE stepValue;
  MENU_NAME valueStrSuffix;
  MENU_NAME pCtrlTextLeft;
  MENU_NAME pCtrlTextRight;
  char maxString[12];
  char minString[12];
  const MENU_LIMITS* pLimits;
  U8 u8precision;
};

struct M_SELECTION_BOX_PARAMETERS {
  FOURCHARID FourCharId;
  const MENU_NAME* pSelectionList;     // one text per choice, or null
  const ICON* const* pSelectionIcons;  // one icon per choice, or null
  const U32* pSelectionValueArray;     // the stored value of each choice
  U8 CurSelection;                     // menu task
  U32 numberSelections;
};

struct M_SELECTION_BUTTONS_PARAMETERS {
  FOURCHARID FourCharId;
  const MENU_NAME* pButtonText;
  U32 numberButtons;
};

struct M_ALPHA_NUMERIC_ENTRY_PARAMETERS {
  U32 maxStringLength;
};

struct M_ACTION_PARAMETERS {
  MENU_FUNCTION pt2Function;
  BOOLEAN confirm;
};

// Most choices one sub-menu row can have: the menu task keeps the sub-menu
// slot of every choice in the row.
constexpr U32 MENU_MAX_SUB_MENU_CHOICES = 24;

struct M_SUB_MENU_PARAMETERS {
  const MENU_NAME* pSubMenuChoices;
  const MENU_NAME* pSubMenuNames;
  const ICON* const* pSubMenuIcons;
  U32 numberChoices;
  MENU_FUNCTION pt2Function;
  BOOLEAN bIsActive;      // menu task
  S32 lastUsedMenuItem;   // menu task
  S32 subMenuID;          // menu task: slot of choice 0
  // menu task: the slot each choice opens. A choice whose sub menu already
  // existed keeps that slot, so the slots need not be consecutive.
  U8 au8SubMenuSlot[MENU_MAX_SUB_MENU_CHOICES];
};

struct M_ACTION_LIST_PARAMETERS {
  const MENU_NAME* pActionListChoices;
  U32 numberChoices;
  const MENU_FUNCTION* pt2Function;  // one per choice
  BOOLEAN bIsActive;                 // menu task
  S32 lastUsedMenuItem;              // menu task
  FOURCHARID FourCharId;             // 0 for none
  const BOOLEAN* bConfirm;           // one per choice, or null
};

struct M_CHECK_LIST_PARAMETERS {
  U32 context;
  GET_CHECK_FUNC getCheck;
  SET_CHECK_FUNC setCheck;
};

struct M_ACTION_EXT_PARAMETERS {
  MENU_FUNCTION pt2Function;
  BOOLEAN confirm;
  BOOLEAN bDispIconAlways;
  BOOLEAN bDispIconOnly;
};

struct M_ANGLE_ADJUST_PARAMETERS {
  FOURCHARID FourCharId;
  DB_DATA_TYPE minValue;
  DB_DATA_TYPE maxValue;
  DB_DATA_TYPE stepValue;
  DB_DATA_TYPE accelStep1;
  DB_DATA_TYPE accelStep2;
  const MENU_LIMITS* pLimits;
  BOOLEAN bWrapOver;
  MENU_NAME pChkItemName;
  const ICON* pChkIcon;
  MENU_FUNCTION fnCbOnInfo;
};

union CONTROL_PARAMETERS {
  M_SLIDER_PARAMETERS slider;
  M_PROGRESS_BAR_PARAMETERS progressBar;
  M_NUMERIC_ENTRY_PARAMETERS numericEntry;
  M_SELECTION_BOX_PARAMETERS selectionBox;
  M_SELECTION_BUTTONS_PARAMETERS selectionButtons;
  M_ALPHA_NUMERIC_ENTRY_PARAMETERS alphaNumericEntry;
  M_ACTION_PARAMETERS action;
  M_SUB_MENU_PARAMETERS subMenu;
  M_ACTION_LIST_PARAMETERS actionList;
  M_CHECK_LIST_PARAMETERS checkList;
  M_ACTION_EXT_PARAMETERS actionExt;
  M_ANGLE_ADJUST_PARAMETERS angleAdjust;
};

// An item as the caller describes it.
struct MENU_DESCRIPTOR {
  MENU_NAME pMenuName;
  MENU_PRIORITY menuPriority;
  MENU_USER_LEVEL menuUserLevel;
  MENU_CONTROL control;
  CONTROL_PARAMETERS parameters;
};

// The menu task's own copy of an item, one pool block, chained per menu.
typedef struct menu_item {
  MENU_NAME pMenuTitle;
  DB_DATA_TYPE value;  // stored form, or the open choice of a sub-menu or action-list row
  char value_string[32];
  MENU_CONTROL control;
  CONTROL_PARAMETERS parameters;
  MENU_USER_LEVEL activeLevel;
  MENU_PRIORITY priority;
  struct menu_item* pNextMenu;
  const ICON* pMenuIcon;
  UNIT_TYPE units;
  DB_DATA_TYPE unitsValue;
  DATA_TYPE DataType;
  DATA_FORMAT dataFormat;
  BOOLEAN bActive;
} MENU_ITEM;

// Messages to the menu task (mailbox under TMNU). Each is one pool block that
// the menu task frees.
struct MSG_ADD_MENU_TAB {
  GENERIC_MESSAGE header;
  MENU_NAME pTabName;
  TAB_PRIORITY priority;
  const ICON* pTabIcon;
  MENU_USER_LEVEL menuUserLevel;
};

struct MSG_ADD_MENU_ITEM {
  GENERIC_MESSAGE header;
  MENU_NAME pTabName;  // floating and single-centred items: the menu's name
  LAYER_ID view;
  SPLIT_WINDOW_TYPE splitType;
  MENU_NAME pSubMenuName;
  MENU_NAME pInfoMenuName;
  const ICON* pMenuIcon;
  MENU_DESCRIPTOR descriptor;
};

struct MSG_ADD_SUB_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pSubMenuName;
  TAB_PRIORITY priority;  // carries the caller's MENU_PRIORITY; not used
  const ICON* pMenuIcon;
  MENU_USER_LEVEL menuUserLevel;
};

struct MSG_ADD_HOT_MENU {
  GENERIC_MESSAGE header;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE type;
};

struct MSG_ADD_INFO_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pInfoMenuName;
};

constexpr U32 MENU_ALT_NAME_SIZE = 20;

struct MSG_ADD_FLOATING_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pFloatingMenuName;
  MENU_FUNCTION GoToKeyHandler;
  MENU_FUNCTION ExitKeyHandler;
  BOOLEAN bDisplayAltName;
  char aStrAltName[MENU_ALT_NAME_SIZE];
};

struct MSG_REMOVE_FLOATING_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pFloatingMenuName;
};

struct MSG_ACTIVATE_FLOATING_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pFloatingMenuName;
};

struct MSG_REMOVE_SINGLE_CENTERED_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pSingleCenteredMenuName;
};

struct MSG_ADD_SINGLE_CENTERED_MENU_ITEM {
  MSG_ADD_MENU_ITEM item;
  BOOLEAN bDisplayMenu;
  BOOLEAN bLoopSelection;
};

struct MSG_ACTIVATE_SINGLE_CENTERED_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pSingleCenteredMenuName;
  LAYER_ID eCurrentView;
  BOOLEAN bDisplayMenu;
  BOOLEAN bLoopSelection;
  MENU_NAME pMenuLocation;
};

struct MSG_REMOVE_TAB {
  GENERIC_MESSAGE header;
  MENU_NAME pTabName;
};

struct MSG_REMOVE_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pMenuName;
  MENU_NAME pTabName;
  MENU_NAME pInfoMenuName;  // not read
  LAYER_ID view;
  SPLIT_WINDOW_TYPE splitType;  // SPLIT_QUICK_WINDOW: the quick menu only
  MENU_NAME pSubMenuName;
};

struct MSG_ACTIVATE_INFO_MENU {
  GENERIC_MESSAGE header;
  MENU_NAME pInfoMenuName;
  const MENU_NAME* pActiveMenus;  // titles of the items to show
  U8 u8numActiveMenus;
};

struct MSG_CLEAR_MENU {
  GENERIC_MESSAGE header;
};

// Writes value with precision decimals (0 to 3; more count as 3), at most 11
// characters and the terminator, into endString.
void U_MENU_vPrecisionFormat(char* endString, float value, U8 precision);

// Containers.
[[nodiscard]] BOOLEAN U_MENU_bRegisterTab(MENU_NAME pTabName, TAB_PRIORITY priority, const ICON* pTabIcon,
                                          MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenu(MENU_NAME pSubMenuName, MENU_PRIORITY priority, const ICON* pMenuIcon,
                                              MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterExpressMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
[[nodiscard]] BOOLEAN U_MENU_bRegisterInfoMenu(MENU_NAME pMenuTitle);
[[nodiscard]] BOOLEAN U_MENU_bRegisterFloatingMenu(MENU_NAME pMenuTitle, MENU_FUNCTION fnCbOnGoTo,
                                                   MENU_FUNCTION fnCbOnExit, BOOLEAN bDisplayAltName,
                                                   const char* pStrAltName);

// Main-menu tab items.
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                     MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                     const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                                     MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                     MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                            const MENU_LIMITS* pLimits,
                                                            const MENU_STEP_LEVELS* pLevels,
                                                            MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                            MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                       U32 numSelctions, const MENU_NAME* pSelectionList,
                                                       const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                           MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                           U32 numSelctions, const ICON* const* pSelectionIcons,
                                                           const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainProgBarMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                      MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                      const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                                      MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                      MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainNumEntryMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                       const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                                       MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                       MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                     MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function,
                                                     BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainActionListMenu(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                         MENU_PRIORITY menuPriority,
                                                         const MENU_NAME* pActionListChoices,
                                                         const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                         FOURCHARID fourCharId, const BOOLEAN* bConfirm,
                                                         MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainSubMenu(MENU_NAME pMenuName, MENU_NAME pTabName, MENU_PRIORITY menuPriority,
                                                  const MENU_NAME* pSumMenuChoices, const MENU_NAME* pSumMenuNames,
                                                  const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                                  MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                          const MENU_NAME* pSumMenuChoices,
                                                          const MENU_NAME* pSumMenuNames,
                                                          const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                                          MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(MENU_NAME pMenuName, MENU_NAME pTabName,
                                                            MENU_PRIORITY menuPriority,
                                                            const MENU_NAME* pSumMenuChoices,
                                                            const MENU_NAME* pSumMenuNames,
                                                            const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                                            MENU_USER_LEVEL userLevel, MENU_FUNCTION p2Function);

// Sub-menu items.
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                        const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                        MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                        MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                          FOURCHARID FourCharId, U32 numSelctions,
                                                          const MENU_NAME* pSelectionList,
                                                          const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                              FOURCHARID FourCharId, U32 numSelctions,
                                                              const ICON* const* pSelectionIcons,
                                                              const U32* pSelectionValues,
                                                              MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                         const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                         FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                         MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                         MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                          FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                          MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                          MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuActionMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                        const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                        MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                        MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                           const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                           MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                           MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                            const MENU_NAME* pActionListChoices,
                                                            const MENU_FUNCTION* pt2Function,
                                                            U32 u32numActionItems, FOURCHARID FourCharId,
                                                            MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuSubMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                     const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                     const MENU_NAME* pSumMenuChoices,
                                                     const MENU_NAME* pSumMenuNames,
                                                     const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                                     MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                          U32 u32Context, GET_CHECK_FUNC getCheck,
                                                          SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(MENU_NAME pMenuName, MENU_NAME pSubMenuName,
                                                           const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                           U32 u32Context, GET_CHECK_FUNC getCheck,
                                                           SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel);

// Express-menu items of a view and side (view USED_BY_ALL: every express menu).
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                                    const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                    FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                    MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                    MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(MENU_NAME pMenuName, LAYER_ID view,
                                                           SPLIT_WINDOW_TYPE splitType, const ICON* pMenuIcon,
                                                           MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                           const MENU_LIMITS* pLimits,
                                                           const MENU_STEP_LEVELS* pLevels,
                                                           MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                           MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(MENU_NAME pMenuName, LAYER_ID view,
                                                             SPLIT_WINDOW_TYPE splitType, const ICON* pMenuIcon,
                                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                             const MENU_LIMITS* pLimits,
                                                             MENU_NAME pControlTextLeft,
                                                             MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                             MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_NAME pMenuName, LAYER_ID view,
                                                      SPLIT_WINDOW_TYPE splitType, const ICON* pMenuIcon,
                                                      MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                      U32 numSelctions, const MENU_NAME* pSelectionList,
                                                      const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(MENU_NAME pMenuName, LAYER_ID view,
                                                          SPLIT_WINDOW_TYPE splitType, const ICON* pMenuIcon,
                                                          MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                          U32 numSelctions, const ICON* const* pSelectionIcons,
                                                          const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotProgBarMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                                     const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                     FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                     MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                     MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotNumEntryMenu(MENU_NAME pMenuName, LAYER_ID view,
                                                      SPLIT_WINDOW_TYPE splitType, const ICON* pMenuIcon,
                                                      MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                      const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                                      MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                      MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotActionMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                                    const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                    MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                    MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotActionListMenu(MENU_NAME pMenuName, const ICON* pMenuIcon,
                                                        MENU_PRIORITY menuPriority,
                                                        const MENU_NAME* pActionListChoices,
                                                        const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                        LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                                        FOURCHARID FourCharId, const BOOLEAN* bConfirm,
                                                        MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(MENU_NAME pMenuName, const ICON* pMenuIcon,
                                                                MENU_PRIORITY menuPriority,
                                                                const MENU_NAME* pActionListChoices,
                                                                const MENU_FUNCTION* pt2Function,
                                                                U32 u32numActionItems, LAYER_ID view,
                                                                SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                                const BOOLEAN* bConfirm, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotSubMenu(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType,
                                                 const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                 const MENU_NAME* pSumMenuChoices, const MENU_NAME* pSumMenuNames,
                                                 const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                                 MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(MENU_NAME pMenuName, LAYER_ID view,
                                                            SPLIT_WINDOW_TYPE splitType, const ICON* pMenuIcon,
                                                            MENU_PRIORITY menuPriority,
                                                            const MENU_NAME* pSumMenuChoices,
                                                            const MENU_NAME* pSumMenuNames,
                                                            const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                                            MENU_USER_LEVEL userLevel);

// Info-menu items.
[[nodiscard]] BOOLEAN U_MENU_bRegisterInfoActionMenu(MENU_NAME pMenuName, MENU_NAME pInfoMenuName,
                                                     MENU_PRIORITY menuPriority, MENU_FUNCTION p2Function,
                                                     BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterInfoActionListMenu(MENU_NAME pMenuName, MENU_NAME pInfoMenuName,
                                                         MENU_PRIORITY menuPriority,
                                                         const MENU_NAME* pActionListChoices,
                                                         const MENU_FUNCTION* pt2Function, U32 u32numActionItems,
                                                         FOURCHARID fourCharId, const BOOLEAN* bConfirm,
                                                         MENU_USER_LEVEL userLevel);

// Quick (set-up) menu items.
[[nodiscard]] BOOLEAN U_MENU_bRegisterQuickSliderMenu(MENU_NAME pMenuName, MENU_PRIORITY menuPriority,
                                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                      MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight,
                                                      MENU_NAME pValueSuffix, MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(MENU_NAME pMenuName, MENU_PRIORITY menuPriority,
                                                             FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                             const MENU_STEP_LEVELS* pLevels,
                                                             MENU_NAME pControlTextLeft,
                                                             MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                             MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterQuickSelectorMenu(MENU_NAME pMenuName, MENU_PRIORITY menuPriority,
                                                        FOURCHARID FourCharId, U32 numSelctions,
                                                        const MENU_NAME* pSelectionList, const U32* pSelectionValues,
                                                        MENU_USER_LEVEL userLevel);

// Floating-menu items (command 24).
[[nodiscard]] BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(MENU_NAME pFloatingMenuName, MENU_NAME pSliderName,
                                                             const ICON* pFloatingMenuItemIcon,
                                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                             const MENU_LIMITS* pLimits, MENU_NAME pControlTextLeft,
                                                             MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
                                                             MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(MENU_NAME pFloatingMenuName,
                                                                MENU_NAME pFloatingMenuItemName, const ICON* pIcon,
                                                                BOOLEAN bDispIconAlways, BOOLEAN bDispIconOnly,
                                                                MENU_PRIORITY menuItemPriority,
                                                                MENU_FUNCTION p2Function, BOOLEAN bConfirm,
                                                                MENU_USER_LEVEL userLevel);
[[nodiscard]] BOOLEAN U_MENU_bRegisterFloatingMenuAngleAdjustItem(
    MENU_NAME pFloatingMenuName, MENU_NAME pMenuItemName, const ICON* pItemIcon, MENU_FUNCTION fnCbOnInfo,
    FOURCHARID FourCharId, S32 s32MinVal, S32 s32MaxVal, S32 s32StepVal, BOOLEAN bWrapOver, MENU_NAME pChkItemName,
    const ICON* pChkIcon, MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel);

// Single-centred menu (command 27): the one phrase names both the menu and its
// only item, which opens at once.
[[nodiscard]] BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(MENU_NAME pMenuName, FOURCHARID FourCharId,
                                                                   const MENU_LIMITS* pLimits,
                                                                   MENU_NAME pControlTextLeft,
                                                                   MENU_NAME pControlTextRight,
                                                                   MENU_NAME pValueSuffix, BOOLEAN bDisplayMenu,
                                                                   BOOLEAN bLoopValues);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(
    MENU_NAME pMenuName, const ICON* pIcon, FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
    const MENU_STEP_LEVELS* pLevels, MENU_NAME pControlTextLeft, MENU_NAME pControlTextRight, MENU_NAME pValueSuffix,
    BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);
[[nodiscard]] BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(MENU_NAME pMenuName, FOURCHARID FourCharId,
                                                                     U32 u32numSelections,
                                                                     const MENU_NAME* pSelectionList,
                                                                     const U32* pSelectionValues,
                                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);

// Removal and activation.
[[nodiscard]] BOOLEAN U_MENU_bUnregisterTab(MENU_NAME pTabName);
[[nodiscard]] BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_NAME pMenuName, MENU_NAME pTabName);
[[nodiscard]] BOOLEAN U_MENU_bUnregisterSubMenuItem(MENU_NAME pSubMenuName, MENU_NAME pSubMenuItemName);
[[nodiscard]] BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_NAME pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
[[nodiscard]] BOOLEAN U_MENU_bUnregisterQuickMenuItem(MENU_NAME pMenuName);
[[nodiscard]] BOOLEAN U_MENU_bUnregisterFloatingMenu(MENU_NAME pFloatingMenuName);
[[nodiscard]] BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(MENU_NAME pSingleCenteredMenuName);
void U_MENU_ActivateFloatingMenu(MENU_NAME pFloatingMenuName);
void U_MENU_vActivateSingleCenteredMenu(MENU_NAME pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, MENU_NAME pMenuLocation);
void U_MENU_ActivateInfoMenu(MENU_NAME pInfoMenuName, const MENU_NAME* pActiveMenus, U8 u8numActiveMenus);
void U_MENU_vClearMenus();
void U_MENU_vHideMenus();
void U_MENU_vRestoreMenus();
