// Key processing: turns the key driver's contact flags into events for the 13
// keys (press, release, repeat with an optional acceleration count, and the
// cursor pad's direction). Polled by the keyboard task every 40 ms; the key
// states belong to that task alone.
#pragma once

#include "runtime/l_types.h"

enum HKEY_ID : S32 {
  HKEY_POWER = 0,
  HKEY_MENU = 1,
  HKEY_EXIT = 2,
  HKEY_VIEW = 3,
  HKEY_CURSOR = 4,
  HKEY_ZOOM_IN = 5,
  HKEY_ZOOM_OUT = 6,
  HKEY_MARK = 7,
  HKEY_GOTO = 8,
  HKEY_INFO = 9,
  HKEY_SOFT_KEY_1 = 10,
  HKEY_SOFT_KEY_2 = 11,
  HKEY_SOFT_KEY_3 = 12,
  HKEY_NUM_KEYS = 13,
};

// Not to be included beside <linux/input.h>, whose KEY_UP and KEY_DOWN are
// key-code macros.
enum KEY_STATE : S32 { KEY_UP = 1, KEY_DOWN = 2, KEY_CHANGE = 3 };

enum CURSOR_POSITION : S32 {
  CURSOR_NORTH = 1,
  CURSOR_NORTH_EAST = 2,
  CURSOR_EAST = 3,
  CURSOR_SOUTH_EAST = 4,
  CURSOR_SOUTH = 5,
  CURSOR_SOUTH_WEST = 6,
  CURSOR_WEST = 7,
  CURSOR_NORTH_WEST = 8,
  CURSOR_UP = 9,
  CURSOR_ILLEGAL = 10,
};

enum CURSOR_MODE : S32 { CURSOR_4 = 1, CURSOR_8 = 2, NOT_CURSOR_KEY = 3 };

typedef struct tag_H_KEY_STATE {
  KEY_STATE state;  // 0 before the first poll
  CURSOR_POSITION cursor;
  CURSOR_MODE c_mode;
  BOOLEAN changed;
  BOOLEAN repeat;
  BOOLEAN accelerate;
  S32 count_down;  // milliseconds to the next repeat; 0: none armed
  U32 acceleration_count;
  TICKS elapsed;  // time of the last repeat check
} H_KEY_STATE;

constexpr S32 H_KEYBOARD_FIRST_REPEAT_MS = 500;
constexpr S32 H_KEYBOARD_REPEAT_MS = 200;

void H_KEYBOARD_vInit();
[[nodiscard]] BOOLEAN H_KEYBOARD_bProcessKeys();
[[nodiscard]] BOOLEAN H_KEYBOARD_bFetchKeyEvent(HKEY_ID* phKey, KEY_STATE* pState, U32* pu32RepeatCount,
                                                CURSOR_POSITION* pCursor);
[[nodiscard]] BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey);
[[nodiscard]] BOOLEAN H_KEYBOARD_bIsPowerPressed();
void H_KEYBOARD_vSetupKey(HKEY_ID key, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursor_mode);

// Millisecond clock of the repeat timing; tests step it. nullptr: the
// free-running millisecond timer.
void H_KEYBOARD_vSetClock(U32 (*pfMillis)());
// The key timing clock now: the one above. The keyboard task times its
// press-and-hold gestures on it too, so one hook steps all key timing.
[[nodiscard]] U32 H_KEYBOARD_u32Now();

// Tests only: every key up and unconfigured, the real clock.
void H_KEYBOARD_vTestReset();
