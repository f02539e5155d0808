// The express items of the stored routes that pass through the cursor
// waypoint: five fixed slots (IRT0 to IRT4 hold the route each acts on),
// each offering travel, edit and delete of its route, or only edit and
// delete while that route is the one travelled; and the last-saved-route
// item's edit and removal. Runs in the navigation and menu tasks.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// Writes the slot's key and registers its item in the pane unless it is
// registered already.
void T_NAV_vRegister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Slot, S32 s32Route);
// Slot s32Slot, or every registered slot for a negative one.
void T_NAV_vUnregister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, S32 s32Slot);
void T_NAV_vEditCursoredRoute0();
void T_NAV_vEditCursoredRoute1();
void T_NAV_vEditCursoredRoute2();
void T_NAV_vEditCursoredRoute3();
void T_NAV_vEditCursoredRoute4();
void T_NAV_vDeleteCursoredRoute0();
void T_NAV_vDeleteCursoredRoute1();
void T_NAV_vDeleteCursoredRoute2();
void T_NAV_vDeleteCursoredRoute3();
void T_NAV_vDeleteCursoredRoute4();
// Deletes the slot's route (after the user's yes) and rebuilds the slots.
void T_NAV_vDeleteCursoredRoute(U32 u32Index);
void T_NAV_vEditLastSavedRoute();
// A route was deleted: the last-saved-route item goes from the 14 panes.
void T_NAV_vUnregister_Last_Saved_Route_Menu();

// Whether slot n's item is registered (tests).
[[nodiscard]] BOOLEAN T_NAV_ROUTE_MENU_bRegistered(U32 u32Slot);
void T_NAV_ROUTE_MENU_vTestReset();
