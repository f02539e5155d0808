// Radar menus: the express menus of the two radar views, the "Radar" tree
// under "Accessories", the transmission toggles and the tuning actions.
// Registrations are messages to the menu task and may be sent from any
// thread; the toggles run in their callers' threads (menu task, accessory
// keys, radar server and client tasks).
#pragma once

#include "runtime/l_types.h"
#include "ui/u_menu.h"

// Places of the radar's items in the menus' one order.
namespace radar_menu {
constexpr MENU_PRIORITY P(S32 n) { return static_cast<MENU_PRIORITY>(n); }
}  // namespace radar_menu
constexpr MENU_PRIORITY MENU_RADAR_XMSTART_TRANS = radar_menu::P(560);
constexpr MENU_PRIORITY MENU_RADAR_XMSTART_TIMED_TRANS = radar_menu::P(561);
constexpr MENU_PRIORITY MENU_RADAR_XMSTOP_TRANS = radar_menu::P(562);
constexpr MENU_PRIORITY MENU_RADAR_XMSEA_CLUTTER = radar_menu::P(563);
constexpr MENU_PRIORITY MENU_RADAR_XMGAIN = radar_menu::P(564);
constexpr MENU_PRIORITY MENU_RADAR_XMFTC = radar_menu::P(565);
constexpr MENU_PRIORITY MENU_RADAR_XMRANGE = radar_menu::P(566);
constexpr MENU_PRIORITY MENU_RADAR_CREATEEBLVRM1 = radar_menu::P(567);
constexpr MENU_PRIORITY MENU_RADAR_CREATEEBLVRM2 = radar_menu::P(568);
constexpr MENU_PRIORITY MENU_RADAR_EDITEBLVRM = radar_menu::P(569);
constexpr MENU_PRIORITY MENU_RADAR_DELETEEBLVRM = radar_menu::P(570);
constexpr MENU_PRIORITY MENU_RADAR = radar_menu::P(638);
constexpr MENU_PRIORITY MENU_RADAR_STOP_TRANS = radar_menu::P(639);
// MENU_PRIORITY_0 .. MENU_PRIORITY_10 are the places 5 .. 15 inside a sub-menu.
constexpr MENU_PRIORITY MENU_PRIORITY_N(S32 n) { return radar_menu::P(MENU_PRIORITY_0 + n); }

// ---- transmission ----

// Transmitting form of the menus, CRXM on.
void T_RADAR_vToggleStartTransmission();
// Standby form of the menus, CRXM and CRXT off.
void T_RADAR_vToggleStopTransmission();
// CRXT on; the menus follow when the radar reports transmission.
void T_RADAR_vToggleTimedTransmission();

// ---- tuning ----

// TRUE in normal run (system state 3 at run-system); otherwise "Action is only
// allowed in Normal mode" and the bad click.
[[nodiscard]] BOOLEAN T_RADAR_bHandleTune();
// Manual tuning on or off (CRMT); the menu task calls it when "Manual Tune" opens.
void T_RADAR_vHandleManualTune();
// Auto tuning on or off (CRAT).
void T_RADAR_vHandleAutoTune();

// ---- trees ----

// The express menus of both radar views, in the form CRXM and CRXT ask for.
void T_RADAR_vSetupExpressMenus();
// The transmission entries alone, in the transmitting (TRUE) or standby form.
void T_RADAR_vSetTransmissionMenus(BOOLEAN bTransmitting);
// The "Radar" tree under "Accessories" (TRUE) or its removal (FALSE).
void T_RADAR_vSetupAccessoryMenu(BOOLEAN bEnable);
// The model-dependent entries again (SRMC changed): tune, main-bang
// suppression, "Park Antenna" and the express range lists.
void T_RADAR_vRebuildModelMenus();
void T_RADAR_vAddTuneMenu();
void T_RADAR_vAddMainBangSuppressionMenu();
// "Sector Blanking" or "Clear Blank Sector", whichever the blanking state asks for.
void T_RADAR_vToggleSectorBlankingMenu();
// "Ais Overlay", once AIS is connected and ILAT/ILON are valid.
void T_RADAR_vOfferAisOverlay();
