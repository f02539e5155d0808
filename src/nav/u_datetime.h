// The date and time dialog: the user sets the unit's clock by hand, field by
// field, and saves; leaving with unsaved changes asks first. Its layer draws
// in the view task; its keys go to mailbox M_SYSTIME_EDIT, whose server hands
// them to U_DATETIME_bHandleKeys.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

enum DATE_TIME_MENU_STATE : U32 {
  EDIT_SAVE = 0,
  EDIT_DATE = 1,
  EDIT_TIME = 2,
  EDIT_HOURS = 3,
  EDIT_MINUTES = 4,
  EDIT_SECONDS = 5,
  EDIT_MONTH = 6,
  EDIT_DAY = 7,
  EDIT_YEAR = 8,
};

struct DATE_TIME_MENU_CTRL {
  DATE_TIME_MENU_STATE eMenuState;
  BOOLEAN bConfirm;          // the save question shows
  BOOLEAN bDateTimeChanged;  // a field changed since the last save or cancel
};

// Opens the dialog with every field at 0 and the Time row selected.
void U_DATETIME_vDateTimeSetup();
// Handles one key of the dialog; always TRUE.
[[nodiscard]] BOOLEAN U_DATETIME_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Draw function of DATETIME_MENU_LAYER.
void U_DATETIME_vDrawDateTimeMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- for tests ----

struct U_DATETIME_STATE {
  DATE_TIME_MENU_CTRL ctrl;
  BOOLEAN bOpen;
  U32 u32Hours, u32Minutes, u32Seconds, u32Month, u32Day, u32Year;
};
[[nodiscard]] U_DATETIME_STATE U_DATETIME_sState();
// The clock setter a save calls (default L_UTILS_vSetSysDate).
void U_DATETIME_vSetClockSetter(void (*pfSetSysDate)(U32 u32Time));
