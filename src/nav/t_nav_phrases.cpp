// The navigation core's texts; English in every language slot until
// translations exist.
#include "nav/t_nav_phrases.h"

#define NAV_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }

namespace NAV_TEXT {
PHRASE Chart_Tab = NAV_PHRASE("Chart");
PHRASE Roduvade_Tab = NAV_PHRASE("Roduvade");
PHRASE Waypoints = NAV_PHRASE("Waypoints");
PHRASE Routes = NAV_PHRASE("Routes");

PHRASE START = NAV_PHRASE("START");
PHRASE No_Waypoints = NAV_PHRASE("No more waypoints can be saved. Out of waypoint memory.");
PHRASE No_Routes = NAV_PHRASE("No more routes can be saved. Out of route memory.");
PHRASE Navigation_Started = NAV_PHRASE("Navigation started toward waypoint {XXX}");
PHRASE Waypoint_Already_In_Route = NAV_PHRASE("Waypoint {XXX} already in the current route");
PHRASE Route_Full = NAV_PHRASE("No more waypoints can be added to the route");
PHRASE Waypoint_Added = NAV_PHRASE("Waypoint {XXX} added to the current route");
PHRASE Cancel_Navigation = NAV_PHRASE("Cancel Navigation");
PHRASE Reset_XTE = NAV_PHRASE("Reset XTE");
PHRASE Skip_Next_Waypoint = NAV_PHRASE("Skip Next Waypoint");
PHRASE Save_Current_Route = NAV_PHRASE("Save Current Route");
PHRASE Route_Saved = NAV_PHRASE("Route {XXX} Saved");
PHRASE Reverse = NAV_PHRASE("Reverse");
PHRASE Remove_Target = NAV_PHRASE("Remove Target");
PHRASE Remove_Grid = NAV_PHRASE("Remove Grid");

PHRASE Current_Track = NAV_PHRASE("Current Track");
PHRASE Save = NAV_PHRASE("Save");
PHRASE Clear = NAV_PHRASE("Clear");
PHRASE Appearance = NAV_PHRASE("Appearance");
PHRASE Stop_Tracking = NAV_PHRASE("Stop Tracking");
PHRASE Start_Tracking = NAV_PHRASE("Start Tracking");
PHRASE Clear_Current_Track = NAV_PHRASE("Clear Current Track");
PHRASE Save_Current_Track = NAV_PHRASE("Save Current Track");
PHRASE Track_Cleared = NAV_PHRASE("Track cleared");
PHRASE Track_Saved = NAV_PHRASE("Track {XXX} Saved");
PHRASE No_Tracks = NAV_PHRASE("No more tracks can be saved. Out of track memory.");
PHRASE TrackMemoryWarning = NAV_PHRASE(
    "The track will record for 10 more minutes before being full. Save the track and create a new one or adjust "
    "the track point interval to avoid overwriting data.");

PHRASE Chart_Info = NAV_PHRASE("Chart Info");
PHRASE Nearest_Port = NAV_PHRASE("Nearest Port");
PHRASE Nearest_Tide_Station = NAV_PHRASE("Nearest Tide Station");
PHRASE Nearest_Current_Station = NAV_PHRASE("Nearest Current Station");
PHRASE Nearest_Target_Vessel = NAV_PHRASE("Nearest Target Vessel");
PHRASE Set_Map_Offset = NAV_PHRASE("Set Map Offset");
PHRASE Clear_Map_Offset = NAV_PHRASE("Clear Map Offset");
PHRASE Set_Map_Offset_Note = NAV_PHRASE(
    "Exit menu mode and move the cursor to the position on the chart where you are currently located, then select "
    "\"Set Map Offset\" again.");

PHRASE Chart_Declutter = NAV_PHRASE("Chart Declutter");
PHRASE Auto_Zoom = NAV_PHRASE("Auto Zoom");
PHRASE Auto_Range = NAV_PHRASE("Auto Range");
PHRASE Vessel_Offset = NAV_PHRASE("Vessel Offset");
PHRASE Offset_Speed = NAV_PHRASE("Offset Speed");
PHRASE Local_Time_Zone = NAV_PHRASE("Local Time Zone");
PHRASE Daylight_Saving_Time = NAV_PHRASE("Daylight Saving Time");
PHRASE Position_Format = NAV_PHRASE("Position Format");
PHRASE Date_Format = NAV_PHRASE("Date Format");
PHRASE Time_Format = NAV_PHRASE("Time Format");
PHRASE Off_Course_Alarm = NAV_PHRASE("Off Course Alarm");
PHRASE Arrival_Alarm = NAV_PHRASE("Arrival Alarm");
PHRASE Drift_Alarm = NAV_PHRASE("Drift Alarm");
PHRASE Saved_Tracks_Defaults = NAV_PHRASE("Saved Tracks Defaults");
PHRASE Waypoints_Routes_Tracks = NAV_PHRASE("Waypoints, Routes, Tracks");
PHRASE Waypoint_Settings = NAV_PHRASE("Waypoint Settings");
PHRASE Map_Datum = NAV_PHRASE("Map Datum");
PHRASE FK_Navigation = NAV_PHRASE("FK Navigation");
PHRASE Course_Projection_Line = NAV_PHRASE("Course Projection Line");
PHRASE View_Outline_3D = NAV_PHRASE("3D View Outline");
PHRASE Trolling_Grid_Rotation = NAV_PHRASE("Trolling Grid Rotation");
PHRASE Continuous_Navigation_Mode = NAV_PHRASE("Continuous Navigation Mode");
PHRASE Casting_Rings = NAV_PHRASE("Casting Rings");
PHRASE North_Up_Indicator = NAV_PHRASE("North Up Indicator");
PHRASE Chart_Orientation = NAV_PHRASE("Chart Orientation");
PHRASE North_Reference = NAV_PHRASE("North Reference");
PHRASE Trackpoint_Interval = NAV_PHRASE("Trackpoint Interval");
PHRASE Track_Color_Range = NAV_PHRASE("Track Color Range");
PHRASE Track_Min_Distance = NAV_PHRASE("Track Min Distance");
PHRASE Waypoint_Proximity_Flags = NAV_PHRASE("Waypoint Proximity Flags");
PHRASE Waypoint_Decluttering = NAV_PHRASE("Waypoint Decluttering");
PHRASE Shaded_Depth = NAV_PHRASE("Shaded Depth");
PHRASE Map_Borders = NAV_PHRASE("Map Borders");
PHRASE Lat_Lon_Grid = NAV_PHRASE("Lat/Lon Grid");
PHRASE Spot_Soundings = NAV_PHRASE("Spot Soundings");
PHRASE Navaids_On_Birds_Eye_View = NAV_PHRASE("Navaids on Bird's Eye View");
PHRASE Set_Simulation_Position = NAV_PHRASE("Set Simulation Position");
PHRASE Lake_List = NAV_PHRASE("Lake List");
PHRASE Depth_Colors = NAV_PHRASE("Depth Colors");
PHRASE Contour_Lines = NAV_PHRASE("Contour Lines");
PHRASE Depth_Highlight = NAV_PHRASE("Depth Highlight");
PHRASE Depth_Highlight_Range = NAV_PHRASE("Depth Highlight Range (+/-)");
PHRASE Water_Level_Offset = NAV_PHRASE("Water Level Offset");
PHRASE Shallow_Water_Highlight = NAV_PHRASE("Shallow Water Highlight");
PHRASE Chart_Card = NAV_PHRASE("Chart Card");

PHRASE Off = NAV_PHRASE("Off");
PHRASE On = NAV_PHRASE("On");
PHRASE Hidden = NAV_PHRASE("Hidden");
PHRASE Visible = NAV_PHRASE("Visible");
PHRASE Degree_Suffix = NAV_PHRASE(LANGUAGE_DEGREE_SIGN);
PHRASE Playback = NAV_PHRASE("Playback");
PHRASE Simulation = NAV_PHRASE("Simulation");
const MENU_NAME apOffOn[2] = {&Off, &On};
const MENU_NAME apHiddenVisible[2] = {&Hidden, &Visible};
const U32 au32OffOn[2] = {0, 1};

PHRASE Course = NAV_PHRASE("Course");
PHRASE Position = NAV_PHRASE("Position");
PHRASE Time_Date = NAV_PHRASE("Time+Date");
PHRASE Time = NAV_PHRASE("Time");
PHRASE Timer = NAV_PHRASE("Timer");
PHRASE TTG = NAV_PHRASE("TTG");

PHRASE Chart_Detail_Level = NAV_PHRASE("Chart Detail Level");
PHRASE Base_Layer = NAV_PHRASE("Base Layer");
PHRASE Overlay_Layer = NAV_PHRASE("Overlay");
PHRASE Overlay_Transparency = NAV_PHRASE("Overlay Transparency");

PHRASE Route = NAV_PHRASE("Route");
PHRASE Travel_Forward = NAV_PHRASE("Travel Forward");
PHRASE Travel_Reverse = NAV_PHRASE("Travel Reverse");
PHRASE Edit = NAV_PHRASE("Edit");
PHRASE Delete = NAV_PHRASE("Delete");
PHRASE Waypoint_MRC = NAV_PHRASE("Waypoint");
PHRASE Go_To = NAV_PHRASE("Go To");
PHRASE Target = NAV_PHRASE("Target");
PHRASE Grid = NAV_PHRASE("Grid");
PHRASE Holdfast = NAV_PHRASE("Holdfast");
PHRASE Vertical_Exaggeration = NAV_PHRASE("Exaggeration");
PHRASE Chart_Aerial_Overlay = NAV_PHRASE("Chart Aerial Overlay");
PHRASE Roduvade_3D = NAV_PHRASE("Roduvade 3D");
PHRASE Aerial_Overlay_3D = NAV_PHRASE("3D Aerial Overlay");
PHRASE Land = NAV_PHRASE("Land");
PHRASE Land_Water = NAV_PHRASE("Land+Water");
}  // namespace NAV_TEXT
