// Inside the keyboard task: what its modules share. Everything here runs in
// the keyboard task's thread unless said otherwise.
#pragma once

#include "ui/t_keyboard.h"

// The power countdown: each poll while power is held (and go-to is not), and
// the release that takes the countdown off the screen.
void T_KEYBOARD_vPowerHold(U32 u32Elapsed);
void T_KEYBOARD_vPowerReleased();

// The shutdown layer and the view selection menu of the view and menu tasks.
void T_KEYBOARD_vShowCountdownLayer();
void T_KEYBOARD_vHideCountdownLayer();
void T_KEYBOARD_vOpenViewSelectionMenu();
// Menu rows of the task, registered at the first run-system.
void T_KEYBOARD_vRegisterMenus();

// Waits ms on the key clock (at most that long in real time too), so tests
// that speed up or step the key clock do not sit through the pauses.
void T_KEYBOARD_vPause(U32 u32Millis);

// The countdown text now on the layer (a SHUTDOWN_MESSAGE, 0 before the first).
[[nodiscard]] S32 T_KEYBOARD_s32CountdownText();
// TRUE while the shutdown countdown layer is registered.
[[nodiscard]] BOOLEAN T_KEYBOARD_bCountdownShown();

// A press of the key on the unit's behalf: one KEY_DOWN (count 1, the
// cursor position given) to the first registration in the key's list that is
// not the keyboard task's own. FALSE when there is none.
[[nodiscard]] BOOLEAN T_KEYBOARD_bSendKeyForTour(U32 u32Key, CURSOR_POSITION eCursor);
