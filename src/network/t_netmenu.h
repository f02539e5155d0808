// What the user sees of the unit network: the "Network" menu tab, the
// unit-name editor, the network source set-up screen (one tab per source
// kind and a status summary) and the dialogs that tell of a lost or missing
// source and offer another. Keys and answers run on the Ethernet task, the
// draw functions on the view task, dialogs are raised from the discovery
// task; all of them hold mutex 82 (RES_NET_DIALOG) around the shared state.
#pragma once

#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// The dialogs, one "not found" and one "lost" per source row. 14 is
// DIA_GPS_SOURCE_LOST, declared with the consumers' messages.
enum DIALOG_TYPE_ENUM : U32 {
  DIA_NONE = 0,
  DIA_SONAR_2D_SOURCE_NOT_FOUND = 1,
  DIA_SONAR_PK_SOURCE_NOT_FOUND = 2,
  DIA_SONAR_FK_SOURCE_NOT_FOUND = 3,
  DIA_SONAR_ORB_SOURCE_NOT_FOUND = 4,
  DIA_GPS_SOURCE_NOT_FOUND = 5,
  DIA_TEMP1_SOURCE_NOT_FOUND = 6,
  DIA_TEMP2_SOURCE_NOT_FOUND = 7,
  DIA_TEMP3_SOURCE_NOT_FOUND = 8,
  DIA_TEMP4_SOURCE_NOT_FOUND = 9,
  DIA_SONAR_2D_SOURCE_LOST = 10,
  DIA_SONAR_PK_SOURCE_LOST = 11,
  DIA_SONAR_FK_SOURCE_LOST = 12,
  DIA_SONAR_ORB_SOURCE_LOST = 13,
  DIA_TEMP1_SOURCE_LOST = 15,
  DIA_TEMP2_SOURCE_LOST = 16,
  DIA_TEMP3_SOURCE_LOST = 17,
  DIA_TEMP4_SOURCE_LOST = 18,
};
constexpr U32 DIA_LAST = 18;

enum ETH_MENU_STATE : U32 {
  ETH_MENU_NONE = 0,
  UNIT_EDIT_NONE = 1,
  UNIT_EDIT_NAME = 2,
  UNIT_EDIT_SAVE = 3,
  TAB_SELECT = 4,
  NET_SOURCE_SELECT = 5,
  NET_SOURCE_SAVE = 6,
};

enum NET_DIALOG_STATE : U32 { NET_DIALOG_HIDDEN = 0, NET_DIALOG_SHOWN = 1 };

// A dialog's two texts hold at most this many bytes with their terminator.
constexpr U32 ETH_DIALOG_TEXT = 128;
// The status rows after a defaults pass, and how many the screen shows.
constexpr U8 ETH_STATUS_ROWS = 8;
constexpr U8 ETH_STATUS_ROWS_SHOWN = 6;

struct ethDialogCtrl {
  char sText1[ETH_DIALOG_TEXT];  // the message
  char sText2[ETH_DIALOG_TEXT];  // the question
  U32 u32UniqueID;               // the offered replacement, 0xFFFFFFFF for none
  U32 u32Col3Value;              // its third column value
  BOOLEAN bShown;                // waiting for an answer
  BOOLEAN bConfirmed;            // answered: not shown again while set
};
typedef ethDialogCtrl ETH_DIALOG_CTRL;

// The menu tab and its three items (TRUE), or their removal (FALSE).
void T_ETHERNET_vRegisterNetworkMenus(BOOLEAN bNetworkEnable);
// Menu actions: the unit-name editor, the source screen.
void T_ETHERNET_vUnitNameSetup();
void T_ETHERNET_vNetworkSourceSetup();
// Closes the editor or the source screen.
void T_ETHERNET_vRemoveEthMenus();
// The defaults pass: no screen, Status tab, no dialog, keys released.
void T_ETHERNET_vResetNetworkMenus();
// A key for the screens and dialogs (CMD_ID_KEY_CHANGE of mailbox 45).
void T_ETHERNET_vHandleMenuKey(const MSG_KEY_CHANGE* pKey);

// Prepares and shows the dialog (1 to 18; others are dropped and counted);
// u32FaultedMacAddress names the unit that went away, 0xFFFFFFFF none.
void T_ETHERNET_vShowDialog(DIALOG_TYPE_ENUM eDialogType, U32 u32FaultedMacAddress);
// The lost source is back: its tab's dialog neither shown nor answered.
void T_ETHERNET_vDismissDialogByMessage(DIALOG_TYPE_ENUM eDialogEnumLost);
// The user's answer (TRUE yes) to the first shown dialog.
void T_ETHERNET_vHandleNetworkDialog(BOOLEAN bResp);
// Splits a text at the space nearest its middle; lines zero-filled by the caller.
void T_ETHERNET_vBreakASCIIStringInTwo(const char* inString, char* line1, char* line2);
// The tab's no-source flag: a lost dialog found no other source, so the next
// source to appear shows the tab's "not found" dialog.
[[nodiscard]] BOOLEAN T_ETHERNET_bNoSourceActive(U8 u8Tab);
void T_ETHERNET_vClearNoSourceActive(U8 u8Tab);

// Layer callbacks: the editor or the source screen (277), the dialogs (278).
void T_ETHERNET_vDrawEditUnitName(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
void T_ETHERNET_vDrawNetSourceMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
void T_ETHERNET_vDrawDialogMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
// The "Save Changes?" box over the area right of x 160.
void T_ETHERNET_vDrawConfirm(BITMAP* pBitmap);
// The source screen's parts: the sonar tabs' headings and separators, those
// of the temperature tabs (or of the GPS tab), a tab's rows (the highlighted
// one kept in view and, when asked, marked) and the status rows from a top row.
void T_ETHERNET_vDrawStaticNetSourceTable(BITMAP* pBitmap);
void T_ETHERNET_vDrawStaticTmpTable(BITMAP* pBitmap, BOOLEAN bGps);
void T_ETHERNET_vDrawSourceRows(BITMAP* pBitmap, U8 u8Tab, S32 s32Highlighted, BOOLEAN bMarkHighlight);
void T_ETHERNET_vDrawStatusRows(BITMAP* pBitmap, U8 u8Top);

// ---- views for tests ----
struct ETH_MENU_VIEW {
  ETH_MENU_STATE eEthMenuState;
  NET_DIALOG_STATE eNetDialogState;
  S8 activeTab;
  S32 s32Highlighted;  // entry of the active tab's list, -1 none
  BOOLEAN bKeysRegistered;
  S32 nPosition;  // the name editor's cursor
  char sName[ETH_NAME_LENGTH + 1];
  BOOLEAN bNameChanged;
  BOOLEAN bConfirm;  // the editor's question is open
  U8 u8StatusTopItem;
  U8 u8StatusTotalItems;
};
[[nodiscard]] ETH_MENU_VIEW T_ETHERNET_sMenuView();
[[nodiscard]] ETH_DIALOG_CTRL T_ETHERNET_sDialog(U8 u8Tab);
// Dialog numbers and key presses refused as malformed (outside 1 to 18).
[[nodiscard]] U32 T_ETHERNET_u32DialogsDropped();
void T_ETHERNET_vMenusTestReset();
