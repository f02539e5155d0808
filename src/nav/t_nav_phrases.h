// Texts of the navigation core's menus, notes and errors. Menus name their
// items by the address of a text table, so every registration and its removal
// use the tables here; the Nav tab's table is the NMEA task's, which may
// register the tab first.
#pragma once

#include "generated/g_language.h"
#include "ui/u_menu.h"

namespace NAV_TEXT {
// Tabs, and the items other modules register in them.
extern PHRASE Chart_Tab, Roduvade_Tab, Waypoints, Routes;
// Route, arrival and end of navigation.
extern PHRASE START, No_Waypoints, No_Routes, Navigation_Started, Waypoint_Already_In_Route, Route_Full,
    Waypoint_Added, Cancel_Navigation, Reset_XTE, Skip_Next_Waypoint, Save_Current_Route, Route_Saved, Reverse,
    Remove_Target, Remove_Grid;
// Track recording.
extern PHRASE Current_Track, Save, Clear, Appearance, Stop_Tracking, Start_Tracking, Clear_Current_Track,
    Save_Current_Track, Track_Cleared, Track_Saved, No_Tracks, TrackMemoryWarning;
// Cursor and map offset.
extern PHRASE Chart_Info, Nearest_Port, Nearest_Tide_Station, Nearest_Current_Station, Nearest_Target_Vessel,
    Set_Map_Offset, Clear_Map_Offset, Set_Map_Offset_Note;
// GPS-detected set-up.
extern PHRASE Chart_Declutter, Auto_Zoom, Auto_Range, Vessel_Offset, Offset_Speed, Local_Time_Zone,
    Daylight_Saving_Time, Position_Format, Date_Format, Time_Format, Off_Course_Alarm, Arrival_Alarm, Drift_Alarm,
    Saved_Tracks_Defaults, Waypoints_Routes_Tracks, Waypoint_Settings, Map_Datum, FK_Navigation,
    Course_Projection_Line, View_Outline_3D, Trolling_Grid_Rotation, Continuous_Navigation_Mode, Casting_Rings,
    North_Up_Indicator, Chart_Orientation, North_Reference, Trackpoint_Interval, Track_Color_Range,
    Track_Min_Distance, Waypoint_Proximity_Flags, Waypoint_Decluttering, Shaded_Depth, Map_Borders, Lat_Lon_Grid,
    Spot_Soundings, Navaids_On_Birds_Eye_View, Set_Simulation_Position, Lake_List, Depth_Colors, Contour_Lines,
    Depth_Highlight, Depth_Highlight_Range, Water_Level_Offset, Shallow_Water_Highlight, Chart_Card;
// Choices.
extern PHRASE Off, On, Hidden, Visible, Degree_Suffix, Playback, Simulation;
extern const MENU_NAME apOffOn[2];
extern const MENU_NAME apHiddenVisible[2];
extern const U32 au32OffOn[2];  // 0, 1
// Info-box titles.
extern PHRASE Course, Position, Time_Date, Time, Timer, TTG;
// Chart layer menus.
extern PHRASE Chart_Detail_Level, Base_Layer, Overlay_Layer, Overlay_Transparency;
// Express items that follow settings.
extern PHRASE Route, Travel_Forward, Travel_Reverse, Edit, Delete, Waypoint_MRC, Go_To, Target, Grid, Holdfast,
    Vertical_Exaggeration, Chart_Aerial_Overlay, Roduvade_3D, Aerial_Overlay_3D, Land, Land_Water;
}  // namespace NAV_TEXT
