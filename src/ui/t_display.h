// Display task: owns the screen hardware (display buffers, backlight, TV
// output), shows bitmaps handed to it, follows the system state with the
// colour palette and the backlight, and runs the power-key menu: a short
// press of POWER opens a layer of quick controls (prop, prop speed, motor
// stow/deploy/pause, sonar, backlight level, background colour).
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/u_view.h"

enum POWER_KEY_MENU_ITEMS : U32 {
  PwrMnu_Prop_Control = 0,
  PwrMnu_Prop_Thrust = 1,
  PwrMnu_Motor_Stow = 2,
  PwrMnu_Motor_Deploy = 3,
  PwrMnu_Motor_Pause = 4,
  PwrMnu_Sonar_Control = 5,
  PwrMnu_Backlight_Adj = 6,
  PwrMnu_Contrast_Adj = 7,
  PwrMnu_Count = 8,
};

// System states (CCST) that the display task treats apart.
constexpr U32 DISPLAY_STATE_BURN_IN = 2;
constexpr U32 DISPLAY_STATE_POINT_OF_SALE = 6;
constexpr U32 DISPLAY_STATE_INLINE_TEST = 9;

void T_DISPLAY_vMain();
// The draw function of the power-key menu layer (CONTRAST_LAYER).
void T_DISPLAY_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_DISPLAY_vHandleOperatingMode(U32 eSystemState);

// The task's parts, for the task loop and tests.
void T_DISPLAY_vInit();
void T_DISPLAY_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_DISPLAY_vRetryRegistrations();
void T_DISPLAY_vHandleCheckVideoOutPort();

// What the power-key menu shows (tests, the start-up screens).
struct T_DISPLAY_MENU_STATE {
  BOOLEAN bContrastMenuDisplayed;
  POWER_KEY_MENU_ITEMS eActiveMenuItem;
  BOOLEAN bBacklightChanged;
  BOOLEAN bPropMenuActive;
  U32 eMotorState;
  BOOLEAN bVideoOutConnected;
};
[[nodiscard]] T_DISPLAY_MENU_STATE T_DISPLAY_sMenuState();
// Whether a row is offered now.
[[nodiscard]] BOOLEAN T_DISPLAY_bRowShown(POWER_KEY_MENU_ITEMS eRow);
