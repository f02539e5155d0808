// The radar view task's steps and the services its menus use (t_radar_view.cpp).
// Only the radar view modules and their tests include this header.
#pragma once

#include "radar/t_radar_view_int.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// What another thread asks the task to do: the message and blink timers
// are the task's own, so only its thread shows, clears and blinks.
enum class RADAR_VIEW_REQUEST : U32 {
  SHOW_MESSAGE,     // u32Arg: the RADAR_DISPLAY_MSG
  CLEAR_MESSAGE,    // u32Arg: the RADAR_DISPLAY_MSG
  STANDBY_MESSAGE,  // u32Arg: 1 show, 0 hide
  SIM_MESSAGE,      // u32Arg: 1 show, 0 hide
  CONFIRM_SELECT,   // the auto-tune question answered yes
  CONFIRM_CANCEL,   // ... and no
};
struct MSG_RADAR_VIEW_REQUEST {
  GENERIC_MESSAGE header;  // Cmd = CMD_ID_RADAR_VIEW_REQUEST
  RADAR_VIEW_REQUEST eRequest;
  U32 u32Arg;
};

// ---- steps of the task, for its loop and for tests ----

// Start-up: mailbox key TRDR, subscriptions, flags cleared, defaults written
// at priority 14 and the settings read back.
void T_RADAR_VIEW_vStart();
// Handles one message of mailbox 59 and releases it.
void T_RADAR_VIEW_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_RADAR_VIEW_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_RADAR_VIEW_vHandleKey(const MSG_KEY_CHANGE* pKey);
// Semaphore 234: the menu task opened "Trigger Delay".
void T_RADAR_VIEW_vPrepareTriggerDelay();
// Semaphore 239: the radar client's link to the master is back.
void T_RADAR_VIEW_vLinkRestored();
// Writes the view's settings: priority 14 at start (bFactory FALSE), 2 on a
// reset to factory values; then reads them back.
void T_RADAR_vSetDefaults(BOOLEAN bFactory);
// The radar was found (TRUE: views and menus set up, once) or lost (FALSE).
void T_RADAR_vUnitFound(BOOLEAN bOnOffLine);

// ---- messages (any thread: carried out in the radar view task) ----

void T_RADAR_vShowMessage(RADAR_DISPLAY_MSG eMsg);
void T_RADAR_vClearMessage(RADAR_DISPLAY_MSG eMsg);
// The auto-tune question's answers, from the navigation task.
void T_RADAR_vConfirmSelect();
void T_RADAR_vConfirmCancel();
// Opens the auto-tune question with its 20 s time-out (radar view task).
void T_RADAR_vConfirmStartTransmission();

// ---- observation and test controls ----

// Milliseconds left on the message timer (0: none running).
[[nodiscard]] U32 T_RADAR_VIEW_u32MessageTimerRemainingMs();
// TRUE while the standby or simulation blink timer exists.
[[nodiscard]] BOOLEAN T_RADAR_VIEW_bStandbyBlinkRunning();
[[nodiscard]] BOOLEAN T_RADAR_VIEW_bSimBlinkRunning();
// TRUE while the auto-tune question waits for its answer.
[[nodiscard]] BOOLEAN T_RADAR_VIEW_bQuestionOpen();
[[nodiscard]] BOOLEAN T_RADAR_VIEW_bIsRunning();
// Requests from other threads that found no block to travel in.
[[nodiscard]] U32 T_RADAR_VIEW_u32RequestsDropped();
// Tests: the message, question and blink times run at u32Percent of their
// length (100 as the unit runs).
void T_RADAR_VIEW_vScaleTimers(U32 u32Percent);
// Everything back to the state of a fresh process.
void T_RADAR_VIEW_vResetState();
