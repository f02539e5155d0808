// Network address settings as the start-up screens show and edit them: the
// text forms of the stored address, mask, gateway and MAC address, a
// full-screen editor of the addressing mode and the three addresses driven by
// the four cursor directions, and a queue of yes/no confirmations. The
// start-up task offers every key to the confirmation box and the editor
// first; the Ethernet task and System Status use the formatting.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "platform/h_keyboard.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"


// Text of an address: "255.255.255.255" or "255.255.255.255" with padded
// octets, and its terminator.
constexpr U32 STARTUP_EDIT_ADDRESS_TEXT = 17;
// Text of a MAC address "xx:xx:xx:xx:xx:xx" and its terminator.
constexpr U32 STARTUP_EDIT_MAC_TEXT = 18;

enum STARTUP_EDIT_STATE : S32 { STARTUP_EDIT_NONE = 0, STARTUP_EDIT_IPADDRESS = 1 };

// Odd states select a row, the even state after each edits its value.
enum IPA_EDIT_STATE : S32 {
  IPA_EDIT_NONE = 0,
  IPA_EDIT_MODE = 1,
  IPA_EDIT_MODE_VALUE = 2,
  IPA_EDIT_ADDR = 3,
  IPA_EDIT_ADDR_VALUE = 4,
  IPA_EDIT_MASK = 5,
  IPA_EDIT_MASK_VALUE = 6,
  IPA_EDIT_GATE = 7,
  IPA_EDIT_GATE_VALUE = 8,
  IPA_EDIT_SAVE = 9,
  IPA_EDIT_STATE_COUNT = 10
};

struct IPA_EDIT {
  IPA_EDIT_STATE eState;
  U32 nMode;       // non-zero: dynamic addressing
  S32 nPosition;   // index of the edited octet in its text: 0, 4, 8 or 12
  char sIPAddress[STARTUP_EDIT_ADDRESS_TEXT];  // "%03d.%03d.%03d.%03d"
  char sSubnetMask[STARTUP_EDIT_ADDRESS_TEXT];
  char sDefaultGateway[STARTUP_EDIT_ADDRESS_TEXT];
  BOOLEAN bDirty;
};

// CMD_ID_SAVE_IP_SETUP to the Ethernet task (M_ETHERNET), priority 3, no
// acknowledgement; the receiver frees it. The texts are "%d.%d.%d.%d", empty
// when dynamic.
struct MSG_SAVE_IP_SETUP {
  GENERIC_MESSAGE header;
  BOOLEAN bChanged;
  BOOLEAN bDynamic;
  char sIPAddress[STARTUP_EDIT_ADDRESS_TEXT];
  char sSubnetMask[STARTUP_EDIT_ADDRESS_TEXT];
  char sDefaultGateway[STARTUP_EDIT_ADDRESS_TEXT];
};

typedef void STARTUP_CONF_FUNCTION();

// Formatting. The key's U32 holds the first octet in its highest byte; a key
// without an entry reads as 0.
void T_STARTUP_EDIT_vFormatAddressLinux(FOURCHARID fcid, char* sAddress);  // "%d.%d.%d.%d"
void T_STARTUP_EDIT_vFormatAddress(FOURCHARID fcid, char* sAddress);       // "%03d.%03d.%03d.%03d"
void T_STARTUP_EDIT_vFormatMACAddress(char* sAddress);
// The text of an address as a U32, first part highest; at most four parts.
[[nodiscard]] U32 T_STARTUP_EDIT_u32ParseAddress(const char* sAddress);

// Editor.
void T_STARTUP_EDIT_vIPAddressSetup();
void T_STARTUP_EDIT_vResetState();
void T_STARTUP_EDIT_vEditCancel();
void T_STARTUP_EDIT_vEditSave();
// One key press for the editor: key mask, cursor direction and repeat count.
// FALSE when the editor is closed or the key is not its own.
[[nodiscard]] BOOLEAN T_STARTUP_EDIT_bHandleKey(U32 u32Key, CURSOR_POSITION eCursor, U32 u32Count);

// Confirmations.
void T_STARTUP_EDIT_vConfirmationSetup(const char* pStatement, STARTUP_CONF_FUNCTION* pYes,
                                       STARTUP_CONF_FUNCTION* pNo);
void T_STARTUP_EDIT_vResetConfState();
[[nodiscard]] BOOLEAN T_STARTUP_EDIT_bHandleConfKey(U32 u32Key, CURSOR_POSITION eCursor);
[[nodiscard]] U32 T_STARTUP_EDIT_u32PendingConfirmations();

// The same for a key message; the start-up task offers every key to the
// confirmation box first, then to the editor.
[[nodiscard]] BOOLEAN T_STARTUP_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
[[nodiscard]] BOOLEAN T_STARTUP_EDIT_bHandleConfKeys(const MSG_KEY_CHANGE* pMsg);
// The layers' draw functions.
void T_STARTUP_EDIT_vRenderIPAddressSetup(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_STARTUP_EDIT_vRenderConf(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Drawing of the two screens on a surface.
void T_STARTUP_EDIT_vDrawIPAddressSetup(BITMAP* pBitmap);
void T_STARTUP_EDIT_vDrawConf(BITMAP* pBitmap);

// State for tests and the screens.
[[nodiscard]] STARTUP_EDIT_STATE T_STARTUP_EDIT_eState();
[[nodiscard]] const IPA_EDIT* T_STARTUP_EDIT_psEdit();

// Tests only: no screen open, no confirmation queued.
void T_STARTUP_EDIT_vTestReset();
