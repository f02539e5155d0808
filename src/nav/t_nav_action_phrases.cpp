// The navigation actions' texts; English in every language slot until
// translations exist.
#include "nav/t_nav_action_phrases.h"

#define NAV_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }

namespace NAV_TEXT {
PHRASE GoTo_Menu = NAV_PHRASE("GoTo Menu");
PHRASE Go_To_Point = NAV_PHRASE("Go To Point");
PHRASE Forward_from_Point = NAV_PHRASE("Forward from Point");
PHRASE Reverse_from_Point = NAV_PHRASE("Reverse from Point");
PHRASE Go_To_Position = NAV_PHRASE("Go To position");
PHRASE Follow_the_Contour = NAV_PHRASE("Follow the Contour");
PHRASE Navigate_Wakeline = NAV_PHRASE("Navigate Wakeline");
PHRASE Navigate_to_Start = NAV_PHRASE("Navigate to Start");
PHRASE Navigate_to_End = NAV_PHRASE("Navigate to End");
PHRASE Too_Far_For_Pivora = NAV_PHRASE("Selected location is too far for Pivora navigation");
PHRASE Pivora_Nav_Off = NAV_PHRASE("Pivora Navigation is off. Wakelines cannot be followed.");
PHRASE MOB_In_Progress = NAV_PHRASE("MOB navigation is in progress");
PHRASE Waypoint_Info = NAV_PHRASE("Waypoint Info");
PHRASE View_Snapshot = NAV_PHRASE("View Snapshot");

PHRASE Navigation_Begun = NAV_PHRASE("Navigation begun along route {XXX}");
PHRASE Navigation_Begun_Reverse = NAV_PHRASE("Navigation begun along route {XXX} in reverse");

PHRASE MOB = NAV_PHRASE("MOB");
PHRASE MOB_Navigation_Started = NAV_PHRASE("MOB navigation started");
PHRASE Cancel_MOB_Navigation = NAV_PHRASE("Cancel MOB Navigation");

PHRASE Waypoint_Created = NAV_PHRASE("Waypoint {XXX} Created");
PHRASE Holdfast_Created = NAV_PHRASE("Holdfast {XXX} Created");
PHRASE Waypoint_Already_Exists = NAV_PHRASE("Waypoint {XXX} already exists at this location");

PHRASE Waypoint = NAV_PHRASE("Waypoint");
PHRASE Cursor_To = NAV_PHRASE("Cursor To");
PHRASE Cursor_to_Waypoint = NAV_PHRASE("Cursor To Waypoint");
PHRASE Select_Waypoint_To_Move_Cursor_To = NAV_PHRASE("Select Waypoint To Move Cursor To");
PHRASE Select_Point_To_Cursor_To = NAV_PHRASE("Select Point To Cursor To");
PHRASE Select_Point_to_Go_To = NAV_PHRASE("Select Point to Go To");
PHRASE No_Saved_Waypoints = NAV_PHRASE("No Saved Waypoints Available");
PHRASE Select_Lake_to_Move_Cursor_To = NAV_PHRASE("Select Lake to Move Cursor To");
PHRASE Lake_List_Empty = NAV_PHRASE("Lake List Empty");
PHRASE Waypoint_Used_In_Route = NAV_PHRASE("Waypoint cannot be deleted because it is used in a route");

PHRASE Route0 = NAV_PHRASE("Route");
PHRASE Route1 = NAV_PHRASE("Route");
PHRASE Route2 = NAV_PHRASE("Route");
PHRASE Route3 = NAV_PHRASE("Route");
PHRASE Route4 = NAV_PHRASE("Route");

PHRASE Position_Cursor_First = NAV_PHRASE(
    "Exit menu mode and move the cursor to the position where you would like the simulation to begin, then select "
    "\"Set Simulation Position\" again.");

PHRASE Processing_wait = NAV_PHRASE("Processing tracks, waypoints and routes. Please wait...");
PHRASE Format_Wait_Warning = NAV_PHRASE("Formatting. This may take a while. Unit will reboot when complete.");
PHRASE Delete_All_TWR = NAV_PHRASE("Delete All Saved Tracks, Waypoints and Routes");
PHRASE Delete_All_Network = NAV_PHRASE(
    "Delete All Saved Tracks, Waypoints and Routes from this unit, the Vellicor, and any participating units?");
PHRASE Delete_Canceled_By_Nav = NAV_PHRASE(
    "Some navigation data is being used for navigation and cannot be deleted.  Delete all has been canceled.");
PHRASE Chartplotter_save = NAV_PHRASE(
    "Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the MMC/SD card.");
PHRASE Continue_Nav_Confirm = NAV_PHRASE("Continue Format Nav Directories");
PHRASE Format_Nav_Directories = NAV_PHRASE("Format Nav Directories");
}  // namespace NAV_TEXT
