// Short notes over the manager's screen ("Waypoint added to route", a
// refusal of the database): shown in a message box until a number of ticks of
// the navigation task's one-second timer or the next key. The text is copied,
// so a note set from a temporary buffer stays readable.
#pragma once

#include "navscreens/t_nav_group_state.h"

constexpr U32 NAV_GROUP_NOTE_TEXT = 256;  // bytes kept of a note's text, NUL included

// A note window: the popup base (active flag and draw function used), the
// copied text, its countdown in ticks (0 or 65535 and above: until a key) and
// the dismissal.
struct POPUP_ALARMWINDOW {
  POPUP_WINDOW base;
  char acMessage[NAV_GROUP_NOTE_TEXT];
  U32 nUINoteCountdown;
  BOOLEAN (*pExitHandleFunc)();
};

// Shows the text centred (left-aligned) for the given ticks; a note already
// showing is replaced and its count restarts.
void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pString, U32 nUINoteCountdown);
void T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(const char* pString, U32 nUINoteCountdown);
// Dismisses the note showing (TRUE always).
BOOLEAN T_NAV_GROUP_vExitAlarmMessage();
// What a key does first: dismisses an active note; the key is not consumed.
void T_NAV_GROUP_vDismissNoteOnKey();
// One tick of the navigation task's one-second timer.
void T_NAV_vHandleUpdateNAVUITimer();
void T_NAV_GROUP_vDrawAlarmMessage(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
void T_NAV_GROUP_vDrawAlarmMessageLeft(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
// Draws the note showing, when active (the manager's layer, under RES_NAV_DATA).
void T_NAV_GROUP_vDrawNote(BITMAP* pBitmap);

// A copy of the note showing: its text and countdown (FALSE when none).
[[nodiscard]] BOOLEAN T_NAV_GROUP_bGetNote(char* pcText, size_t nText, U32* pu32Countdown);

// The manager's tick counter (wraps after 65535; restarts under each note).
[[nodiscard]] U32 T_NAV_GROUP_u32NoteTimerCount();

void T_NAV_GROUP_vNoteTestReset();
