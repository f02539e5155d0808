// Keys in menus: what MENU, EXIT, the cursor, GO TO and INFO do in every menu
// kind. Runs in the menu task's thread with RES_MENU held, after the EXIT
// hold-over of the task has had its say.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_keyboard.h"

void T_MENU_vDispatchKey(const MSG_KEY_CHANGE* pKey);

// The time after opening a menu or moving up or down during which East and
// West are ignored.
constexpr TICKS MENU_SIDEWAYS_HOLD_MS = 500;

// Test hook: lets the sideways hold-over pass as if tMillis had gone by.
void T_MENU_vTestAdvanceKeyClock(TICKS tMillis);
