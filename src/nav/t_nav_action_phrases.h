// Texts of the navigation actions: go-to, route travel, man overboard, marks,
// the cursor and route items, target and grid, the simulator and the
// whole-store actions and notices. Menu items are named by the address of
// these tables, so a registration and its removal use the same one.
#pragma once

#include "generated/g_language.h"
#include "ui/u_menu.h"

namespace NAV_TEXT {
// Go-to and its menus.
extern PHRASE GoTo_Menu, Go_To_Point, Forward_from_Point, Reverse_from_Point, Go_To_Position, Follow_the_Contour,
    Navigate_Wakeline, Navigate_to_Start, Navigate_to_End, Too_Far_For_Pivora, Pivora_Nav_Off, MOB_In_Progress,
    Waypoint_Info, View_Snapshot;
// Route travel.
extern PHRASE Navigation_Begun, Navigation_Begun_Reverse;
// Man overboard.
extern PHRASE MOB, MOB_Navigation_Started, Cancel_MOB_Navigation;
// Marks.
extern PHRASE Waypoint_Created, Holdfast_Created, Waypoint_Already_Exists;
// The cursor items and lists.
extern PHRASE Waypoint, Cursor_To, Cursor_to_Waypoint, Select_Waypoint_To_Move_Cursor_To, Select_Point_To_Cursor_To,
    Select_Point_to_Go_To, No_Saved_Waypoints, Select_Lake_to_Move_Cursor_To, Lake_List_Empty,
    Waypoint_Used_In_Route;
// The five route slots, one title table each.
extern PHRASE Route0, Route1, Route2, Route3, Route4;
// The simulator.
extern PHRASE Position_Cursor_First;
// Whole-store actions and notices.
extern PHRASE Processing_wait, Format_Wait_Warning, Delete_All_TWR, Delete_All_Network, Delete_Canceled_By_Nav,
    Chartplotter_save, Continue_Nav_Confirm, Format_Nav_Directories;
}  // namespace NAV_TEXT
