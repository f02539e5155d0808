// Places of the navigation core's menu items in the menus' one order. Rows
// that setting profiles also name keep the places those use.
#pragma once

#include "ui/u_menu.h"

namespace nav_menu {
constexpr MENU_PRIORITY P(S32 n) { return static_cast<MENU_PRIORITY>(n); }
}  // namespace nav_menu

// Express items.
constexpr MENU_PRIORITY MENU_CANCEL_NAV = nav_menu::P(0);
constexpr MENU_PRIORITY MENU_CURSOR_WAYPOINT = nav_menu::P(57);
constexpr MENU_PRIORITY MENU_SAVE_CTRACK = nav_menu::P(61);
constexpr MENU_PRIORITY MENU_CLEAR_CTRACK = nav_menu::P(62);
constexpr MENU_PRIORITY MENU_BASE_EXPRESS_PLOTSMITH = nav_menu::P(64);
constexpr MENU_PRIORITY MENU_OVERLAY_EXPRESS_PLOTSMITH = nav_menu::P(65);
constexpr MENU_PRIORITY MENU_TRANSPARENCY_EXPRESS_PLOTSMITH = nav_menu::P(67);
constexpr MENU_PRIORITY MENU_REMOVE_TARGET = nav_menu::P(88);
constexpr MENU_PRIORITY MENU_REMOVE_GRID = nav_menu::P(89);
constexpr MENU_PRIORITY MENU_MARK = nav_menu::P(97);
constexpr MENU_PRIORITY MENU_LAST_CREATED_WYPT = nav_menu::P(98);
constexpr MENU_PRIORITY MENU_CURSORED_ROUTE_0 = nav_menu::P(99);  // to 103, one per route slot
constexpr MENU_PRIORITY MENU_LAST_SAVED_ROUTE = nav_menu::P(105);
constexpr MENU_PRIORITY MENU_RODUVADE_VERTICAL_EXAGGERATION = nav_menu::P(107);
constexpr MENU_PRIORITY MENU_RODUVADE_OVERLAY_TRANSPARENCY = nav_menu::P(109);
constexpr MENU_PRIORITY MENU_RESET_XTE = nav_menu::P(482);
constexpr MENU_PRIORITY MENU_SKIP_NEXT_WPT = nav_menu::P(483);
constexpr MENU_PRIORITY MENU_SAVE_CROUTE = nav_menu::P(484);
constexpr MENU_PRIORITY MENU_CHART_DECLUTTER = nav_menu::P(485);
constexpr MENU_PRIORITY MENU_SELECT_FENWATER_CHART_CARD = nav_menu::P(486);

// Main-menu items.
constexpr MENU_PRIORITY MENU_CURRENT_TRACK = nav_menu::P(197);
constexpr MENU_PRIORITY MENU_MAP_OFFSET = nav_menu::P(220);
constexpr MENU_PRIORITY MENU_CONT_NAV_MODE = nav_menu::P(229);
constexpr MENU_PRIORITY MENU_CHART_DETAIL_LEVEL = nav_menu::P(233);
constexpr MENU_PRIORITY MENU_RODUVADE_2D_AERIAL_OVERLAY = nav_menu::P(251);
constexpr MENU_PRIORITY MENU_RODUVADE_3D_ENABLED = nav_menu::P(252);
constexpr MENU_PRIORITY MENU_RODUVADE_3D_AERIAL_OVERLAY = nav_menu::P(254);
constexpr MENU_PRIORITY MENU_WAYPOINT_DECLUTTERING = nav_menu::P(440);
constexpr MENU_PRIORITY MENU_LAT_LON_GRID = nav_menu::P(441);
constexpr MENU_PRIORITY MENU_SPOT_SOUNDINGS = nav_menu::P(442);
constexpr MENU_PRIORITY MENU_CHART_ORIENTATION = nav_menu::P(443);
constexpr MENU_PRIORITY MENU_NORTH_REFERENCE = nav_menu::P(444);
constexpr MENU_PRIORITY MENU_MAP_DATUM = nav_menu::P(445);
constexpr MENU_PRIORITY MENU_COURSE_PROJECTION_LINE = nav_menu::P(446);
constexpr MENU_PRIORITY MENU_NAVAIDS_ON_BIRDS_EYE_VIEW = nav_menu::P(447);
constexpr MENU_PRIORITY MENU_MAP_BORDERS = nav_menu::P(448);
constexpr MENU_PRIORITY MENU_GRID_ROTATION = nav_menu::P(449);
constexpr MENU_PRIORITY MENU_SHADED_DEPTH = nav_menu::P(450);
constexpr MENU_PRIORITY MENU_NORTH_UP_INDICATOR = nav_menu::P(451);
constexpr MENU_PRIORITY MENU_AUTO_ZOOM = nav_menu::P(452);
constexpr MENU_PRIORITY MENU_AUTO_RANGE = nav_menu::P(453);
constexpr MENU_PRIORITY MENU_VESSEL_OFFSET = nav_menu::P(454);
constexpr MENU_PRIORITY MENU_OFFSET_SPEED = nav_menu::P(455);
constexpr MENU_PRIORITY MENU_FK_NAVIGATION = nav_menu::P(457);
constexpr MENU_PRIORITY MENU_TIME_ZONE = nav_menu::P(487);
constexpr MENU_PRIORITY MENU_DST = nav_menu::P(488);
constexpr MENU_PRIORITY MENU_POSITION_FORMAT = nav_menu::P(489);
constexpr MENU_PRIORITY MENU_DATE_FORMAT = nav_menu::P(490);
constexpr MENU_PRIORITY MENU_TIME_FORMAT = nav_menu::P(491);
constexpr MENU_PRIORITY MENU_TRACKS = nav_menu::P(492);
constexpr MENU_PRIORITY MENU_WAYPOINTS_ROUTES_TRACKS = nav_menu::P(493);
constexpr MENU_PRIORITY MENU_WAYPOINT_SETTINGS = nav_menu::P(494);
constexpr MENU_PRIORITY MENU_3D_VIEW_OUTLINE = nav_menu::P(495);
constexpr MENU_PRIORITY MENU_CASTING_RINGS = nav_menu::P(496);
constexpr MENU_PRIORITY MENU_TRACKPOINT_INTERVAL = nav_menu::P(497);
constexpr MENU_PRIORITY MENU_TRACK_COLOR_BY_DEPTH_RANGE = nav_menu::P(498);
constexpr MENU_PRIORITY MENU_TRACK_MIN_DISTANCE = nav_menu::P(499);
constexpr MENU_PRIORITY MENU_WAYPOINT_PROXIMITY = nav_menu::P(500);
constexpr MENU_PRIORITY MENU_SET_SIMULATION_POSITION = nav_menu::P(501);
constexpr MENU_PRIORITY MENU_DEPTH_COLORS = nav_menu::P(502);
constexpr MENU_PRIORITY MENU_CONTOUR_LINES = nav_menu::P(503);
constexpr MENU_PRIORITY MENU_HIGHLIGHT_DEPTH = nav_menu::P(504);
constexpr MENU_PRIORITY MENU_HIGHLIGHT_DEPTH_RANGE = nav_menu::P(505);
constexpr MENU_PRIORITY MENU_LAKE_LEVEL_OFFSET = nav_menu::P(506);
constexpr MENU_PRIORITY MENU_OFF_COURSE_ALARM = nav_menu::P(511);
constexpr MENU_PRIORITY MENU_DRIFT_ALARM = nav_menu::P(512);
constexpr MENU_PRIORITY MENU_ARRIVAL_ALARM = nav_menu::P(513);
constexpr MENU_PRIORITY MENU_SAFETY_DEPTH = nav_menu::P(514);
constexpr MENU_PRIORITY MENU_PLOTSMITH_BASE_LAYER_MENU = nav_menu::P(659);
constexpr MENU_PRIORITY MENU_PLOTSMITH_OVERLAY_LAYER_MENU = nav_menu::P(660);
constexpr MENU_PRIORITY MENU_PLOTSMITH_MAIN_TRANSPARENCY = nav_menu::P(662);
constexpr MENU_PRIORITY MENU_WIPE_NAV_ALL = nav_menu::P(515);
constexpr MENU_PRIORITY MENU_CHART_LOCATIONS = nav_menu::P(664);

// Info-menu items. The menu task sends GO TO on the rows from
// MENU_GO_TO_WAYPOINT to MENU_GOTO_ROUTE0 + 4 to the go-to.
constexpr MENU_PRIORITY MENU_CHART_INFO = nav_menu::P(630);
constexpr MENU_PRIORITY MENU_SNAPSHOT_INFO = nav_menu::P(631);
constexpr MENU_PRIORITY MENU_GO_TO_WAYPOINT = nav_menu::P(632);
constexpr MENU_PRIORITY MENU_FORWARD_FROM_POINT = nav_menu::P(633);
constexpr MENU_PRIORITY MENU_REVERSE_FROM_POINT = nav_menu::P(634);
constexpr MENU_PRIORITY MENU_TRAVEL_FORWARD = nav_menu::P(635);
constexpr MENU_PRIORITY MENU_TRAVEL_REVERSE = nav_menu::P(636);
constexpr MENU_PRIORITY MENU_GOTO_ROUTE0 = nav_menu::P(637);  // to 641, one per route slot

// Floating-menu items of the GO TO key.
constexpr MENU_PRIORITY MENU_FOLLOW_CONTOUR = nav_menu::P(666);
constexpr MENU_PRIORITY MENU_NAVIGATE_WAKELINE_START = nav_menu::P(672);
constexpr MENU_PRIORITY MENU_NAVIGATE_WAKELINE_END = nav_menu::P(673);
constexpr MENU_PRIORITY MENU_GOTO_POSITION = nav_menu::P(674);
