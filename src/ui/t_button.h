// Soft-key task: the three soft keys as view shortcuts. A short press shows
// the view stored for the key; holding it 2 s stores the view on screen.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// What the task's one timer is doing.
enum BUTTON_TIMER_USE : S32 {
  BUTTON_KEY_DOWN = 1,
  BUTTON_HELPER_MESSAGE = 2,
  BUTTON_SAVED_MESSAGE = 3,
  BUTTON_TIMER_NOT_IN_USE = 4,
};

constexpr U32 T_BUTTON_HOLD_MS = 2000;
constexpr U32 T_BUTTON_HINT_SHORTEN_MS = 500;
constexpr U32 T_BUTTON_SAVED_MS = 1000;

void T_BUTTON_vMain();  // never returns
// Draw function of the hint and confirmation layer (305).
void T_BUTTON_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Test hooks: every timer time of the task is divided by this (1 normally),
// and the timer's use now.
void T_BUTTON_vSetTimeDivisor(U32 u32Divisor);
[[nodiscard]] BUTTON_TIMER_USE T_BUTTON_eTimerUse();

// Tests only: the soft keys on their default views, none pressed, no timer.
void T_BUTTON_vTestReset();
