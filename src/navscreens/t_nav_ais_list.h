// The AIS target list: a full-screen table of the targets in the AIS pool,
// eight rows at a time, whose highlighted row follows its ship by MMSI as
// the pool is re-ordered or loses targets; moving the chart cursor onto a
// target (also the chart information menu's); and the pool's notice that a
// silent target was dropped.
//
// Set-up and keys run in the navigation task, drawing in the view task, the
// drop notice in whichever task ages the pool (it holds RES_AIS_DATA). The
// record's nMMSI is written only with RES_AIS_DATA held (and RES_NAV_EDIT
// too, except by the drop notice), the rest under RES_NAV_EDIT: so the drop
// notice never takes RES_NAV_EDIT while its caller holds the pool's mutex,
// which the view task takes the other way round.
#pragma once

#include "instruments/ais/ais_types.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// The list's record (state 13).
struct NAV_AIS_TARGET_LIST {
  S32 nSelIndex;    // pool index of the highlighted target
  ULONG nMMSI;      // its MMSI, 0 for none
  U32 nLang;
  S32 nStartIndex;  // pool index of the first row shown
};

constexpr S32 NAV_AIS_LIST_ROWS = 8;
// Longest name read from a target: its field holds 20 characters.
constexpr U32 NAV_AIS_NAME_CHARS = 20;

// The texts of one row as the list shows them.
struct NAV_AIS_ROW_TEXTS {
  char acName1[NAV_AIS_NAME_CHARS + 1];  // the name, or its first 8 characters and "-"
  char acName2[NAV_AIS_NAME_CHARS + 1];  // characters 9 to 16 of a long name, else empty
  char acMMSI[12];
  char acIMO[12];
  char acLast[24];
  char acSpeed[16];
  char acTCPA[16];
  const char* pcRegistration;
};

// Opens the list on the pool's first target; FALSE (nothing opened) when
// SAIS is not on or the pool is empty.
[[nodiscard]] BOOLEAN T_NAV_vAisTargetListSetup();
// Draw function of layer 290 while the list is open.
void T_NAV_vAisRenderTargetList(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The list's keys (inside the dispatcher's lock); always TRUE.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bEditAisListHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Moves the chart cursor onto a target of the pool; bad click when the
// target has no position or the boat's position or heading is missing.
void T_NAV_vCursorToAisPoint(const ais_DeviceInfo* pAisInfo);
// The pool removed target nMMSI from index nIndex (the caller holds
// RES_AIS_DATA): a highlight on it moves to its successor, or to its
// predecessor when it was the last.
void T_NAV_vDeleteTargetListIndex(ULONG nMMSI, int nIndex);

// The row texts of a target (the caller holds RES_AIS_DATA).
void T_NAV_vAisRowTexts(const ais_DeviceInfo* pTarget, NAV_AIS_ROW_TEXTS* pTexts);
// The record (callers hold NAV_EDIT_LOCK, and RES_AIS_DATA for nMMSI).
[[nodiscard]] NAV_AIS_TARGET_LIST& T_NAV_EDIT_rAisList();
