// Key requests: how any task asks the keyboard task to deliver keys to its
// mailbox or to stop delivering them, and the records the keyboard task sends
// back. Runs in the caller's thread; the keyboard task frees every request.
#pragma once

#include "platform/h_keyboard.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// One bit per key: the key set of registrations and of MSG_KEY_CHANGE. Bit
// 0x0400 belongs to no key.
constexpr U32 KEYMASK_POWER = 0x0001;
constexpr U32 KEYMASK_VIEW = 0x0002;
constexpr U32 KEYMASK_MENU = 0x0004;
constexpr U32 KEYMASK_EXIT = 0x0008;
constexpr U32 KEYMASK_CURSOR = 0x0010;
constexpr U32 KEYMASK_ZOOM_IN = 0x0020;
constexpr U32 KEYMASK_ZOOM_OUT = 0x0040;
constexpr U32 KEYMASK_MARK = 0x0080;
constexpr U32 KEYMASK_GOTO = 0x0100;
constexpr U32 KEYMASK_INFO = 0x0200;
constexpr U32 KEYMASK_SOFT_KEY_1 = 0x0800;
constexpr U32 KEYMASK_SOFT_KEY_2 = 0x1000;
constexpr U32 KEYMASK_SOFT_KEY_3 = 0x2000;
constexpr U32 KEYMASK_ALL = 0x3BFF;

// Ownership priority of a registration; the larger wins.
enum KEY_USAGE : S32 {
  REGISTER_BASIC = 1,
  REGISTER_EXCLUSIVE = 2,
  REGISTER_VIEW = 3,
  REGISTER_POP_UP = 4,
  REGISTER_MENU = 5,
  REGISTER_DIALOG_BOX = 6,
  REGISTER_POS_TUTORIAL = 7,
  REGISTER_SYSTEM_STATUS = 8,
  REGISTER_PC_CONNECT = 9,
  REGISTER_ALARM = 10,
  REGISTER_CONTRAST = 11,
  REGISTER_SCREEN_CAPTURE = 12,
  REGISTER_STARTUP = 13,
  REGISTER_REFLASH = 14,
  REGISTER_DIAGNOSTIC = 15,
};

// CMD_ID_REGISTER_FOR_KEYS.
struct MSG_REGISTER_FOR_KEYS {
  GENERIC_MESSAGE header;
  U32 keys;
  U32 flag;  // returned in every event of the registration; 0 from this client
  MBOX mailbox;
  KEY_STATE state;
  KEY_USAGE usage;
  CURSOR_MODE cursor_mode;
  BOOLEAN repeat;
  BOOLEAN accelerate;
  BOOLEAN pass;  // set by the keyboard task once a node was linked
};

// CMD_ID_UNREGISTER_FOR_KEYS.
struct MSG_UNREGISTER_FOR_KEYS {
  GENERIC_MESSAGE header;
  U32 keys;
  MBOX mailbox;
};

// CMD_ID_KEY_CHANGE, sent to the owner of a key at mailbox priority 1.
struct MSG_KEY_CHANGE {
  GENERIC_MESSAGE header;
  U32 key;          // the key's mask
  KEY_STATE state;  // KEY_DOWN (press or repeat) or KEY_UP
  U32 count;        // repeat count
  CURSOR_POSITION cursor;
  U32 flag;  // the owner registration's flag
};

// Asks for the keys of the mask to go to mboxOwner. FALSE when the keyboard
// task's mailbox key TKBD is missing or invalid, or the request could not be
// sent; nothing is then left behind.
[[nodiscard]] BOOLEAN U_KEYBOARD_bRegisterKeys(MBOX mboxOwner, U32 u32Keys, KEY_STATE state, BOOLEAN bRepeat,
                                               BOOLEAN bAccelerate, CURSOR_MODE cursorMode, KEY_USAGE usage);
// Drops the owner's registrations for the keys of the mask; same results.
[[nodiscard]] BOOLEAN U_KEYBOARD_bUnregisterKeys(MBOX mboxOwner, U32 u32Keys);
