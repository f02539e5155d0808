// Keyboard task: the one owner of the key processing layer. It turns key
// events into MSG_KEY_CHANGE for the owner of each key, keeps the owner lists
// of the key registrations, recognises the press-and-hold gestures of GO TO,
// VIEW and POWER, and hosts the shutdown sequence and the resets to defaults.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

enum SHUTDOWN_TYPE : S32 { POWER_DOWN = 1, RESET = 2 };

// Which countdown text the shutdown layer shows.
enum SHUTDOWN_MESSAGE : S32 {
  FIRST_SHUTDOWN_MESSAGE = 1,
  SECOND_SHUTDOWN_MESSAGE = 2,
  LAST_SHUTDOWN_MESSAGE = 3,
};

// CMD_ID_INITIATE_SHUTDOWN: exactly one of the two flags asks for the stop.
struct MSG_INITIATE_SHUTDOWN {
  GENERIC_MESSAGE header;
  BOOLEAN bReset;
  BOOLEAN bPowerOff;
};

// CMD_ID_RESET_POS: the receiver puts its own settings back to their defaults.
struct MSG_POS_RESET {
  GENERIC_MESSAGE header;
};

// Hold times of the gestures, in ms since the press.
constexpr U32 T_KEYBOARD_GOTO_HOLD_MS = 1500;
constexpr U32 T_KEYBOARD_VIEW_HOLD_MS = 1000;
constexpr U32 T_KEYBOARD_POWER_STAGE_MS = 1000;
constexpr U32 T_KEYBOARD_POLL_MS = 40;

void T_KEYBOARD_vMain();  // never returns

// Stops every task in order and ends the process with status 10; POWER_DOWN
// first waits (at most 5 s) for the power key's release. Does not return.
void T_KEYBOARD_vShutdown(SHUTDOWN_TYPE shutdownType);
// Sends CMD_ID_RESET_POS to every task mailbox published under a T key but
// the keyboard task's own.
void T_KEYBOARD_vSendResetMessages();
// Factory defaults: demonstration balloons visible again, every task reset,
// SRDF set, good click. Runs in its caller's thread.
void T_KEYBOARD_vRestoreFactoryDefaults();

// Draw function of the shutdown countdown layer.
void T_KEYBOARD_vDrawShutdownMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// The countdown text of a stage in the language, into a buffer of 100 bytes;
// other values leave the buffer as it is.
void T_KEYBOARD_vComposeShutdownText(SHUTDOWN_MESSAGE eMessage, U32 u32Language, char* pcBuffer);

// Test hook: polls run so far (a test that stepped the key clock waits for
// two more to know a whole poll saw the new time).
[[nodiscard]] U32 T_KEYBOARD_u32PollCount();

// Tests only: no registrations, no key held, no poll timer, no countdown; the
// task has ended (its blocks go with the pools). The power countdown's and the
// countdown screen's parts of it.
void T_KEYBOARD_vTestReset();
void T_KEYBOARD_vTestResetPower();
void T_KEYBOARD_vTestResetUi();
