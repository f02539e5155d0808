// The manager's popup edit windows: a titled box of labelled rows (the edit
// fields), an optional footer and a last row that saves. The user walks the
// rows and edits a value with the cursor key alone: up and down move between
// rows or step the value under the cursor, right enters a row and moves
// through its positions, left moves back, EXIT leaves (asking "Save
// Changes?" after a change) and, in the new-mark icon popup, MARK saves.
// Here are the row and window records, the one key handler of every edit
// window, the stepping of a value, the save and cancel flow with the
// give-back of default names, and the helpers the windows share.
//
// Keys arrive in the navigation task; every change of a row, and every call
// of an update, save or close function, is made under RES_NAV_DATA, which
// the drawing of the manager's layer also holds, so a frame never shows a
// half-edited value. Every window, table and buffer is static.
#pragma once

#include "generated/g_language.h"
#include "navscreens/t_nav_group_state.h"
#include "ui/u_view.h"

// What a row holds; the value is the letter that steps it.
enum GROUP_MGR_EDIT_TYPE : U8 {
  EDIT_TYPE_INVALID = 0,
  EDIT_TYPE_SAVE = 10,
  EDIT_TYPE_STATIC = ' ',
  EDIT_TYPE_00 = '0',  // " 0123456789"
  EDIT_TYPE_01 = '1',
  EDIT_TYPE_03 = '3',
  EDIT_TYPE_05 = '5',
  EDIT_TYPE_07 = '7',
  EDIT_TYPE_09 = '9',
  EDIT_TYPE_ICON_ARRAY = 'A',      // index into a list of icon numbers
  EDIT_TYPE_YESNO = 'B',
  EDIT_TYPE_CHAR = 'C',            // a text, each position stepped by its mask letter
  EDIT_TYPE_ICON = 'I',            // icon number 0-71
  EDIT_TYPE_STRING_LIST = 'L',     // index into a list of phrase tables
  EDIT_TYPE_MIXED_CHAR = 'M',
  EDIT_TYPE_COLOR = 'O',           // track colour 0-15
  EDIT_TYPE_WAKELINESTYLE = 'P',   // 0 or 1
  EDIT_TYPE_WAKELINECOLOR = 'R',   // 0-16
  EDIT_TYPE_NS = 'S',
  EDIT_TYPE_TRACKSTYLE = 'T',      // 0-4
  EDIT_TYPE_ICON_VAR = 'V',        // index into a list of two icons
  EDIT_TYPE_EW = 'W',
};

typedef void (*EDIT_HOOK_FUNC)(void* pWindow);

// One row. highlight: -1 another row is current, 0 the whole row, n >= 1
// position n of the value. A text row's value is a buffer of string_len + 1
// bytes and its mask one letter per position (a blank a fixed separator);
// a single-value row's value points at one byte and its mask is the type.
struct EDIT_FIELD {
  const char* const* name;  // phrase table; null ends the table
  S16 highlight;
  GROUP_MGR_EDIT_TYPE type;
  U16 string_len;
  char* value_string;
  const char* candidate_mask;
  S16 left_part_percent;  // 0: 40 %; -1: right-aligned
  BOOLEAN bInactive;      // hidden
  EDIT_HOOK_FUNC pHookDataFunc;
  const void* pDisplayList;  // 'L': const PHRASE* [], 'A': const U16 [] of icon numbers, 'V': icons
  U16 nDisplayList;
  BOOLEAN bDisabled;  // greyed
};

struct POPUP_EDIT_WINDOW;
typedef BOOLEAN (*EDIT_UPDATE_FUNC)(POPUP_EDIT_WINDOW* pWindow);
typedef void (*EDIT_SAVE_FUNC)(void* pData, U16 u16Index);
typedef void (*EDIT_CANCEL_FUNC)(U16 u16Index);

struct POPUP_EDIT_WINDOW {
  POPUP_WINDOW parent;
  EDIT_FIELD* pEditFields;
  BOOLEAN bDirty;                    // a value was changed
  EDIT_UPDATE_FUNC pUpdateDataFunc;  // fields into pData, validated; null accepts
  EDIT_SAVE_FUNC pSaveFunc;
  EDIT_CANCEL_FUNC pCancelFunc;
  void* pData;
  U16 u32Index;      // the item edited, 0xFFFF for a new one or none
  BOOLEAN bOutside;  // shown over the current view, not the manager
};

// The key function of every edit window; always TRUE.
BOOLEAN T_NAV_GROUP_bEditWindowHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg);
// The Waypoint Settings dialog's key function: the same, TRUE.
BOOLEAN T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg);

// The next (forward) or previous value of one position stepped by letter
// type; 0xFF for a letter that does not step. A list row with no entries
// keeps its value; a value outside its list steps from entry 0.
[[nodiscard]] char T_NAV_GROUP_cEditWindowStepValue(const EDIT_FIELD* pEditField, char oldValue,
                                                   GROUP_MGR_EDIT_TYPE type, BOOLEAN bForward);
// The positions a text row edits: its length, but never more than its mask
// has letters.
[[nodiscard]] U16 T_NAV_GROUP_u16EditPositions(const EDIT_FIELD* pEditField);
// The entry a list row (or icon row) shows and saves: its value, or 0 when
// the value lies outside the list.
[[nodiscard]] U16 T_NAV_GROUP_u16ListEntry(const EDIT_FIELD* pEditField);

// The answers of "Save Changes?", for the window still open that asked it.
void T_NAV_GROUP_vEditWindowSaveAndExit();
void T_NAV_GROUP_vEditWindowCancelAndExit();

// ---- icon categories ----
enum ICONCATEGORY_MENU : U8 {
  ICONCATEGORY_DEFAULT = 0,
  ICONCATEGORY_ENVIRONMENT,
  ICONCATEGORY_FISH,
  ICONCATEGORY_RECREATION,
  ICONCATEGORY_NAVIGATION,
  ICONCATEGORY_SUPPLIES,
  ICONCATEGORY_ALERTS,
  ICONCATEGORY_GEOMETRY,
  ICONCATEGORY_COUNT,
};
// The category names, for a category row.
extern const PHRASE* const s_StringListIconCategory[ICONCATEGORY_COUNT];
// A category's icon numbers and their count; null for no category.
[[nodiscard]] const U16* T_NAV_GROUP_pu16IconCategoryList(U32 u32Category, U16* pu16Count);
// The icon number an icon-number row ('A') shows: its list's entry (entry 0
// for a value outside the list).
[[nodiscard]] U8 T_NAV_GROUP_u8IconOfRow(const EDIT_FIELD* pEditField);
// Hook of every "Icon Category" row: the icon row after it shows the chosen
// category's icons, from its first.
void T_NAV_GROUP_vEditIconCategoryChange(void* pEditWin);

// The two icons of a "Shared" row (0 locked, 1 shared) and of a "Visible"
// row (0 hidden, 1 visible).
extern const ICON* const s_IconListShareLock[2];
extern const ICON* const s_IconListShowHide[2];

// ---- shared helpers ----
// A row's text into a record's name field: the field cleared, the text
// copied (cut to the field), trailing blanks dropped but never the first
// character.
void T_NAV_GROUP_vTrimName(char* pcField, size_t nField, const char* pcText);
// "Created: <time> <date>" in the current language and the user's formats;
// one buffer of 64 bytes, overwritten by the next call.
[[nodiscard]] char* T_NAV_GROUP_sGetCreateTimeText(U32 u32DateTime);
constexpr U32 NAV_GROUP_CREATE_TIME_TEXT = 64;

// ---- window geometry ----
// h, the character height of the standard 11 x 14 font in which the edit
// windows' heights are given (14 before the fonts are set up).
[[nodiscard]] S32 T_NAV_GROUP_s32CharHeight();
// An edit window's box: 384 pixels wide at x = 288, s32Height high, centred
// on the 480-line screen.
void T_NAV_GROUP_vPlaceEditWindow(POPUP_WINDOW* pWin, S32 s32Height);
// Opens an item's edit window over its rows and record: placed as every edit
// window, keys through the edit-window handler, active and made the
// manager's popup.
void T_NAV_GROUP_vOpenEditWindow(POPUP_EDIT_WINDOW* pWin, const char* const* pTitle, S32 s32Height,
                                 EDIT_FIELD* pRows, void* pData, const char* const* ppFooter, U16 u16Index,
                                 EDIT_UPDATE_FUNC pfUpdate, EDIT_SAVE_FUNC pfSave);

// ---- popups on their own and closing the manager ----
// Shows an edit window while the manager's screen is not open: input state
// and mode set, the keys of mailbox 16 and layer 276 (drawn by pfRender)
// registered, a good click; the window's close function becomes
// T_NAV_GROUP_vExitDialog. The window becomes the active popup.
void T_NAV_GROUP_vShowPopupOnItsOwn(POPUP_EDIT_WINDOW* pWindow, GROUP_MGR_MODE eMode, DRAW_FUNCTION* pfRender);
// The close function of such a popup: input state asleep, keys and layer
// released.
void T_NAV_GROUP_vExitDialog(POPUP_WINDOW* pWin);
// The layer draw functions of popups on their own: the manager's note, then
// the active popup, under RES_NAV_DATA.
void T_NAV_GROUP_vWaypointSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_NAV_GROUP_vWakelineSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_NAV_GROUP_vWakelineInfoSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Closes the manager when it is open, as T_NAV_GROUP_vReset does.
void T_NAV_GROUP_vExitMainWindow();
