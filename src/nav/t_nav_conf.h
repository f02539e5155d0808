// Yes/no questions, one at a time in a centred popup over every view. Any
// task may queue one; the answers arrive as keys at the navigation task,
// which runs the chosen action. Texts are not copied: the caller's phrases
// stay valid while their question is queued.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

typedef void (*NAV_CONF_ACTION)();

// "Confirm:" with its icon, the statement, "No" (pNo, also EXIT) and "Yes" (pYes).
void T_NAV_CONF_vSetup(const char* pStatement, NAV_CONF_ACTION pYes, NAV_CONF_ACTION pNo);
// The general form; a null title and icon leave out the title band.
void T_NAV_CONF_vShowOptions(const char* pTitle, const ICON* pTitleIcon, const char* pStatement,
                             const char* pLeftChoice, const char* pRightChoice, NAV_CONF_ACTION pfLeftAction,
                             NAV_CONF_ACTION pfRightAction);
// Navigation task only: TRUE when the popup used the key.
[[nodiscard]] BOOLEAN T_NAV_CONF_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Withdraws every queued question of this very statement pointer, running nothing.
void T_NAV_CONF_vRemoveAllMatching(const char* pStatement);
// Discards the whole queue, running nothing.
void T_NAV_CONF_vReset(U32 u32Priority);
// Draw function of NAV_CONF_LAYER.
void T_NAV_CONF_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- for tests ----

// The statements queued, head first (at most u32Max of them); their count.
[[nodiscard]] U32 T_NAV_CONF_u32Queued(const char** apStatements, U32 u32Max);
// Wrapped lines of the head entry (0 when empty).
[[nodiscard]] U32 T_NAV_CONF_u32HeadLines();
