// The navigation task's settings: the defaults it offers at start (priority
// 14, so stored values stay) and on a factory reset (priority 2), and its
// reactions to changes of the keys it subscribes to, most of which keep the
// express menus of the chart panes and the split views in step. Navigation
// task only, except the menu flags, which other parts clear when they remove
// their items.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "ui/u_menu.h"

void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
void T_NAV_vHandleNewData(MESSAGE_NEW_DATA* pMessage);
// The chart information's pilot-book opening, just before it switches the
// pane and the view: those two changes keep the cursor active.
void T_NAV_vSetOpenPilotBook();
// Copy of SNHL for the boat drawing.
[[nodiscard]] BOOLEAN T_NAV_bHeadingLine();

// The chart/sonar split views, registered while a source with a suitable
// transducer exists (the 2D one does not look at the transducer).
void T_NAV_vEnableSonar2DDisplays(BOOLEAN bEnable, U32 u32Transducer);
void T_NAV_vEnableSonarAdvancedDisplays(BOOLEAN bEnable, U32 u32Transducer);

// The dynamic express items: registered once on the change that asks for
// them, again only after the part that removes them cleared its flag.
void T_NAV_vSetCurrentActiveRouteMenuCreated(BOOLEAN bCreated);
void T_NAV_vSetLastRouteMenuCreated(BOOLEAN bCreated);
void T_NAV_vSetLastWaypointMenuCreated(BOOLEAN bCreated);
// The "Cursor To" item's title while it is registered (null: none).
void T_NAV_vSetCursorToWaypointMenu(MENU_NAME pName);
[[nodiscard]] MENU_NAME T_NAV_pCursorToWaypointMenu();
// The last-saved-route list in the 14 panes, with the route items of the
// cursor waypoint.
void T_NAV_vRegister_Last_Saved_Route_Menu();
// The stored routes through the cursor waypoint, five slots, -1 empty.
[[nodiscard]] S32* T_NAV_ps32RoutesUnderCursor();

// From the task: the GMSG registration when the address is ready, and the
// one-shot start of the auto-zoom restore timer.
void T_NAV_vTryRegisterWithGmsg();
void T_NAV_vStartAutoZoomRestore();

// Tests: the change handling's state as at power-on.
void T_NAV_SETTINGS_vTestReset();
