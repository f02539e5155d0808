// Key input driver: a reader thread that reads the input event device and
// keeps one pressed flag per key contact (16 contacts), and the fake-key
// generator of the fake_key option. The reader thread is the only writer of
// the contact table (single bytes); readers copy it without a lock.
#pragma once

#include <pthread.h>

#include "runtime/l_types.h"

constexpr U32 DD_KEYBOARD_NUM_SLOTS = 16;

void DD_KEYBOARD_vInit();
void* DD_KEYBOARD_vThread(void* vptr);
// Copies the 16 contact flags, after advancing the fake key.
void DD_KEYBOARD_vGetState(BOOLEAN* pbList);
void DD_KEYBOARD_vPhasedScan();
// The contact slot of a Linux key code, -1 for a code not on the keypad.
[[nodiscard]] int DD_KEYBOARD_nSlotOfCode(U16 u16Code);
// One contact straight from the table (no fake-key step).
[[nodiscard]] BOOLEAN DD_KEYBOARD_bSlot(U32 u32Slot);

// Millisecond clock of the fake key; tests step it. nullptr: the free-running
// millisecond timer.
void DD_KEYBOARD_vSetClock(U32 (*pfMillis)());
// TRUE while the reader thread runs.
[[nodiscard]] BOOLEAN DD_KEYBOARD_bReaderRunning();

// Tests only: the reader ended (the input device removed) and every contact
// open; the next DD_KEYBOARD_vInit starts a new reader. FALSE when the reader
// did not end in time.
[[nodiscard]] BOOLEAN DD_KEYBOARD_bTestReset();
